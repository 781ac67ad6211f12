// The wire type dialog, driven as a designer would: the lists of wire types, line types and layers, showing a wire
// type, applying new and changed ones (the DevSet row, the map, the layer in the drawing), deleting, choosing one in
// selection mode or with Enter, the annotation and line type buttons, and the keep-focus answer.
#include <gtest/gtest.h>

#include <aced.h>
#include <adui.h>
#include <dbsymtb.h>
#include <pfautowin.h>
#include <pfcapture.h>

#include <functional>
#include <string>
#include <vector>

#include "CodeTables.h"
#include "DlgLeaderDimSet.h"
#include "DlgLeaderSet.h"
#include "PaletteGlue.h"
#include "ValmoLayerOpr.h"
#include "WireDialogTestSupport.h"

namespace {

// The lists are compared in full against these names, so a wire type added to or taken from the
// sample table must be changed here too.
const std::vector<std::string> kSampleNames = {"DEFAULT",  "六类双绞线", "大对数电缆",
                                               "室内光缆", "电源线",     "超五类双绞线"};

// Most checks turn a wire type into one string with "|" between its fields, so a failure shows the
// whole record at once. Boxes and Row join the fields in different orders, so their expected
// strings can't be swapped.
class WireTypes : public WireDialogTest {
 protected:
  // The script has to be registered before DoModal, which doesn't return until the dialog has
  // ended. So each script must end the dialog itself, by Cancel, by Enter or by Apply in selection
  // mode; nothing here closes it afterwards.
  INT_PTR Run(CDlgLeaderSet& dlg, const std::function<void(HWND)>& act) {
    PfAutoOnDialog(IDD_LEADERSET, act);
    return dlg.DoModal();
  }
  // Takes a copy, so constants and brace lists can be passed. The dialog's lists are compared with
  // the result as they stand, which checks their order and the absence of duplicates as well as
  // their content.
  static std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
  }
  // The index is looked up by text at the moment of the choice, because the lists are sorted and
  // applying or deleting shifts the positions.
  static void Pick(HWND hDlg, int id, const std::string& text) {
    HWND hList = Item(hDlg, id);
    PfAutoSelectItem(hList, ComboIndex(hList, text));
  }
  // Empties the box first, since typing alone would add to the text already there. With an empty
  // text it just clears the box, which is how the tests make a wire type incomplete.
  static void TypeInto(HWND hDlg, int id, const std::string& text) {
    PfAutoSetText(Item(hDlg, id), "");
    PfAutoType(Item(hDlg, id), text.c_str());
  }
  // The boxes of a wire type: line type, layer, width, annotation.
  static std::string Boxes(HWND hDlg) {
    return ItemText(hDlg, IDC_LEADERSET_LINETYPE) + "|" + ItemText(hDlg, IDC_LEADERSET_LAYER) + "|" +
           ItemText(hDlg, IDC_LEADERSET_WIDTH) + "|" + ItemText(hDlg, IDC_LEADERSET_DIM);
  }
  // The fill of the colour button: the pixel at its centre.
  static COLORREF ColourShown(HWND hDlg) {
    // The pixels lie row by row, so the centre is half the rows times the width plus half a row:
    // in a picture 40 wide and 20 high that is 10 * 40 + 20 = 420. A failed capture gives
    // CLR_INVALID, which equals no RGB colour, so the comparison fails instead of passing by
    // chance.
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!PfCapturePixels(Item(hDlg, IDC_LEADERSET_COLOR), pixels, width, height)) return CLR_INVALID;
    return pixels[(height / 2) * width + width / 2];
  }
  std::string Row(const std::string& name) {
    return Dump("SELECT Type, Wid, Col, DevDimId, ByLayer FROM DevSet WHERE Name = '" + name + "'");
  }
  std::string Count() { return Dump("SELECT COUNT(*) FROM DevSet"); }
  // Gives the record the map itself points to, not a copy, or null when the name isn't a key.
  // Callers only look at it and must not delete it.
  static const tagTwDevSet* Held(const std::string& name) {
    tagTwDevSet* record = nullptr;
    return g_LeaderSetMap.Lookup(name.c_str(), record) ? record : nullptr;
  }
  bool DrawingHasLayer(const std::string& name) { return CValmoLayerOpr::CheckLayerExist(name.c_str(), db) != 0; }
};

TEST_F(WireTypes, OpensOnTheFirstWireTypeWithEachLineTypeAndLayerListedOnce) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  // The windows are gone once DoModal returns, so the script copies everything it sees into these
  // locals and the checks come after the run.
  std::vector<std::string> names, types, layers;
  std::string boxes;
  COLORREF colour = 0;
  bool deleteShown = false;
  Run(dlg, [&](HWND hDlg) {
    SavePng(hDlg, "DlgLeaderSet.png");
    names = ListItems(Item(hDlg, IDC_LEADERSET_NAME));
    types = ListItems(Item(hDlg, IDC_LEADERSET_LINETYPE));
    layers = ListItems(Item(hDlg, IDC_LEADERSET_LAYER));
    boxes = ItemText(hDlg, IDC_LEADERSET_NAME) + "|" + Boxes(hDlg);
    colour = ColourShown(hDlg);
    deleteShown =
        ::IsWindowVisible(Item(hDlg, IDC_LEADERSET_DELETE)) && ::IsWindowEnabled(Item(hDlg, IDC_LEADERSET_DELETE));
    Click(hDlg, IDCANCEL);
  });
  // Six wire types give only four line types and four layers, since values shared by several rows
  // are listed once. "DEFAULT" sorts first because its letters are below the bytes of the Chinese
  // names, so it is the wire type shown at opening.
  EXPECT_EQ(Sorted(kSampleNames), names);
  EXPECT_EQ(Sorted({"Continuous", "DASHDOT", "DASHED", "HIDDEN"}), types);
  EXPECT_EQ(Sorted({"TW-数据线", "TW-光缆", "TW-语音线", "TW-电源线"}), layers);
  EXPECT_EQ(names[0] + "|Continuous|TW-数据线|0.25|UTP5e-4×2×0.51-PC20-CC", boxes);
  EXPECT_EQ(acedGetRGB(5), colour);
  // The name is set although the dialog was cancelled, so a caller has to look at the result of
  // DoModal before using it.
  EXPECT_EQ(names[0], std::string(dlg.m_strLineName));
  EXPECT_TRUE(deleteShown);
}

TEST_F(WireTypes, SelectionModeHidesDelete) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_SELECT, nullptr);
  // Both start as true, the opposite of what is expected, so a script that never ran can't pass
  // the test.
  bool visible = true, enabled = true;
  Run(dlg, [&](HWND hDlg) {
    visible = ::IsWindowVisible(Item(hDlg, IDC_LEADERSET_DELETE)) != FALSE;
    enabled = ::IsWindowEnabled(Item(hDlg, IDC_LEADERSET_DELETE)) != FALSE;
    Click(hDlg, IDCANCEL);
  });
  EXPECT_FALSE(visible);
  EXPECT_FALSE(enabled);
}

TEST_F(WireTypes, ChoosingAWireTypeShowsItsValuesByWholeTexts) {
  // Texts that begin other texts: a prefix search would take one for the other.
  Exec("INSERT INTO DevSet VALUES ('短层线', 'DASH', '0.2', '2', 'UTP6-4×2×0.57-JDG20-WC', 'TW-数据')");
  // The row was put straight into the table, so the maps are loaded again before the dialog is
  // made; otherwise they would still hold only the earlier wire types.
  LoadWireMaps();
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  std::vector<std::string> types, layers;
  std::string shortBoxes, fibreBoxes;
  COLORREF shortColour = 0, fibreColour = 0;
  Run(dlg, [&](HWND hDlg) {
    types = ListItems(Item(hDlg, IDC_LEADERSET_LINETYPE));
    layers = ListItems(Item(hDlg, IDC_LEADERSET_LAYER));
    // "DASH" begins "DASHDOT" and "DASHED", and "TW-数据" begins "TW-数据线". Both boxes must show the
    // short text, and the change to a second wire type then shows that all the boxes and the
    // colour follow the choice.
    Pick(hDlg, IDC_LEADERSET_NAME, "短层线");
    shortBoxes = Boxes(hDlg);
    shortColour = ColourShown(hDlg);
    Pick(hDlg, IDC_LEADERSET_NAME, "室内光缆");
    fibreBoxes = Boxes(hDlg);
    fibreColour = ColourShown(hDlg);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(Sorted({"Continuous", "DASH", "DASHDOT", "DASHED", "HIDDEN"}), types);
  EXPECT_EQ(Sorted({"TW-数据", "TW-数据线", "TW-光缆", "TW-语音线", "TW-电源线"}), layers);
  EXPECT_EQ("DASH|TW-数据|0.2|UTP6-4×2×0.57-JDG20-WC", shortBoxes);
  EXPECT_EQ(acedGetRGB(2), shortColour);
  EXPECT_EQ("DASHED|TW-光缆|0.5|ZR-GJFJV-12-12芯-SC32-FC", fibreBoxes);
  EXPECT_EQ(acedGetRGB(1), fibreColour);
  EXPECT_EQ("室内光缆", std::string(dlg.m_strLineName));
}

TEST_F(WireTypes, AnEmptyTableLeavesTheListsAndTheNameEmpty) {
  Exec("DELETE FROM DevSet");
  LoadWireMaps();
  CDlgLeaderSet dlg(VALMO_LEADERSET_SELECT, nullptr);
  // Starts at 99 so that a script that didn't run is noticed. The sizes can't be negative, so a
  // sum of 0 means that both lists are empty.
  size_t listed = 99;
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    listed = ListItems(Item(hDlg, IDC_LEADERSET_NAME)).size() + ListItems(Item(hDlg, IDC_LEADERSET_LAYER)).size();
    PfAutoPressKey(Item(hDlg, IDC_LEADERSET_WIDTH), VK_RETURN);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(0u, listed);
  EXPECT_EQ("", std::string(dlg.m_strLineName)) << "the caller keeps its wire type";
}

TEST_F(WireTypes, ApplyingANewWireTypeOnANewLayerAddsItAndApplyingAgainUpdatesIt) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  // Counted before the dialog opens, so the test holds for any number of sample rows: two applies
  // of one new name must give exactly one row more.
  const std::string rows = Count();
  std::vector<std::string> names, layers;
  bool stayedOpen = false;
  COLORREF colour = 0;
  Run(dlg, [&](HWND hDlg) {
    TypeInto(hDlg, IDC_LEADERSET_NAME, "测试线");
    Pick(hDlg, IDC_LEADERSET_LINETYPE, "HIDDEN");
    TypeInto(hDlg, IDC_LEADERSET_LAYER, "TW-测试");
    TypeInto(hDlg, IDC_LEADERSET_WIDTH, "0.4");
    TypeInto(hDlg, IDC_LEADERSET_DIM, "RVV-3×1.5-JDG20-CC");
    // The answer is queued before the click, because the click opens the colour dialog and returns
    // only when it has been answered. Colour 30 then shows on the button and goes into the Col
    // field.
    PfAutomationPush("acedSetColorDialog", "", "30");
    Click(hDlg, IDC_LEADERSET_COLOR);
    colour = ColourShown(hDlg);
    Click(hDlg, IDC_LEADERSET_APPLY);
    stayedOpen = ::IsWindowVisible(hDlg) != FALSE;
    names = ListItems(Item(hDlg, IDC_LEADERSET_NAME));
    layers = ListItems(Item(hDlg, IDC_LEADERSET_LAYER));
    // Only the width changes before the second apply. The name is now a known one, so its row goes
    // from 0.4 to 0.6 and the other fields stay as they were typed.
    TypeInto(hDlg, IDC_LEADERSET_WIDTH, "0.6");
    Click(hDlg, IDC_LEADERSET_APPLY);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "测试线"));
  EXPECT_NE(layers.end(), std::find(layers.begin(), layers.end(), "TW-测试"));
  EXPECT_EQ(std::to_string(std::stoi(rows) + 1), Count());
  EXPECT_EQ(acedGetRGB(30), colour);
  EXPECT_EQ("HIDDEN|0.6|30|RVV-3×1.5-JDG20-CC|TW-测试", Row("测试线"));
  // The map must agree with the table after the update, not just after the insert, so the width
  // checked here is the second one.
  const tagTwDevSet* held = Held("测试线");
  ASSERT_NE(nullptr, held);
  EXPECT_STREQ("0.6", held->Wid);
  EXPECT_STREQ("30", held->Col);
  ASSERT_TRUE(DrawingHasLayer("TW-测试"));
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(table, AcDb::kForRead));
  AcDbLayerTableRecord* layer = nullptr;
  // Expected rather than asserted, so that a failure still reaches the close of the table below.
  // The layer is asserted only after that, since it is used through its pointer.
  EXPECT_EQ(Acad::eOk, table->getAt("TW-测试", layer, AcDb::kForRead));
  table->close();
  ASSERT_NE(nullptr, layer);
  // The layer that apply creates has colour 7, although the wire type was given colour 30: the
  // colour belongs to the wire type's row, not to its layer.
  EXPECT_EQ(7, layer->color().colorIndex());
  layer->close();
  EXPECT_EQ("", std::string(g_strCurBlkName)) << "editing chooses nothing";
}

TEST_F(WireTypes, ApplyingAListedLayerCreatesItWhenTheDrawingLacksIt) {
  // Without this check the test would prove nothing if the drawing already had the layer. A layer
  // in the list comes from the wire types and need not exist in the drawing.
  ASSERT_FALSE(DrawingHasLayer("TW-光缆"));
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  Run(dlg, [&](HWND hDlg) {
    Pick(hDlg, IDC_LEADERSET_NAME, "室内光缆");
    Click(hDlg, IDC_LEADERSET_APPLY);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_TRUE(DrawingHasLayer("TW-光缆"));
  // Applying without a change writes the same values back, so the row must come out as it was.
  EXPECT_EQ("DASHED|0.5|1|ZR-GJFJV-12-12芯-SC32-FC|TW-光缆", Row("室内光缆"));
}

TEST_F(WireTypes, AnIncompleteWireTypeIsNotStored) {
  const std::string rows = Count();
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  Run(dlg, [&](HWND hDlg) {
    // The other boxes still hold the values of the wire type shown at opening, so the missing
    // layer is the only reason for the refusal. Neither the table nor the map may take the name.
    TypeInto(hDlg, IDC_LEADERSET_NAME, "无层线");
    TypeInto(hDlg, IDC_LEADERSET_LAYER, "");
    Click(hDlg, IDC_LEADERSET_APPLY);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(rows, Count());
  EXPECT_EQ(nullptr, Held("无层线"));
}

TEST_F(WireTypes, LongTextsAreCutToTheirFields) {
  // Each Chinese character takes two bytes here. A limit of 254 bytes fits both results: the name
  // keeps 250 + 2 * 2 = 254, while the annotation would have only one byte left after 253, half a
  // character, so it ends at 253.
  const std::string longName = std::string(250, 'n') + "导线导线";  // 258 bytes
  const std::string longDim = std::string(253, 'd') + "标注";       // 257 bytes
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  Run(dlg, [&](HWND hDlg) {
    TypeInto(hDlg, IDC_LEADERSET_NAME, longName);
    TypeInto(hDlg, IDC_LEADERSET_DIM, longDim);
    Click(hDlg, IDC_LEADERSET_APPLY);
    Click(hDlg, IDCANCEL);
  });
  const std::string name = std::string(250, 'n') + "导线";  // 254 bytes
  EXPECT_EQ("Continuous|0.25|5|" + std::string(253, 'd') + "|TW-数据线", Row(name)) << "no half character is kept";
  // The map is searched by the cut name, so its key and the row's name must be shortened in the
  // same way.
  const tagTwDevSet* held = Held(name);
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(std::string(253, 'd'), held->DevDimId);
}

TEST_F(WireTypes, EnterReturnsTheWireTypeShown) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  // Enter ends the dialog with IDOK in edit mode too, and hands over the wire type chosen last
  // without an apply.
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    Pick(hDlg, IDC_LEADERSET_NAME, "电源线");
    PfAutoPressKey(Item(hDlg, IDC_LEADERSET_WIDTH), VK_RETURN);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("电源线", std::string(dlg.m_strLineName));
}

TEST_F(WireTypes, EnterOnANameOfNoWireTypeReturnsNone) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    // The name is typed but never applied. The result is still IDOK, so a caller must also check
    // for an empty name before it takes the wire type over.
    TypeInto(hDlg, IDC_LEADERSET_NAME, "未存线");
    PfAutoPressKey(Item(hDlg, IDC_LEADERSET_WIDTH), VK_RETURN);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("", std::string(dlg.m_strLineName));
}

TEST_F(WireTypes, SelectionModeApplyStoresAndReturnsATypedWireType) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_SELECT, nullptr);
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    TypeInto(hDlg, IDC_LEADERSET_NAME, "选择线");
    // In selection mode a successful apply ends the dialog, so the script needs no closing click.
    // Only the name was typed; the rest of the stored row comes from the boxes as they stood at
    // opening.
    Click(hDlg, IDC_LEADERSET_APPLY);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("选择线", std::string(dlg.m_strLineName));
  EXPECT_EQ("选择线", std::string(g_strCurBlkName));
  EXPECT_EQ("Continuous|0.25|5|UTP5e-4×2×0.51-PC20-CC|TW-数据线", Row("选择线")) << "the values shown";
  EXPECT_NE(nullptr, Held("选择线"));
}

TEST_F(WireTypes, SelectionModeApplyOfAnIncompleteNewWireTypeChoosesNothing) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_SELECT, nullptr);
  bool stayedOpen = false;
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    TypeInto(hDlg, IDC_LEADERSET_NAME, "半成线");
    // An empty line type makes the record incomplete. Apply must then neither store nor choose nor
    // close, which is why the script still has to cancel.
    TypeInto(hDlg, IDC_LEADERSET_LINETYPE, "");
    Click(hDlg, IDC_LEADERSET_APPLY);
    stayedOpen = ::IsWindowVisible(hDlg) != FALSE;
    Click(hDlg, IDCANCEL);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ("", std::string(g_strCurBlkName));
  EXPECT_EQ(nullptr, Held("半成线"));
}

TEST_F(WireTypes, DeleteRemovesTheWireTypeFromTheListTheMapAndTheTable) {
  const std::string rows = Count();
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  std::vector<std::string> names;
  const INT_PTR result = Run(dlg, [&](HWND hDlg) {
    Pick(hDlg, IDC_LEADERSET_NAME, "大对数电缆");
    Click(hDlg, IDC_LEADERSET_DELETE);
    names = ListItems(Item(hDlg, IDC_LEADERSET_NAME));
    // Enter follows the delete with no new choice between them, so the name returned is whatever
    // the dialog is left with. The result is IDOK with an empty name, as for a name that was never
    // stored.
    PfAutoPressKey(Item(hDlg, IDC_LEADERSET_WIDTH), VK_RETURN);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "大对数电缆"));
  EXPECT_EQ(nullptr, Held("大对数电缆"));
  EXPECT_EQ("<none>", Row("大对数电缆"));
  EXPECT_EQ(std::to_string(std::stoi(rows) - 1), Count());
  EXPECT_EQ("DASHDOT|0.3|6|NH-RVV-3×1.5-JDG20-CC|TW-电源线", Row("电源线")) << "the others keep their rows";
  EXPECT_EQ("", std::string(dlg.m_strLineName)) << "a deleted wire type is not returned";
}

TEST_F(WireTypes, TheAnnotationButtonPutsTheComposedAnnotationIntoItsBox) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  std::string dim;
  // The inner dialog opens and ends within the click on the annotation button, so its script is
  // registered before the outer dialog runs. When that click returns, the box already holds the
  // new annotation.
  PfAutoOnDialog(IDD_LEADERDIMSET, [&](HWND hDim) {
    HWND hHistory = Item(hDim, IDC_LEADERDIM_HISTORY);
    PfAutoSelectItem(hHistory, ListIndex(hHistory, "HYA-25-25×2×0.5-SC40-WC"));
    Click(hDim, IDOK);
  });
  Run(dlg, [&](HWND hDlg) {
    Click(hDlg, IDC_LEADERSET_DIMSET);
    dim = ItemText(hDlg, IDC_LEADERSET_DIM);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ("HYA-25-25×2×0.5-SC40-WC", dim);
}

// The line type of the drawing that the line type dialog picks is listed by its name, which the wires are drawn
// with; its description is no line type.
TEST_F(WireTypes, TheLineTypeButtonAddsTheNameOfTheLineTypeChosen) {
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLinetypeTable(table, AcDb::kForWrite));
  // Adding the record hands it over to the drawing, so it is closed and not deleted. The table was
  // opened for writing and is closed as well before the dialog opens, so that the dialog can open
  // it.
  AcDbLinetypeTableRecord* record = new AcDbLinetypeTableRecord;
  record->setName("FENCELINE");
  record->setComments("Fenceline ----0-----0----");
  ASSERT_EQ(Acad::eOk, table->add(record));
  record->close();
  table->close();
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  std::vector<std::string> cancelled, picked;
  std::string shown;
  Run(dlg, [&](HWND hDlg) {
    Click(hDlg, IDC_LEADERSET_LTLIB);  // unanswered: cancelled
    cancelled = ListItems(Item(hDlg, IDC_LEADERSET_LINETYPE));
    // One queued answer serves one opening of the line type dialog. The first click had none and
    // must leave the list alone; this one must add the name to the list and also show it in the
    // box.
    PfAutomationPush("acedLinetypeDialog", "", "FENCELINE");
    Click(hDlg, IDC_LEADERSET_LTLIB);
    picked = ListItems(Item(hDlg, IDC_LEADERSET_LINETYPE));
    shown = ItemText(hDlg, IDC_LEADERSET_LINETYPE);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(Sorted({"Continuous", "DASHDOT", "DASHED", "HIDDEN"}), cancelled);
  EXPECT_EQ(Sorted({"Continuous", "DASHDOT", "DASHED", "FENCELINE", "HIDDEN"}), picked);
  EXPECT_EQ("FENCELINE", shown);
}

TEST_F(WireTypes, TheMouseOverTheDialogKeepsTheFocusThere) {
  CDlgLeaderSet dlg(VALMO_LEADERSET_EDIT, nullptr);
  LRESULT before = -1, after = -1;
  int flag = 0;
  Run(dlg, [&](HWND hDlg) {
    // Asked before the mouse moves, so the two answers can be told apart: 0 lets the focus go to
    // the drawing, anything else keeps it in the dialog. The start values of -1 match neither the
    // first answer nor a flag that was set.
    before = ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0);
    PfAutoMouse(hDlg, WM_MOUSEMOVE, 5, 5);
    flag = g_bMouseOverDlg;
    after = ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0);
    Click(hDlg, IDCANCEL);
  });
  EXPECT_EQ(0, before);
  EXPECT_EQ(1, flag);
  EXPECT_NE(0, after);
}

}  // namespace
