// The host's session commands: HELP (and ?), which lists the commands by group with the descriptions their toolbar
// buttons give and says what one command asks, from the help files (*.hlp) of the support folders; and QUIT, which
// asks to save unsaved changes before the session ends.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "acedads.h"
#include "dbapserv.h"
#include "hostcommands.h"
#include "pfcommandline.h"
#include "pfdrawingchanges.h"
#include "pfeditoraccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostcommands.h"
#include "pfhosttoolbars.h"
#include "pfpath.h"
#include "pftext.h"

namespace {

bool gQuitRequested = false;

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The command a toolbar macro types: its first word, without the cancels and prefixes in front of it.
std::string macroCommand(const std::string& macro) {
  size_t start = 0;
  while (start < macro.size() && (macro[start] == '^' || macro[start] == 'C' || macro[start] == '_')) {
    if (macro[start] == 'C' && (start == 0 || macro[start - 1] != '^')) break;
    ++start;
  }
  const size_t end = macro.find_first_of(" ;", start);
  return upper(macro.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// What the toolbar buttons say of each command they run (their help text, else their name), by command name.
std::map<std::string, std::string> buttonDescriptions() {
  std::map<std::string, std::string> found;
  for (const PfToolbarInfo& toolbar : PfHostToolbars())
    for (const PfToolbarItemInfo& item : toolbar.items) {
      if (item.separator) continue;
      const std::string text = !item.helpString.empty() ? item.helpString : item.name;
      if (!text.empty()) found.emplace(macroCommand(item.macro), text);
    }
  return found;
}

// The help files' lines "NAME<tab>what it asks" (UTF-8 on disk) of every support folder, by command name; the
// first folder's entry wins.
std::map<std::string, std::string> helpTexts() {
  std::map<std::string, std::string> found;
  for (const std::string& folder : PfHostAccess::supportPath(acdbHostApplicationServices())) {
    std::string host;
    if (!PfHostPath(folder.c_str(), host)) continue;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(host, error))
      if (entry.path().extension() == ".hlp") files.push_back(entry.path());
    for (const auto& file : files) {
      std::ifstream in(file);
      for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        found.emplace(upper(line.substr(0, tab)), PfUtf8ToGbk(line.substr(tab + 1)));
      }
    }
  }
  return found;
}

// The first sentence of a help text: what the command does, for the list.
std::string firstSentence(const std::string& text) {
  const size_t end = text.find(". ");
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

void listCommands() {
  const std::map<std::string, std::string> descriptions = buttonDescriptions();
  const std::map<std::string, std::string> helps = helpTexts();
  std::string group;
  std::string text = "\nCommands by group (HELP NAME says what a command asks):";
  for (const AcEdCommand* cmd : PfEditorAccess::commands()) {
    if (group != cmd->groupName()) {
      group = cmd->groupName();
      text += "\n" + group + ":";
    }
    const auto description = descriptions.find(upper(cmd->globalName()));
    text += std::string("\n  ") + cmd->globalName();
    const auto help = helps.find(upper(cmd->globalName()));
    if (description != descriptions.end())
      text += "  " + description->second;
    else if (help != helps.end())
      text += "  " + firstSentence(help->second);
  }
  PfEditorWrite(text);
}

void describeCommand(const std::string& name) {
  const AcEdCommand* found = nullptr;
  for (const AcEdCommand* cmd : PfEditorAccess::commands())
    if (found == nullptr && upper(cmd->globalName()) == upper(name)) found = cmd;
  if (found == nullptr) {
    PfEditorWrite("\nNo command \"" + name + "\": HELP lists the commands.");
    return;
  }
  std::string text = std::string("\n") + found->globalName() + " (group " + found->groupName() + ")";
  const std::map<std::string, std::string> descriptions = buttonDescriptions();
  const auto description = descriptions.find(upper(name));
  if (description != descriptions.end()) text += ": " + description->second;
  const std::map<std::string, std::string> helps = helpTexts();
  const auto help = helps.find(upper(name));
  text += help != helps.end() ? "\n  " + help->second : std::string("\n  Its prompts say what it asks.");
  PfEditorWrite(text);
}

// HELP alone lists; a name typed on the same line is the command to describe.
void cmdHelp() {
  if (!PfCommandLineHasTypedItem()) {
    listCommands();
    return;
  }
  char name[256] = "";
  if (acedGetString(0, "\nCommand name: ", name) == RTNORM && name[0] != '\0')
    describeCommand(name);
  else
    listCommands();
}

std::string drawingName() {
  const char* name = "";
  drawing()->getFilename(name);
  return name != nullptr && *name != '\0' ? name : "Drawing1.dwg";
}

// True when the session may end: nothing unsaved, the changes saved or let go, or no answer comes.
bool mayQuit() {
  while (PfDrawingHasUnsavedChanges(drawing())) {
    acedInitGet(0, "Yes No Cancel");
    char answer[32] = "";
    const int status =
        acedGetKword(("\nSave changes to " + drawingName() + "? [Yes/No/Cancel] <Yes>: ").c_str(), answer);
    if (status == RTCAN && PfCommandLineAtEnd()) {
      PfEditorWrite("\nNo answer: the drawing is kept as it was saved last.\n");
      return true;
    }
    if (status == RTCAN || std::string(answer) == "Cancel") return false;
    if (std::string(answer) == "No") return true;
    if (status == RTNONE || std::string(answer) == "Yes") return hostcmd::quickSave();
  }
  return true;
}

void cmdQuit() {
  if (mayQuit()) gQuitRequested = true;
}

}  // namespace

bool PfHostQuitRequested() { return gQuitRequested; }

const std::vector<HostCommand> kSessionCommands = {
    {"HELP", cmdHelp, ACRX_CMD_TRANSPARENT},
    {"?", cmdHelp, ACRX_CMD_TRANSPARENT},
    {"QUIT", cmdQuit},
};
