// What feeds the host's command line: a script file (UTF-8 on disk, read whole) or the terminal, line by line.
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "aced.h"
#include "hoststartup.h"
#include "pfcommandline.h"
#include "pfpath.h"
#include "pftext.h"

namespace {

std::string& scriptText() {
  static std::string text;
  return text;
}

bool readScriptOnce(std::string& chunk) {
  if (scriptText().empty()) return false;
  chunk.swap(scriptText());
  scriptText().clear();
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
  scriptText() = PfUtf8ToGbk(text.str());
  PfCommandLineSetEcho(true);
  PfCommandLineSetReader(readScriptOnce);
  return true;
}

void readTerminal() {
  // A terminal shows what the user types; piped input is shown as a script's is.
  PfCommandLineSetEcho(::isatty(STDIN_FILENO) == 0);
  PfCommandLineSetReader(readTerminalLine);
}
