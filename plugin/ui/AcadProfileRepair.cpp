// repairAcadProfile: follows the release's current product and the user's current profile, then rewrites the
// profile's support path, menu file and pull-down menus with AutoCAD's own.
#include "AcadProfileRepair.h"

#include "ValmoRegOpr.h"

namespace {

// The text value of root\key; false when the key or the value cannot be read.
bool readRegText(HKEY root, const CString& key, LPCSTR name, CString& value) {
  CValmoRegOpr reg;
  return reg.Open(root, key) && reg.GetStringValue(value, name);
}

// False when the key cannot be opened; a failed write is not examined.
bool writeProfileValue(const CString& key, LPCSTR name, const CString& value) {
  CValmoRegOpr reg;
  if (!reg.Open(HKEY_CURRENT_USER, key)) return false;
  reg.SetStringValue(value, name);
  return true;
}

void writeProfileMenus(const CString& key) {
  CValmoRegOpr reg;
  if (!reg.Open(HKEY_CURRENT_USER, key)) return;
  for (int n = 1; n <= VALMO_ACAD_POP_MENUS; ++n) {
    CString name, menu;
    name.Format("Pop%d", n);
    menu.Format("ACAD Pop%d", n);
    reg.SetStringValue(menu, name);
  }
}

}  // namespace

void repairAcadProfile() {
  const CString release = VALMO_ACAD_R16_0_KEY;
  CString product, acadFolder, profile;
  if (!readRegText(HKEY_LOCAL_MACHINE, release, "CurVer", product)) return;
  const CString productKey = release + "\\" + product;
  if (!readRegText(HKEY_LOCAL_MACHINE, productKey, "AcadLocation", acadFolder)) return;
  acadFolder += "\\";
  const CString profiles = productKey + "\\Profiles";
  if (!readRegText(HKEY_CURRENT_USER, profiles, NULL, profile)) return;
  const CString profileKey = profiles + "\\" + profile;
  const CString supportPath =
      acadFolder + "support;" + acadFolder + "fonts;" + acadFolder + "help;" + acadFolder + "Express";
  if (!writeProfileValue(profileKey + "\\General", "ACAD", supportPath)) return;
  if (!writeProfileValue(profileKey + "\\General Configuration", "MenuFile", acadFolder + "support\\acad")) return;
  writeProfileMenus(profileKey + "\\Menus");
}
