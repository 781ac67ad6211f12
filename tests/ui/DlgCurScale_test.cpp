// The scale dialog, driven as a designer would: the scale table's rows listed by ascending ID whatever the IDs,
// each entry choosing its own row with its block scale shown whole, the dialog opening on the scales in force and
// "确定" changing nothing when nothing was changed, bad scales refused with an alert, and "自动计算" computing the
// sheet scale from two points picked in the drawing; the core opens it over the host's frame.
#include <gtest/gtest.h>

#include <aced.h>
#include <adscodes.h>
#include <pfautowin.h>

#include <functional>
#include <string>
#include <vector>

#include "CodeTables.h"
#include "DlgCurScale.h"
#include "GloableVar.h"
#include "LayoutDlgSteps.h"
#include "PaletteGlue.h"

namespace {

// A row of the scale table as the tests write it, in the order ID, sheet scale, block scale. The
// tests fill rows with plain braces, so a change in the order of the fields changes what each
// table means.
struct Row {
  int id;
  int tuZiScale;
  double blkScale;
};

// What the dialog showed when it opened.
struct Opened {
  std::vector<std::string> entries;
  // The tests expect -1 where no entry is chosen, so -2 marks an Opened that Look never filled and
  // cannot pass for a real answer.
  int selected = -2;
  std::string tuZi, blk;
};

class ScaleDialog : public LayoutDlgSteps {
 protected:
  // The table and the scales are globals shared with the dialog, so each test starts from an empty
  // table and a drawing set to decimal units with four places. That precision is why 0.5 is
  // expected as "0.5000".
  void SetUp() override {
    LayoutDlgSteps::SetUp();
    saved = g_CGloableVar;
    g_ScaleMap.RemoveAll();
    db->setLunits(2);
    db->setLuprec(4);
  }
  void TearDown() override {
    g_ScaleMap.RemoveAll();
    g_CGloableVar.scale = saved.scale;
    g_CGloableVar.tuZiScale = saved.tuZiScale;
    g_CGloableVar.blkScale = saved.blkScale;
    LayoutDlgSteps::TearDown();
  }

  // Replaces the whole table. The key is the ID as decimal text, and text would sort "10" before
  // "3", so the ascending order the tests expect has to come from the numbers.
  static void Table(const std::vector<Row>& rows) {
    g_ScaleMap.RemoveAll();
    for (const Row& row : rows) {
      tagTwScale* record = new tagTwScale;
      record->ID = row.id;
      record->tuZiScale = row.tuZiScale;
      record->blkScale = row.blkScale;
      CString key;
      key.Format("%d", row.id);
      g_ScaleMap.SetAt(key, record);
    }
  }
  // The scales in force, as start-up leaves them from the row of that ID.
  static void InForce(double scale, double tuZiScale, double blkScale) {
    g_CGloableVar.scale = scale;
    g_CGloableVar.tuZiScale = tuZiScale;
    g_CGloableVar.blkScale = blkScale;
  }
  // Puts the three scales into one text, so a single comparison shows whether any of them moved.
  // %g drops trailing zeros (50, not 50.000000) and keeps six significant digits, enough to tell
  // 0.126 from 0.13.
  static std::string Settings() {
    char text[128];
    std::snprintf(text, sizeof text, "scale %g, sheet %g, block %g", g_CGloableVar.scale, g_CGloableVar.tuZiScale,
                  g_CGloableVar.blkScale);
    return text;
  }

  // Runs the dialog; act works in it (and should end it, else it is cancelled).
  INT_PTR Run(const std::function<void(HWND)>& act) {
    // The handler is registered before DoModal, because DoModal does not return until the dialog
    // has ended. Holding act by reference is enough for the same reason: Run outlives the dialog.
    PfAutoOnNextDialog("#251", [&act](HWND hDlg) {
      act(hDlg);
      // Without this, a test that leaves the dialog open would never get back from DoModal. It
      // also means that an OK which was refused ends as IDCANCEL.
      if (::IsWindow(hDlg) && ::IsWindowVisible(hDlg)) Click(hDlg, IDCANCEL);
    });
    CDlgCurScale dlg(acedGetAcadFrame());
    return dlg.DoModal();
  }
  static Opened Look(HWND hDlg) {
    Opened seen;
    HWND hList = Item(hDlg, IDC_CURSCALE_TUZI);
    const int count = int(::SendMessage(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT takes no buffer size, so an entry must fit in 63 characters and the closing
      // zero.
      char text[64] = "";
      ::SendMessage(hList, CB_GETLBTEXT, i, (LPARAM)text);
      seen.entries.push_back(text);
    }
    // The selection and the text are read separately, since a combo box with an edit field can
    // show a scale such as 33.33 while no entry is selected.
    seen.selected = PfAutoGetSelection(hList);
    seen.tuZi = ItemText(hDlg, IDC_CURSCALE_TUZI);
    seen.blk = ItemText(hDlg, IDC_CURSCALE_BLK);
    return seen;
  }
  // Replaces the text in the edit part of the list. The selection from 0 to -1 covers all of it,
  // so typing overwrites the old scale; an empty text has nothing to type, so the selected text is
  // deleted with a key instead.
  static void RetypeScale(HWND hDlg, const std::string& text) {
    HWND hList = Item(hDlg, IDC_CURSCALE_TUZI);
    ::SetFocus(hList);
    ::SendMessage(hList, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    if (text.empty())
      PfAutoPressKey(NULL, VK_DELETE);
    else
      PfAutoType(hList, text.c_str());
  }
  // EndDialog hides the dialog at once, but the window is destroyed only after the modal loop
  // ends. Within a handler IsWindow alone could still say yes for a dialog that has closed, hence
  // the second check.
  static bool StillOpen(HWND hDlg) { return ::IsWindow(hDlg) && ::IsWindowVisible(hDlg); }

  // The globals as they were before the test. The whole object is copied, but TearDown puts back
  // just the three scales, the members these tests set.
  CGloableVar saved;
};

// Here the IDs are the places in the list plus one: entry 2 is row 3. A test that must tell an ID
// from a place needs a table of its own.
const std::vector<Row> kFive = {{1, 50, 0.1}, {2, 100, 0.2}, {3, 200, 0.5}, {4, 500, 1.0}, {5, 1000, 2.0}};

// Row 3 is the third entry, so place 2 is expected. The second opening, with row 1 in force, shows
// that the selection and the block scale follow the globals each time the dialog opens.
TEST_F(ScaleDialog, FiveRowsAreListedAndTheRowInForceIsSelectedWithItsBlockScaleWhole) {
  Table(kFive);
  InForce(3, 200, 0.5);
  Opened seen;
  Run([&](HWND hDlg) {
    seen = Look(hDlg);
    SavePicture(hDlg, "DlgCurScale");
  });
  EXPECT_EQ(std::vector<std::string>({"50", "100", "200", "500", "1000"}), seen.entries);
  EXPECT_EQ(2, seen.selected);
  EXPECT_EQ("200", seen.tuZi);
  EXPECT_EQ("0.5000", seen.blk) << "whole, in the drawing's units and precision";
  InForce(1, 50, 0.1);
  Run([&](HWND hDlg) { seen = Look(hDlg); });
  EXPECT_EQ(0, seen.selected);
  EXPECT_EQ("0.1000", seen.blk) << "not 0: the block scale is not cut to a whole number";
}

TEST_F(ScaleDialog, RowsComeInAscendingIdOrderOnceEachWhateverTheIds) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"gaps and disorder", {{10, 500, 1}, {3, 100, 0.2}, {7, 200, 0.5}}, {"100", "200", "500"}},
      {"zero and below", {{0, 20, 0.05}, {-4, 10, 0.02}, {2, 100, 0.2}}, {"10", "20", "100"}},
      {"far apart", {{100000, 5000, 10}, {1, 1, 0.01}}, {"1", "5000"}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table(c.rows);
    // The table "zero and below" has a row with ID 0, but its sheet scale is 20. Scales of 0, 0, 0
    // must therefore select nothing: an equal ID alone does not make a row the one in force.
    InForce(0, 0, 0);
    Opened seen;
    Run([&](HWND hDlg) { seen = Look(hDlg); });
    EXPECT_EQ(c.entries, seen.entries);
    EXPECT_EQ(-1, seen.selected) << "no row is in force";
    EXPECT_EQ("", seen.blk);
  }
}

// Sorted by ID the rows are 2, 5 and 9, so entry 1 is row 5 with sheet scale 100 and block scale
// 0.25. Taking the place plus one as the ID would give 2 instead.
TEST_F(ScaleDialog, EachEntryChoosesItsOwnRowAndOkTakesIt) {
  // IDs that are not the entries' places plus one.
  Table({{9, 500, 2.0}, {2, 50, 0.1}, {5, 100, 0.25}});
  struct Pick {
    int entry;
    const char* blk;
    const char* settings;
  };
  const Pick picks[] = {{0, "0.1000", "scale 2, sheet 50, block 0.1"},
                        {1, "0.2500", "scale 5, sheet 100, block 0.25"},
                        {2, "2.0000", "scale 9, sheet 500, block 2"}};
  for (const Pick& pick : picks) {
    // The OK of the round before has changed the globals, so each round sets its starting scales
    // again.
    InForce(2, 50, 0.1);
    std::string blk;
    const INT_PTR result = Run([&](HWND hDlg) {
      PfAutoSelectItem(Item(hDlg, IDC_CURSCALE_TUZI), pick.entry);
      // Read before OK is clicked: choosing an entry must fill the block scale box at once.
      blk = ItemText(hDlg, IDC_CURSCALE_BLK);
      Click(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(pick.blk, blk);
    EXPECT_EQ(pick.settings, Settings());
  }
}

// The boxes hold rounded text, so reading them back blindly would turn 0.126 into 0.13. Rows 2 and
// 3 share sheet scale 100, so a search by sheet scale alone would move row 3 to row 2. In the last
// case ID 1 exists, but with sheet scale 50, so no entry is selected and the number 1 is still
// kept.
TEST_F(ScaleDialog, ReopeningAndOkChangesNothing) {
  // A block scale finer than the drawing's precision shows rounded, and is kept exactly all the same.
  db->setLuprec(2);
  Table({{1, 50, 0.1}, {2, 100, 0.126}, {3, 100, 0.3}});
  struct Case {
    const char* name;
    double scale, tuZi, blk;
    int selected;
    const char* shownBlk;
  };
  const Case cases[] = {
      {"a row in force", 2, 100, 0.126, 1, "0.13"},
      {"the second row of a sheet scale", 3, 100, 0.3, 2, "0.30"},
      {"scales of no row", 1, 33.33, 0.7, -1, "0.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InForce(c.scale, c.tuZi, c.blk);
    const std::string before = Settings();
    // The second opening starts from what the first OK left, so a value that drifts a little at
    // each OK is caught too.
    for (int opening = 0; opening < 2; ++opening) {
      Opened seen;
      EXPECT_EQ(IDOK, Run([&](HWND hDlg) {
                  seen = Look(hDlg);
                  Click(hDlg, IDOK);
                }));
      EXPECT_EQ(c.selected, seen.selected);
      EXPECT_EQ(c.shownBlk, seen.blk);
      EXPECT_EQ(before, Settings());
    }
  }
  // No alert may have been printed in any of the openings, even for scales that belong to no row.
  EXPECT_EQ("", CommandLine());
}

// Each case spoils one of the two boxes and leaves the other as shown, so the alert can be tied to
// the box at fault. "1:100" is refused as well: the box takes the plain number.
TEST_F(ScaleDialog, OkRefusesScalesThatAreNoNumberAboveZeroAndChangesNothing) {
  Table(kFive);
  struct Case {
    const char* tuZi;  // null: left as shown
    const char* blk;
    const char* alert;
  };
  const Case cases[] = {
      {nullptr, "0", VALMO_CURSCALE_BAD_BLK},      {nullptr, "-0.5", VALMO_CURSCALE_BAD_BLK},
      {nullptr, "abc", VALMO_CURSCALE_BAD_BLK},    {nullptr, "", VALMO_CURSCALE_BAD_BLK},
      {"0", nullptr, VALMO_CURSCALE_BAD_TUZI},     {"-100", nullptr, VALMO_CURSCALE_BAD_TUZI},
      {"1:100", nullptr, VALMO_CURSCALE_BAD_TUZI}, {"", nullptr, VALMO_CURSCALE_BAD_TUZI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tuZi ? c.tuZi : "-") + " / " + (c.blk ? c.blk : "-"));
    InForce(2, 100, 0.2);
    bool open = false;
    const INT_PTR result = Run([&](HWND hDlg) {
      if (c.tuZi) RetypeScale(hDlg, c.tuZi);
      if (c.blk) Retype(hDlg, IDC_CURSCALE_BLK, c.blk);
      // Reads off what has been printed so far, so the search below concerns what OK prints.
      CommandLine();
      Click(hDlg, IDOK);
      open = StillOpen(hDlg);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_NE(std::string::npos, CommandLine().find(c.alert));
    EXPECT_EQ("scale 2, sheet 100, block 0.2", Settings());
  }
}

// The typed block scale wins over the one in the table: row 4 has 1.0, yet 0.75 is taken with it.
// Blanks around a number do no harm, as " 3 " gives 3.
TEST_F(ScaleDialog, TypedScalesAreTakenAndTheRowOfTheSheetScaleIsTheChosenOne) {
  Table(kFive);
  struct Case {
    const char* tuZi;
    const char* blk;
    const char* settings;
  };
  const Case cases[] = {
      {"500", "0.75", "scale 4, sheet 500, block 0.75"},  // a sheet scale of the table names its row
      {"250", " 3 ", "scale 2, sheet 250, block 3"},      // one of none keeps the row number in force
      {"33.5", "1.5", "scale 2, sheet 33.5, block 1.5"},
  };
  for (const Case& c : cases) {
    InForce(2, 100, 0.2);
    Run([&](HWND hDlg) {
      RetypeScale(hDlg, c.tuZi);
      Retype(hDlg, IDC_CURSCALE_BLK, c.blk);
      Click(hDlg, IDOK);
    });
    EXPECT_EQ(c.settings, Settings()) << c.tuZi;
  }
}

// The result is shown with two decimals although the drawing has four. From 10,10 to 40,50 the
// distance is 50 (sides 30 and 40), so a length of 1000 gives 20.00; 100 over 300 gives 0.33.
// Where nothing can be computed, the box keeps its "100".
TEST_F(ScaleDialog, AutoCalculationDividesTheTypedLengthByThePickedDistance) {
  Table(kFive);
  struct Case {
    const char* name;
    const char* length;
    std::vector<const char*> input;  // "<Esc>" cancels
    const char* sheet;
    const char* alert;
  };
  const Case cases[] = {
      {"5000 over 100", "5000", {"0,0", "100,0"}, "50.00", nullptr},
      {"a slanted dimension", "1000", {"10,10", "40,50"}, "20.00", nullptr},
      {"a third", "100", {"0,0", "0,300"}, "0.33", nullptr},
      {"no length", "", {"0,0", "100,0"}, "100", VALMO_CURSCALE_NO_LENGTH},
      {"a length of 0", "0", {"0,0", "100,0"}, "100", VALMO_CURSCALE_NO_LENGTH},
      {"a length that is no number", "abc", {"0,0", "100,0"}, "100", VALMO_CURSCALE_NO_LENGTH},
      {"one point twice", "5000", {"5,5", "5,5"}, "100", VALMO_CURSCALE_TOO_SHORT},
      {"Esc at the first point", "5000", {"<Esc>"}, "100", nullptr},
      {"Esc at the second point", "5000", {"0,0", "<Esc>"}, "100", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InForce(2, 100, 0.2);
    std::string sheet, shown;
    bool open = false;
    Run([&](HWND hDlg) {
      Retype(hDlg, IDC_CURSCALE_LENGTH, c.length);
      // The points are queued before the button is clicked, because the click runs the whole
      // picking and returns only when the dialog is back.
      for (const char* item : c.input) {
        if (std::string(item) == "<Esc>")
          PfEditorPushCancel();
        else
          PfEditorPushInput(item);
      }
      CommandLine();
      Click(hDlg, IDC_CURSCALE_AUTO);
      open = StillOpen(hDlg);
      sheet = ItemText(hDlg, IDC_CURSCALE_TUZI);
      shown = CommandLine();
    });
    EXPECT_TRUE(open) << "the dialog shows again";
    // Nothing may be left in the queue. For the cases with a bad length this means that both
    // points are asked for before the alert appears.
    EXPECT_EQ(0u, PfEditorPendingInput());
    EXPECT_EQ(c.sheet, sheet);
    EXPECT_NE(std::string::npos, shown.find(VALMO_CURSCALE_PICK_DIM));
    EXPECT_NE(std::string::npos, shown.find(VALMO_CURSCALE_FIRST_POINT));
    // Checks both directions: the alert named by the case must appear, and the other one must not.
    // A case with no alert expects neither, which covers the cancelled picks.
    for (const char* alert : {VALMO_CURSCALE_NO_LENGTH, VALMO_CURSCALE_TOO_SHORT})
      EXPECT_EQ(c.alert != nullptr && std::string(c.alert) == alert, shown.find(alert) != std::string::npos) << alert;
    EXPECT_EQ("scale 2, sheet 100, block 0.2", Settings()) << "nothing is taken before 确定";
  }
}

// 5000 over 100 puts 50.00 in the box, and OK treats it like a typed scale: it finds row 1. The
// block scale stays at 0.2 and does not become row 1's 0.1.
TEST_F(ScaleDialog, AComputedSheetScaleIsTakenOnOk) {
  Table(kFive);
  InForce(2, 100, 0.2);
  Run([&](HWND hDlg) {
    Retype(hDlg, IDC_CURSCALE_LENGTH, "5000");
    PfEditorPushInput("0,0");
    PfEditorPushInput("100,0");
    Click(hDlg, IDC_CURSCALE_AUTO);
    Click(hDlg, IDOK);
  });
  EXPECT_EQ("scale 1, sheet 50, block 0.2", Settings()) << "50 is the sheet scale of row 1";
}

TEST_F(ScaleDialog, TheCoreOpensItOverTheHostsFrame) {
  Table(kFive);
  InForce(2, 100, 0.2);
  std::string caption;
  bool overFrame = false;
  // The handler is set directly and not through Run, because showDlgTuZiBlkScale makes and runs
  // the dialog itself. The handler must end the dialog, or the call below would not return.
  PfAutoOnNextDialog("#251", [&](HWND hDlg) {
    caption = PfAutoGetText(hDlg);
    overFrame = ::GetWindow(hDlg, GW_OWNER) == acedGetAcadFrame()->GetSafeHwnd();
    // Entry 4 is row 5, so sheet 1000 and block 2 in the settings prove that the dialog opened by
    // the core works on the same table and globals.
    PfAutoSelectItem(Item(hDlg, IDC_CURSCALE_TUZI), 4);
    Click(hDlg, IDOK);
  });
  showDlgTuZiBlkScale();
  EXPECT_EQ("设置当前比例", caption);
  EXPECT_TRUE(overFrame);
  EXPECT_EQ("scale 5, sheet 1000, block 2", Settings());
}

}  // namespace
