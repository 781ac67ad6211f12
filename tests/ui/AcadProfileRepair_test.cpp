// repairAcadProfile over a registry of the test's own: the current AutoCAD 2004 profile gets AutoCAD's own support
// folders, menu file and menus back; without the release's current product nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "AcadProfileRepair.h"
#include "ScopedRegistryFile.h"

namespace {

// Fills a registry of the test's own, runs repairAcadProfile and compares what the profiles then
// hold. The keys form a chain: CurVer under the release names the product, the product's Profiles
// key names the current profile, and the subkeys of that profile hold the values to be put back.
// SetUp writes the whole starting state, so a test can call it again to start over.
const std::string kRepairRelease = "Software\\Autodesk\\AutoCAD\\R16.0";
const std::string kRepairProduct = kRepairRelease + "\\ACAD-201:804";
const std::string kRepairProfile = kRepairProduct + "\\Profiles\\<<Unnamed Profile>>";
const std::string kOtherProfile = "Software\\Autodesk\\AutoCAD\\R16.1\\ACAD-301:804\\Profiles\\<<Unnamed Profile>>";

class AcadProfileRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_.SetText(HKEY_LOCAL_MACHINE, kRepairRelease, "CurVer", "ACAD-201:804");
    registry_.SetText(HKEY_LOCAL_MACHINE, kRepairProduct, "AcadLocation", "C:\\Program Files\\AutoCAD 2004");
    // A null name writes the key's default value, the same one that the failure test deletes under
    // an empty name.
    registry_.SetText(HKEY_CURRENT_USER, kRepairProduct + "\\Profiles", NULL, "<<Unnamed Profile>>");
    // Both releases start with the same foreign values, so a repair that strays outside R16.0
    // shows up in the other profile.
    for (const std::string& profile : {kRepairProfile, kOtherProfile}) {
      registry_.SetText(HKEY_CURRENT_USER, profile + "\\General", "ACAD", "D:\\Tw\\support;D:\\mine");
      registry_.SetText(HKEY_CURRENT_USER, profile + "\\General Configuration", "MenuFile", "D:\\Tw\\tw");
      registry_.SetText(HKEY_CURRENT_USER, profile + "\\Menus", "Pop1", "TW Pop1");
    }
  }
  std::string Value(const std::string& key, const char* name) const {
    return registry_.Text(HKEY_CURRENT_USER, key, name);
  }

  ScopedRegistryFile registry_;
};

}  // namespace

TEST_F(AcadProfileRepairTest, PutsTheCurrentProfileBackToAutoCADsOwnFolders) {
  repairAcadProfile();
  const std::string acad = "C:\\Program Files\\AutoCAD 2004\\";
  EXPECT_EQ(acad + "support;" + acad + "fonts;" + acad + "help;" + acad + "Express",
            Value(kRepairProfile + "\\General", "ACAD"));
  EXPECT_EQ(acad + "support\\acad", Value(kRepairProfile + "\\General Configuration", "MenuFile"));
  // SetUp wrote only Pop1, so Pop2 to Pop11 must be created by the repair, and Pop12 must stay
  // absent.
  for (int n = 1; n <= 11; ++n) {
    const std::string name = "Pop" + std::to_string(n);
    EXPECT_EQ("ACAD " + name, Value(kRepairProfile + "\\Menus", name.c_str()));
  }
  EXPECT_EQ("<none>", Value(kRepairProfile + "\\Menus", "Pop12"));
  // Another release's profile is left as it was.
  EXPECT_EQ("D:\\Tw\\support;D:\\mine", Value(kOtherProfile + "\\General", "ACAD"));
  EXPECT_EQ("TW Pop1", Value(kOtherProfile + "\\Menus", "Pop1"));
}

TEST_F(AcadProfileRepairTest, ChangesNothingWhenAStepCannotBeRead) {
  struct Broken {
    const char* label;
    HKEY root;
    std::string key;
    const char* name;
  };
  const Broken steps[] = {{"no current product", HKEY_LOCAL_MACHINE, kRepairRelease, "CurVer"},
                          {"no AutoCAD folder", HKEY_LOCAL_MACHINE, kRepairProduct, "AcadLocation"},
                          {"no current profile", HKEY_CURRENT_USER, kRepairProduct + "\\Profiles", ""}};
  for (const Broken& step : steps) {
    SCOPED_TRACE(step.label);
    // Puts back the value that the previous round deleted, so that each round lacks exactly one
    // link of the chain.
    SetUp();
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(step.root, step.key.c_str(), 0, KEY_ALL_ACCESS, &key));
    // Deleting a value that is not there returns an error, so this also proves that SetUp had
    // written the link being removed.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, step.name));
    RegCloseKey(key);
    repairAcadProfile();
    EXPECT_EQ("D:\\Tw\\support;D:\\mine", Value(kRepairProfile + "\\General", "ACAD"));
    EXPECT_EQ("D:\\Tw\\tw", Value(kRepairProfile + "\\General Configuration", "MenuFile"));
    EXPECT_EQ("TW Pop1", Value(kRepairProfile + "\\Menus", "Pop1"));
  }
}
