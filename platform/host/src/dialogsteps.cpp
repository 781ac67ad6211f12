// Dialog steps of host scripts: reading step lines, gathering "> on" blocks, and running steps with their failures
// reported on the command line (the script goes on).
#include "dialogsteps.h"

#include "pfeditorinput.h"
#include "stepactions.h"

namespace dialogsteps {

namespace {

const char kStepMark = '>';

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The shown text is set before the words are split, so a line that splitWords refuses can still be
// reported as it was typed.
Step parse(const std::string& line, std::string& error) {
  Step step;
  // Shown as "> words", whatever the blanks around the mark (a block's indentation).
  const size_t mark = line.find(kStepMark);
  const size_t first = line.find_first_not_of(" \t", mark + 1);
  const size_t last = line.find_last_not_of(" \t\r\n");
  // For ">\r\n" first stops at the '\r' (1) and last at the mark (0); first > last thus means that
  // nothing follows the mark, and it holds for npos too.
  step.text = std::string(1, kStepMark) + " " + (first > last ? std::string() : line.substr(first, last - first + 1));
  splitWords(line, step.words, error);
  return step;
}

bool named(const Step& step, const char* word) { return !step.words.empty() && step.words[0] == word; }

bool echoSteps = true;

// Each step on a line of its own, as the script holds it.
void echo(const Step& step) {
  if (!echoSteps) return;
  PfEditorWrite("\n");
  PfEditorEcho(step.text);
}

void report(const Step& step, const std::string& error) {
  PfEditorWrite("\nDialog step failed: " + error + ": " + step.text + "\n");
}

}  // namespace

void setEcho(bool echo) { echoSteps = echo; }

bool isStepLine(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == kStepMark;
}

// A quote opens a quoted word only where a word starts: > type "a b" c gives type, a b and c,
// while x"a b" gives x"a and b". Words found before an unterminated quote stay in the list.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = line.find(kStepMark);
  i = i == std::string::npos ? line.size() : i + 1;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "a text in quotes has no closing quote";
        return false;
      }
      words.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      const size_t end = line.find_first_of(" \t\r\n", i);
      words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return true;
}

// The steps share one context, so a dialog that one step chooses is there for the next; the error
// starts empty for each.
void runSteps(const std::vector<Step>& steps, StepContext& context) {
  for (const Step& step : steps) {
    echo(step);
    std::string error;
    if (!runStep(step, context, error)) report(step, error);
  }
}

void runStepLine(const std::string& line, StepContext& context) {
  std::string error;
  const Step step = parse(line, error);
  // The echo is done here because runSteps, which echoes otherwise, is not reached.
  if (!error.empty() || step.words.empty()) {
    echo(step);
    report(step, error.empty() ? "the step names no action" : error);
    return;
  }
  runSteps({step}, context);
}

// A faulty step also returns true, or the caller would hand its text to the command line. Inside a
// block it is left out and the block stays open.
bool ScriptSteps::take(const std::string& line) {
  if (!isStepLine(line)) {
    if (mOpen.empty()) return false;
    // Inside a block only steps belong; an empty line there is no Enter of the command line.
    if (line.find_first_not_of(" \t\r\n") != std::string::npos)
      report(Step{line, {}, {}}, "a \"> on\" block holds dialog steps only; the line is passed over");
    return true;
  }
  std::string error;
  Step step = parse(line, error);
  if (!error.empty() || step.words.empty()) {
    echo(step);
    report(step, error.empty() ? "the step names no action" : error);
    return true;
  }
  gather(std::move(step));
  return true;
}

// Only a step outside any block runs. With on A, on B, click, end, end the depth goes 1, 2, 2, 1,
// 0: the first end puts B into A's block, the second runs A. An "end" with no open block runs as
// an ordinary step.
void ScriptSteps::gather(Step step) {
  if (named(step, "on")) {
    mOpen.push_back(std::move(step));
    return;
  }
  if (named(step, "end") && !mOpen.empty()) {
    // Moved out before pop_back, which destroys the element.
    Step block = std::move(mOpen.back());
    mOpen.pop_back();
    if (!mOpen.empty()) {
      mOpen.back().block.push_back(std::move(block));
      return;
    }
    step = std::move(block);
  } else if (!mOpen.empty()) {
    mOpen.back().block.push_back(std::move(step));
    return;
  }
  StepContext context{mDialog, false};
  runSteps({step}, context);
  // The context lives for one step, so its choice of dialog is kept here for the next line.
  mDialog = context.dialog;
}

void ScriptSteps::finish() {
  while (!mOpen.empty()) {
    report(mOpen.back(), "the block has no \"> end\"; it is kept as it stands");
    // Each "end" closes the innermost block, so the loop ends once the outermost has run.
    gather(Step{"> end", {"end"}, {}});
  }
}

}  // namespace dialogsteps
