// CValmoDevPub: the in-memory view of one device of the drawing (a device block reference or, through
// CValmoLinePub, a wire): its properties and its ports by name, rebuilt from the entity's extended data and
// written back to it. The members are defined in several files, by area:
//   ValmoDevPub.cpp        construction, ports and their properties, port values
//   ValmoDevPubLabels.cpp  default properties and property labels (addDefProp, showDefProp, label styles, groups)
//   ValmoDevPubLayout.cpp  port layout and device coding (makeDevCoding, makeDevPortCoor, makePortSize, ...)
//   ValmoDevPubWrite.cpp   writing a new device's data (writeFirstData, writeMemoryData, writeXData, ...)
//   ValmoDevPubRead.cpp    reading a device back (readData, readAllXData, the static readers of link data)
//   ValmoDevPubLink.cpp    linking and moving (devLink, adjustNoLinkDev, devMove, upDateOldLinkData, ...)
//   ValmoDevPubBreak.cpp   wires under devices (breakLineUnderBlk, splitPolyLineUnderEnt, spitDevLine, ...)
#pragma once

#include <acarray.h>
#include <afx.h>
#include <afxtempl.h>
#include <dbid.h>
#include <dbmain.h>
#include <gepnt3d.h>
#include "FontMod.h"
#include "KorvelExport.h"
#include "ValmoPortDef.h"
#include "ValmoPropDef.h"

class CValmoLinkUndo;

// Port name to port; MFC's hash map of 17 buckets, so ports are visited in its order (port_0 to port_3, port_10,
// port_4, port_11, port_5 ... for twelve ports), which the port applications and linking follow.
typedef CMap<CString, LPCSTR, CValmoPortDefPtr, CValmoPortDef*> CValmoPortMap;

class KORVEL_API CValmoDevPub {
 public:
  // Device property names set or read by the object itself.
  static const char* const kLinePortMoving;  // which end of a wire moved, a decimal code
  static const char* const kPortValueOne;    // a port's propagated value
  // The message of setAllPort for lists of different lengths.
  static const char* const kPortCountMismatch;

  CValmoDevPub();
  // Sets "DevHandle" to the id's handle string (left absent for a null id) and "linePortMoving" to the code.
  CValmoDevPub(AcDbObjectId id, int iMoving);
  // A device object is one view of one entity: copying it would share its properties and ports.
  CValmoDevPub(const CValmoDevPub&) = delete;
  CValmoDevPub& operator=(const CValmoDevPub&) = delete;
  virtual ~CValmoDevPub();

  // --- Virtual operations, in slot order ---
  // Loads the label properties from the label styles of the device's block (or, for a wire, of model space).
  virtual int addDefProp(AcDbObjectId id);                       // ValmoDevPubLabels.cpp
  virtual int showDefProp(AcDbObjectId id);                      // ValmoDevPubLabels.cpp
  virtual int devLink(CString strPortName, CValmoPortDef port);  // links one port; ValmoDevPubLink.cpp
  virtual int devLink();                                         // links every port; ValmoDevPubLink.cpp
  virtual int writeFirstData();                                  // ValmoDevPubWrite.cpp
  virtual double retOutPortValue(double a, double b);
  virtual void calSpecilPortVal(AcArray<double> aryVals);

  // --- State ---
  int emptyPropValue();
  int readDateBase();

  // --- Ports ---
  int getPortNum(int& iNum) const;
  int getOnePort(LPCSTR pszName, CValmoPortDefPtr& pPort) const;
  // The device holds the port from now on; one made with new is released with the device. 0 for no port.
  int setOnePort(LPCSTR pszName, CValmoPortDef* pPort);
  int setAllPort(const CStringArray& aryNames, const CValmoPortDefArray& aryPorts);
  // Appends every name and port pairwise, in the map's order; 0 when the device has no port.
  int getAllPort(CStringArray& aryNames, CValmoPortDefArray& aryPorts) const;
  int getOnePortCoor(LPCSTR pszName, AcGePoint3d& pt) const;
  // Appends the positions of the ports whose kind is the filter text (every port for an empty filter).
  int getAllPortCoor(AcArray<AcGePoint3d>& aryPts, CString strKind) const;
  int getPortMemoryData(CString strName, CString& strKind, int& iCanLink, int& iLinked) const;
  int getOnePortOnePropValue(CString strPortName, CString strPropName, CStringArray& aryValues) const;
  int setOnePortOnePropValue(CString strPortName, CString strPropName, const CStringArray& aryValues, int bAppend);
  int getAllPropVal(CString strPropName, CStringArray& aryValues) const;

  // --- Port values ---
  void calPortVal(CString strInPort, const CStringArray& aryOutPorts, const AcArray<double>& aryVals);

  // --- Default properties and property labels (ValmoDevPubLabels.cpp) ---
  // Applications whose names hold this mark a group label.
  static const char* const kDevPropGroupPrefix;
  // The message for a wire whose label position cannot be had.
  static const char* const kScalePosError;
  // The description of the group of a device's label texts.
  static const char* const kTextGroupDescription;

  // Stores the label style as the application "DevProp-" + name (its first item the name as given): 1 when
  // written, 0 when the list cannot be built or the write fails.
  static int setDevPropModXData(AcDbObjectId id, CString strName, struFontMod fontMod);
  // Reads the application named by strName (any case); strName becomes the stored property name. 1 when all
  // sixteen items were read.
  static int getDevPropModFromXData(AcDbObjectId id, CString& strName, struFontMod& fontMod);
  int drawDevPropText(CString strName, int bSingleText);
  int makeDevTextGroup();

  // --- Port layout and device coding (ValmoDevPubLayout.cpp) ---
  // The local time ("%Y:%B:%d:%H:%M:%S:%%", the month in the C locale's name) followed by "DevHandle".
  CString makeDevCoding();
  // The ports of the device or wire by kind and its detection window. A wire's ends go to the lists of their kinds
  // under "PortInOutProp ". Only a new device (bAskPorts non-zero, as writeFirstData passes it) whose kind has
  // neither connection points nor a port layout is offered the connection-point dialog; readers pass 0.
  static int makeDevPortCoor(CString strHandle, CString strDevId, AcArray<AcGePoint3d>& aryIn,
                             AcArray<AcGePoint3d>& aryOut, AcArray<AcGePoint3d>& aryInOut, double& dSize1,
                             double& dSize2, int bAskPorts);
  // The ports in port order, "port_%d" being element %d: inputs, outputs, in-and-outs; for a wire its start, then
  // its end, under every "PortInOutProp ".
  static int makeDevPortCoor(CString strHandle, CString strDevId, AcArray<AcGePoint3d>& aryPts, double& dSize1,
                             double& dSize2);
  static int makeDevPortCoor(CString strHandle, int iSide, CString strInNum, CString strOutNum, CString strInOutNum,
                             AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint3d>& aryOut, AcArray<AcGePoint3d>& aryInOut);
  static int makeDevPortCoor(CString strNum, CString strHandle, int iSide, AcArray<AcGePoint3d>& aryPts);
  static int makePortSize(CString strHandle, int iKind, double& dSize1, double& dSize2, int iPortNum);
  static int adjustDevPortSize(CString strHandle, double dSize1, double dSize2);
  // Names "port_%d", kinds "0" for the first PortInNum ports, "1" for the next PortOutNum, "2" for the rest; a
  // wire's "port_0" (its start) and "port_1" (its end) take their ends' kinds under "PortInOutProp ".
  int makeDevPortCoding(CStringArray& aryNames, CStringArray& aryPropNames, CStringArray& aryKinds,
                        AcArray<int>& aryCanLink, AcArray<int>& aryLinked);
  int makeDevPortCoding(CStringArray& aryNames, CStringArray& aryPropNames, CStringArray& aryKinds);

  // --- Writing a new device's data (ValmoDevPubWrite.cpp) ---
  int writeMemoryData(CString strCoding);
  int writeMemoryData(CStringArray& aryNames, CStringArray& aryKinds, AcArray<AcGePoint3d> aryPts,
                      AcArray<int> aryCanLink, AcArray<int> aryLinked);
  int writeMemoryData(const CString& strName, const CString& strKind, AcGePoint3d pt, int iCanLink, int iLinked);
  int writeXData();
  int writeDevRelXData();
  int writeAllPortXData();
  int writeSinglePortXData(CString strName, CString strKind, int iCanLink);
  int writeDataBaseData();

  // --- Reading a device back (ValmoDevPubRead.cpp) ---
  int readData(AcDbObjectId id);
  int readAllXData();
  int getDevRelXData();
  static int getAllPortInfoFromXData(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts, AcArray<int>& aryKinds,
                                     AcArray<int>& aryCanLink, AcArray<int>& aryLinked);
  static int getAllPortInfoFromXData(CString strHandle, AcArray<AcGePoint3d>& aryPts, AcArray<int>& aryKinds,
                                     AcArray<int>& aryCanLink, AcArray<int>& aryLinked);
  static int getAllLinkedDevInfoFromXData(CString strHandle, AcArray<CString>& aryHandles,
                                          AcArray<CString>& aryPortNames, AcArray<int>& aryKinds);
  static int getLinkedDevPerPort(CString strHandle, CString strPortName, AcArray<CString>*& pAryHandles);
  static int getLinkedDevPerPort(CString strHandle, AcArray<CString> aryHandles, AcArray<int>& aryKinds);
  static int getLinkedDevCoorByPortName(CString strHandle, CString strPortName, AcGePoint3d& pt);
  static int delSpecValueInXData(AcDbEntity* pEnt, CString strApp, CString strValue, int iCount);
  static int delSpecValueInXData(AcDbObjectId id, CString strApp, CString strValue, int iCount);

  // --- Linking and moving (ValmoDevPubLink.cpp) ---
  // The message of delSpecHandleLinkInfo when a removal fails.
  static const char* const kDelLinkError;
  // Port property: handles to link without a window search.
  static const char* const kPortNoLinkHandle;
  // Links each port to the listed handles in turn, with no window search.
  int adjustNoLinkDev(AcArray<CString> aryHandles);
  // Rereads the device, unlinks what the move or erase made stale and, with bRelink, links every port again.
  int devMove(int bRelink, int bErase);
  int upDateOldLinkData(int bErase);
  // Removes strHandle from every entity linked at the named port of this device.
  int delSpecHandleLinkInfo(CString strPortName, CString strHandle);
  // On an entity open for reading: removes from its port entry every handle (or only strHandle) with the link
  // records naming them.
  static int delLinkInfo(AcDbEntity* pEnt, CString strPortName, CString strHandle);
  // Notes in the undo what unlinking this wire, read from the entity idWire, would change: its port entries and
  // link records, and those of every entity linked at either end.
  void noteWireLinks(CValmoLinkUndo& undo, AcDbObjectId idWire) const;

  // --- Wires under devices (ValmoDevPubBreak.cpp) ---
  // The messages of a wire under a block that could not be split, and of a failed selection along a line.
  static const char* const kSplitError;
  static const char* const kSelectionError;
  // Splits the wires that the placed block crosses where it crosses them and links the pieces: 0 when the window
  // selection fails, else 1.
  static int breakLineUnderBlk(AcDbObjectId idBlk);
  // Splits each of the wires among ids that the block crosses; always 1.
  static int splitPolyLineUnderEnt(AcDbObjectId idBlk, AcArray<AcDbObjectId> aryIds);
  // Replaces the wire by two linked pieces of its type, without its stretch between the cut points: 1, or 0 with
  // the wire left as it was.
  static int spitDevLine(AcDbObjectId idWire, AcArray<AcGePoint3d> aryCuts);
  // Chains the device blocks crossing the window with wires of the type, in the selection's order: 0 when the
  // selection fails, else 1.
  static int linkBlkDevUnderPolyLine(AcGePoint3d ptFirst, AcGePoint3d ptSecond, CString strLineType);
  // The same between the start and end points of a curve; 0 when it cannot be opened.
  static int linkBlkDevUnderPolyLine(AcDbObjectId idCurve, CString strLineType);

  // --- Members, in order ---
  // The device's own points; their number is the port count of a device whose "PortNum" is "999".
  AcArray<AcGePoint3d> m_aryPts;
  // The device or wire type name.
  CString m_strDevName;
  CValmoPropDef m_propDef;

 protected:
  CValmoPortMap m_mapPorts;

 private:
  // A new port whose property holds one value per text (ValmoDevPubLayout.cpp).
  CValmoPortDefPtr makePortDef(CString strPropName, CStringArray* pAryValues, int bAppend);
  CValmoPortDefPtr makePortDefCoor(AcGePoint3d pt);
};

// The object carries the device data (the application "Valmo"): it is a device or a wire of the system.
bool carriesDeviceData(const AcDbObject* pObj);
// A wire of the system is a lightweight polyline: the system draws its wires so, and edits only those as wires.
bool isWire(const AcDbEntity* pEnt);
