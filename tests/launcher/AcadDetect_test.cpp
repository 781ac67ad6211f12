// Finding AutoCAD in registries of the tests' own: the versions offered and their folders over a table of layouts
// (either release key, another release used last, names with suffixes, listing order, a product without its
// folder), the chosen version's folder, the user's support path and splitText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcadDetect.h"
#include "ScopedRegistryFile.h"

namespace {

// Paths below a hive root, without the hive, because products go under HKEY_LOCAL_MACHINE while
// the release used last is kept under HKEY_CURRENT_USER.
const std::string kDetectR160 = "Software\\Autodesk\\AutoCAD\\R16.0";
const std::string kDetectR161 = "Software\\Autodesk\\AutoCAD\\R16.1";

struct DetectProduct {
  std::string releaseKey;
  // The subkey names the product's own key below the release key. Its order in the listing decides
  // which of two products of the same version is found first.
  std::string subkey;
  std::string productName;
  const char* location;  // null: no "AcadLocation"
};

struct DetectLayout {
  const char* label;
  const char* lastRelease;  // null: no "CurVer" for the user
  std::vector<DetectProduct> products;
  // Runs parallel to folders: names[i] is the version whose folder is folders[i], so a new layout
  // must fill both lists in the same order.
  std::vector<std::string> names;    // the versions offered
  std::vector<std::string> folders;  // their folders
};

// Turns the MFC array into a vector, so that one EXPECT_EQ compares count, order and text together
// and prints both lists when they differ.
std::vector<std::string> DetectTexts(const CStringArray& array) {
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.push_back((LPCSTR)array[i]);
  return texts;
}

// A null lastRelease or location writes no value at all, which is a different case from writing an
// empty one. The product key still exists without "AcadLocation", since "ProductName" is written
// first.
void DetectWriteLayout(const ScopedRegistryFile& registry, const DetectLayout& layout) {
  if (layout.lastRelease)
    registry.SetText(HKEY_CURRENT_USER, "Software\\Autodesk\\AutoCAD", "CurVer", layout.lastRelease);
  for (const DetectProduct& product : layout.products) {
    const std::string key = product.releaseKey + "\\" + product.subkey;
    registry.SetText(HKEY_LOCAL_MACHINE, key, "ProductName", product.productName);
    if (product.location) registry.SetText(HKEY_LOCAL_MACHINE, key, "AcadLocation", product.location);
  }
}

}  // namespace

TEST(AcadDetect, OffersTheVersionsFoundWithTheirFolders) {
  // Two rows hold the same pair of AutoCAD 2004 products and differ only in the release used last.
  // With R16.1 the folder is C:\new from the R16.1 key; with R15.0, which is neither key, it is
  // C:\old from R16.0. In both the version is offered once, although two products match it.
  const DetectLayout layouts[] = {
      {"nothing installed", "R16.0", {}, {}, {}},
      {"2005 alone under R16.1",
       "R16.1",
       {{kDetectR161, "ACAD-4001:804", "AutoCAD 2005", "C:\\AutoCAD 2005"}},
       {"CAD2005"},
       {"C:\\AutoCAD 2005"}},
      {"2006 under R16.1 while R16.0 was used last",
       "R16.0",
       {{kDetectR160, "ACAD-201:804", "AutoCAD 2004", "C:\\A2004"},
        {kDetectR161, "ACAD-5001:804", "AutoCAD 2006", "C:\\A2006"}},
       {"CAD2004", "CAD2006"},
       {"C:\\A2004", "C:\\A2006"}},
      {"the release used last is searched first",
       "R16.1",
       {{kDetectR160, "ACAD-201:804", "AutoCAD 2004", "C:\\old"},
        {kDetectR161, "ACAD-201:804", "AutoCAD 2004", "C:\\new"}},
       {"CAD2004"},
       {"C:\\new"}},
      {"another release used last: R16.0 first",
       "R15.0",
       {{kDetectR160, "ACAD-201:804", "AutoCAD 2004", "C:\\old"},
        {kDetectR161, "ACAD-201:804", "AutoCAD 2004", "C:\\new"}},
       {"CAD2004"},
       {"C:\\old"}},
      {"no release recorded for the user",
       nullptr,
       {{kDetectR161, "ACAD-4001:804", "AutoCAD 2005", "C:\\A2005"}},
       {"CAD2005"},
       {"C:\\A2005"}},
      {"names with suffixes, case ignored; another product's name does not count",
       "R16.0",
       {{kDetectR160, "ACAD-201:804", "AutoCAD 2004 - Simplified Chinese", "C:\\A2004"},
        {kDetectR161, "ACAD-4001:804", "AUTOCAD 2005 简体中文版", "C:\\A2005"},
        {kDetectR161, "ACAD-5002:804", "AutoCAD LT 2006", "C:\\LT2006"}},
       {"CAD2004", "CAD2005"},
       {"C:\\A2004", "C:\\A2005"}},
      {"the first product in listing order wins",
       "R16.0",
       {{kDetectR160, "b-second", "AutoCAD 2004", "C:\\second"},
        {kDetectR160, "A-first", "AutoCAD 2004 SP1", "C:\\first"}},
       {"CAD2004"},
       {"C:\\first"}},
      {"a product without its folder is not offered",
       "R16.0",
       {{kDetectR160, "ACAD-201:804", "AutoCAD 2004", nullptr},
        {kDetectR160, "ACAD-5001:804", "AutoCAD 2006", "C:\\A2006"}},
       {"CAD2006"},
       {"C:\\A2006"}},
      {"a product key name of 200 characters neither fails nor ends the listing",
       "R16.0",
       {{kDetectR160, std::string(200, 'A'), "AutoCAD 2005", "C:\\long"},
        {kDetectR160, "B", "AutoCAD 2006", "C:\\A2006"}},
       {"CAD2005", "CAD2006"},
       {"C:\\long", "C:\\A2006"}},
  };
  for (const DetectLayout& layout : layouts) {
    SCOPED_TRACE(layout.label);
    // Declared inside the loop so that each layout is written to a registry object of its own and
    // products of an earlier row cannot add versions to a later one.
    ScopedRegistryFile registry;
    DetectWriteLayout(registry, layout);
    CStringArray names, folders;
    findAcadVersions(names, folders);
    EXPECT_EQ(layout.names, DetectTexts(names));
    EXPECT_EQ(layout.folders, DetectTexts(folders));
  }
}

TEST(AcadDetect, FindAcadFolderSaysWhetherTheFolderWasRead) {
  ScopedRegistryFile registry;
  DetectWriteLayout(registry, {"",
                               "R16.0",
                               {{kDetectR160, "ACAD-201:804", "AutoCAD 2004", nullptr},
                                {kDetectR161, "ACAD-4001:804", "AutoCAD 2005", "C:\\A2005"}},
                               {},
                               {}});
  // The text put in beforehand shows that a failed search empties the folder instead of leaving
  // the caller's old value.
  CString folder = "left over";
  EXPECT_EQ(0, findAcadFolder("AutoCAD 2004", folder));
  EXPECT_STREQ("", folder);
  EXPECT_EQ(1, findAcadFolder("AutoCAD 2005", folder));
  EXPECT_STREQ("C:\\A2005", folder);
  // Fails for another reason than the first call: no product of this version exists at all,
  // whereas 2004 has its key but no folder. Both give 0, and the folder found for 2005 just before
  // is cleared.
  EXPECT_EQ(0, findAcadFolder("AutoCAD 2006", folder));
  EXPECT_STREQ("", folder);
}

TEST(AcadDetect, EnumRegSubKeysListsInTheRegistrysOrder) {
  ScopedRegistryFile registry;
  // Created out of alphabetical order, so a listing in the order of creation would fail the
  // comparison below.
  for (const char* name : {"beta", "Alpha", "gamma"}) registry.CreateKey(HKEY_LOCAL_MACHINE, kDetectR160 + "\\" + name);
  CStringArray names;
  // The stale entry must vanish: enumRegSubKeys replaces the array's contents, unlike splitText,
  // which adds to them.
  names.Add("stale");
  enumRegSubKeys(kDetectR160.c_str(), names);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "gamma"}), DetectTexts(names));
  // A key that does not exist also leaves an empty array, so the three names of the call before
  // must not survive.
  enumRegSubKeys("Software\\Missing", names);
  EXPECT_TRUE(DetectTexts(names).empty());
}

TEST(AcadDetect, TheChosenVersionsFolderEndsWithASeparator) {
  CStringArray names, folders;
  names.Add("CAD2004");
  folders.Add("C:\\A2004");
  names.Add("CAD2006");
  // This folder already ends with a separator, so it must come back unchanged, while C:\A2004 gets
  // one added.
  folders.Add("D:\\A2006\\");
  EXPECT_STREQ("D:\\A2006\\", chosenAcadFolder("CAD2006", names, folders));
  EXPECT_STREQ("C:\\A2004\\", chosenAcadFolder("CAD2004", names, folders));
  // A name that is none of those offered (typed, left empty, or a version not installed) starts the first.
  for (const char* other : {"", "CAD2005", "cad2006", "AutoCAD"}) {
    // "cad2006" differs from an offered name by case alone and still gives the first folder, so
    // the names are compared with case, unlike the product names in the registry.
    EXPECT_STREQ("C:\\A2004\\", chosenAcadFolder(other, names, folders)) << other;
  }
  // A GBK character whose trail byte is 0x5C is no separator.
  folders[0] = "C:\\\xD5\x5C";
  // The last byte of the folder equals a backslash but belongs to the character before it. A test
  // of that byte alone would add nothing, so the expected text has the trail byte and then a real
  // separator.
  EXPECT_STREQ("C:\\\xD5\x5C\\", chosenAcadFolder("CAD2004", names, folders));
  folders[0] = "C:/A2004/";
  // A forward slash at the end counts as a separator too, and no backslash is added after it.
  EXPECT_STREQ("C:/A2004/", chosenAcadFolder("CAD2004", names, folders));
}

TEST(AcadDetect, SplitText) {
  struct SplitCase {
    const char* text;
    std::vector<std::string> parts;
  };
  // Each separator ends a part, even an empty one, and text after the last separator counts only
  // if there is some. So "a;b;" gives two parts, ";" gives one empty part and ";;" gives two.
  const SplitCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a;b", {"a", "b"}},
      {"a;b;", {"a", "b"}},
      {"a;;b", {"a", "", "b"}},
      {";a", {"", "a"}},
      {";", {""}},
      {";;", {"", ""}},
      {"C:\\支持;D:\\字体", {"C:\\支持", "D:\\字体"}},
  };
  for (const SplitCase& c : cases) {
    CStringArray parts;
    // An entry already in the array must stay in front, because splitText appends its parts.
    parts.Add("kept");
    splitText(c.text, ";", parts);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.parts.begin(), c.parts.end());
    EXPECT_EQ(expected, DetectTexts(parts)) << c.text;
  }
  CStringArray parts;
  // The separator is matched as a whole string. Taken as a set of characters, the comma and the
  // space would each end a part and leave empty ones between the letters.
  splitText("a, b, c", ", ", parts);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), DetectTexts(parts));
}
