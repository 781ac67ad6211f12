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
#include "pfcommandline.h"
#include "pfhostaccess.h"
#include "pfpath.h"
#include "pftext.h"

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

// A line of input; while none comes the host's windows answer posted messages and other processes (a launcher
// raising the frame, text sent to it) as its message loop would, and an empty chunk lets the command line take
// what they typed.
bool readTerminalLine(std::string& chunk) {
  static bool ended = false;
  std::string line;
  while (!takePendingLine(line, ended)) {
    if (ended) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 100) == 0) {
      PfPumpHostMessages();
      chunk.clear();
      return true;
    }
    ended = !readAvailableInput();
  }
  chunk = PfUtf8ToGbk(line) + "\n";
  return true;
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
  // A terminal shows what the user types; piped input is shown as a script's is.
  PfCommandLineSetEcho(::isatty(STDIN_FILENO) == 0);
  PfCommandLineSetReader(readTerminalLine);
}
