// The new-device dialog, driven as a designer would: OK adds the catalogue row with the next ID to the design
// database and the catalogue map, Cancel adds nothing, over-long texts and unknown makers are handled soundly, and
// the connection-point editor opens on the block, which keeps its attribute definitions.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CodeTables.h"
#include "DlgAddDev.h"
#include "DlgInfoSet.h"
#include "PaletteGlue.h"
#include "ResourceHandles.h"
#include "UiTestSupport.h"
#include "ValmoBlk.h"

namespace {

// Runs the new-device dialog modally with a scripted answer and compares the outcome in three
// places: the dialog's name member, the row in InDoorDevTbl and the record in g_DevTblMap. The
// tests read the row count, map size or next ID before the dialog runs, since a successful OK
// changes all three. After OK the name member holds the new ID, which is the key for both Row and
// Catalogued; after a cancel or a refusal it still holds the name. The derived fixtures add
// parameters or the steps for the connection-point editor.
class NewDevice : public DesignDbDialogTest {
 protected:
  // Runs the dialog for the block name; act answers it.
  INT_PTR Run(CDlgAddDev& dlg, const std::string& name, const std::function<void(HWND)>& act) {
    dlg.m_strName = name.c_str();
    // The answer is registered first because DoModal does not return until the dialog has ended;
    // act therefore has to end it, with OK or Cancel.
    PfAutoOnDialog(IDD_ADDDEV, act);
    return dlg.DoModal();
  }

  static HWND Item(HWND hDlg, int id) { return PfAutoFindControl(hDlg, id); }
  static void Click(HWND hDlg, int id) { PfAutoClick(Item(hDlg, id)); }

  std::string Count() { return Dump("SELECT COUNT(*) FROM InDoorDevTbl"); }
  // In an empty table MAX(ID) is NULL and COALESCE turns it into 0, so the first ID is 1; with a
  // highest ID of 41 the result is 42. Call it before the dialog adds its row.
  int NextId() { return std::stoi(Dump("SELECT COALESCE(MAX(ID), 0) + 1 FROM InDoorDevTbl")); }
  // The row's texts as the database holds them.
  std::string Row(const std::string& id) {
    // The six columns come back joined by "|" in the order name, model, port information, maker's
    // code, type, note. COALESCE makes a NULL column read as an empty text, so the tests do not
    // tell the two apart.
    return Dump(
        "SELECT COALESCE(ProName, ''), COALESCE(Tag, ''), COALESCE(PortInfoId, ''), COALESCE(FactoryCode, ''), "
        "COALESCE(Type, ''), COALESCE(Note, '') FROM InDoorDevTbl WHERE ID = " +
        id);
  }
  // The code of the maker of that name, empty when there is none.
  std::string MakerCode(const std::string& name) {
    const std::string code = Dump("SELECT FacCode FROM FacInfoTbl WHERE name = '" + name + "'");
    return code == "<none>" ? std::string() : code;
  }
  static const tagTwDevTbl* Catalogued(const CString& id) {
    tagTwDevTbl* record = nullptr;
    // The map is keyed by the ID as text, not by the device name, so this takes what the name
    // member holds after OK. An ID that is not in the map gives null.
    return g_DevTblMap.Lookup(id, record) ? record : nullptr;
  }
};

// How the designer names the maker.
struct MakerChoice {
  const char* label;
  const char* maker;
  bool fromList;  // picked from the list, else typed
};

void PrintTo(const MakerChoice& choice, std::ostream* out) { *out << choice.label; }

class NewDeviceMaker : public NewDevice, public ::testing::WithParamInterface<MakerChoice> {};

TEST_P(NewDeviceMaker, OkAddsTheRowWithTheNextIdToTheDatabaseAndTheCatalogue) {
  const MakerChoice& choice = GetParam();
  const int next = NextId();
  const int catalogued = g_DevTblMap.GetCount();
  std::string shownName;
  CDlgAddDev dlg;
  const INT_PTR result = Run(dlg, "新设备", [&](HWND hDlg) {
    // The boxes are read while the dialog is up, because its windows are gone once DoModal
    // returns.
    shownName = ItemText(hDlg, IDC_ADDDEV_NAME);
    PfAutoType(Item(hDlg, IDC_ADDDEV_TYPE), "配线架");
    PfAutoType(Item(hDlg, IDC_ADDDEV_MODEL), "PX-24");
    HWND hMaker = Item(hDlg, IDC_ADDDEV_MAKER);
    if (choice.fromList)
      PfAutoSelectItem(hMaker, ComboIndex(hMaker, choice.maker));
    else
      PfAutoType(hMaker, choice.maker);
    Click(hDlg, IDOK);
  });

  ASSERT_EQ(IDOK, result);
  EXPECT_EQ("新设备", shownName);
  const std::string id = std::to_string(next);
  EXPECT_EQ(id, std::string(dlg.m_strName)) << "the name member now holds the new ID";
  const std::string code = MakerCode(choice.maker);
  // For the unknown maker the code is empty and the row reads "新设备|PX-24|||配线架|": port information
  // and maker's code are both blank between model and type.
  EXPECT_EQ("新设备|PX-24||" + code + "|配线架|", Row(id));
  // The map must grow by exactly one: the dialog has to add its record there itself, since nothing
  // in the test reloads the catalogue after the insert.
  ASSERT_EQ(catalogued + 1, g_DevTblMap.GetCount());
  const tagTwDevTbl* record = Catalogued(dlg.m_strName);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(next, record->ID);
  EXPECT_STREQ("新设备", record->ProName);
  EXPECT_STREQ("配线架", record->Type);
  EXPECT_STREQ("PX-24", record->Tag);
  EXPECT_EQ(code, record->FactoryCode);
  EXPECT_STREQ("", record->PortInfoId);
  EXPECT_STREQ("", record->Note);
  CString found;
  // This looks up the other way round, from the block name to the ID, and must arrive at the same
  // ID the dialog left in its member.
  EXPECT_EQ(1, findDevTblId("新设备", found)) << "the next device of the block finds its row";
  EXPECT_EQ(dlg.m_strName, found);
}

INSTANTIATE_TEST_SUITE_P(Makers, NewDeviceMaker,
                         ::testing::Values(MakerChoice{"PickedFromTheList", "通联布线系统有限公司", true},
                                           MakerChoice{"TypedAsListed", "九安视讯科技有限公司", false},
                                           // No maker of that name: no code, not the code of some other maker.
                                           MakerChoice{"TypedUnknown", "无名厂家", false}),
                         [](const ::testing::TestParamInfo<MakerChoice>& info) { return info.param.label; });

TEST_F(NewDevice, CancelAddsNothing) {
  const std::string rows = Count();
  const int catalogued = g_DevTblMap.GetCount();
  CDlgAddDev dlg;
  const INT_PTR result = Run(dlg, "新设备", [](HWND hDlg) {
    PfAutoType(Item(hDlg, IDC_ADDDEV_TYPE), "配线架");
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, result);
  // Only a successful OK swaps the name for an ID, so a cancelled dialog leaves the caller's name
  // as it was.
  EXPECT_EQ("新设备", std::string(dlg.m_strName));
  EXPECT_EQ(rows, Count());
  EXPECT_EQ(catalogued, g_DevTblMap.GetCount());
}

TEST_F(NewDevice, TheNameCannotBeEdited) {
  CDlgAddDev dlg;
  std::string afterTyping;
  LONG style = 0;
  Run(dlg, "新设备", [&](HWND hDlg) {
    style = ::GetWindowLong(Item(hDlg, IDC_ADDDEV_NAME), GWL_STYLE);
    // Typing is tried as well as the style bit being read, so the test covers what the user sees
    // and not just how the box is set up.
    PfAutoType(Item(hDlg, IDC_ADDDEV_NAME), "别的");
    afterTyping = ItemText(hDlg, IDC_ADDDEV_NAME);
    Click(hDlg, IDOK);
  });
  EXPECT_NE(0, style & ES_READONLY);
  EXPECT_EQ("新设备", afterTyping);
  // Six columns have five separators, so a row with nothing but a name is the name followed by
  // five bars.
  EXPECT_EQ("新设备|||||", Row(std::string(dlg.m_strName))) << "no type, model or maker given";
}

// A name the catalogue's column cannot hold whole is refused: cut, it would never be found again.
struct NameCase {
  const char* label;
  std::string name;
  bool accepted;
};

void PrintTo(const NameCase& entry, std::ostream* out) { *out << entry.label; }

class NewDeviceName : public NewDevice, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NewDeviceName, ANameLongerThanTheColumnIsRefusedNotCut) {
  const NameCase& entry = GetParam();
  const std::string rows = Count();
  const int catalogued = g_DevTblMap.GetCount();
  CDlgAddDev dlg;
  const INT_PTR result = Run(dlg, entry.name, [](HWND hDlg) { Click(hDlg, IDOK); });
  // A refused name ends the dialog with IDCANCEL although OK was clicked, and the whole name stays
  // in the member, uncut.
  if (!entry.accepted) {
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(entry.name, std::string(dlg.m_strName));
    EXPECT_EQ(rows, Count());
    EXPECT_EQ(catalogued, g_DevTblMap.GetCount());
    return;
  }
  ASSERT_EQ(IDOK, result);
  EXPECT_EQ(entry.name + "|||||", Row(std::string(dlg.m_strName)));
  const tagTwDevTbl* record = Catalogued(dlg.m_strName);
  ASSERT_NE(nullptr, record);
  // The map's record must hold the full 49 bytes as well, since a name cut there would no longer
  // match its block.
  EXPECT_EQ(entry.name, record->ProName);
}

std::string Repeat(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// The limit is 49 bytes, not characters. With two bytes to a wide character, 24 of them and one
// "A" make exactly 49 and are accepted, while 25 make 50 and are refused.
INSTANTIATE_TEST_SUITE_P(Names, NewDeviceName,
                         ::testing::Values(NameCase{"FullColumn", Repeat("A", 49), true},
                                           NameCase{"OneByteOver", Repeat("A", 50), false},
                                           NameCase{"FullColumnOfWideCharacters", Repeat("设", 24) + "A", true},
                                           NameCase{"WideCharactersOver", Repeat("设", 25), false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// Type and model are kept at most as wide as their columns, typed or set, and never cut inside a character.
struct FieldCase {
  const char* label;
  bool typed;
};

void PrintTo(const FieldCase& entry, std::ostream* out) { *out << entry.label; }

class NewDeviceFields : public NewDevice, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(NewDeviceFields, TypeAndModelTakeAtMostTheirColumns) {
  // Both texts are longer than the 49 bytes a column holds: 60 single-byte letters, and 30 wide
  // characters.
  const std::string longType = Repeat("x", 60), longModel = Repeat("类", 30);
  CDlgAddDev dlg;
  std::string shownType;
  const INT_PTR result = Run(dlg, "新设备", [&](HWND hDlg) {
    // The two ways of entry meet different limits. A Windows edit control's text limit applies to
    // typing but not to text set by program, so the second case depends on the cut made when OK
    // takes the values over.
    if (GetParam().typed) {
      PfAutoType(Item(hDlg, IDC_ADDDEV_TYPE), longType.c_str());
      PfAutoType(Item(hDlg, IDC_ADDDEV_MODEL), longModel.c_str());
    } else {
      PfAutoSetText(Item(hDlg, IDC_ADDDEV_TYPE), longType.c_str());
      PfAutoSetText(Item(hDlg, IDC_ADDDEV_MODEL), longModel.c_str());
    }
    shownType = ItemText(hDlg, IDC_ADDDEV_TYPE);
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(IDOK, result);
  if (GetParam().typed) {
    EXPECT_EQ(longType.substr(0, 49), shownType) << "typing stops at the column's width";
  }
  const tagTwDevTbl* record = Catalogued(dlg.m_strName);
  ASSERT_NE(nullptr, record);
  const std::string type = record->Type, model = record->Tag;
  EXPECT_EQ(longType.substr(0, 49), type);
  // At two bytes each, 24 wide characters fill 48 bytes. The 25th would need bytes 49 and 50, so
  // one byte of the column stays unused rather than holding half a character.
  EXPECT_EQ(longModel.substr(0, 48), model) << "the wide character that would not fit whole is left out";
  // Database and map must hold the same cut texts, or the device would change when the catalogue
  // is next loaded.
  EXPECT_EQ(Dump("SELECT Type || '|' || Tag FROM InDoorDevTbl WHERE ID = " + std::string(dlg.m_strName)),
            type + "|" + model);
}

INSTANTIATE_TEST_SUITE_P(Entry, NewDeviceFields,
                         ::testing::Values(FieldCase{"Typed", true}, FieldCase{"SetByProgram", false}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.label; });

TEST_F(NewDevice, MakerListHoldsEveryMaker) {
  std::vector<std::string> names;
  std::stringstream rows(Dump("SELECT name FROM FacInfoTbl"));
  for (std::string name; std::getline(rows, name);) names.push_back(name);
  ASSERT_GE(names.size(), 2u);
  // The start value -1 is no possible item count, so the comparison below also fails if the dialog
  // never opened.
  int listed = -1;
  std::vector<int> found;
  CDlgAddDev dlg;
  Run(dlg, "新设备", [&](HWND hDlg) {
    HWND hMaker = Item(hDlg, IDC_ADDDEV_MAKER);
    listed = (int)::SendMessage(hMaker, CB_GETCOUNT, 0, 0);
    for (const std::string& name : names) found.push_back(ComboIndex(hMaker, name));
    Click(hDlg, IDCANCEL);
  });
  // Equal counts rule out surplus entries, and the search for each name rules out missing ones.
  EXPECT_EQ((int)names.size(), listed);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_GE(found[i], 0) << names[i];
}

TEST_F(NewDevice, WithoutMakersTheMakerIsDefault) {
  // Only the loaded map is emptied while the database table keeps its makers, so the empty list
  // below shows that the dialog fills it from the map.
  g_FacInfoTblMap.RemoveAll();
  std::string shownMaker;
  int listed = -1;
  CDlgAddDev dlg;
  const INT_PTR result = Run(dlg, "新设备", [&](HWND hDlg) {
    shownMaker = ItemText(hDlg, IDC_ADDDEV_MAKER);
    listed = (int)::SendMessage(Item(hDlg, IDC_ADDDEV_MAKER), CB_GETCOUNT, 0, 0);
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(IDOK, result);
  EXPECT_EQ("DEFAULT", shownMaker);
  EXPECT_EQ(0, listed);
  // The fourth column is the maker's code, so the text DEFAULT is stored there as it stands. A
  // typed maker that is not in the list leaves this column blank instead.
  EXPECT_EQ("新设备|||DEFAULT||", Row(std::string(dlg.m_strName)));
}

TEST_F(NewDevice, ARowThatCannotBeAddedEndsWithCancelAndKeepsTheName) {
  // The trigger makes each insert into the table fail while queries go on working, so Count can
  // still show that no row was added.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON InDoorDevTbl BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const std::string rows = Count();
  const int catalogued = g_DevTblMap.GetCount();
  CommandLine();
  CDlgAddDev dlg;
  const INT_PTR result = Run(dlg, "新设备", [](HWND hDlg) { Click(hDlg, IDOK); });
  EXPECT_EQ(IDCANCEL, result) << "no device may take the name for its ID";
  EXPECT_EQ("新设备", std::string(dlg.m_strName));
  EXPECT_NE(std::string::npos, CommandLine().find("同步设备数据库时出错！"));
  EXPECT_EQ(rows, Count());
  // The map must not gain a record either: one without its database row would offer a device that
  // is gone after the next load.
  EXPECT_EQ(catalogued, g_DevTblMap.GetCount());
}

// --- The connection-point editor ---

class NewDevicePoints : public NewDevice {
 protected:
  // Opens the connection-point editor from the dialog and cancels both; what the editor showed.
  struct Seen {
    // Stays false when the editor never opens, which the tests check because the other two members
    // would then just hold their defaults.
    bool opened = false;
    std::string title;
    // The resource handle current while the editor is on the screen; it has to be taken inside the
    // handler, as the former one is back afterwards.
    HINSTANCE resources = NULL;
  };
  Seen OpenPoints(const std::string& name) {
    Seen seen;
    // Registered before the outer dialog runs, because the editor opens from inside it. The click
    // on the points button returns after this handler has ended the editor, and only then is the
    // outer dialog cancelled.
    PfAutoOnDialog(IDD_INFOSET, [&seen](HWND hDlg) {
      seen.opened = true;
      seen.title = PfAutoGetText(hDlg);
      seen.resources = HostResources();
      ::EndDialog(hDlg, IDCANCEL);
    });
    CDlgAddDev dlg;
    Run(dlg, name, [](HWND hDlg) {
      Click(hDlg, IDC_ADDDEV_POINTS);
      Click(hDlg, IDCANCEL);
    });
    return seen;
  }

  // A block of the drawing with one attribute definition.
  AcDbObjectId AddBlockWithAttribute(const char* name, const char* tag) {
    AcDbBlockTable* table = nullptr;
    // These checks are EXPECT and not ASSERT because the function returns a value, and a fatal
    // GoogleTest assertion can be used only in a function returning void.
    EXPECT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    // The record joins the block table before its entities are appended. Each object is closed as
    // soon as it is in place, so that the code under test can open it.
    EXPECT_EQ(Acad::eOk, table->add(id, record));
    table->close();
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3.0);
    AcDbObjectId circleId;
    EXPECT_EQ(Acad::eOk, record->appendAcDbEntity(circleId, circle));
    circle->close();
    // The default text is empty, and the tag serves as the prompt too; the tests look the
    // definition up by its tag.
    auto* attribute = new AcDbAttributeDefinition(AcGePoint3d(0, 5, 0), "", tag, tag);
    AcDbObjectId attributeId;
    EXPECT_EQ(Acad::eOk, record->appendAcDbEntity(attributeId, attribute));
    attribute->close();
    record->close();
    return id;
  }
};

TEST_F(NewDevicePoints, TheBlockKeepsItsAttributeDefinitions) {
  const AcDbObjectId own = AddBlockWithAttribute("新设备", "编号");
  const HINSTANCE before = HostResources();
  const Seen seen = OpenPoints("新设备");
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ("设备信息设置", seen.title);
  EXPECT_EQ(ModuleOfFunction(&g_MakeDevPort), seen.resources) << "the plug-in's resources are current";
  EXPECT_EQ(before, HostResources()) << "and restored afterwards";
  // The check uses the ID of the block made above, so it fails if that definition itself lost its
  // attribute, even when another block of the same name exists.
  EXPECT_FALSE(CValmoBlk::judgeHasAttDefbyTagValue(own, "编号").isNull());
}

TEST_F(NewDevicePoints, ABlockOfTheTemplatesIsLoadedWithItsAttributeDefinitions) {
  AcDbObjectId before;
  // GetBlockId returns 0 for a block the drawing lacks and 1 for one it has. Without this check
  // the later success would not prove that opening the editor brought the block in.
  ASSERT_EQ(0, CValmoBlk::GetBlockId("房间", before, db));
  EXPECT_TRUE(OpenPoints("房间").opened);
  AcDbObjectId loaded;
  ASSERT_EQ(1, CValmoBlk::GetBlockId("房间", loaded, db)) << "loaded from the template drawings";
  EXPECT_FALSE(CValmoBlk::judgeHasAttDefbyTagValue(loaded, "房间").isNull());
}

TEST_F(NewDevicePoints, AMissingBlockIsReportedAndTheEditorStillOpens) {
  CommandLine();
  EXPECT_TRUE(OpenPoints("不存在的设备").opened);
  EXPECT_NE(std::string::npos, CommandLine().find("没找到对应块!"));
}

}  // namespace
