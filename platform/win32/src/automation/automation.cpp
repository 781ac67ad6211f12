// The automation queue and request record behind every stand-in that would ask the user something.
#include "pfautomation.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "kernel/settingsstore.h"
#include "pflog.h"
#include "pftext.h"

namespace {

// Answers questions that would otherwise go to a user: a queued answer is used first, then a
// handler, and PfAutomationAsk records each request with its outcome. Answers enter the queue
// through PfAutomationPush or an answers file and leave it through TakeLocked, which serves both
// PfAutomationTake and PfAutomationAsk. One AutomationState behind one non-recursive mutex holds
// everything, so code that holds the lock must not call the public functions.
struct QueuedAnswer {
  std::string kind;
  std::string key;
  std::string answer;
};

struct AutomationState {
  std::mutex mutex;
  std::deque<QueuedAnswer> queue;
  std::vector<PfRequest> record;
  PfAutomationHandler handler;
  bool fileLoaded = false;
};

AutomationState& State() {
  static AutomationState state;
  return state;
}

// The caller holds the mutex. The first match in queue order wins, and an entry with an empty key
// fits any key of its kind, so a general entry queued before one for "101" is used up first.
// Without a match the answer is left as it was.
bool TakeLocked(AutomationState& state, const std::string& kind, const std::string& key, std::string& answer) {
  for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
    if (it->kind == kind && (it->key.empty() || it->key == key)) {
      answer = it->answer;
      state.queue.erase(it);
      return true;
    }
  }
  return false;
}

// Each line reads kind:key=answer, so "dialog:101=a=b" gives the kind "dialog", the key "101" and
// the answer "a=b", because the first equals sign after the colon ends the key.
bool ParseAnswersFile(const std::string& text, std::vector<QueuedAnswer>& answers, std::string& problem) {
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t newline = text.find('\n', start);
    if (newline == std::string::npos) newline = text.size();
    std::string line = text.substr(start, newline - start);
    start = newline + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks are trimmed for this test alone; a line that is kept retains its spaces, and a '#'
    // marks a comment in the first column only.
    if (pfstore::TrimBlanks(line).empty() || line[0] == '#') continue;
    size_t colon = line.find(':');
    size_t equals = colon == std::string::npos ? std::string::npos : line.find('=', colon + 1);
    if (colon == 0 || equals == std::string::npos) {
      problem = "line " + std::to_string(lineNumber) + ": " + line;
      return false;
    }
    answers.push_back(QueuedAnswer{line.substr(0, colon), PfUtf8ToGbk(line.substr(colon + 1, equals - colon - 1)),
                                   PfUtf8ToGbk(line.substr(equals + 1))});
  }
  return true;
}

// Scripted host runs name their answers in PLATFORM_AUTOMATION_FILE; it is read once, before the first request.
void LoadEnvironmentFileOnce() {
  {
    // The lock ends with this block because PfAutomationLoadFile takes the same mutex. The flag is
    // set before loading, so a file that fails is not tried again until PfAutomationReset.
    std::lock_guard<std::mutex> guard(State().mutex);
    if (State().fileLoaded) return;
    State().fileLoaded = true;
  }
  const char* path = std::getenv("PLATFORM_AUTOMATION_FILE");
  if (path && *path && !PfAutomationLoadFile(path)) {
    PfLog("automation: the answers file %s was not used", PfUtf8ToGbk(path).c_str());
  }
}

}  // namespace

void PfAutomationPush(const std::string& kind, const std::string& key, const std::string& answer) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().queue.push_back(QueuedAnswer{kind, key, answer});
}

bool PfAutomationTake(const std::string& kind, const std::string& key, std::string& answer) {
  LoadEnvironmentFileOnce();
  std::lock_guard<std::mutex> guard(State().mutex);
  return TakeLocked(State(), kind, key, answer);
}

void PfAutomationSetHandler(PfAutomationHandler handler) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().handler = std::move(handler);
}

bool PfAutomationAsk(PfRequest& request) {
  LoadEnvironmentFileOnce();
  PfAutomationHandler handler;
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    request.answered = TakeLocked(State(), request.kind, request.key, request.answer);
    // Copied under the lock, so replacing the handler meanwhile does not disturb the call below.
    handler = State().handler;
  }
  // The handler may take its time (a terminal prompt), so it runs outside the lock.
  if (!request.answered && handler) request.answered = handler(request, request.answer);
  // A handler may have written to the answer before declining.
  if (!request.answered) request.answer.clear();
  std::lock_guard<std::mutex> guard(State().mutex);
  State().record.push_back(request);
  return request.answered;
}

std::vector<PfRequest> PfAutomationRequests() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().record;
}

size_t PfAutomationPendingCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().queue.size();
}

void PfAutomationReset() {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().queue.clear();
  State().record.clear();
  State().handler = nullptr;
  // The next take or ask reads the environment's file again.
  State().fileLoaded = false;
}

bool PfAutomationLoadFile(const std::string& hostPath) {
  std::string text;
  bool missing = false;
  DWORD error = 0;
  if (!pfstore::ReadWholeFile(hostPath, text, missing, error) || missing) return false;
  // Parsed into a local list first, so a bad line leaves the queue untouched instead of half
  // filled.
  std::vector<QueuedAnswer> answers;
  std::string problem;
  if (!ParseAnswersFile(text, answers, problem)) {
    PfLog("automation: %s: cannot read %s", PfUtf8ToGbk(hostPath).c_str(), PfUtf8ToGbk(problem).c_str());
    return false;
  }
  std::lock_guard<std::mutex> guard(State().mutex);
  State().queue.insert(State().queue.end(), answers.begin(), answers.end());
  return true;
}
