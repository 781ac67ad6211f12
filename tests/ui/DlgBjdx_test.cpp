// The edit-wire dialog on wires written as the core writes them: one wire shown, the ticked attributes applied to
// every collected wire and nothing else, circuit, count x section and annotation stored as the wires' properties, the
// host's line type dialog filling the line type box, and a picked wire shown with its lists refilled.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfautowin.h>

#include <functional>
#include <string>
#include <vector>

#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <pfeditorinput.h>

#include "DevPropDialogTestSupport.h"
#include "DlgBjdx.h"
#include "DlgLeaderDimSet.h"

namespace {

// What the test reads of a wire.
struct WireLook {
  std::string layer;
  int color;
  std::string linetype;
  // The AcDb::LineWeight value as a number: hundredths of a millimetre, so 0.25 mm is 25. Negative
  // values stand for by layer, by block and default.
  int weight;
  // GoogleTest needs this comparison for EXPECT_EQ on whole looks, and the stream operator below
  // to print them when they differ.
  bool operator==(const WireLook& o) const {
    return layer == o.layer && color == o.color && linetype == o.linetype && weight == o.weight;
  }
};

std::ostream& operator<<(std::ostream& os, const WireLook& look) {
  return os << look.layer << "/" << look.color << "/" << look.linetype << "/" << look.weight;
}

// Fixture with two wires of the same type, of which the dialog shows the first and edits both. A
// test that checks the second wire therefore proves that the change went to the collected list and
// not just to the wire on show.
class BjdxDlg : public DevPropDialogTest {
 protected:
  void SetUp() override {
    DevPropDialogTest::SetUp();
    AddLayer("TW-光缆备用");  // listed first: a search by beginning would choose it for TW-光缆
    AddLayer("TW-光缆");
    first = PlaceWire({{0, 0, 0}, {3000, 0, 0}});
    second = PlaceWire({{0, 1000, 0}, {3000, 1000, 0}});
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
  }
  static void AddLayer(const char* name) {
    AcDbLayerTablePointer table(acdbHostApplicationServices()->workingDatabase(), AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    // An assertion that fails here ends only this helper; SetUp goes on, with the failure
    // recorded.
    ASSERT_EQ(Acad::eOk, table->add(layer));
    layer->close();
  }
  static WireLook Look(const AcDbObjectId& id) {
    AcDbEntityPointer ent(id, AcDb::kForRead);
    char* layer = ent->layer();
    char* linetype = ent->linetype();
    // The entity hands out allocated copies of both names. WireLook copies them into its own
    // strings first, and only then are they freed.
    WireLook look{layer, ent->colorIndex(), linetype, int(ent->lineWeight())};
    acutDelString(layer);
    acutDelString(linetype);
    return look;
  }
  // The dialog on the first wire, editing both; act works in it and ends it.
  int Run(const std::function<void(HWND, CDlgBjdx&)>& act) {
    CDlgBjdx dlg(first, NULL);
    // The constructor sets the wire to show; the wires to change are a list of their own, so the
    // first has to be added to it as well.
    dlg.m_ids.append(first);
    dlg.m_ids.append(second);
    PfAutoOnNextDialog("#" + std::to_string(IDD_BJDX), [&](HWND hDlg) {
      act(hDlg, dlg);
      // Ends the dialog when act did not, so that DoModal returns. A test that only looks at the
      // boxes can leave the closing to this line.
      if (::IsWindow(hDlg)) PfAutoClick(Item(hDlg, IDC_BJDX_CANCEL));
    });
    return (int)dlg.DoModal();
  }

  AcDbObjectId first, second;
};

TEST_F(BjdxDlg, ShowsTheWireAndTheCountsAndSectionsToChooseFrom) {
  const WireLook look = Look(first);
  std::string title, linetype, layer, width;
  std::vector<std::string> sizes;
  int color = -1;
  Run([&](HWND hDlg, CDlgBjdx& dlg) {
    title = PfAutoGetText(hDlg);
    linetype = PfAutoGetText(Item(hDlg, IDC_BJDX_LINETYPE));
    layer = PfAutoGetText(Item(hDlg, IDC_BJDX_LAYER));
    width = PfAutoGetText(Item(hDlg, IDC_BJDX_WIDTH));
    sizes = ListItems(Item(hDlg, IDC_BJDX_SIZE));
    color = dlg.m_btnColor.GetColor();
    SavePng(hDlg, "DlgBjdx.png");
  });
  EXPECT_EQ("编辑导线", title);
  EXPECT_EQ(look.linetype, linetype);
  EXPECT_EQ(look.layer, layer);
  EXPECT_EQ(look.color, color);
  EXPECT_EQ("0.60", width) << "a wire of the default weight shows 0.6 mm";
  // Asserted before the first seven entries are taken, since the range begin() to begin() + 7 must
  // lie within the list.
  ASSERT_GE(sizes.size(), 8u);
  // Seven fixed entries come first and in this order; with the five from the table the list has
  // twelve.
  EXPECT_EQ((std::vector<std::string>{"2x2.5", "3x2.5", "4x2.5", "4x1.5", "4x16", "5x1.5", "4x2.5+2x1.5"}),
            std::vector<std::string>(sizes.begin(), sizes.begin() + 7));
  EXPECT_EQ(7 + 5u, sizes.size()) << "then the five descriptions of table DevSpec";
}

TEST_F(BjdxDlg, OnlyTheTickedAttributesChangeAndOnEveryCollectedWire) {
  const WireLook before = Look(first);
  // Both wires must start out alike, because a single expected look is compared with both after
  // each row.
  ASSERT_EQ(before, Look(second));
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<void(WireLook&)> expect;
  };
  // The rows build on each other: they run in this order on the same two wires, and each changes
  // one field of the look expected so far. Moving or removing a row changes what the later ones
  // start from.
  const std::vector<Row> rows = {
      {"nothing ticked", [](HWND) {}, [](WireLook&) {}},
      {"colour",
       [](HWND hDlg) {
         // The answer for the host's colour dialog is queued before the click that opens it.
         PfAutomationPush("acedSetColorDialog", "", "1");
         Click(hDlg, IDC_BJDX_COLOR);
         PfAutoCheck(Item(hDlg, IDC_BJDX_CHKCOLOR), TRUE);
       },
       [](WireLook& l) { l.color = 1; }},
      {"colour chosen but not ticked",
       [](HWND hDlg) {
         // Colour 5 is chosen but its box is not ticked, so the wires must keep the 1 from the row
         // before.
         PfAutomationPush("acedSetColorDialog", "", "5");
         Click(hDlg, IDC_BJDX_COLOR);
       },
       [](WireLook& l) { l.color = 1; }},
      {"layer",
       [](HWND hDlg) {
         HWND layers = Item(hDlg, IDC_BJDX_LAYER);
         // The exact search compares whole entries, and -1 starts it at the top of the list. A
         // search by beginning would stop at TW-光缆备用.
         PfAutoSelectItem(layers, (int)::SendMessage(layers, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "TW-光缆"));
         PfAutoCheck(Item(hDlg, IDC_BJDX_CHKLAYER), TRUE);
       },
       [](WireLook& l) { l.layer = "TW-光缆"; }},
      {"weight",
       [](HWND hDlg) {
         // The box takes millimetres and the wire stores hundredths, so "0.25" must arrive as 25.
         PfAutoSetText(Item(hDlg, IDC_BJDX_WIDTH), "0.25");
         PfAutoCheck(Item(hDlg, IDC_BJDX_CHKWIDTH), TRUE);
       },
       [](WireLook& l) { l.weight = 25; }},
      {"line type",
       [](HWND hDlg) {
         PfAutoSetText(Item(hDlg, IDC_BJDX_LINETYPE), "Continuous");
         PfAutoCheck(Item(hDlg, IDC_BJDX_CHKLINETYPE), TRUE);
       },
       [](WireLook& l) { l.linetype = "Continuous"; }},
  };
  WireLook expected = before;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row opens a new dialog, so ticks and texts of an earlier row cannot carry over; only
    // the wires themselves do.
    EXPECT_EQ(IDOK, Run([&](HWND hDlg, CDlgBjdx&) {
                row.act(hDlg);
                Click(hDlg, IDC_BJDX_OK);
              }));
    row.expect(expected);
    EXPECT_EQ(expected, Look(first));
    EXPECT_EQ(expected, Look(second));
  }
}

TEST_F(BjdxDlg, CircuitSizeAndAnnotationAreStoredAsTheWiresProperties) {
  Run([](HWND hDlg, CDlgBjdx&) {
    PfAutoSetText(Item(hDlg, IDC_BJDX_LOOP), "2");
    PfAutoSetText(Item(hDlg, IDC_BJDX_DIM), "UTP5e-4×2×0.51-SC20-WC");
    HWND sizes = Item(hDlg, IDC_BJDX_SIZE);
    // The exact search is needed here because "4x2.5" is also the beginning of "4x2.5+2x1.5".
    PfAutoSelectItem(sizes, (int)::SendMessage(sizes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "4x2.5"));
    PfAutoCheck(Item(hDlg, IDC_BJDX_CHKLOOP), TRUE);
    PfAutoCheck(Item(hDlg, IDC_BJDX_CHKSIZE), TRUE);
    Click(hDlg, IDC_BJDX_OK);
  });
  for (const AcDbObjectId& wire : {first, second}) {
    EXPECT_EQ("2", Value(wire, "回路"));
    EXPECT_EQ("4x2.5", Value(wire, "规格")) << "the whole name, not 4x2.5+2x1.5";
    EXPECT_EQ("<none>", Value(wire, "标注")) << "not ticked";
  }
  // The second run ticks the annotation alone, which shows both that the tick is what stores it
  // and that writing one property leaves the circuit from the first run in place.
  Run([](HWND hDlg, CDlgBjdx&) {
    PfAutoSetText(Item(hDlg, IDC_BJDX_DIM), "UTP5e-4×2×0.51-SC20-WC");
    PfAutoCheck(Item(hDlg, IDC_BJDX_CHKDIM), TRUE);
    Click(hDlg, IDC_BJDX_OK);
  });
  EXPECT_EQ("UTP5e-4×2×0.51-SC20-WC", Value(second, "标注"));
  EXPECT_EQ("2", Value(second, "回路")) << "kept";
}

TEST_F(BjdxDlg, TheLineTypeButtonFillsTheLineTypeBox) {
  std::string shown, kept;
  Run([&](HWND hDlg, CDlgBjdx&) {
    // One answer is queued for two clicks, so the second opening of the line type dialog finds
    // none and must leave the box as the first one filled it.
    PfAutomationPush("acedLinetypeDialog", "", "Continuous");
    Click(hDlg, IDC_BJDX_LINETYPEBTN);
    shown = PfAutoGetText(Item(hDlg, IDC_BJDX_LINETYPE));
    Click(hDlg, IDC_BJDX_LINETYPEBTN);  // nothing answers: cancelled
    kept = PfAutoGetText(Item(hDlg, IDC_BJDX_LINETYPE));
    PfAutoCheck(Item(hDlg, IDC_BJDX_CHKLINETYPE), TRUE);
    Click(hDlg, IDC_BJDX_OK);
  });
  EXPECT_EQ("Continuous", shown);
  EXPECT_EQ("Continuous", kept);
  EXPECT_EQ("Continuous", Look(second).linetype);
}

TEST_F(BjdxDlg, APickedWireIsShownWithItsListsRefilled) {
  {
    // The block closes the wire before the dialog runs, as an entity still open for write could
    // not be opened by the dialog. The new layer makes the second wire differ from the one shown
    // first.
    AcDbEntityPointer ent(second, AcDb::kForWrite);
    ent->setLayer("TW-光缆");
  }
  size_t layersBefore = 0, layersAfter = 0, sizesBefore = 0, sizesAfter = 0;
  std::string layer;
  Run([&](HWND hDlg, CDlgBjdx& dlg) {
    // The lists are counted before and after the pick: refilling them without emptying them first
    // would show here as larger counts.
    layersBefore = ListItems(Item(hDlg, IDC_BJDX_LAYER)).size();
    sizesBefore = ListItems(Item(hDlg, IDC_BJDX_SIZE)).size();
    // The pick is queued before the button asks for it; the point is the middle of the second
    // wire.
    PfEditorPushPick(second, AcGePoint3d(1500, 1000, 0));
    Click(hDlg, IDC_BJDX_PICK);
    layersAfter = ListItems(Item(hDlg, IDC_BJDX_LAYER)).size();
    sizesAfter = ListItems(Item(hDlg, IDC_BJDX_SIZE)).size();
    layer = PfAutoGetText(Item(hDlg, IDC_BJDX_LAYER));
    // Checked inside the handler because the dialog object exists only while Run is working.
    EXPECT_EQ(second, dlg.m_idLine);
  });
  EXPECT_EQ(layersBefore, layersAfter);
  EXPECT_EQ(sizesBefore, sizesAfter);
  EXPECT_EQ("TW-光缆", layer) << "the whole name";
}

TEST_F(BjdxDlg, PickingAnEntityWithoutTheSystemsDataChangesNothingShown) {
  // A plain line that never gets a device record. It lies on another layer than the wire shown, so
  // if the dialog took it over, the layer box would change.
  const AcDbObjectId line = [] {
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 5000, 0), AcGePoint3d(100, 5000, 0));
    pLine->setLayer("TW-光缆");
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForWrite);
    AcDbObjectId id;
    space->appendAcDbEntity(id, pLine);
    pLine->close();
    return id;
  }();
  std::string before, after;
  Run([&](HWND hDlg, CDlgBjdx& dlg) {
    before = PfAutoGetText(Item(hDlg, IDC_BJDX_LAYER));
    PfEditorPushPick(line, AcGePoint3d(50, 5000, 0));
    Click(hDlg, IDC_BJDX_PICK);
    after = PfAutoGetText(Item(hDlg, IDC_BJDX_LAYER));
    // The dialog must also go on referring to the first wire, not just keep its old texts on the
    // screen.
    EXPECT_EQ(first, dlg.m_idLine);
  });
  EXPECT_EQ(before, after);
}

TEST_F(BjdxDlg, TheAnnotationButtonShowsTheTextItsDialogComposed) {
  std::string shown, kept;
  Run([&](HWND hDlg, CDlgBjdx&) {
    // The answer covers the next opening only, so the annotation dialog needs a new one before the
    // second click, this time to cancel it.
    PfAutoOnNextDialog("#208", [](HWND hDim) {
      PfAutoSetText(PfAutoFindControl(hDim, IDC_LEADERDIM_TEXT), "UTP5e-SC20");
      ::SetDlgItemText(hDim, IDC_LEADERDIM_MODEL, "UTP5e");
      PfAutoClick(PfAutoFindControl(hDim, IDOK));
    });
    Click(hDlg, IDC_BJDX_DIMBTN);
    shown = PfAutoGetText(Item(hDlg, IDC_BJDX_DIM));
    PfAutoOnNextDialog("#208", [](HWND hDim) { PfAutoClick(PfAutoFindControl(hDim, IDCANCEL)); });
    Click(hDlg, IDC_BJDX_DIMBTN);
    kept = PfAutoGetText(Item(hDlg, IDC_BJDX_DIM));
  });
  EXPECT_FALSE(shown.empty());
  // Only the model's name is looked for, so the test does not fix how the dialog composes the rest
  // of the text.
  EXPECT_NE(std::string::npos, shown.find("UTP5e"));
  EXPECT_EQ(shown, kept) << "a cancelled annotation changes nothing";
}

}  // namespace
