// The device property dialog on a switch placed from the templates: the stored values selected as whole texts, the
// fixed properties written on "确定" and the others on "应 用", each into its label style record, failed writes
// reported with the dialog left open.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <algorithm>
#include <string>
#include <vector>

#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "DevPropDialogTestSupport.h"
#include "DlgDevProp.h"
#include "DlgPropEdit.h"
#include "ValmoDevPub.h"
#include "ValmoXData.h"

namespace {

// Every test gets a newly placed switch of its own, so values written by one test are not seen by
// the next.
class DevPropDlg : public DevPropDialogTest {
 protected:
  void SetUp() override {
    DevPropDialogTest::SetUp();
    device = PlaceDevice(kSwitch, AcGePoint3d(5000, 5000, 0));
    // A fatal failure in SetUp keeps the test body from running, so the tests use device without
    // checking it again.
    ASSERT_FALSE(device.isNull());
  }
  // Runs the dialog on the device; act works in it and ends it (cancelled when it leaves it open).
  int Run(const std::function<void(HWND)>& act) {
    PfAutoOnNextDialog("#" + std::to_string(IDD_DEVPROP), [&act](HWND hDlg) {
      act(hDlg);
      // Ends the modal loop for a test that leaves the dialog open. Such a test therefore ends as
      // a cancel, which some of them rely on.
      if (::IsWindow(hDlg)) PfAutoClick(PfAutoFindControl(hDlg, IDCANCEL));
    });
    CDlgDevProp dlg(device, NULL);
    return (int)dlg.DoModal();
  }
  static std::string Shown(HWND hDlg, int id) { return PfAutoGetText(Item(hDlg, id)); }
  static void Type(HWND hDlg, int id, const char* text) { PfAutoSetText(Item(hDlg, id), text); }
  // Reads the stored style first and changes only its text, so the position, height and layer go
  // back as they were.
  void Store(const char* name, const char* value) {
    struFontMod style;
    Style(device, name, style);
    style.strValue = value;
    ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(device, name, style));
  }

  AcDbObjectId device;
};

TEST_F(DevPropDlg, ShowsThePlacedDevicesValuesAndTheTypesAndModelsOfItsClass) {
  std::vector<std::string> shown, types, models, others;
  std::string title, otherValue;
  Run([&](HWND hDlg) {
    title = PfAutoGetText(hDlg);
    // The order of these ids is the order of the expected texts below: class, type, model, floor,
    // state, serial number.
    for (int id : {IDC_DEVPROP_CLASS, IDC_DEVPROP_TYPE, IDC_DEVPROP_MODEL, IDC_DEVPROP_FLOOR, IDC_DEVPROP_STATE,
                   IDC_DEVPROP_SERIAL})
      shown.push_back(Shown(hDlg, id));
    types = ListItems(Item(hDlg, IDC_DEVPROP_TYPE));
    models = ListItems(Item(hDlg, IDC_DEVPROP_MODEL));
    std::sort(models.begin(), models.end());  // in the code table's map order
    others = ListItems(Item(hDlg, IDC_DEVPROP_PROPNAME));
    otherValue = Shown(hDlg, IDC_DEVPROP_PROPVALUE);
    SavePng(hDlg, "DlgDevProp.png");
  });
  EXPECT_EQ("设备属性", title);
  EXPECT_EQ((std::vector<std::string>{"网络设备", "交换机", "S48C", "地下一层", "新建", "1"}), shown)
      << "the serial number, placed as one text, is shown too";
  EXPECT_EQ(std::vector<std::string>{"交换机"}, types) << "only the types of the class";
  EXPECT_EQ((std::vector<std::string>{"S24P", "S48C"}), models);
  EXPECT_EQ((std::vector<std::string>{"安装位置", "端口数"}), others);
  EXPECT_EQ("网络中心机房", otherValue) << "the value of the first other property";
}

// "拆" is the beginning of "拆除" and "S48" that of "S48C", so a search by prefix would select the
// wrong item. "已报废" is in no list. In all these cases the box must stay empty.
TEST_F(DevPropDlg, AStoredValueSelectsOnlyTheItemOfThatWholeText) {
  struct Row {
    const char* stored;
    const char* shown;
  };
  const Row rows[] = {{"拆除", "拆除"}, {"拆", ""}, {"利旧", "利旧"}, {"已报废", ""}};
  for (const Row& row : rows) {
    Store("状态", row.stored);
    // A start value of "?" cannot be mistaken for the empty text that some rows expect, should the
    // handler never run.
    std::string shown = "?";
    Run([&](HWND hDlg) { shown = Shown(hDlg, IDC_DEVPROP_STATE); });
    EXPECT_EQ(row.shown, shown) << row.stored;
  }
  Store("型号", "S48");
  std::string model = "?";
  Run([&](HWND hDlg) { model = Shown(hDlg, IDC_DEVPROP_MODEL); });
  EXPECT_EQ("", model) << "not S48C for S48";
}

// One confirm covers four cases: a property with a record keeps its style and gets new text, one
// without a record gets one, an empty box is skipped, and the value of the other property is not
// written.
TEST_F(DevPropDlg, ConfirmWritesTheFixedPropertiesKeepingTheirStyles) {
  struFontMod before;
  ASSERT_TRUE(Style(device, "状态", before));
  EXPECT_EQ("<none>", Value(device, "序号")) << "placed as one text, not a record";
  const int result = Run([](HWND hDlg) {
    Type(hDlg, IDC_DEVPROP_STATE, "拆除");
    Type(hDlg, IDC_DEVPROP_SERIAL, "A-01");
    Type(hDlg, IDC_DEVPROP_FLOOR, "");  // an empty box leaves its property alone
    Type(hDlg, IDC_DEVPROP_PROPVALUE, "不写入");
    PfAutoClick(Item(hDlg, IDOK));
  });
  EXPECT_EQ(IDOK, result);
  struFontMod after;
  ASSERT_TRUE(Style(device, "状态", after));
  EXPECT_STREQ("拆除", after.strValue);
  EXPECT_DOUBLE_EQ(before.pt.x, after.pt.x);
  EXPECT_DOUBLE_EQ(before.dHeight, after.dHeight);
  EXPECT_STREQ(before.strLayer, after.strLayer);
  EXPECT_EQ("A-01", Value(device, "序号")) << "written as the default style carrying the text";
  EXPECT_EQ("地下一层", Value(device, "楼层"));
  EXPECT_EQ("网络设备", Value(device, "类别"));
  EXPECT_EQ("网络中心机房", Value(device, "安装位置")) << "other properties only by 应 用";
  // The record is named after the property, not after its value, so there must be none whose name
  // ends in "拆除".
  EXPECT_EQ(std::vector<std::string>{}, Apps(device, "DevProp-拆除")) << "never under a value";
}

TEST_F(DevPropDlg, ApplyStoresTheValueOfTheChosenOtherPropertyOnly) {
  Run([](HWND hDlg) {
    // Entry 1 is "端口数"; selecting it must bring its stored 48 into the value box before a new
    // value is typed.
    PfAutoSelectItem(Item(hDlg, IDC_DEVPROP_PROPNAME), 1);
    EXPECT_EQ("48", Shown(hDlg, IDC_DEVPROP_PROPVALUE));
    Type(hDlg, IDC_DEVPROP_PROPVALUE, "96");
    PfAutoClick(Item(hDlg, IDC_DEVPROP_APPLY));
    // Typed after the apply and never confirmed, so it shows that applying writes neither this box
    // nor anything typed later.
    Type(hDlg, IDC_DEVPROP_STATE, "拆除");
  });
  EXPECT_EQ("96", Value(device, "端口数"));
  EXPECT_EQ("网络中心机房", Value(device, "安装位置"));
  EXPECT_EQ("新建", Value(device, "状态")) << "cancelled: the fixed properties stay";
}

TEST_F(DevPropDlg, AFailedWriteIsReportedAndTheDialogStaysOpen) {
  bool open = false;
  const int result = Run([&](HWND hDlg) {
    Type(hDlg, IDC_DEVPROP_STATE, "拆除");
    {
      // The pointer closes the device at the end of this block, before OK is clicked. The write
      // then fails because the device is erased, not because it is still open here.
      AcDbEntityPointer ent(device, AcDb::kForWrite);
      ASSERT_EQ(Acad::eOk, ent->erase());
    }
    CommandLine();
    PfAutoClick(Item(hDlg, IDOK));
    open = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
  });
  EXPECT_TRUE(open);
  // The OK was refused, so the result comes from the cancel in Run.
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_NE(std::string::npos, CommandLine().find("属性\"状态\"写入失败！"));
}

TEST_F(DevPropDlg, EditOpensTheAttributeDialogOnTheSameDevice) {
  std::string title;
  Run([&](HWND hDlg) {
    // The handler for the inner dialog must be in place before the button is clicked, since the
    // click does not return until that dialog has ended. The outer dialog is then cancelled by
    // Run.
    PfAutoOnNextDialog("#" + std::to_string(IDD_PROPEDIT), [&](HWND hEdit) {
      title = PfAutoGetText(hEdit);
      PfAutoClick(PfAutoFindControl(hEdit, IDCANCEL));
    });
    PfAutoClick(Item(hDlg, IDC_DEVPROP_EDIT));
  });
  EXPECT_EQ("属性编辑", title);
}

// The type shown at the start stays first, and each class chosen adds its own types behind it, so
// the order of the two choices is the order in the list.
TEST_F(DevPropDlg, ChangingTheClassAddsItsTypesAfterThoseShown) {
  std::vector<std::string> types;
  Run([&](HWND hDlg) {
    HWND classes = Item(hDlg, IDC_DEVPROP_CLASS);
    // CB_FINDSTRINGEXACT compares whole texts, and a start of -1 searches from the first item.
    for (const char* name : {"终端设备", "配线设备"})
      PfAutoSelectItem(classes, (int)::SendMessage(classes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name));
    types = ListItems(Item(hDlg, IDC_DEVPROP_TYPE));
  });
  EXPECT_EQ((std::vector<std::string>{"交换机", "信息插座", "配线架"}), types);
}

}  // namespace
