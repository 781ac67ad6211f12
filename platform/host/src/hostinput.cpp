// What feeds the host's command line: a script file (UTF-8 on disk, read whole, given line by line with its dialog
// steps run as they come) or the terminal, line by line.
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "aced.h"
#include "dialogsteps.h"
#include "hoststartup.h"
#include "pfautowin.h"
#include "pfcommandline.h"
#include "pfdialog.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfpath.h"
#include "pftext.h"
#include "stepactions.h"

namespace {

// The script's text (GBK) and how far it has been read.
struct Script {
  std::string text;
  size_t next = 0;
  dialogsteps::ScriptSteps steps;
};

Script& script() {
  static Script* running = new Script;
  return *running;
}

// One line of the script at a time, so that a dialog step runs when the command line comes to its line: a step
// gives an empty chunk.
bool readScriptLine(std::string& chunk) {
  Script& s = script();
  chunk.clear();
  if (s.next >= s.text.size()) {
    s.steps.finish();
    return false;
  }
  const size_t end = s.text.find('\n', s.next);
  const size_t stop = end == std::string::npos ? s.text.size() : end + 1;
  std::string line = s.text.substr(s.next, stop - s.next);
  s.next = stop;
  if (!s.steps.take(line)) chunk = line;
  return true;
}

// What came from standard input and is not yet a whole line. Read by the descriptor, not through a stream: a
// stream's buffer can hold lines that poll() no longer sees, which would then wait for the next input.
std::string& pendingInput() {
  static std::string* pending = new std::string;
  return *pending;
}

// Takes the first whole line of the pending input (or, at the end of the input, what is left); false for none.
bool takePendingLine(std::string& line, bool ended) {
  std::string& pending = pendingInput();
  const size_t end = pending.find('\n');
  if (end == std::string::npos && (!ended || pending.empty())) return false;
  const size_t stop = end == std::string::npos ? pending.size() : end + 1;
  line = pending.substr(0, end == std::string::npos ? stop : end);
  pending.erase(0, stop);
  return true;
}

// Reads what standard input has now; false at its end (or on an error).
bool readAvailableInput() {
  char buffer[4096];
  ssize_t count = 0;
  do {
    count = ::read(STDIN_FILENO, buffer, sizeof buffer);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) return false;
  pendingInput().append(buffer, static_cast<size_t>(count));
  return true;
}

// Whether standard input has ended (a terminal's Ctrl-D); a terminal can be read again afterwards.
bool& inputEnded() {
  static bool ended = false;
  return ended;
}

// The next whole line of standard input (GBK), or "" with false when none has come within a tenth of a second
// (then *ended tells whether the input has ended).
bool nextInputLine(std::string& line, bool* ended) {
  bool& atEnd = inputEnded();
  while (!takePendingLine(line, atEnd)) {
    *ended = atEnd;
    if (atEnd) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 100) == 0) return false;
    atEnd = !readAvailableInput();
  }
  line = PfUtf8ToGbk(line);
  *ended = false;
  return true;
}

// The steps typed at the terminal, as a script's.
dialogsteps::ScriptSteps& typedSteps() {
  static auto* steps = new dialogsteps::ScriptSteps;
  return *steps;
}

// A line of input; while none comes the host's windows answer posted messages and other processes (a launcher
// raising the frame, text sent to it) as its message loop would, and an empty chunk lets the command line take
// what they typed. A dialog step runs as it comes and gives an empty chunk.
bool readTerminalLine(std::string& chunk) {
  std::string line;
  bool ended = false;
  chunk.clear();
  if (!nextInputLine(line, &ended)) {
    if (ended) return false;
    PfPumpHostMessages();
    return true;
  }
  if (!typedSteps().take(line + "\n")) chunk = line + "\n";
  return true;
}

// A modal dialog that nothing answers, in a terminal session: the designer sees it and types its steps until it
// ends; the end of input leaves it to be cancelled.
void askAtTerminal(HWND dialog) {
  PfEditorWrite("\n" + dialogsteps::describeDialog(dialog) + "\n");
  dialogsteps::StepContext context{dialog, true};
  while (::IsWindow(dialog) && !PfIsDialogEnded(dialog, nullptr)) {
    std::string line;
    bool ended = false;
    if (!nextInputLine(line, &ended)) {
      if (ended) return;
      PfAutoPumpMessages();
      continue;
    }
    if (dialogsteps::isStepLine(line))
      dialogsteps::runStepLine(line, context);
    else if (line.find_first_not_of(" \t\r") != std::string::npos)
      PfEditorWrite("\nThe dialog is open: type its steps (\"> click IDOK\", \"> close\", ...).\n");
  }
}

}  // namespace

bool readScript(const std::string& scriptGbk) {
  std::string host;
  if (!PfHostPath(scriptGbk.c_str(), host)) return false;
  std::ifstream file(host, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  script().text = PfUtf8ToGbk(text.str());
  script().next = 0;
  PfCommandLineSetEcho(true);
  PfCommandLineSetReader(readScriptLine);
  return true;
}

void readTerminal() {
  inputEnded() = false;
  // A terminal shows what the user types; piped input is shown as a script's is.
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  PfCommandLineSetEcho(!terminal);
  dialogsteps::setEcho(!terminal);
  if (terminal) PfAutoSetInteractiveDialogHandler(askAtTerminal);
  PfCommandLineSetReader(readTerminalLine);
}
