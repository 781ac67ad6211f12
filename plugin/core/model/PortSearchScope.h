// CValmoPortSearchScope: while the ports of one device are searched one after the other, its block is measured
// once. Linking moves the ends of wires and writes extended data, never the block whose ports are searched, so its
// size holds for the whole loop. A block's ports are also searched from one selection around all of them when that
// selection holds nothing a block links to: every port's own window lies inside it, so each port's selection
// would hold only blocks and the device itself, all of them passed over, and no port writes anything.
#pragma once

#include <dbid.h>
#include <gepnt3d.h>
#include <functional>
#include <unordered_map>
#include "KorvelExport.h"
#include "ValmoLinkRead.h"
#include "ValmoPortDef.h"

class CValmoPortSearchScope {
 public:
  CValmoPortSearchScope();
  ~CValmoPortSearchScope();
  CValmoPortSearchScope(const CValmoPortSearchScope&) = delete;
  CValmoPortSearchScope& operator=(const CValmoPortSearchScope&) = delete;

  // The width and height of the block reference's extents; within a scope, measured once per block.
  static bool blockSize(const AcDbObjectId& id, double& dWidth, double& dHeight);

  // The ports of the device searched in this scope and their names, as it hands them out; they outlive the scope.
  void notePorts(const CString& strDev, const CStringArray& aryNames, const CValmoPortDefArray& aryPorts) {
    m_strDev = strDev;
    m_pNames = &aryNames;
    m_pPorts = &aryPorts;
  }
  // The entity of the handle strDev and whether it is a block reference; false when the handle does not resolve or
  // the entity cannot be opened. Within a scope whose ports are that entity's, found once.
  static bool deviceOf(const CString& strDev, AcDbObjectId& id, bool& bBlock);
  // The position of the port of that name of the block strDev: within a scope whose ports are that block's, all of
  // them read once (linking never moves a block's ports), else the port's own.
  static bool blockPortPos(CValmoPortDef& port, const CString& strDev, const CString& strName, AcGePoint3d& pt);
  // Whether the window of half sizes dWidth, dHeight around pt, of a port of the block idDev, holds nothing that
  // the port could link: true only when one selection (by the port's own means) around the windows of all the
  // noted ports, this one's among them, found no entity but block references and the device itself.
  static bool nothingToLink(CValmoPortDef& port, const CString& strDev, const AcDbObjectId& idDev,
                            const AcGePoint3d& pt, double dWidth, double dHeight);
  // Whether no noted port of the block could link anything: the one selection around all their windows, made by
  // the means of port, found nothing a block links to. False for a device that is not a block.
  bool nothingAround(CValmoPortDef& port);

 private:
  bool selectAround(CValmoPortDef& port, const AcDbObjectId& idDev, double dWidth, double dHeight);
  void readPositions();

  CValmoPortSearchScope* m_pOuter;
  AcDbObjectId m_id;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
  // The noted ports, and what the selection around them found: for which device and window, the box it covered,
  // and whether that held nothing to link.
  CString m_strDev;
  const CStringArray* m_pNames = nullptr;
  const CValmoPortDefArray* m_pPorts = nullptr;
  // The entity of the noted ports once found.
  bool m_bDevFound = false;
  AcDbObjectId m_idDev;
  bool m_bDevBlock = false;
  // Their positions once read; a port without one has none here.
  bool m_bPositions = false;
  AcArray<AcGePoint3d> m_aryPts;
  AcArray<int> m_aryHasPt;
  bool m_bSelected = false;
  bool m_bNothing = false;
  AcDbObjectId m_idSelected;
  double m_dSelWidth = 0.0, m_dSelHeight = 0.0;
  double m_dMinX = 0.0, m_dMinY = 0.0, m_dMaxX = 0.0, m_dMaxY = 0.0, m_dZ = 0.0;
};

// CValmoPortTableScope: while a scope lives, the port search reads the ports of each block reference it meets once
// and serves that table again; a new device's writer hands over the table of what it wrote instead. A link listed
// on a port of the block is brought into its table; any other write to the block's port entries (an undo, an
// unlink, a rollback) drops the table. Open it only around work that moves no block and writes no data of a block
// but a new device's and links, such as a placement of devices and their wiring. Scopes nest, and a table any of
// them holds is served.
class KORVEL_API CValmoPortTableScope {
 public:
  CValmoPortTableScope();
  ~CValmoPortTableScope();
  CValmoPortTableScope(const CValmoPortTableScope&) = delete;
  CValmoPortTableScope& operator=(const CValmoPortTableScope&) = delete;

  // The entity's ports: a block's from a scope that holds them, else as read now (and kept in the innermost scope
  // when the read succeeds); read into own when no scope keeps them. Null when they cannot be read. A table a scope
  // holds stays valid until a write to the entity's port entries.
  static const CValmoPortTable* read(const AcDbObjectId& id, bool bBlock, CValmoPortTable& own);
  // Whether a scope lives, so that a writer's table would be kept.
  static bool isOpen();
  // The ports of a block whose data were just written, kept in the innermost scope.
  static void keepWritten(const AcDbObjectId& id, CValmoPortTable&& table);
  // The port entry of the entity was written with the handle listed and the count stored as iStored.
  static void linkListed(const AcDbObjectId& id, const CString& strPort, int iStored, const CString& strHandle);
  // The entity's port entries were written otherwise.
  static void drop(const AcDbObjectId& id);

 private:
  CValmoPortTableScope* m_pOuter;
  // By the entity's stub: a placement keeps thousands, each looked up at every search near it.
  struct IdHash {
    size_t operator()(const AcDbObjectId& id) const { return std::hash<const void*>()(static_cast<AcDbStub*>(id)); }
  };
  std::unordered_map<AcDbObjectId, CValmoPortTable, IdHash> m_tables;
};
