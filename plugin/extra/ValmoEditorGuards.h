// Guards that hold an editor state for their lifetime: whether a command may run, no switching of documents,
// highlighted entities and the running object snaps. Each gives back only what it took, and none can be copied.
#pragma once

#include <acedinpt.h>
#include <dbid.h>
#include <dbidar.h>

#include "KorvelExport.h"

// Tells whether a command may run now: the document is not locked by another context and no other guard stands
// (the state is process-wide). A guard that answered 1 marks the process as inside a command until it ends; one
// asked meanwhile answers 0 and marks the nesting, which its own end clears.
class KORVEL_API CValmoCmdState {
 public:
  CValmoCmdState();
  ~CValmoCmdState();
  CValmoCmdState(const CValmoCmdState&) = delete;
  CValmoCmdState& operator=(const CValmoCmdState&) = delete;

  int IsNormal();

 private:
  // What this guard set in the process-wide state, so that its end clears that and nothing else.
  int m_iTaken;
};

// Keeps the user from switching documents while it lives.
class KORVEL_API CForbidDocSwap {
 public:
  CForbidDocSwap();
  ~CForbidDocSwap();
  CForbidDocSwap(const CForbidDocSwap&) = delete;
  CForbidDocSwap& operator=(const CForbidDocSwap&) = delete;

 private:
  // Whether this guard disabled the activation (it was enabled before), so that only then its end enables it.
  int m_iDisabled;
};

// Highlights entities while it lives.
class KORVEL_API CValmoHighLight {
 public:
  explicit CValmoHighLight(AcDbObjectIdArray ids);
  explicit CValmoHighLight(AcDbObjectId id);
  ~CValmoHighLight();
  CValmoHighLight(const CValmoHighLight&) = delete;
  CValmoHighLight& operator=(const CValmoHighLight&) = delete;

 private:
  void Highlight(const AcDbObjectId& id);

  AcDbObjectIdArray m_aryIds;          // the ids given
  AcDbObjectIdArray m_aryHighlighted;  // those this guard highlighted, whose highlight its end removes
};

// Saves the running object snap modes, lets them be extended and puts them back when it ends.
class KORVEL_API CValmoOsmode {
 public:
  CValmoOsmode();
  ~CValmoOsmode();
  CValmoOsmode(const CValmoOsmode&) = delete;
  CValmoOsmode& operator=(const CValmoOsmode&) = delete;

  // Adds the modes to the running snaps and turns the running snaps on; 5100.
  int AddOsmode(AcDb::OsnapMask mask);

 private:
  int m_iOsmode;
  int m_iSaved;  // whether m_iOsmode was read, so that the end never writes a value it did not read
};
