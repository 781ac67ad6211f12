// CValmoPortDef: one port of a device or wire (position, kind, capacity, links as properties), the connection
// points drawn by hand on a device symbol, and the search for a device's nearest free port.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <afxtempl.h>
#include <dbid.h>
#include <dbmain.h>
#include <gepnt3d.h>
#include "KorvelExport.h"
#include "ValmoPropDef.h"
#include "ValmoRefPtr.h"

// Ports are handed out by pointer and shared between device objects and callers, so they are reference counted:
// make one with new and hand it to a CValmoPortDefPtr, a CValmoPortDefArray or a device.
class KORVEL_API CValmoPortDef : public CValmoRefCounted {
 public:
  // Port property names (kPortCoor, kPortInOut and kPortLinkDevices are CValmoPropDef's).
  static const char* const kPortCanLinkDevNum;  // how many devices the port can take
  static const char* const kPortLinkedDevNum;   // how many are linked
  // The application by which a port recognises devices around it.
  static const char* const kDevApp;
  // Applications of a symbol's block record that hold its hand-drawn input and output connection points.
  static const char* const kInputPointsApp;
  static const char* const kOutputPointsApp;
  // Port names are this format with the port's index.
  static const char* const kPortNameFormat;

  CValmoPortDef();
  // A copy shares the properties of the port it was copied from and takes its application name.
  CValmoPortDef(const CValmoPortDef& other);
  // Shares the other port's properties; the application name stays.
  CValmoPortDef& operator=(const CValmoPortDef& other);
  ~CValmoPortDef() override;

  // Ids of the entities in the box of half sizes dx, dy around the point that carry the port's application.
  virtual int getDevAroundPt(AcGePoint3d pt, AcArray<AcDbObjectId>& aryIds, double dx, double dy);

  int setPortPos(AcGePoint3d pt);
  int getPortPos(AcGePoint3d& pt) const;
  int drawPortText(CString strName, int bSingleText);

  // --- Connection points drawn by hand, kept on a symbol's block record in the drawing's linear units ---
  // Replaces the application by the points, in order; an empty list removes it.
  static int addDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d> aryPts, CString strApp);
  // Appends the application's points (z 0); 0 when the object cannot be opened, the application is absent or a
  // pair is incomplete.
  static int getDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts, CString strApp);
  // Appends the input points, then the output points.
  static int getDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts);
  // Removes the first point at the given x and y and stores the shortened list: 1 when a point was removed and
  // written, else 0.
  static int delDevPortByHand(AcDbObjectId id, AcGePoint3d pt, CString strApp);
  // The name and index of the port at the first point of the list equal to pt.
  static int getPortNameByCoor(AcArray<AcGePoint3d> aryPts, AcGePoint3d pt, CString& strName, int& iIndex);

  // --- Nearest free port of a device, from its extended data ---
  static int getMinDisPos(AcGePoint3d& ptOut, AcGePoint3d pt, AcDbObjectId idDev, AcArray<int> aryExcludedKinds);
  // The same for the crossings of the straight line from the curve's start to its end with the device.
  static int getMinDisPos(AcGePoint3d& ptOut, AcDbObjectId idCurve, AcDbObjectId idDev, AcArray<int> aryExcludedKinds);
  // The same, with the device's ports as the caller has just read them from its extended data.
  static int getMinDisPos(AcGePoint3d& ptOut, AcDbObjectId idCurve, AcDbObjectId idDev,
                          const AcArray<int>& aryExcludedKinds, const AcArray<AcGePoint3d>& aryPts,
                          const AcArray<int>& aryKinds, const AcArray<int>& aryCanLink, const AcArray<int>& aryLinked);

  // --- Linking (ValmoPortDefLink.cpp) ---
  // Searches this port (named strPortName, of the device strDevHandle) for wire ends or device ports in its
  // detection window and links them: 1 when the search ran to its end, 0 when it could not run or a link could
  // not be written (that link is then on neither entity).
  int getDevPortLinkDev(CString strDevHandle, CString strPortName, double dHalfWid, double dHalfHei);
  // Writes one link between port 1 of id1 and port 2 of id2 (counts as after the link), taking the writes back
  // when one fails: 1 when all four were written, else 0.
  static int linkDev(AcDbObjectId id1, CString strPort1, int iKind1, int iLinked1, AcDbObjectId id2, CString strPort2,
                     int iKind2, int iLinked2);
  // Links this port to the first free compatible port of the other entity, with no window test: 2 when this port
  // is full, 1 when linked, 0 otherwise.
  int linkDev(CString strDevHandle, CString strPortName, CString strOtherHandle);
  // Appends the link record (handle, port, kind) to the entity's "PortLinkDevices" unless an equal one is held.
  int upDateLinkDevInfo(CString strHandle, CString strPortName, int iKind, AcDbObjectId id);
  // Sets the port entry's linked count and appends the handle, unless it is already listed.
  int upDatePortLinkInfo(AcDbObjectId id, CString strPortName, int iLinked, CString strHandle);
  // The kinds recorded on the wire for the entities linked at its port other than strPortName.
  static int getOtherPortLinkDevPortProp(CString strWireHandle, CString strPortName, AcArray<int>& aryKinds);
  // The live entities linked to the device's ports whose kind text is strKind.
  static AcArray<AcDbObjectId> getDevPortLinkDev(AcDbObjectId id, CString strKind);
  // The live entities listed in the device's port entry of that index.
  static AcArray<AcDbObjectId> getDevPortLinkDev(AcDbObjectId id, int iPortIndex);

  // The port's properties, shared with its copies.
  CValmoPropDef m_propDef;
  // The application by which getDevAroundPt recognises devices; initially "Valmo".
  char m_szAppName[256];
};

typedef CValmoRefPtr<CValmoPortDef> CValmoPortDefPtr;
// An ordered list of ports; each element holds its port alive.
typedef CArray<CValmoPortDefPtr, const CValmoPortDefPtr&> CValmoPortDefArray;
