// The attribute editing dialog on a switch and a wire placed as the core places them: the style fields of the
// chosen property, labels clicked into place and written under their own property with the value the device holds,
// drawn once however often the dialog is confirmed, hidden when removed, as attributes of the reference, relative
// to a wire, and groups of properties.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "DevPropDialogTestSupport.h"
#include "DlgPropEdit.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoSysVar.h"
#include "ValmoXData.h"

namespace {

// Angles are stored in radians while the rows give degrees: 30 degrees is 30 * pi / 180, about
// 0.5236.
const double kLabelPi = 3.14159265358979323846;

// The using-declaration makes clickAt callable from the tests, so a label can be put at exact
// drawing coordinates without converting to preview pixels.
class ProbedPropEdit : public CDlgPropEdit {
 public:
  using CDlgPropEdit::clickAt;
};

// Each test starts with a freshly placed switch and decimal degrees. Run opens the modal dialog on
// an entity and calls the test's function inside it; AddLabel builds on Run for the common case of
// one label clicked and confirmed. Controls exist only during Run, so tests copy what they show
// into locals there. What was stored and drawn is checked after Run returns, through Style, Apps,
// Texts and Attributes.
class PropEditDlg : public DevPropDialogTest {
 protected:
  void SetUp() override {
    DevPropDialogTest::SetUp();
    device = PlaceDevice(kSwitch, AcGePoint3d(5000, 5000, 0));
    ASSERT_FALSE(device.isNull());
    // Zero is decimal degrees, with two decimals, which is why an unrotated label shows "0.00".
    SetAngles(0, 2);
  }
  // The values have to outlast these two local objects, since the dialog that reads them is opened
  // after this returns.
  static void SetAngles(short units, short prec) {
    CValmoSysVar aunits("AUNITS", int(units), 0);
    CValmoSysVar auprec("AUPREC", int(prec), 0);
  }
  // Runs the dialog on the entity; act works in it; the dialog is cancelled when act leaves it open.
  int Run(const AcDbObjectId& id, const std::function<void(HWND, ProbedPropEdit&)>& act) {
    // A new dialog object for each run, so nothing but the drawing carries over from one run to
    // the next. The entity must be set before DoModal.
    ProbedPropEdit dlg;
    dlg.m_devId = id;
    // Armed before DoModal, which does not return until the dialog has ended.
    PfAutoOnNextDialog("#" + std::to_string(IDD_PROPEDIT), [&](HWND hDlg) {
      act(hDlg, dlg);
      // If act pressed OK and the dialog closed, its window is gone and there is nothing to
      // cancel. If it is still open, because act never confirmed or the confirmation failed,
      // Cancel ends it; otherwise DoModal would not return.
      if (::IsWindow(hDlg)) PfAutoClick(Item(hDlg, IDCANCEL));
    });
    return (int)dlg.DoModal();
  }
  static std::string Shown(HWND hDlg, int id) { return PfAutoGetText(Item(hDlg, id)); }
  static void ChooseProp(HWND hDlg, const char* name) {
    HWND hProps = Item(hDlg, IDC_PROPEDIT_PROP);
    // Starting at -1 searches the whole list, and only a full match counts. A missing name gives
    // CB_ERR, which is -1, and fails the check below; that failure leaves only this helper, and
    // the caller goes on.
    const int item = (int)::SendMessage(hProps, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    ASSERT_GE(item, 0) << name;
    PfAutoSelectItem(hProps, item);
  }
  // A shown label of the property clicked beside the switch, confirmed.
  int AddLabel(const char* prop, const AcGePoint3d& at, bool attribute = false, bool single = true) {
    // The order matters: choosing the property loads its stored style into the fields, the boxes
    // then change that style, the click places a label with it, and OK writes it.
    return Run(device, [&](HWND hDlg, ProbedPropEdit& dlg) {
      ChooseProp(hDlg, prop);
      PfAutoCheck(Item(hDlg, IDC_PROPEDIT_SHOW), TRUE);
      PfAutoCheck(Item(hDlg, IDC_PROPEDIT_ATTRIB), attribute);
      PfAutoCheck(Item(hDlg, single ? IDC_PROPEDIT_SINGLE : IDC_PROPEDIT_MULTI), TRUE);
      dlg.clickAt(at);
      PfAutoClick(Item(hDlg, IDOK));
    });
  }
  // Compares whole strings, kind prefix included, so "TEXT:交换机" does not count "MTEXT:交换机".
  static int Count(const std::vector<std::string>& texts, const std::string& text) {
    return (int)std::count(texts.begin(), texts.end(), text);
  }
  // The reference's attributes as "tag=text".
  std::vector<std::string> Attributes() {
    std::vector<std::string> found;
    AcDbObjectPointer<AcDbBlockReference> ref(device, AcDb::kForRead);
    // The iterator is allocated for the caller and must be deleted. The reference stays open until
    // the function returns.
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbObjectPointer<AcDbAttribute> att(it->objectId(), AcDb::kForRead);
      found.push_back(std::string(att->tagConst()) + "=" + att->textStringConst());
    }
    delete it;
    return found;
  }
  // The definition is shared by all references to the same block, so what a test finds on it
  // affects other devices of that kind too.
  AcDbObjectId BlockOf(const AcDbObjectId& ref) {
    AcDbObjectPointer<AcDbBlockReference> pRef(ref, AcDb::kForRead);
    return pRef->blockTableRecord();
  }

  AcDbObjectId device;
};

TEST_F(PropEditDlg, OffersTheFivePropertiesAndShowsTheFirstOnesStoredStyle) {
  std::vector<std::string> props, fields;
  // Each flag starts as the opposite of what is expected, so the test cannot pass if the callback
  // is skipped.
  bool showChecked = true, singleChecked = false, sameKind = false;
  std::string title;
  Run(device, [&](HWND hDlg, ProbedPropEdit&) {
    title = PfAutoGetText(hDlg);
    props = ListItems(Item(hDlg, IDC_PROPEDIT_PROP));
    // The order of the ids must match the expected list below, which is compared position by
    // position.
    for (int id : {IDC_PROPEDIT_PROP, IDC_PROPEDIT_HEIGHT, IDC_PROPEDIT_WIDTH, IDC_PROPEDIT_WIDFACTOR,
                   IDC_PROPEDIT_ROTATION, IDC_PROPEDIT_STYLE, IDC_PROPEDIT_LAYER, IDC_PROPEDIT_COLOR, IDC_PROPEDIT_HOR,
                   IDC_PROPEDIT_VER, IDC_PROPEDIT_SAMPLE})
      fields.push_back(Shown(hDlg, id));
    showChecked = Checked(hDlg, IDC_PROPEDIT_SHOW);
    singleChecked = Checked(hDlg, IDC_PROPEDIT_SINGLE);
    sameKind = Checked(hDlg, IDC_PROPEDIT_SAMEKIND);
    SavePng(hDlg, "DlgPropEdit.png");
  });
  EXPECT_EQ("属性编辑", title);
  EXPECT_EQ((std::vector<std::string>{"类别", "类型", "楼层", "型号", "状态"}), props);
  // 类别 was placed with the code table's FONT row 3.
  EXPECT_EQ((std::vector<std::string>{"类别", "250.00", "1.00", "0.70", "0.00", "中文", "TWText", "白", "左对齐",
                                      "基线对齐", "示例文字"}),
            fields);
  EXPECT_FALSE(showChecked);
  EXPECT_TRUE(singleChecked);
  EXPECT_TRUE(sameKind);
}

TEST_F(PropEditDlg, AWireWithoutLabelStylesShowsTheDefaultRowAndOffersNoAttribute) {
  const AcDbObjectId wire = PlaceWire({{0, 0, 0}, {3000, 0, 0}});
  ASSERT_FALSE(wire.isNull());
  std::vector<std::string> fields;
  // Both start opposite to the expected values, as a guard against a callback that never ran.
  bool attribEnabled = true, show = false;
  Run(wire, [&](HWND hDlg, ProbedPropEdit&) {
    for (int id : {IDC_PROPEDIT_HEIGHT, IDC_PROPEDIT_WIDFACTOR, IDC_PROPEDIT_COLOR, IDC_PROPEDIT_LAYER})
      fields.push_back(Shown(hDlg, id));
    attribEnabled = ::IsWindowEnabled(Item(hDlg, IDC_PROPEDIT_ATTRIB));
    show = Checked(hDlg, IDC_PROPEDIT_SHOW);
  });
  // The row differs visibly from the switch's row 3: height 300 instead of 250, and colour 随层
  // instead of 白.
  EXPECT_EQ((std::vector<std::string>{"300.00", "0.70", "随层", "TWText"}), fields) << "FONT row 0";
  EXPECT_TRUE(show);
  EXPECT_FALSE(attribEnabled);
}

TEST_F(PropEditDlg, TheRotationBoxShowsAndReadsTheDrawingsAngularUnits) {
  struct Row {
    short aunits;
    const char* shown;  // a quarter turn
    const char* typed;
    double degrees;
  };
  // What is typed is read in the unit in force: 50 grads are 50 * 0.9 = 45 degrees, 45d30' is 45.5
  // degrees, and 0.5 radians are about 28.65 degrees.
  const Row rows[] = {{0, "90.00", "30", 30},
                      {1, "90d0'", "45d30'", 45.5},
                      {2, "100.00g", "50", 45},
                      {3, "1.57r", "0.5", 0.5 * 180 / kLabelPi}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.aunits);
    SetAngles(row.aunits, 2);
    struFontMod style;
    ASSERT_TRUE(Style(device, "楼层", style));
    // Set again for every row, because the row before left its own typed angle in the stored
    // style.
    style.dRotation = kLabelPi / 2;
    ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(device, "楼层", style));
    std::string shown;
    Run(device, [&](HWND hDlg, ProbedPropEdit& dlg) {
      ChooseProp(hDlg, "楼层");
      // Read before the next line overwrites the box, so it is the stored quarter turn in the
      // row's unit.
      shown = Shown(hDlg, IDC_PROPEDIT_ROTATION);
      PfAutoSetText(Item(hDlg, IDC_PROPEDIT_ROTATION), row.typed);
      dlg.clickAt(AcGePoint3d(5600, 4000, 0));
      PfAutoClick(Item(hDlg, IDOK));
    });
    EXPECT_EQ(row.shown, shown);
    // The style is read from the device again; the local copy still holds the quarter turn set
    // above.
    ASSERT_TRUE(Style(device, "楼层", style));
    EXPECT_NEAR(row.degrees * kLabelPi / 180, style.dRotation, 1e-9) << "stored in radians";
  }
}

TEST_F(PropEditDlg, ALabelIsWrittenUnderItsPropertyWithTheDevicesValueAndDrawnOnce) {
  // The second round confirms the same label at the same point, so a leftover from the first would
  // make the count below 2.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(IDOK, AddLabel("楼层", AcGePoint3d(5600, 4000, 0)));
  }
  struFontMod style;
  ASSERT_TRUE(Style(device, "楼层", style));
  EXPECT_STREQ("地下一层", style.strValue) << "the value, not the property's name";
  EXPECT_TRUE(style.bIsShow);
  EXPECT_DOUBLE_EQ(5600, style.pt.x);
  EXPECT_DOUBLE_EQ(4000, style.pt.y);
  // Labels are filed under the property's name, "DevProp-楼层"; an entry under the value would mean
  // the two had been swapped.
  EXPECT_EQ(std::vector<std::string>{}, Apps(device, "DevProp-地下一层"));
  EXPECT_EQ(1, Count(Texts(), "TEXT:地下一层")) << "confirmed twice, drawn once";
  // Opening and confirming again without a click redraws the stored label in place of the old one.
  Run(device, [](HWND hDlg, ProbedPropEdit&) { PfAutoClick(Item(hDlg, IDOK)); });
  EXPECT_EQ(1, Count(Texts(), "TEXT:地下一层"));
}

TEST_F(PropEditDlg, SingleAndMultiLineLabelsAreDrawnAsTheirKind) {
  ASSERT_EQ(IDOK, AddLabel("型号", AcGePoint3d(5600, 4400, 0), false, true));
  // The last argument turns single off, which selects the multi-line button, so this label is
  // expected as MTEXT.
  ASSERT_EQ(IDOK, AddLabel("类型", AcGePoint3d(5600, 4800, 0), false, false));
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(1, Count(texts, "TEXT:S48C"));
  EXPECT_EQ(1, Count(texts, "MTEXT:交换机"));
  EXPECT_EQ(1, Count(texts, "TEXT:S48C")) << "the second confirmation kept the first label once";
}

TEST_F(PropEditDlg, AStoredLabelRemovedIsHiddenWithItsValueKept) {
  ASSERT_EQ(IDOK, AddLabel("楼层", AcGePoint3d(5600, 4000, 0)));
  ASSERT_EQ(1, Count(Texts(), "TEXT:地下一层"));
  Run(device, [](HWND hDlg, ProbedPropEdit& dlg) {
    // With this box on, the click that follows removes the label it hits instead of placing one.
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_DELETE), TRUE);
    // The offset from the insertion point puts the click inside the text and not on its corner.
    dlg.clickAt(AcGePoint3d(5600 + 20, 4000 + 50, 0));  // on the label
    PfAutoClick(Item(hDlg, IDOK));
  });
  struFontMod style;
  ASSERT_TRUE(Style(device, "楼层", style));
  EXPECT_FALSE(style.bIsShow);
  // Only the show flag changes; the style record and its value must survive, so that the label can
  // be shown again.
  EXPECT_STREQ("地下一层", style.strValue);
  EXPECT_EQ(0, Count(Texts(), "TEXT:地下一层"));
}

TEST_F(PropEditDlg, AnAttributeLabelReplacesTheReferencesAttributeOfItsProperty) {
  // The fourth argument asks for an attribute. A second round that added instead of replacing
  // would give two entries in the list below.
  for (int round = 0; round < 2; ++round) ASSERT_EQ(IDOK, AddLabel("楼层", AcGePoint3d(5600, 4000, 0), true));
  EXPECT_EQ(std::vector<std::string>{"楼层=地下一层"}, Attributes());
  EXPECT_EQ(0, Count(Texts(), "TEXT:地下一层")) << "no free text besides the attribute";
  AcDbBlockTableRecordPointer block(BlockOf(device), AcDb::kForRead);
  EXPECT_FALSE(block->hasAttributeDefinitions()) << "no definition per device in the shared block";
}

TEST_F(PropEditDlg, WireLabelsAreStoredRelativeToTheWireAndDrawnWhereItPutsThem) {
  const AcDbObjectId wire = PlaceWire({{0, 0, 0}, {3000, 0, 0}});
  ASSERT_FALSE(wire.isNull());
  struFontMod size;
  size.strValue = "4x2.5";
  // The value is stored before the dialog opens, so the label has something to draw. A result of 1
  // means success.
  ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(wire, "规格", size));
  const AcGePoint3d at(1500, 300, 0);
  Run(wire, [&](HWND hDlg, ProbedPropEdit& dlg) {
    PfAutoSetText(Item(hDlg, IDC_PROPEDIT_PROP), "规格");
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_SHOW), TRUE);
    dlg.clickAt(at);
    PfAutoClick(Item(hDlg, IDOK));
  });
  struFontMod stored;
  ASSERT_TRUE(Style(wire, "规格", stored));
  AcGePoint3d relative = at;
  // Converts the point in place, from drawing coordinates to the wire's own; getPorpScalePos below
  // goes the other way, so the drawn text can be compared with the stored position.
  ASSERT_EQ(1, CValmoLinePub::makePorpScalePos(wire, relative));
  EXPECT_TRUE(AcGePoint3d(stored.pt.x, stored.pt.y, 0).isEqualTo(relative)) << "wire-relative";
  EXPECT_FALSE(stored.bIsBlkAtt);
  AcGePoint3d expected = stored.pt;
  ASSERT_EQ(1, CValmoLinePub::getPorpScalePos(wire, expected));
  int found = 0;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* ent = nullptr;
    // A failed open leaves nothing to close, so skipping is right here; each entity that was
    // opened must reach the close at the end of the loop.
    if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbText* text = AcDbText::cast(ent)) {
      if (std::string("4x2.5") == text->textStringConst()) {
        ++found;
        // Compared within the default tolerance, since the position has been through a conversion
        // each way.
        EXPECT_TRUE(text->position().isEqualTo(expected, AcGeTol()));
      }
    }
    ent->close();
  }
  // newIterator hands over ownership, so the iterator is deleted here.
  delete it;
  EXPECT_EQ(1, found);
}

TEST_F(PropEditDlg, AFailedWriteNamesThePropertyAndKeepsTheDialogOpen) {
  bool open = false;
  const int result = Run(device, [&](HWND hDlg, ProbedPropEdit& dlg) {
    ChooseProp(hDlg, "楼层");
    dlg.clickAt(AcGePoint3d(5600, 4000, 0));
    {
      // The inner block closes the entity, and with it completes the erase, before OK tries to
      // write to the device.
      AcDbEntityPointer ent(device, AcDb::kForWrite);
      ASSERT_EQ(Acad::eOk, ent->erase());
    }
    // Called only for its effect: it takes away earlier output, so the search after Run sees what
    // the failed write printed.
    CommandLine();
    PfAutoClick(Item(hDlg, IDOK));
    // Has to be read inside the callback, because Run cancels the open dialog right afterwards;
    // that is also why the result is IDCANCEL.
    open = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_NE(std::string::npos, CommandLine().find("属性\"楼层\"写入失败！"));
}

TEST_F(PropEditDlg, PropertiesPickedWhileGroupingBecomeOneGroupInPickedOrder) {
  Run(device, [](HWND hDlg, ProbedPropEdit&) {
    // While this box is on, choosing a property adds it to the group. Turning it off ends the
    // group, so 型号, chosen afterwards, is not a member.
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_GROUP), TRUE);
    EXPECT_TRUE(::IsWindowEnabled(Item(hDlg, IDC_PROPEDIT_PREFIX)));
    EXPECT_FALSE(::IsWindowEnabled(Item(hDlg, IDC_PROPEDIT_SHOW)));
    ChooseProp(hDlg, "楼层");
    ChooseProp(hDlg, "状态");
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_GROUP), FALSE);
    ChooseProp(hDlg, "型号");
    PfAutoClick(Item(hDlg, IDOK));
  });
  // The group is named after the first property picked, here 楼层.
  EXPECT_EQ(std::vector<std::string>{"DevPropGroup-DevProp-楼层"}, Apps(device, "DevPropGroup-"));
  std::vector<std::string> members;
  resbuf* items = CValmoXData::GetXDataRb(device, "DevPropGroup-DevProp-楼层");
  // The strings are copied out because acutRelRb frees the whole chain, including the text it
  // holds.
  for (const resbuf* rb = items; rb; rb = rb->rbnext) members.push_back(rb->resval.rstring);
  acutRelRb(items);
  EXPECT_EQ((std::vector<std::string>{"DevProp-楼层", "DevProp-状态"}), members);
}

TEST_F(PropEditDlg, TheSameKindBoxDecidesWhetherTheBlockDefinitionTakesTheStyle) {
  const AcDbObjectId block = BlockOf(device);
  // FALSE comes first, while this test has not yet put a style on the shared block.
  for (BOOL sameKind : {FALSE, TRUE}) {
    SCOPED_TRACE(sameKind);
    // Each round uses its own x, so a style already on the block from elsewhere is not taken for
    // this round's: without the box, 5700 must not appear there.
    const double x = sameKind ? 5800 : 5700;
    Run(device, [&](HWND hDlg, ProbedPropEdit& dlg) {
      ChooseProp(hDlg, "楼层");
      PfAutoCheck(Item(hDlg, IDC_PROPEDIT_SAMEKIND), sameKind);
      dlg.clickAt(AcGePoint3d(x, 4000, 0));
      PfAutoClick(Item(hDlg, IDOK));
    });
    struFontMod onBlock;
    const bool stored = Style(block, "楼层", onBlock);
    EXPECT_EQ(sameKind != FALSE, stored && onBlock.pt.x == x);
  }
}

TEST_F(PropEditDlg, AClickOnThePreviewPlacesTheLabelOnThePointShownThere) {
  AcDbExtents extents;
  {
    AcDbEntityPointer ent(device, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, ent->getGeomExtents(extents));
  }
  // Half the diagonal added to the lower corner gives the centre of the device's bounding box.
  const AcGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
  const double width = extents.maxPoint().x - extents.minPoint().x;
  Run(device, [&](HWND hDlg, ProbedPropEdit&) {
    ChooseProp(hDlg, "型号");
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_SHOW), TRUE);
    // The sample text is for the preview only; the drawing gets the stored value, S48C, as the
    // last check shows.
    PfAutoSetText(Item(hDlg, IDC_PROPEDIT_SAMPLE), "型号标注");
    // The middle of the preview shows the device's middle.
    HWND preview = Item(hDlg, IDC_PROPEDIT_PREVIEW);
    // A client rectangle starts at 0,0, so right / 2 and bottom / 2 are its centre.
    RECT rc;
    ::GetClientRect(preview, &rc);
    PfAutoMouse(preview, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
    PfAutoMouse(preview, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2, 0);
    SavePng(hDlg, "DlgPropEditLabel.png");
    PfAutoClick(Item(hDlg, IDOK));
  });
  struFontMod style;
  ASSERT_TRUE(Style(device, "型号", style));
  // The allowance is 2% of the device's width on both axes, because a click falls on whole pixels
  // and cannot hit the exact centre.
  EXPECT_NEAR(middle.x, style.pt.x, width * 0.02);
  EXPECT_NEAR(middle.y, style.pt.y, width * 0.02);
  EXPECT_EQ(1, Count(Texts(), "TEXT:S48C"));
}

TEST_F(PropEditDlg, AFieldThatIsNoValueIsNamedAndItsClickPlacesNothing) {
  struct Row {
    int id;
    const char* text;
    bool named;
  };
  // An empty height is not reported but still places nothing. The only good row must stay last:
  // the rows share one device, and once x = 6100 is stored, each later row would look placed.
  const Row rows[] = {{IDC_PROPEDIT_HEIGHT, "abc", true},
                      {IDC_PROPEDIT_WIDFACTOR, "1,5", true},
                      {IDC_PROPEDIT_ROTATION, "45x", true},
                      {IDC_PROPEDIT_HEIGHT, "", false},
                      {IDC_PROPEDIT_ROTATION, "45d30'", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string said;
    Run(device, [&](HWND hDlg, ProbedPropEdit& dlg) {
      ChooseProp(hDlg, "状态");
      // Drops what choosing the property may have printed, so the text read below comes from the
      // edit alone.
      CommandLine();
      PfAutoSetText(Item(hDlg, row.id), row.text);
      // Read before the click, so the message must come from changing the field and not from
      // placing the label.
      said = CommandLine();
      dlg.clickAt(AcGePoint3d(6100, 4000, 0));
      PfAutoClick(Item(hDlg, IDOK));
    });
    EXPECT_EQ(row.named, said.find("值设置错误！") != std::string::npos) << said;
    struFontMod style;
    ASSERT_TRUE(Style(device, "状态", style));
    const bool placed = style.pt.x == 6100;
    // True only for the last row, 45d30', which is accepted although the drawing is set to decimal
    // degrees.
    EXPECT_EQ(row.id == IDC_PROPEDIT_ROTATION && !row.named, placed) << "only a click with good fields places";
  }
}

TEST_F(PropEditDlg, ViewingEveryLabelAndConfirmingDrawsOnlyTheShownOnes) {
  Run(device, [](HWND hDlg, ProbedPropEdit&) {
    // Viewing brings hidden labels into the preview; confirming must not turn that into their
    // stored show flag.
    PfAutoCheck(Item(hDlg, IDC_PROPEDIT_VIEWALL), TRUE);
    PfAutoClick(Item(hDlg, IDOK));
  });
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(1, Count(texts, "TEXT:48")) << "端口数 is shown";
  EXPECT_EQ(1, Count(texts, "TEXT:交换机")) << "类型 is shown";
  EXPECT_EQ(1, Count(texts, "TEXT:S48C")) << "型号 is shown";
  EXPECT_EQ(0, Count(texts, "TEXT:地下一层")) << "楼层 is not";
  EXPECT_EQ(0, Count(texts, "TEXT:网络中心机房")) << "安装位置 is not";
  struFontMod style;
  ASSERT_TRUE(Style(device, "楼层", style));
  // The flag and the value are checked on the device as well, since the missing text alone would
  // not show that the stored style was left as it was.
  EXPECT_FALSE(style.bIsShow);
  EXPECT_STREQ("地下一层", style.strValue);
}

}  // namespace
