// What feeds the host's command line: a script file (UTF-8 on disk, read whole) or the terminal, line by line.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "hoststartup.h"
#include "pfcommandline.h"
#include "pfpath.h"
#include "pftext.h"

namespace {

std::string& scriptText()
{
    static std::string text;
    return text;
}

bool readScriptOnce(std::string& chunk)
{
    if (scriptText().empty())
        return false;
    chunk.swap(scriptText());
    scriptText().clear();
    return true;
}

bool readTerminalLine(std::string& chunk)
{
    std::string line;
    if (!std::getline(std::cin, line))
        return false;
    chunk = PfUtf8ToGbk(line) + "\n";
    return true;
}

}  // namespace

bool readScript(const std::string& scriptGbk)
{
    std::string host;
    if (!PfHostPath(scriptGbk.c_str(), host))
        return false;
    std::ifstream file(host, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    scriptText() = PfUtf8ToGbk(text.str());
    PfCommandLineSetEcho(true);
    PfCommandLineSetReader(readScriptOnce);
    return true;
}

void readTerminal()
{
    // A terminal shows what the user types; piped input is shown as a script's is.
    PfCommandLineSetEcho(::isatty(STDIN_FILENO) == 0);
    PfCommandLineSetReader(readTerminalLine);
}
