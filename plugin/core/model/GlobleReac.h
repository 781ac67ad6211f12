// CGlobleReac: the one editor reactor of the plug-in. It notes what a watched editing command works on (the
// pickfirst set at its start, else what the command itself selects or picks) with the wire ends before anything
// changes; at the end of a command that moves things it has the device model unlink and relink each noted entity,
// so that wires follow moved devices and moved wire ends find their ports again. ERASE unlinks its devices before
// they are erased; copies made in the drawing lose the links to what was not copied with them. An entity whose
// change would need a write on a locked layer (its linked wires or devices) is put back as it was noted, and the
// designer is told which layer is locked.
#pragma once

#include <map>
#include <memory>
#include <set>

#include <afx.h>

#include <acarray.h>
#include <aced.h>
#include <dbid.h>
#include <gemat3d.h>
#include <gepnt2d.h>
#include <gepnt3d.h>

#include "KorvelExport.h"

class AcApDocument;

// What classifyMoved says of a noted entity; the device object takes it as its "linePortMoving" code.
const int VALMO_MOVED_NONE = 0;        // not opened, or a wire whose ends are where they were noted
const int VALMO_MOVED_BLOCK = 1;       // a device block: its linked wire ends follow its ports
const int VALMO_MOVED_NOT_WIRE = 2;    // neither a block reference nor a lightweight polyline
const int VALMO_MOVED_NO_DATA = 3;     // a polyline that is no wire of the system
const int VALMO_MOVED_NOT_NOTED = 4;   // a wire whose ends were not noted
const int VALMO_MOVED_BAD_RECORD = 5;  // a record that does not hold the two ends
const int VALMO_MOVED_BOTH_ENDS = 6;   // both ends moved
const int VALMO_MOVED_START = 7;       // the start ("port_0") moved
const int VALMO_MOVED_END = 8;         // the end ("port_1") moved

class KORVEL_API CGlobleReac : public AcEditorReactor {
 public:
  ACRX_DECLARE_MEMBERS(CGlobleReac);

  // The editor's entry in the host's system registry.
  static const char* const kEditorEntry;
  // The application whose data marks the entities of the system.
  static const char* const kValmoApp;

  // With bAttach the reactor adds itself to the editor; the run-time class's pseudo-constructor makes one so.
  explicit CGlobleReac(bool bAttach = true);
  ~CGlobleReac() override;
  CGlobleReac(const CGlobleReac&) = delete;
  CGlobleReac& operator=(const CGlobleReac&) = delete;

  void commandWillStart(const char* cmdStr) override;
  void commandEnded(const char* cmdStr) override;
  void commandCancelled(const char* cmdStr) override;
  void commandFailed(const char* cmdStr) override;
  // Copies made inside the drawing (COPY) keep only the links among themselves: see CValmoCopyLinks.
  void endDeepClone(AcDbIdMapping& idMap) override;

  void attachToEditor();
  void detachFromEditor();
  // The editor of the system registry, null when there is none.
  AcEditor* editorSubject() const;
  bool isAttachedToEditor() const;

  // How the entity moved since its ends were noted (the VALMO_MOVED_ codes).
  int classifyMoved(AcDbObjectId id);
  // Notes a wire's start and end under its handle; 1 when noted, 0 for anything that is not a wire of the system.
  int recordWireEnds(AcDbObjectId id);

  // What the running watched command has noted so far, in order (empty when none runs).
  const AcArray<AcDbObjectId>& notedEntities() const { return m_aryNoted; }
  // How many wires' ends are noted for it.
  int wireEndRecords() const { return int(m_mapWireEnds.size()); }

  // The command's own selections and picks, which the input-context reactor hands on while a watched command runs.
  void commandSelected(const AcArray<AcDbObjectId>& aryIds);
  void commandPicked(AcDbObjectId id);

 private:
  class CommandInput;
  // Where a noted entity stood: a block's transform, or a polyline's vertices and bulges.
  struct NotedShape {
    bool bBlock = false;
    AcGeMatrix3d xform;
    AcArray<AcGePoint2d> aryPts;
    AcArray<double> aryBulges;
  };

  bool isWatching() const { return m_pDoc != nullptr; }
  void startWatching(const char* cmdStr);
  void stopWatching();
  // Notes entities not yet noted that carry the system's data, with their wire ends; at ERASE, devices are
  // unlinked as they are noted, before the command erases them.
  void noteEntities(const AcArray<AcDbObjectId>& aryIds);
  void relinkNoted();
  void unlinkErased(AcDbObjectId id);
  // The devices whose erasure would leave a wire on a locked layer naming them: erased again by nobody.
  void restoreKept();
  // Puts every changed entity back where it was noted when one of them is linked to an entity on a locked layer.
  bool putBackWhenLocked();
  void noteShape(AcDbObjectId id);
  bool sameShape(AcDbObjectId id) const;
  void putBackShape(AcDbObjectId id);
  // One end notification of a command (ended, cancelled or failed): true when it ends the watched command.
  bool outermostEnds();

  bool m_bAttached;
  // Per wire handle, its start and end when noted.
  std::map<CString, AcArray<AcGePoint3d>> m_mapWireEnds;
  AcArray<AcDbObjectId> m_aryNoted;
  std::set<AcDbObjectId> m_setNoted;
  std::map<AcDbObjectId, NotedShape> m_mapShapes;
  AcArray<AcDbObjectId> m_aryKept;
  // The watched command: its name and drawing, and the commands running inside it (transparent ones).
  CString m_strCommand;
  AcApDocument* m_pDoc;
  int m_nNested;
  // While the reactor itself works, selections made by the system's code are not the command's.
  bool m_bBusy;
  std::unique_ptr<CommandInput> m_pInput;
};

// The one editor reactor while the plug-in is loaded (ValmoStdApp.cpp).
extern KORVEL_API CGlobleReac* g_pGlobleReac;
