// Running commands from the command line: typed items, the command prompt, command reactors and the document
// lock around each command, acedCommand and the running command's name.
#include <cstdarg>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "dbcurve.h"
#include "dbmain.h"
#include "editor/commandhooks.h"
#include "editor/editorqueue.h"
#include "editor/hostinput.h"
#include "editor/inputpoints.h"
#include "pfcommandline.h"
#include "pfeditoraccess.h"
#include "pfeditorinput.h"
#include "pfhostobjects.h"
#include "pflog.h"
#include "pfselection.h"

namespace {

// An item entered on the command line, or Esc.
struct Item {
  bool cancel = false;
  std::string text;
  std::vector<AcDbObjectId> picks;  // an entity name or a selection set given to acedCommand
};

// A running command; items fed by acedCommand answer its requests and nothing else does.
struct Frame {
  std::string globalName;
  bool cancelled = false;
  bool transparent = false;  // typed with ' at a prompt of the command below it
  bool fed = false;
  std::deque<Item> feed;
};

struct CommandLine {
  std::deque<Item> typed;
  std::string partial;
  PfCommandLineReader reader = nullptr;
  bool echo = false;
  bool atEnd = false;
  std::vector<Frame> frames;
  std::string lastCommand;  // the last command started at the prompt, which Enter there repeats
  bool afterEsc = false;    // an Esc was the last key of the line so far
  PfCommandPromptHook promptHook = nullptr;
};

CommandLine& line() {
  static CommandLine state;
  return state;
}

bool isEnter(char c) { return c == ' ' || c == '\n' || c == '\r'; }

void typeText(const char* text) {
  CommandLine& cl = line();
  for (const char* p = text; *p != '\0'; ++p) {
    const bool lineEnd = *p == '\n' || *p == '\r';
    // A line holding only an Esc is how a terminal or a script says Esc: its line end is no Enter, which would
    // repeat the last command at the prompt.
    if (lineEnd && cl.afterEsc) continue;
    cl.afterEsc = false;
    if (*p == 27 || *p == 3) {  // Esc, or Ctrl-C as menus and dialogs send it
      cl.partial.clear();
      cl.afterEsc = true;
      if (!cl.frames.empty()) cl.typed.push_back(Item{true, std::string(), {}});
    } else if (isEnter(*p)) {
      cl.typed.push_back(Item{false, cl.partial, {}});
      cl.partial.clear();
    } else {
      cl.partial += *p;
    }
  }
}

// The next entered item from what was typed, then from the reader; false at the end of input.
bool nextTyped(Item& item) {
  CommandLine& cl = line();
  while (cl.typed.empty()) {
    std::string chunk;
    if (cl.atEnd || cl.reader == nullptr || !cl.reader(chunk)) {
      cl.atEnd = true;
      // What stands typed at the end of a script is entered, as the host does.
      if (cl.partial.empty()) return false;
      chunk = "\n";
    }
    typeText(chunk.c_str());
  }
  pfReturnFocus();
  item = cl.typed.front();
  cl.typed.pop_front();
  return true;
}

// Entities given to acedCommand answer as picks of them, at a point of each (the start of a curve).
void pickAll(const std::vector<AcDbObjectId>& ids) {
  for (const AcDbObjectId& id : ids) {
    AcGePoint3d at;
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, id, AcDb::kForRead) == Acad::eOk) {
      curve->getStartPoint(at);
      curve->close();
    }
    PfEditorPushPick(id, at);
  }
}

// The editor's input source: a fed command answers from its feed only; Esc and the end of input cancel.
bool sourceLine(std::string& text) {
  CommandLine& cl = line();
  Item item;
  bool have = false;
  if (!cl.frames.empty() && cl.frames.back().fed) {
    std::deque<Item>& feed = cl.frames.back().feed;
    if (!feed.empty()) {
      item = feed.front();
      feed.pop_front();
      have = true;
    }
  } else {
    have = nextTyped(item);
  }
  if (!have || item.cancel) {
    if (!cl.frames.empty()) cl.frames.back().cancelled = true;
    return false;
  }
  if (!item.picks.empty()) {
    pickAll(item.picks);
    return true;
  }
  if (cl.echo) PfEditorEcho(item.text);
  text = item.text;
  return true;
}

void installSource() { PfEditorSetLineSource(sourceLine); }

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

AcEdCommand* findCommand(std::string name) {
  while (!name.empty() && (name[0] == '_' || name[0] == '.' || name[0] == '\'')) name.erase(0, 1);
  if (name.empty()) return nullptr;
  AcEdCommandStack* stack = acedRegCmds;
  AcEdCommand* cmd = stack->lookupGlobalCmd(name.c_str());
  return cmd != nullptr ? cmd : stack->lookupLocalCmd(name.c_str());
}

template <typename Notify>
void notifyEditorReactors(Notify notify) {
  PfEditorAccess::notify(pfEditor(), notify);
}

// The document lock a command holds while it runs, as its flags ask.
class CommandLock {
 public:
  CommandLock(const AcEdCommand& cmd) : mDoc(curDoc()) {
    if (mDoc == nullptr || (cmd.commandFlags() & ACRX_CMD_SESSION)) {
      mDoc = nullptr;
      return;
    }
    const AcAp::DocLockMode mode = (cmd.commandFlags() & ACRX_CMD_DOCEXCLUSIVELOCK) ? AcAp::kXWrite : AcAp::kWrite;
    mStatus = acDocManager->lockDocument(mDoc, mode, cmd.globalName(), cmd.localName(), false);
    if (mStatus != Acad::eOk) mDoc = nullptr;
  }
  // The lock the command asked for could not be taken; it must not run.
  bool refused() const { return mStatus != Acad::eOk; }
  ~CommandLock() {
    if (mDoc != nullptr) acDocManager->unlockDocument(mDoc);
  }
  CommandLock(const CommandLock&) = delete;
  CommandLock& operator=(const CommandLock&) = delete;

 private:
  AcApDocument* mDoc;
  Acad::ErrorStatus mStatus = Acad::eOk;
};

// Runs the command in a frame of its own; what it left unread of its feed goes to leftover when asked for.
int runCommand(AcEdCommand& cmd, Frame frame, std::deque<Item>* leftover = nullptr) {
  installSource();
  CommandLine& cl = line();
  const std::string name = cmd.globalName();
  frame.globalName = name;
  cl.frames.push_back(std::move(frame));
  // Only a command that takes the pickfirst set (or a view command) finds it; for any other the gripped objects
  // are let go. The current selection is what this command selects. A transparent command leaves both to the
  // command it interrupts.
  if (!cl.frames.back().transparent) {
    if (!(cmd.commandFlags() & (ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW | ACRX_CMD_TRANSPARENT)) &&
        !pfPickfirst().empty())
      pfSetPickfirst({});
    pfSetCurrentSelection({});
  }
  notifyEditorReactors([&](AcEditorReactor* r) { r->commandWillStart(name.c_str()); });
  {
    CommandLock lock(cmd);
    if (lock.refused()) {
      if (leftover != nullptr) *leftover = std::move(cl.frames.back().feed);
      cl.frames.pop_back();
      PfEditorWrite("\n" + name + ": the drawing is locked by another command.");
      PfLog("command %s not run: its document lock was refused", name.c_str());
      notifyEditorReactors([&](AcEditorReactor* r) { r->commandFailed(name.c_str()); });
      return RTERROR;
    }
    cmd.functionAddr()();
  }
  const bool cancelled = cl.frames.back().cancelled;
  if (leftover != nullptr) *leftover = std::move(cl.frames.back().feed);
  cl.frames.pop_back();
  if (cancelled) {
    PfEditorWrite("*Cancel*");
    notifyEditorReactors([&](AcEditorReactor* r) { r->commandCancelled(name.c_str()); });
    return RTCAN;
  }
  notifyEditorReactors([&](AcEditorReactor* r) { r->commandEnded(name.c_str()); });
  return RTNORM;
}

int unknownCommand(const std::string& name) {
  PfEditorWrite("Unknown command \"" + upper(name) + "\".  HELP lists the commands.");
  notifyEditorReactors([&](AcEditorReactor* r) { r->unknownCommand(name.c_str(), nullptr); });
  return RTERROR;
}

std::string formatReal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The live entities of an entity name (RTENAME) or a selection set (RTPICKS); empty when it names none.
std::vector<AcDbObjectId> namedEntities(int type, const Adesk::LongPtr* name) {
  std::vector<AcDbObjectId> ids;
  if (name == nullptr) return ids;
  AcDbObjectId one;
  const std::vector<AcDbObjectId> named =
      type == RTPICKS ? pfSelectionIds(name)
                      : std::vector<AcDbObjectId>{acdbGetObjectId(one, name) == Acad::eOk ? one : AcDbObjectId()};
  for (const AcDbObjectId& id : named)
    if (!id.isNull() && id.isValid() && !id.isErased()) ids.push_back(id);
  return ids;
}

// One acedCommand argument as the item a user would type or pick; false for a type the command line cannot take
// or a name of nothing.
bool argumentItem(int type, va_list& args, Item& item) {
  std::string& text = item.text;
  switch (type) {
    case RTENAME:
    case RTPICKS:
      item.picks = namedEntities(type, va_arg(args, const Adesk::LongPtr*));
      return !item.picks.empty();
    case RTSTR: {
      const char* s = va_arg(args, const char*);
      text = s != nullptr ? s : "";
      return true;
    }
    case RTREAL:
    case RTANG:
      text = formatReal(va_arg(args, double));
      return true;
    case RTSHORT:
      text = std::to_string(va_arg(args, int));
      return true;
    case RTLONG:
      text = std::to_string(va_arg(args, int32_t));
      return true;
    case RTPOINT:
    case RT3DPOINT: {
      const double* p = va_arg(args, const double*);
      if (p == nullptr) return false;
      text = formatReal(p[0]) + "," + formatReal(p[1]) + (type == RT3DPOINT ? "," + formatReal(p[2]) : "");
      return true;
    }
    default:
      return false;
  }
}

// A cursor sample ("~x,y") typed at the command prompt: the mouse moves over the drawing view and the input point
// monitors see the point.
bool cursorMoved(const std::string& text) {
  PfInputItem sample;
  sample.text = text;
  AcGePoint3d point;
  if (!pfIsSample(sample, point)) return false;
  pfMoveCursor(point);
  pfMonitorInputPoint(point);
  return true;
}

bool hookTakes(const std::string& item) { return line().promptHook != nullptr && line().promptHook(item); }

}  // namespace

void PfCommandLineSetReader(PfCommandLineReader reader) {
  line().reader = reader;
  line().atEnd = false;
  line().lastCommand.clear();
  installSource();
}

void PfCommandLineSetEcho(bool echo) { line().echo = echo; }

bool PfCommandLineAtEnd() { return line().atEnd; }

bool PfCommandLineHasTypedItem() { return !line().typed.empty(); }

void PfCommandLineType(const char* textGbk) {
  if (textGbk != nullptr) typeText(textGbk);
  installSource();
}

bool PfCommandLineStep() {
  installSource();
  PfEditorWrite("\nCommand: ");
  Item item;
  if (!nextTyped(item)) {
    PfEditorWrite("\n");
    return false;
  }
  if (line().echo) PfEditorEcho(item.text);
  if (item.cancel) {
    PfEditorWrite("*Cancel*");
  } else if (cursorMoved(item.text)) {
    // The mouse moving while no command runs starts none.
  } else if (item.text.empty()) {
    if (!line().lastCommand.empty()) PfRunCommand(line().lastCommand.c_str());
  } else if (!hookTakes(item.text) && PfRunCommand(item.text.c_str()) != RTERROR) {
    line().lastCommand = item.text;
  }
  return true;
}

int PfRunCommand(const char* name) {
  AcEdCommand* cmd = findCommand(name != nullptr ? name : "");
  if (cmd == nullptr || cmd->functionAddr() == nullptr) return unknownCommand(name != nullptr ? name : "");
  return runCommand(*cmd, Frame());
}

int pfRunCommandObject(AcEdCommand& cmd) { return runCommand(cmd, Frame()); }

int pfRunTransparent(const std::string& typed) {
  CommandLine& cl = line();
  const std::string name = typed.substr(1);
  AcEdCommand* cmd = findCommand(name);
  if (cmd == nullptr || cmd->functionAddr() == nullptr) {
    unknownCommand(name);
    return RTREJ;
  }
  const bool nested = !cl.frames.empty() && cl.frames.back().transparent;
  if (cl.frames.empty() || nested || !(cmd->commandFlags() & ACRX_CMD_TRANSPARENT)) {
    PfEditorWrite("\n** That command may not be invoked transparently **");
    return RTREJ;
  }
  const std::string interrupted = cl.frames.back().globalName;
  Frame frame;
  frame.transparent = true;
  // Answers fed to the interrupted command by acedCommand go on answering the transparent one first.
  frame.fed = cl.frames.back().fed;
  frame.feed = std::move(cl.frames.back().feed);
  cl.frames.back().feed.clear();
  std::deque<Item> unread;
  const int status = runCommand(*cmd, std::move(frame), &unread);
  Frame& outer = cl.frames.back();
  outer.feed = std::move(unread);
  if (status == RTCAN) {
    outer.cancelled = true;  // Esc ends every command it interrupts
    return RTCAN;
  }
  PfEditorWrite("\nResuming " + interrupted + " command.");
  return RTNORM;
}

void pfSetCommandPromptHook(PfCommandPromptHook hook) { line().promptHook = hook; }

void PfCommandCancelled() {
  if (!line().frames.empty()) line().frames.back().cancelled = true;
}

std::string PfCurrentCommand() { return line().frames.empty() ? std::string() : line().frames.back().globalName; }

int acedCommand(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  std::vector<Item> items;
  bool valid = true;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    Item item;
    if (!argumentItem(type, args, item)) {
      valid = false;
      break;
    }
    items.push_back(item);
  }
  va_end(args);
  if (!valid || items.empty() || !items.front().picks.empty()) return RTERROR;
  AcEdCommand* cmd = findCommand(items.front().text);
  if (cmd == nullptr || cmd->functionAddr() == nullptr) return unknownCommand(items.front().text);
  Frame frame;
  frame.fed = true;
  frame.feed.assign(items.begin() + 1, items.end());
  return runCommand(*cmd, std::move(frame));
}

void acedPostCommandPrompt() {
  if (line().frames.empty()) PfEditorWrite("\nCommand: ");
}

Acad::ErrorStatus acedGetCommandForDocument(const AcApDocument* pDoc, char*& pGlobalCmdName) {
  pGlobalCmdName = nullptr;
  if (pDoc == nullptr) return Acad::eInvalidInput;
  if (pDoc != curDoc() || line().frames.empty()) return Acad::eNotApplicable;
  acutNewString(line().frames.back().globalName.c_str(), pGlobalCmdName);
  return Acad::eOk;
}
