// The wire annotation dialog and its value picker, driven as a designer would: the history of table DevDim, the
// parts picked from the code tables, the grade radios and the short form, rows added and deleted in the map and the
// table, and the refusals of incomplete or malformed parts.
#include <gtest/gtest.h>

#include <adui.h>
#include <pfautowin.h>

#include <functional>
#include <map>
#include <string>

#include "CodeTables.h"
#include "DlgDevSel.h"
#include "DlgLeaderDimSet.h"
#include "WireDialogTestSupport.h"

namespace {

// Each test drives the modal dialog from a callback and copies what it needs into locals, because
// the controls are gone once Run returns; dlg.m_strDimText stays readable afterwards. The rows
// live twice, in table DevDim and in g_DevDimMap, so a test that changes the table by SQL must
// call LoadWireMaps before Run.
class Annotation : public WireDialogTest {
 protected:
  // Runs the dialog; act answers it. Pickers answer with the texts of picks, by their caption (the kind).
  INT_PTR Run(const std::function<void(HWND)>& act) {
    // Both handlers must be in place before DoModal, which returns only when the dialog ends. So
    // act has to finish with a click on OK or Cancel, or the test would hang.
    PfAutoOnDialog(IDD_DEVSEL, [this](HWND hSel) { AnswerPicker(hSel); });
    PfAutoOnDialog(IDD_LEADERDIMSET, act);
    return dlg.DoModal();
  }
  void AnswerPicker(HWND hSel) {
    // The picker's caption is its kind, which is the key into picks. A kind with no entry is
    // cancelled, and that is how a test leaves a part out.
    const std::string kind = PfAutoGetText(hSel);
    HWND hList = Item(hSel, IDC_DEVSEL_LIST);
    if (picks.count(kind) == 0) {
      Click(hSel, IDCANCEL);
      return;
    }
    PfAutoSelectItem(hList, ListIndex(hList, picks[kind]));
    Click(hSel, IDOK);
  }
  // Picks the parts through the pickers, types the conduit diameter and takes it.
  void Compose(HWND hDlg, const std::string& tubeDia) {
    Click(hDlg, IDC_LEADERDIM_MODELBTN);
    Click(hDlg, IDC_LEADERDIM_METHODBTN);
    Click(hDlg, IDC_LEADERDIM_SITEBTN);
    Click(hDlg, IDC_LEADERDIM_SIZEBTN);
    Click(hDlg, IDC_LEADERDIM_LOOPBTN);
    // Removes a diameter that a history row may have left in the box, so that tubeDia is the whole
    // text; an empty tubeDia leaves the box empty.
    PfAutoSetText(Item(hDlg, IDC_LEADERDIM_TUBE), "");
    PfAutoType(Item(hDlg, IDC_LEADERDIM_TUBE), tubeDia.c_str());
    Click(hDlg, IDC_LEADERDIM_TUBEBTN);
  }
  // ID is stored as text, so it is cast for sorting; as text "10" would come before "2".
  std::string Rows() {
    return Dump(
        "SELECT ID, LeaderType, WireMethodCode, LaySiteCode, WirSpecCode, LoopIdCode, LeaderGradeCode, TubeDia "
        "FROM DevDim ORDER BY CAST(ID AS INTEGER)");
  }
  std::string Row(const std::string& id) {
    return Dump(
        "SELECT LeaderType, WireMethodCode, LaySiteCode, WirSpecCode, LoopIdCode, LeaderGradeCode, TubeDia FROM "
        "DevDim WHERE ID = '" +
        id + "'");
  }
  // Asks the map, not the table, so a delete or an add can be checked on both sides.
  static bool Held(const std::string& id) {
    tagTwDevDim* row = nullptr;
    return g_DevDimMap.Lookup(id.c_str(), row) != FALSE;
  }

  CDlgLeaderDimSet dlg;
  // Parts that spell UTP6-4×2×0.51-SC, the diameter and -FC; a test changes them before Run. The
  // loop number is stored in the row but doesn't appear in the text.
  std::map<std::string, std::string> picks = {{VALMO_DEVSEL_MODEL, "UTP6"},
                                              {VALMO_DEVSEL_METHOD, "SC"},
                                              {VALMO_DEVSEL_SITE, "FC"},
                                              {VALMO_DEVSEL_SIZE, "4×2×0.51"},
                                              {VALMO_DEVSEL_LOOP, "WL3"}};
};

TEST_F(Annotation, OpensOnTheHistoryWithOneRowShownAndOkReturnsTheText) {
  std::vector<std::string> history;
  std::string shown, parts;
  bool normal = false;
  LRESULT keepFocus = 0;
  const INT_PTR result = Run([&](HWND hDlg) {
    SavePng(hDlg, "DlgLeaderDimSet.png");
    history = ListItems(Item(hDlg, IDC_LEADERDIM_HISTORY));
    shown = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    parts = ItemText(hDlg, IDC_LEADERDIM_MODEL) + "-" + ItemText(hDlg, IDC_LEADERDIM_SIZE) + "-" +
            ItemText(hDlg, IDC_LEADERDIM_METHOD) + ItemText(hDlg, IDC_LEADERDIM_TUBE) + "-" +
            ItemText(hDlg, IDC_LEADERDIM_SITE);
    normal =
        Checked(hDlg, IDC_LEADERDIM_NORMAL) && !Checked(hDlg, IDC_LEADERDIM_ZR) && !Checked(hDlg, IDC_LEADERDIM_NH);
    keepFocus = ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0);
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(IDOK, result);
  // The list is in order of its texts, not of the row IDs: HYA-25 comes first and is row 3.
  EXPECT_EQ(std::vector<std::string>({"HYA-25-25×2×0.5-SC40-WC", "NH-RVV-3×1.5-JDG20-CC", "UTP5e-4×2×0.51-PC20-CC",
                                      "UTP6-4×2×0.57-JDG20-WC", "ZR-GJFJV-12-12芯-SC32-FC"}),
            history);
  // One history row fills the boxes: its text is the parts, after its grade when it has one.
  EXPECT_NE(history.end(), std::find(history.begin(), history.end(), shown));
  // The boxes hold no grade, so a graded text loses its first three bytes before the comparison:
  // "ZR-GJFJV-12-12芯-SC32-FC" becomes "GJFJV-12-12芯-SC32-FC". Both prefixes, ZR- and NH-, are
  // three bytes long. The branch is needed because the test leaves open which row the dialog shows
  // first.
  if (normal)
    EXPECT_EQ(parts, shown);
  else
    EXPECT_EQ(parts, shown.substr(3)) << "after ZR- or NH-";
  EXPECT_EQ(shown, std::string(dlg.m_strDimText));
  EXPECT_EQ(1, keepFocus);
}

TEST_F(Annotation, AnEmptyTableOpensEmptyWithTheOrdinaryGrade) {
  // The SQL delete changes the table alone; the reload empties the map to match.
  Exec("DELETE FROM DevDim");
  LoadWireMaps();
  std::vector<std::string> history;
  std::string shown, model;
  bool normal = false;
  Run([&](HWND hDlg) {
    history = ListItems(Item(hDlg, IDC_LEADERDIM_HISTORY));
    shown = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    model = ItemText(hDlg, IDC_LEADERDIM_MODEL);
    normal = Checked(hDlg, IDC_LEADERDIM_NORMAL);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_TRUE(history.empty());
  EXPECT_EQ("", shown);
  EXPECT_EQ("", model);
  EXPECT_TRUE(normal);
}

// The grade radio sets the grade of the text and of the row added; the short form names model and count x section only.
struct GradeCase {
  const char* label;
  int radio;
  // Whether the short form box is checked; it shortens the text shown and returned, not the row's
  // history entry.
  bool shortForm;
  const char* text;
  const char* gradeCode;
};

void PrintTo(const GradeCase& c, std::ostream* out) { *out << c.label; }

class AnnotationGrade : public Annotation, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(AnnotationGrade, TheRadiosAndTheShortFormMakeTheTextAndTheRowKeepsTheGrade) {
  const GradeCase& c = GetParam();
  std::string shown, added;
  const INT_PTR result = Run([&](HWND hDlg) {
    Compose(hDlg, "25");
    PfAutoCheck(Item(hDlg, c.radio), TRUE);
    PfAutoCheck(Item(hDlg, IDC_LEADERDIM_SHORT), c.shortForm);
    shown = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    Click(hDlg, IDC_LEADERDIM_ADD);
    HWND hHistory = Item(hDlg, IDC_LEADERDIM_HISTORY);
    const std::vector<std::string> after = ListItems(hHistory);
    // No row of the test data ends in SC25-FC, so this finds the new entry whatever its grade or
    // place in the list.
    for (const std::string& item : after)
      if (item.find("SC25-FC") != std::string::npos) added = item;
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(IDOK, result);
  EXPECT_EQ(c.text, shown);
  EXPECT_EQ(c.text, std::string(dlg.m_strDimText));
  // The history holds the whole annotation of the row, short form or not.
  const std::string grade = std::string(c.gradeCode) == "1" ? "" : std::string(c.gradeCode) == "2" ? "ZR-" : "NH-";
  // For the ShortForm case the dialog returns "UTP6-4×2×0.51", while the history entry is
  // "ZR-UTP6-4×2×0.51-SC25-FC": the prefix follows the grade code, and the row keeps all its
  // parts.
  EXPECT_EQ(grade + "UTP6-4×2×0.51-SC25-FC", added);
  // The test data holds rows 0 to 4, so the new one is 5. Count and section are stored as code 1,
  // not as the text 4×2×0.51.
  EXPECT_EQ("UTP6|SC|FC|1|WL3|" + std::string(c.gradeCode) + "|25", Row("5"));
}

INSTANTIATE_TEST_SUITE_P(
    Grades, AnnotationGrade,
    ::testing::Values(GradeCase{"Ordinary", IDC_LEADERDIM_NORMAL, false, "UTP6-4×2×0.51-SC25-FC", "1"},
                      GradeCase{"FlameRetardant", IDC_LEADERDIM_ZR, false, "ZR-UTP6-4×2×0.51-SC25-FC", "2"},
                      GradeCase{"FireResistant", IDC_LEADERDIM_NH, false, "NH-UTP6-4×2×0.51-SC25-FC", "3"},
                      GradeCase{"ShortForm", IDC_LEADERDIM_ZR, true, "UTP6-4×2×0.51", "2"}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return info.param.label; });

// Guards against taking the row count as the next ID. Without row 2 the IDs are 0, 1, 3 and 4, so
// the count is 4 and would collide with row 4; the new row must be 5.
TEST_F(Annotation, ANewRowAfterADeleteTakesAnIdNoRowHolds) {
  std::vector<std::string> history;
  Run([&](HWND hDlg) {
    HWND hHistory = Item(hDlg, IDC_LEADERDIM_HISTORY);
    PfAutoSelectItem(hHistory, ListIndex(hHistory, "ZR-GJFJV-12-12芯-SC32-FC"));  // row 2
    Click(hDlg, IDC_LEADERDIM_DELETE);
    Compose(hDlg, "25");
    Click(hDlg, IDC_LEADERDIM_ADD);
    history = ListItems(hHistory);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(
      "0|UTP6|JDG|WC|2|WL1|1|20\n1|UTP5e|PC|CC|1|WL2|1|20\n3|HYA-25|SC|WC|4|WL4|1|40\n4|RVV|JDG|CC|5|WL1|3|20\n"
      "5|UTP6|SC|FC|1|WL3|2|25",
      Rows())
      << "the parts and grade shown stay after the delete";
  EXPECT_FALSE(Held("2"));
  EXPECT_TRUE(Held("4")) << "the row whose ID the row count repeats is kept";
  EXPECT_TRUE(Held("5"));
  EXPECT_EQ(5u, history.size());
  EXPECT_EQ(history.end(), std::find(history.begin(), history.end(), "ZR-GJFJV-12-12芯-SC32-FC"));
}

TEST_F(Annotation, AnAnnotationTheHistoryHoldsIsNotAddedAgain) {
  const std::string before = Rows();
  size_t count = 0;
  Run([&](HWND hDlg) {
    HWND hHistory = Item(hDlg, IDC_LEADERDIM_HISTORY);
    // Selecting the entry fills the boxes with its parts, so Add builds a text that the history
    // already has. List, table and map must all stay at five rows.
    PfAutoSelectItem(hHistory, ListIndex(hHistory, "UTP5e-4×2×0.51-PC20-CC"));
    Click(hDlg, IDC_LEADERDIM_ADD);
    count = ListItems(hHistory).size();
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(5u, count);
  EXPECT_EQ(before, Rows());
  EXPECT_EQ(5, g_DevDimMap.GetCount());
}

TEST_F(Annotation, DeletingWithoutASelectionChangesNothing) {
  const std::string before = Rows();
  size_t count = 0;
  Run([&](HWND hDlg) {
    // Opening has filled the boxes from a history row, but Delete goes by the list's selection, so
    // the row shown is not removed.
    Click(hDlg, IDC_LEADERDIM_DELETE);
    count = ListItems(Item(hDlg, IDC_LEADERDIM_HISTORY)).size();
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(5u, count);
  EXPECT_EQ(before, Rows());
  EXPECT_EQ(5, g_DevDimMap.GetCount());
}

TEST_F(Annotation, SelectingAHistoryEntryShowsItsPartsAndGrade) {
  std::string model, size, tube, shown;
  bool zr = false;
  Run([&](HWND hDlg) {
    HWND hHistory = Item(hDlg, IDC_LEADERDIM_HISTORY);
    // The model GJFJV-12 contains a hyphen, so splitting the text at hyphens would not give back
    // the parts; the boxes must be filled from the row.
    PfAutoSelectItem(hHistory, ListIndex(hHistory, "ZR-GJFJV-12-12芯-SC32-FC"));
    model = ItemText(hDlg, IDC_LEADERDIM_MODEL);
    size = ItemText(hDlg, IDC_LEADERDIM_SIZE);
    tube = ItemText(hDlg, IDC_LEADERDIM_TUBE);
    shown = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    zr = Checked(hDlg, IDC_LEADERDIM_ZR);
    Click(hDlg, IDOK);
  });
  EXPECT_EQ("GJFJV-12", model);
  EXPECT_EQ("12芯", size);
  EXPECT_EQ("32", tube);
  EXPECT_TRUE(zr);
  EXPECT_EQ("ZR-GJFJV-12-12芯-SC32-FC", shown);
  EXPECT_EQ("ZR-GJFJV-12-12芯-SC32-FC", std::string(dlg.m_strDimText));
}

// Incomplete parts are refused with their message: nothing reaches the history, the map or the table.
struct MissingPart {
  const char* label;
  const char* kind;  // the picker left cancelled, or null for the conduit diameter
  const char* message;
};

void PrintTo(const MissingPart& c, std::ostream* out) { *out << c.label; }

class AnnotationMissing : public Annotation, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(AnnotationMissing, IsRefusedAndNothingIsAdded) {
  const MissingPart& c = GetParam();
  // With rows left in the table, opening would fill the boxes from one of them, and a cancelled
  // picker would leave that part in place. Empty boxes make the part really missing.
  Exec("DELETE FROM DevDim");
  LoadWireMaps();
  if (c.kind) picks.erase(c.kind);
  size_t count = 99;
  Run([&](HWND hDlg) {
    Compose(hDlg, c.kind ? "25" : "");
    // Drops what the command line holds after Compose, so the message searched for below comes
    // from Add.
    CommandLine();
    Click(hDlg, IDC_LEADERDIM_ADD);
    count = ListItems(Item(hDlg, IDC_LEADERDIM_HISTORY)).size();
    Click(hDlg, IDCANCEL);
  });
  EXPECT_NE(std::string::npos, CommandLine().find(c.message));
  EXPECT_EQ(0u, count);
  EXPECT_EQ("<none>", Rows());
  EXPECT_EQ(0, g_DevDimMap.GetCount());
}

INSTANTIATE_TEST_SUITE_P(Parts, AnnotationMissing,
                         ::testing::Values(MissingPart{"Model", VALMO_DEVSEL_MODEL, "导线类型为空!"},
                                           MissingPart{"TubeDiameter", nullptr, "穿管径不能为空!"},
                                           MissingPart{"Method", VALMO_DEVSEL_METHOD, "配线方式不能为空!"}),
                         [](const ::testing::TestParamInfo<MissingPart>& info) { return info.param.label; });

// A conduit diameter is digits with at most one decimal point.
struct TubeCase {
  const char* typed;
  const char* message;  // null: taken
};

class AnnotationTube : public Annotation, public ::testing::WithParamInterface<TubeCase> {};

TEST_P(AnnotationTube, IsTakenOnlyWhenItIsANumber) {
  const TubeCase& c = GetParam();
  std::string before, after;
  Run([&](HWND hDlg) {
    // Sets a valid diameter first, so a refused one has something to leave unchanged: the text
    // must still say SC25.
    Compose(hDlg, "25");
    before = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    CommandLine();
    PfAutoSetText(Item(hDlg, IDC_LEADERDIM_TUBE), "");
    PfAutoType(Item(hDlg, IDC_LEADERDIM_TUBE), c.typed);
    Click(hDlg, IDC_LEADERDIM_TUBEBTN);
    after = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    Click(hDlg, IDCANCEL);
  });
  const std::string line = CommandLine();
  if (c.message) {
    EXPECT_NE(std::string::npos, line.find(c.message)) << line;
    EXPECT_EQ(before, after);
  } else {
    EXPECT_EQ("", line);
    // A valid diameter goes into the text as typed, with nothing added or rounded: ".5" gives
    // UTP6-4×2×0.51-SC.5-FC.
    EXPECT_EQ("UTP6-4×2×0.51-SC" + std::string(c.typed) + "-FC", after);
  }
}

INSTANTIATE_TEST_SUITE_P(Diameters, AnnotationTube,
                         ::testing::Values(TubeCase{"1.2.5", "穿管直径值中有两个小数点!"},
                                           TubeCase{"2a", "穿管直径中有非数字字符存在!"},
                                           TubeCase{"-20", "穿管直径中有非数字字符存在!"}, TubeCase{"32", nullptr},
                                           TubeCase{"2.5", nullptr}, TubeCase{".5", nullptr}),
                         [](const ::testing::TestParamInfo<TubeCase>& info) {
                           // Test names allow no dots or signs, so the typed text can't serve as
                           // the name and the index does.
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(Annotation, ACountAndSectionOfNoRowStoresNoCode) {
  // A history row whose code DevSpec lacks: its count and section show empty, and a row made from it stores no code.
  Exec("INSERT INTO DevDim VALUES ('7', 'RVV', 'PC', 'WS', '99', 'WL2', '1', '16')");
  LoadWireMaps();
  picks.clear();
  Run([&](HWND hDlg) {
    HWND hHistory = Item(hDlg, IDC_LEADERDIM_HISTORY);
    // The unknown code 99 leaves the count and section empty, which shows as two hyphens in a row.
    PfAutoSelectItem(hHistory, ListIndex(hHistory, "RVV--PC16-WS"));
    PfAutoSetText(Item(hDlg, IDC_LEADERDIM_TUBE), "");
    // The new diameter makes the text differ from the selected entry; with 16 it would be a repeat
    // and not be added.
    PfAutoType(Item(hDlg, IDC_LEADERDIM_TUBE), "20");
    Click(hDlg, IDC_LEADERDIM_TUBEBTN);
    Click(hDlg, IDC_LEADERDIM_ADD);
    Click(hDlg, IDCANCEL);
  });
  // The greatest ID is 7, so the new row is 8, although 5 and 6 are free. The empty field after WS
  // is the code: neither 99 nor another one is stored.
  EXPECT_EQ("RVV|PC|WS||0|1|20", Row("8")) << "the loop number is the box's, which a history row leaves";
}

TEST_F(Annotation, LongTypedPartsAreCutToTheirColumnsAndTheHistoryShowsTheRow) {
  const std::string longDia(60, '7');
  const std::string longLoop = std::string(30, 'L') + "回路回路回路回路回路回路";  // 54 bytes
  std::vector<std::string> history;
  Run([&](HWND hDlg) {
    Compose(hDlg, longDia);
    PfAutoSetText(Item(hDlg, IDC_LEADERDIM_LOOP), "");
    PfAutoType(Item(hDlg, IDC_LEADERDIM_LOOP), longLoop.c_str());
    Click(hDlg, IDC_LEADERDIM_ADD);
    history = ListItems(Item(hDlg, IDC_LEADERDIM_HISTORY));
    Click(hDlg, IDCANCEL);
  });
  const std::string dia(49, '7');
  // At 49 bytes the cut would fall inside a two-byte character: 30 letters and nine characters
  // make 48 bytes, and a tenth would need 50. So the loop number ends one byte short of the limit.
  const std::string loop = std::string(30, 'L') + "回路回路回路回路回";  // 48 bytes: no half character
  EXPECT_EQ("UTP6|SC|FC|1|" + loop + "|1|" + dia, Row("5"));
  // The history must show the cut diameter, so that its entry matches the row a later load would
  // read.
  EXPECT_NE(history.end(), std::find(history.begin(), history.end(), "UTP6-4×2×0.51-SC" + dia + "-FC"));
}

// The picker lists the values of its kind and describes the one selected.
struct PickerCase {
  const char* label;
  const char* kind;
  const char* item;
  const char* desc;
  size_t count;
};

void PrintTo(const PickerCase& c, std::ostream* out) { *out << c.label; }

class Picker : public WireDialogTest, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(Picker, ListsItsKindDescribesTheSelectionAndReturnsIt) {
  const PickerCase& c = GetParam();
  CDlgDevSel dlg(c.kind);
  std::string caption, desc, descBefore;
  std::vector<std::string> items;
  // Both start at the value that fails, so the checks hold only if the handler ran.
  bool stayedOpen = false, sortShown = true;
  LRESULT keepFocus = 0;
  PfAutoOnDialog(IDD_DEVSEL, [&](HWND hSel) {
    if (std::string(c.kind) == VALMO_DEVSEL_SIZE) SavePng(hSel, "DlgDevSel.png");
    caption = PfAutoGetText(hSel);
    items = ListItems(Item(hSel, IDC_DEVSEL_LIST));
    sortShown = ::IsWindowVisible(Item(hSel, IDC_DEVSEL_SORT)) != FALSE;
    keepFocus = ::SendMessage(hSel, WM_ACAD_KEEPFOCUS, 0, 0);
    // This OK must not end the dialog, or the list used in the next steps would be gone.
    Click(hSel, IDOK);  // nothing selected yet
    stayedOpen = ::IsWindow(hSel) && ::IsWindowVisible(hSel);
    HWND hList = Item(hSel, IDC_DEVSEL_LIST);
    PfAutoSelectItem(hList, ListIndex(hList, c.item));
    desc = ItemText(hSel, IDC_DEVSEL_DESC);
    Click(hSel, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(c.kind, caption);
  EXPECT_EQ(c.count, items.size());
  EXPECT_NE(items.end(), std::find(items.begin(), items.end(), c.item));
  EXPECT_TRUE(stayedOpen) << "OK without a selection leaves the picker open";
  EXPECT_FALSE(sortShown);
  EXPECT_EQ(1, keepFocus);
  EXPECT_EQ(c.desc, desc);
  EXPECT_EQ(c.item, std::string(dlg.m_strSel));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Picker,
                         ::testing::Values(PickerCase{"Model", VALMO_DEVSEL_MODEL, "UTP6", "六类非屏蔽双绞线", 5},
                                           PickerCase{"Method", VALMO_DEVSEL_METHOD, "JDG", "穿紧定式钢导管敷设", 5},
                                           PickerCase{"Size", VALMO_DEVSEL_SIZE, "12芯", "12芯", 5},
                                           PickerCase{"Site", VALMO_DEVSEL_SITE, "SCE", "吊顶内敷设", 6},
                                           PickerCase{"Loop", VALMO_DEVSEL_LOOP, "WL2", "第2回路", 4}),
                         [](const ::testing::TestParamInfo<PickerCase>& info) { return info.param.label; });

TEST_F(Annotation, CancelledPickersChangeNothing) {
  // With picks empty, AnswerPicker cancels every picker, so the parts that opening took from a
  // history row must remain.
  picks.clear();
  std::string before, after;
  Run([&](HWND hDlg) {
    before = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    Click(hDlg, IDC_LEADERDIM_MODELBTN);
    Click(hDlg, IDC_LEADERDIM_SIZEBTN);
    after = ItemText(hDlg, IDC_LEADERDIM_TEXT);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(before, after);
}

}  // namespace
