// The registry chains of AutoCAD R16: release used last -> product -> current profile -> support path, and the
// products registered under each release key.
#include "AcadDetect.h"

#include <mbstring.h>

#include <cstring>

#include "ValmoRegOpr.h"

namespace {

// Pairs the start of a product's registered name, which findAcadFolder searches for, with the
// short name that findAcadVersions hands out.
struct AcadVersion {
  const char* productName;
  const char* versionName;
};

// The order here is the order of the lists from findAcadVersions, and so decides which folder
// chosenAcadFolder falls back to.
const AcadVersion kAcadVersions[] = {
    {"AutoCAD 2004", "CAD2004"}, {"AutoCAD 2005", "CAD2005"}, {"AutoCAD 2006", "CAD2006"}};

// The text stays empty when the key does not open. A NULL name stands for the key's default value,
// which readAcadSupportPath relies on.
CString readRegText(HKEY root, const CString& key, LPCSTR name) {
  CString value;
  CValmoRegOpr reg;
  if (reg.Open(root, key)) reg.GetStringValue(value, name);
  return value;
}

CString lastUsedRelease() { return readRegText(HKEY_CURRENT_USER, FERROW_ACAD_USER_KEY, "CurVer"); }

// 1 when the product matched and its folder was read, 0 when it matched without one, -1 when it did not match.
int readProductFolder(const CString& productKey, LPCSTR productName, CString& folder) {
  CValmoRegOpr reg;
  CString registered;
  if (!reg.Open(HKEY_LOCAL_MACHINE, productKey) || !reg.GetStringValue(registered, "ProductName")) return -1;
  CString wanted = productName;
  // Only the beginning is compared, without case: "AutoCAD 2004 - English" matches "AutoCAD 2004".
  if (registered.Left(wanted.GetLength()).CompareNoCase(wanted) != 0) return -1;
  return reg.GetStringValue(folder, "AcadLocation");
}

}  // namespace

// Searches the release used last first, so that its product wins when both releases have a match;
// any value but R16.1, or none, puts R16.0 first.
int findAcadFolder(LPCSTR productName, CString& folder) {
  folder.Empty();
  const bool r161First = lastUsedRelease() == FERROW_RELEASE_R16_1;
  const char* releaseKeys[] = {r161First ? FERROW_ACAD_R16_1_KEY : FERROW_ACAD_R16_0_KEY,
                               r161First ? FERROW_ACAD_R16_0_KEY : FERROW_ACAD_R16_1_KEY};
  for (const char* base : releaseKeys) {
    CStringArray products;
    enumRegSubKeys(base, products);
    for (INT_PTR i = 0; i < products.GetSize(); ++i) {
      int found = readProductFolder(CString(base) + "\\" + products[i], productName, folder);
      // A match without a folder (0) ends the search as well; only -1 goes on to the next product.
      if (found >= 0) return found;
    }
  }
  return 0;
}

// The names are cleared first, so a key that does not open gives an empty list.
void enumRegSubKeys(LPCSTR keyPath, CStringArray& names) {
  names.RemoveAll();
  CValmoRegOpr reg;
  if (!reg.Open(HKEY_LOCAL_MACHINE, keyPath)) return;
  CString name;
  for (DWORD index = 0; reg.GetRegEnumKey(name, index); ++index) names.Add(name);
}

// Appends to parts without clearing it. Empty parts are kept except at the end: "a;;b;" split at
// ";" gives "a", "" and "b".
void splitText(const CString& text, LPCSTR separator, CStringArray& parts) {
  const int separatorLength = (int)std::strlen(separator);
  // An empty separator would be found again and again at the same place, and the loop below would
  // not end.
  if (separatorLength == 0) {
    if (!text.IsEmpty()) parts.Add(text);
    return;
  }
  int start = 0;
  for (int found = text.Find(separator, start); found >= 0; found = text.Find(separator, start)) {
    parts.Add(text.Mid(start, found - start));
    start = found + separatorLength;
  }
  if (start < text.GetLength()) parts.Add(text.Mid(start));
}

// False means only that the release is neither R16.0 nor R16.1. For those two it is true even if
// the list stays empty, and buildAcadCommandLine then adds no default folders.
bool readAcadSupportPath(CStringArray& folders) {
  const CString release = lastUsedRelease();
  if (release != FERROW_RELEASE_R16_1 && release != FERROW_RELEASE_R16_0) return false;
  const CString releaseKey = CString(FERROW_ACAD_USER_KEY) + "\\" + release;
  // Each key names the next: the release's CurVer gives the product, and the default value of
  // Profiles gives the current profile, whose General key holds the path.
  const CString profiles = releaseKey + "\\" + readRegText(HKEY_CURRENT_USER, releaseKey, "CurVer") + "\\Profiles";
  const CString general = profiles + "\\" + readRegText(HKEY_CURRENT_USER, profiles, NULL) + "\\General";
  splitText(readRegText(HKEY_CURRENT_USER, general, "ACAD"), ";", folders);
  return true;
}

void findAcadVersions(CStringArray& names, CStringArray& folders) {
  names.RemoveAll();
  folders.RemoveAll();
  for (const AcadVersion& version : kAcadVersions) {
    CString folder;
    findAcadFolder(version.productName, folder);
    // findAcadFolder empties the folder first, so this covers both no match and a match without a
    // folder. Skipping both lists keeps entry i of one belonging to entry i of the other.
    if (folder.IsEmpty()) continue;
    names.Add(version.versionName);
    folders.Add(folder);
  }
}

// names and folders must run in parallel. Without an exact match the first folder is taken; among
// equal names the last one counts.
CString chosenAcadFolder(const CString& chosen, const CStringArray& names, const CStringArray& folders) {
  if (folders.IsEmpty()) return CString();
  INT_PTR index = 0;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (names[i] == chosen) index = i;
  }
  CString folder = folders[index];
  // Asks trailingBackslashes instead of comparing the last byte, which may be the second half of a
  // double-byte character.
  if (trailingBackslashes(folder) == 0 && folder.Right(1) != "/") folder += "\\";
  return folder;
}

int trailingBackslashes(const CString& text) {
  int count = 0;
  for (const unsigned char* c = (const unsigned char*)(LPCSTR)text; *c != 0; c = _mbsinc(c)) {
    count = *c == '\\' ? count + 1 : 0;
  }
  return count;
}
