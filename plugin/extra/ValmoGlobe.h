// CValmoGlobe: editor operations: zooming the view, selection sets and id arrays, selecting and picking
// entities, the text of text entities, handles, and command text sent to the host.
#pragma once

#include <acadstrc.h>
#include <acarray.h>
#include <adsdef.h>
#include <afxcoll.h>
#include <dbid.h>
#include <gepnt3d.h>

#include "KorvelExport.h"

class KORVEL_API CValmoGlobe {
 public:
  // What SetTextVal answers when the working drawing has no document.
  static constexpr Acad::ErrorStatus kNoDocumentStatus = Acad::ErrorStatus(330);
  // The longest command text SendCommandToCAD sends.
  static constexpr int kLongestCommand = 254;

  // The window between the corners (in any order) becomes the current view.
  static void Zoom(AcGePoint3d pt1, AcGePoint3d pt2);
  // The entity's, or the entities', extents; nothing when none can be measured.
  static void Zoom(AcDbObjectId id);
  static void Zoom(AcArray<AcDbObjectId> ids);
  // Kept for callers of the helper library; they leave the view as it is.
  static void Zoom(double factor);
  static void ZoomExt();
  // The pick box in drawing units; 0 while the drawing window has no height.
  static double GetSnapRange();

  // A new selection set of the entities; the number of ids, or 0 (and no set) when there are none or one cannot be
  // added. The caller frees the set.
  static long Idstoss(ads_name& ss, AcArray<AcDbObjectId> ids);
  // The ids of the set's entities in set order; frees the set.
  static AcArray<AcDbObjectId> SStoIds(ads_name ss);
  // The number of folders the array holds already; it adds none.
  static int GetSupportPath(CStringArray& folders);

  static void CancelLastCommand();
  // Gives the host's frame the focus and types the command on the current document's command line; a command
  // longer than the host's command line takes (kLongestCommand) is not sent and the focus stays.
  static void SendCommandToCAD(CString cmd);

  // The text of a single-line or multi-line text entity (exactly those classes); any other is left unchanged.
  // Acad::eNullPtr, nothing changed, for a null text.
  static Acad::ErrorStatus SetTextVal(ads_name ent, const char* text);
  static CString GetTextVal(ads_name ent);
  static CString GetObjectHandle(ads_name ent);

  // Selects into ids: the crossing window of both corners, else everything (all), else by the user with the
  // prompt; the number of ids.
  static int SelectObjects(AcArray<AcDbObjectId>& ids, CString prompt, resbuf* filter, AcGePoint3d* pt1,
                           AcGePoint3d* pt2, int all);
  // Lets the user pick a point; the first entity under it, or null. The point picked goes into pt.
  static AcDbObjectId PickObject(AcGePoint3d& pt, resbuf* filter, CString prompt);

 private:
  // Sets PICKSTYLE; its old value.
  static int SetPickStyle(int style);
};
