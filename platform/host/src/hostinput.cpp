// What feeds the host's command line: a script file (UTF-8 on disk, read whole, given line by line with its dialog
// steps run as they come) or the terminal, line by line.
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "aced.h"
#include "dialogsteps.h"
#include "hoststartup.h"
#include "pfcommandline.h"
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

// A line of input; while none comes the host's windows answer posted messages and other processes (a launcher
// raising the frame, text sent to it) as its message loop would, and an empty chunk lets the command line take
// what they typed.
bool readTerminalLine(std::string& chunk) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (std::cin.rdbuf()->in_avail() <= 0 && ::poll(&input, 1, 100) == 0) {
    PfPumpHostMessages();
    chunk.clear();
    return true;
  }
  std::string line;
  if (!std::getline(std::cin, line)) return false;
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
