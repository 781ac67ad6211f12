// CValmoPub: the plug-in's exported static helpers for texts, files and folders, points, handles, selections,
// commands and drawings, grouped by area; each area is implemented in a ValmoPub<Area>.cpp of its own.
#pragma once

#include <afx.h>
#include <acarray.h>
#include <dbid.h>
#include <gepnt2d.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

class AcDbPolyline;

class KORVEL_API CValmoPub {
 public:
  // --- Text splitting and matching (ValmoPubText.cpp) ---
  // Texts are code page 936: no piece is cut, and nothing matched, inside a double-byte character.

  // 1 when both have the same length and every pattern character equals the text's, the wildcard standing for
  // one byte (two wildcards for a double-byte character); case-sensitive.
  static int JudgeStrIsMatch(CString strPattern, CString strText, char chWildcard);
  // Appends the lines of the text; a CR before a LF is dropped, a text ending in a line end gives no empty last line.
  static void SplitString(CString strText, CStringArray& aryLines);
  // Appends the pieces between separators; a text that begins with the separator, or an empty separator, gives
  // the whole text as one piece. Always 1.
  static int SpliteStrToAry(CString strText, CString strSeparator, CStringArray& aryPieces);
  // 1 when the item is one of the comma list's items, compared case-sensitively unless iIgnoreCase is non-zero.
  static int IsMatchApart(CString strList, CString strItem, int iIgnoreCase);
  // true when the item equals one of the comma list's items, without regard to case.
  static bool IsMatchApart(CString strItem, CString strList);
  // 1 when every byte is a digit or a point (an empty text too).
  static int IsNumbericStr(CString strText);
  // Reads an integer written in the given base (an optional leading "-"); false, after a message box, for a
  // fraction, a character that is no digit of the base, or a number beyond int.
  static bool OtherToDec(CString strText, int& iValue, unsigned int uBase);

  // --- Module folders, file lists and file dialogs (ValmoPubFiles.cpp) ---
  // Folders are given and returned without a trailing backslash.

  // The folder of the module's file, in short form; empty when the name cannot be read.
  static CString GetModulePath(HINSTANCE hModule);
  // The folder of this plug-in's own file, in long form.
  static CString GetCurPath();
  // Lists the full paths of the files of the folder whose extension is strExt (no point; empty: every file),
  // skipping folders and hidden files. 0, with an empty list, when the folder cannot be searched.
  static int GetFilesInFolder(CString strFolder, CString strExt, CStringArray& aryFiles);
  // Deletes the files of the folder that are neither hidden nor read-only; sub-folders are left alone.
  static int DeleteAllFilesOnFolder(CString strFolder);
  // The file-open dialog with one filter "description(*.ext)" (and "All Files(*.*)" when bAllFiles); 1 when a
  // file was chosen, its full path in strPath.
  static int BrowseSelectFile(CString& strPath, CString strTitle, CString strDescription, CString strExt,
                              CString strInitialName, int bAllFiles);
  // The folder browser; 1 when a folder with a file-system path was chosen.
  static int BrowseFolder(CString& strFolder);
  // Kept for the callers that expect it; it starts nothing. Always 1.
  static int CleanupAcadMem();

  // --- Handle strings (ValmoPubHandles.cpp) ---
  // Entities refer to each other by the hexadecimal text of their handles, always in the working database.

  // 1 when the working database knows the handle; the id is null otherwise.
  static int HandleStrToObjectId(CString strHandle, AcDbObjectId& id);
  // The handle text of an object that opens (not erased); empty otherwise.
  static void ObjectIdToHandleStr(AcDbObjectId id, CString& strHandle);

  // --- Point lists (ValmoPubPoints.cpp) ---

  // The absolute shoelace area of the list as a closed ring; 0 for fewer than 3 points.
  static double CalcMPtArea(const AcArray<AcGePoint3d>& aryPts);
  // A lightweight polyline through the points (owned by the caller, in no database); with bClose the first point
  // is repeated at the end unless the last lies within 0.01 of it.
  static AcDbPolyline* CreatePline(AcArray<AcGePoint3d> aryPts, int bClose);

  // --- Points in polygons and polyline ends (ValmoPubPolygon.cpp) ---
  // Polygons are closed rings of points in the xy plane; the first point need not be repeated.

  // 1 outside, -1 inside, 0 on the border (a vertex too). dArea <= 0 has the polygon's area computed.
  static int PtInPolyline(AcArray<AcGePoint3d>& aryPolygon, AcGePoint3d pt, double dArea = -1.0);
  // 1 when a point of either list lies in or on the other (aryA counts as a polygon from 3 points) or, with
  // iEdges, when their edges cross.
  static int MPtVSMPolyInters(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB, int iEdges);
  // -2 apart, 2 A within B, 3 each within the other, 1 a point strictly inside the other, 0 crossing or one
  // partly outside, -1 both partly outside.
  static int MPtVSMPolyIntersEx(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB);
  // Appends the corners of the rectangle of half sizes dx, dy around the centre, unless mode is 1 to 4. 1.
  static int makeExtentPoint(AcGePoint3d ptCenter, AcArray<AcGePoint3d>& aryPts, double dx, double dy, int iMode);
  // Replaces the end of the wire nearer to ptRef by ptNew: 1 moved, 0 failure, 3 not a lightweight polyline.
  static int movePolyLinePoint(CString strHandle, AcGePoint3d ptNew, AcGePoint3d ptRef);
  static int movePolyLinePoint(CString strHandle, AcGePoint3d pt);
  // Append to the output list.
  static void Tran3dPointListTo2d(const AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut);
  static void Tran2dPointListTo3d(const AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut);
  // Empty the output list first.
  static void PtArray3dTo2d(AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut);
  static void PtArray2dTo3d(AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut);
};
