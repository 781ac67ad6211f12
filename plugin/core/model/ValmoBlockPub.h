// CValmoBlockPub: a device block to insert, make a device of and link; and the wiring of the devices of a layout,
// row by row or group by group.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <dbid.h>
#include <gemat3d.h>
#include <gepnt3d.h>
#include <gescl3d.h>
#include "KorvelExport.h"
#include "ValmoDevPub.h"

class KORVEL_API CValmoBlockPub : public CValmoDevPub {
 public:
  // The messages that go with the erasure of a block that could not be made a device.
  static const char* const kPropError;  // "DevHandle" could not be set
  static const char* const kDataError;  // the device data could not be written
  static const char* const kLinkError;  // the ports could not be linked

  CValmoBlockPub();
  ~CValmoBlockPub() override;

  // The device kind, the row of the code tables the device data are written from; always 1.
  int setDevName(CString strName);
  // Makes the inserted block reference id (the block id member for a null id) a device, linked when bLink is
  // non-zero: 1, or 0 (the block erased with a message when its data cannot be written; kept when only the
  // linking fails).
  int initBlk(AcDbObjectId id, int bLink);
  // Inserts a reference of the block definition into model space and makes it a device; its id, or null after a
  // failure (the block erased with its message, the links it made taken back from the other ends).
  AcDbObjectId insertDevBlkByHand(AcDbObjectId idBlkDef, AcGePoint3d ptPos, double dRotation, AcGeScale3d scale,
                                  int bLink);
  // Adds a copy of a device block transformed by the matrix and makes it a new device, of the source's kind when
  // no device name was set, as insertDevBlkByHand does; the copy takes none of the source's links.
  AcDbObjectId copyDevBlock(AcDbObjectId idSource, AcGeMatrix3d mat, int bLink);

  // initBlk on every id, each with a fresh publisher; always 1.
  static int batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int bLink);
  // Wires consecutive points: one chain for 0 groups (0 for an empty list), else each of the groups (the list
  // split evenly, leftovers unwired; 0 for an empty wire type).
  static int batBlkAndBlkLink(AcArray<AcGePoint3d> aryPts, int iGroups, CString strLineType);
  // The same on the devices' insertion points; an id that cannot be opened keeps its place, unwired.
  static int batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int iGroups, CString strLineType);
  // Wires consecutive points row by row, row k holding perRow - k * decrease points (none once that falls below
  // 0); 0 and nothing drawn when the list is shorter than the rows.
  static int batBlkAndBlkLink(AcArray<AcGePoint3d> aryPts, int iRows, int iPerRow, int iDecrease, CString strLineType);
  static int batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int iRows, int iPerRow, int iDecrease, CString strLineType);
  // One wire between the nearest ports of two devices, where the line between them leaves each; its id, or null.
  static AcDbObjectId linkBlkByNearestPort(AcDbObjectId idFirst, AcDbObjectId idSecond, CString strLineType);

  // --- Members, in order; none is read by an operation ---
  AcGePoint3d m_ptBase;
  double m_dRotation;
  double m_dScaleX;
  double m_dScaleY;
  AcArray<AcDbObjectId> m_aryIds;
  CString m_strBlkName;
  // The block initBlk makes a device of when it is given a null id.
  AcDbObjectId m_idBlk;

 private:
  // Makes the new block reference a device, linked when bLink is non-zero: its id, or null with the block erased
  // and the message printed.
  AcDbObjectId makeDevice(AcDbObjectId id, int bLink);
};
