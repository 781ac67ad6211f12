// The command stack: groups of commands in search order, newest group first; names compared without regard to
// case, as the host's command line does.
#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "accmd.h"
#include "db/rxbuiltin.h"
#include "pfeditoraccess.h"

namespace {

// The copy comes from new[], so its owner must release it with delete[]; text must not be null,
// since strlen reads it at once.
char* duplicate(const char* text) {
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

// Folds only the ASCII letters a to z, so the result does not depend on the locale; other bytes,
// accented letters among them, must match exactly.
bool sameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char ua = (*a >= 'a' && *a <= 'z') ? char(*a - 'a' + 'A') : *a;
    const char ub = (*b >= 'a' && *b <= 'z') ? char(*b - 'a' + 'A') : *b;
    if (ua != ub) return false;
  }
  // The loop ends with the shorter name, so two names are equal only if both ended: "Line" matches
  // "LINE", but "LINE" against "LINES" leaves '\0' against 'S' and fails.
  return *a == *b;
}

// The null test has to come first, because the other two read the text. A name with white space
// anywhere in it, such as "MY CMD", is refused.
bool validName(const char* name) {
  return name != nullptr && *name != '\0' && std::strpbrk(name, " \t\r\n") == nullptr;
}

// A group owns its commands: erasing a command or the whole group destroys the objects, and
// pointers handed out earlier by addCommand or a lookup then dangle. The name keeps the spelling
// used when the group was created.
struct Group {
  std::string name;
  std::list<std::unique_ptr<AcEdCommand>> commands;
};

}  // namespace

// Holds the groups in a linked list, so that adding, moving or erasing one group leaves the
// others, and iterators to them, where they are. A group comes into being with its first command
// and goes with its last.
struct AcEdCommandStack::Groups {
  std::list<Group> list;  // search order: the front is searched first

  // The name must not be null; the callers check that first. An unknown name gives list.end(),
  // which must be tested before use.
  std::list<Group>::iterator find(const char* name) {
    return std::find_if(list.begin(), list.end(), [&](const Group& g) { return sameName(g.name.c_str(), name); });
  }
};

// The three names are copied, so the caller may free its own strings afterwards. The function, the
// context and the resource handle are stored as given, and the destructor does not release them.
AcEdCommand::AcEdCommand(const char* group, const char* globalName, const char* localName, Adesk::Int32 flags,
                         AcRxFunctionPtr function, AcEdUIContext* context, int functionCode, HINSTANCE resourceHandle)
    : mGroup(duplicate(group)),
      mGlobalName(duplicate(globalName)),
      mLocalName(duplicate(localName)),
      mFlags(flags),
      mFunction(function),
      mContext(context),
      mFunctionCode(functionCode),
      mResourceHandle(resourceHandle) {}

AcEdCommand::~AcEdCommand() {
  delete[] mGroup;
  delete[] mGlobalName;
  delete[] mLocalName;
}

PF_DEFINE_BUILTIN_NO_CONS(AcEdCommandStack, AcRxObject)

AcEdCommandStack::AcEdCommandStack() : mGroups(new Groups) {}

AcEdCommandStack::~AcEdCommandStack() { delete mGroups; }

// The stack is allocated on the first call and held by pointer, so the destruction of static
// objects at exit does not delete it.
AcEdCommandStack* AcEdCommandStack::pfInstance() {
  static AcEdCommandStack* stack = new AcEdCommandStack;
  return stack;
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                               const char* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext, int fcode,
                                               HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
  // Cleared before any check, so that the caller finds null here after every error return.
  if (cmdPtrRet != nullptr) *cmdPtrRet = nullptr;
  if (!validName(cmdGroupName) || !validName(cmdGlobalName) || !validName(cmdLocalName) || functionAddr == nullptr)
    return Acad::eInvalidInput;
  auto group = mGroups->find(cmdGroupName);
  // Only a new group goes to the front; adding to an existing one leaves its place in the search
  // order unchanged.
  if (group == mGroups->list.end()) {
    mGroups->list.push_front(Group{cmdGroupName, {}});
    group = mGroups->list.begin();
  }
  // Either name clashing is enough for a refusal, but global names are compared only with global
  // ones and local with local. Other groups are not looked at: the same name may exist there, and
  // the search order then decides which command is found.
  for (const auto& cmd : group->commands)
    if (sameName(cmd->globalName(), cmdGlobalName) || sameName(cmd->localName(), cmdLocalName))
      return Acad::eDuplicateKey;
  group->commands.push_back(std::make_unique<AcEdCommand>(cmdGroupName, cmdGlobalName, cmdLocalName, commandFlags,
                                                          functionAddr, UIContext, fcode, hResourceHandle));
  // The caller gets a borrowed pointer, valid until the command or its group is removed.
  if (cmdPtrRet != nullptr) *cmdPtrRet = group->commands.back().get();
  return Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const char* cmdName) { return lookupCmd(cmdName, true); }

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const char* cmdName) { return lookupCmd(cmdName, false); }

// The first match wins, going through the groups from the front and through each group in the
// order its commands were added. If groups A and B both define LINE and A is in front, A's is
// returned until popGroupToTop brings B forward.
AcEdCommand* AcEdCommandStack::lookupCmd(const char* cmdName, bool globalFlag, bool, bool skipUndefed) {
  if (cmdName == nullptr) return nullptr;
  for (Group& group : mGroups->list)
    for (const auto& cmd : group.commands) {
      // Passing over an undefined command lets one of the same name in a later group be found
      // instead.
      if (skipUndefed && (cmd->commandFlags() & ACRX_CMD_UNDEFINED)) continue;
      if (sameName(globalFlag ? cmd->globalName() : cmd->localName(), cmdName)) return cmd.get();
    }
  return nullptr;
}

Acad::ErrorStatus AcEdCommandStack::popGroupToTop(const char* cmdGroupName) {
  if (cmdGroupName == nullptr) return Acad::eInvalidInput;
  auto group = mGroups->find(cmdGroupName);
  if (group == mGroups->list.end()) return Acad::eKeyNotFound;
  // Splicing relinks the node without copying or destroying anything, so pointers to the group's
  // commands stay valid; a group already in front stays there.
  mGroups->list.splice(mGroups->list.begin(), mGroups->list, group);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const char* cmdGroupName, const char* cmdGlobalName) {
  if (cmdGroupName == nullptr || cmdGlobalName == nullptr) return Acad::eInvalidInput;
  auto group = mGroups->find(cmdGroupName);
  if (group == mGroups->list.end()) return Acad::eKeyNotFound;
  // Only the global name identifies the command here; a local name is not accepted.
  auto cmd = std::find_if(group->commands.begin(), group->commands.end(),
                          [&](const auto& c) { return sameName(c->globalName(), cmdGlobalName); });
  if (cmd == group->commands.end()) return Acad::eKeyNotFound;
  group->commands.erase(cmd);
  // An empty group is not kept, so it loses its place: a later addCommand with that name creates
  // it anew at the front.
  if (group->commands.empty()) mGroups->list.erase(group);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const char* groupName) {
  if (groupName == nullptr) return Acad::eInvalidInput;
  auto group = mGroups->find(groupName);
  if (group == mGroups->list.end()) return Acad::eKeyNotFound;
  // Destroys all commands of the group along with it.
  mGroups->list.erase(group);
  return Acad::eOk;
}

// The pointers are in search order and still belong to the stack; the vector is a snapshot, so
// removing a command leaves a dangling entry in it.
std::vector<const AcEdCommand*> PfEditorAccess::commands() {
  std::vector<const AcEdCommand*> all;
  for (const Group& group : AcEdCommandStack::pfInstance()->mGroups->list)
    for (const auto& cmd : group.commands) all.push_back(cmd.get());
  return all;
}
