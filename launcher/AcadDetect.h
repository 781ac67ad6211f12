// Finding the installed AutoCAD versions and the user's AutoCAD support path in the registry.
#pragma once

#include <afx.h>
#include <afxcoll.h>

// The release last used, under HKEY_CURRENT_USER, value "CurVer".
#define FERROW_ACAD_USER_KEY "Software\\Autodesk\\AutoCAD"
#define FERROW_RELEASE_R16_0 "R16.0"
#define FERROW_RELEASE_R16_1 "R16.1"
// The release keys under HKEY_LOCAL_MACHINE, each product a subkey.
#define FERROW_ACAD_R16_0_KEY "Software\\Autodesk\\AutoCAD\\R16.0"
#define FERROW_ACAD_R16_1_KEY "Software\\Autodesk\\AutoCAD\\R16.1"

// The folder of the first installed product whose registered name starts with productName (case ignored), looked
// for under the release used last first, then under the other; 1 when its "AcadLocation" was read.
int findAcadFolder(LPCSTR productName, CString& folder);
// The names of the subkeys of HKEY_LOCAL_MACHINE\keyPath, in listing order, up to the first that cannot be read.
void enumRegSubKeys(LPCSTR keyPath, CStringArray& names);
// Appends the parts of text between separators; an empty part between two separators counts, the empty text after
// a final separator does not.
void splitText(const CString& text, LPCSTR separator, CStringArray& parts);
// The folders of the "ACAD" value of the current profile of the release used last, when that is R16.0 or R16.1;
// false (and no folders) for any other release.
bool readAcadSupportPath(CStringArray& folders);

// The versions found, in the order "CAD2004", "CAD2005", "CAD2006", each with its folder as registered.
void findAcadVersions(CStringArray& names, CStringArray& folders);
// The folder of the chosen version, with a separator at its end; the first version's when the name is none of
// those offered; empty when there is none.
CString chosenAcadFolder(const CString& chosen, const CStringArray& names, const CStringArray& folders);
// How many backslashes end the text, counting whole characters only: a GBK trail byte may be 0x5C.
int trailingBackslashes(const CString& text);
