// The command stack: commands registered by group under a global and a local name, looked up without regard to
// case, newest group first. The host's own commands are in it too, so acedCommand reaches every command alike.
#pragma once

#include "rxregsvc.h"
#include "windef.h"

class AcEdUIContext;
typedef void (*AcRxFunctionPtr)();

// Command flags.
#define ACRX_CMD_MODAL 0x00000000
#ifndef ACRX_CMD_TRANSPARENT
#define ACRX_CMD_TRANSPARENT 0x00000001
#endif
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_NOOEM 0x00000100
#define ACRX_CMD_UNDEFINED 0x00000200
#define ACRX_CMD_INPROGRESS 0x00000400
#define ACRX_CMD_DEFUN 0x00000800
#define ACRX_CMD_NOINTERNALLOCK 0x00080000
#define ACRX_CMD_DOCREADLOCK 0x00080000
#define ACRX_CMD_DOCEXCLUSIVELOCK 0x00100000
#define ACRX_CMD_SESSION 0x00200000

// The system registry's entry that holds the command stack.
#define ACRX_COMMAND_DOCK "ACAD_REGISTERED_COMMANDS"

class PF_API AcEdCommand : public AcRxObject {
 public:
  AcEdCommand(const char* group, const char* globalName, const char* localName, Adesk::Int32 flags,
              AcRxFunctionPtr function, AcEdUIContext* context, int functionCode, HINSTANCE resourceHandle);
  ~AcEdCommand() override;

  const char* groupName() const { return mGroup; }
  const char* globalName() const { return mGlobalName; }
  const char* localName() const { return mLocalName; }
  Adesk::Int32 commandFlags() const { return mFlags; }
  AcRxFunctionPtr functionAddr() const { return mFunction; }
  void functionAddr(AcRxFunctionPtr function) { mFunction = function; }
  AcEdUIContext* UIContext() const { return mContext; }
  int functionCode() const { return mFunctionCode; }
  HINSTANCE resourceHandle() const { return mResourceHandle; }

 private:
  char* mGroup;
  char* mGlobalName;
  char* mLocalName;
  Adesk::Int32 mFlags;
  AcRxFunctionPtr mFunction;
  AcEdUIContext* mContext;
  int mFunctionCode;
  HINSTANCE mResourceHandle;
};

class PF_API AcEdCommandStack : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommandStack);
  ~AcEdCommandStack() override;

  // eDuplicateKey when the group already has that global or local name; eInvalidInput for an empty name or
  // group, a name with a blank, or no function.
  Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName, const char* cmdLocalName,
                               Adesk::Int32 commandFlags, AcRxFunctionPtr functionAddr,
                               AcEdUIContext* UIContext = nullptr, int fcode = -1, HINSTANCE hResourceHandle = nullptr,
                               AcEdCommand** cmdPtrRet = nullptr);
  // The command of that name in the newest group that has it; case is ignored, null when there is none.
  AcEdCommand* lookupGlobalCmd(const char* cmdName);
  AcEdCommand* lookupLocalCmd(const char* cmdName);
  AcEdCommand* lookupCmd(const char* cmdName, bool globalFlag, bool allGroups = false, bool skipUndefed = false);
  // The group moves to the top of the search order; eKeyNotFound when there is no such group.
  Acad::ErrorStatus popGroupToTop(const char* cmdGroupName);
  // eKeyNotFound when the group or the command is missing.
  Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName);
  Acad::ErrorStatus removeGroup(const char* groupName);

 private:
  // The stack of this process (for the system registry), reached through PfEditorAccess (pfeditoraccess.h).
  friend class PfEditorAccess;
  static AcEdCommandStack* pfInstance();

  AcEdCommandStack();
  struct Groups;
  Groups* mGroups;
};

#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))
