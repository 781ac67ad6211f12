// The host's automation objects: the application reached through acedGetAcadWinApp, its menu group "ACAD" and the
// toolbars added to it (index rules, refusals, places on the frame, images, deletion, reference counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapFileBytes.h"
#include "TempDir.h"
#include "acad16.h"
#include "aced.h"
#include "afxwin.h"
#include "pfcapture.h"
#include "pfhosttoolbars.h"

namespace {

// A BSTR of a GBK text, freed at the end of the statement or scope.
class HostToolbarsBstr {
 public:
  // The wide buffer gets one UTF-16 unit for each input byte, which is enough because a GBK
  // character takes one or two bytes and becomes one unit: a name of two Chinese characters is 4
  // bytes and fills 2 of the 4 units.
  explicit HostToolbarsBstr(const std::string& ansi) {
    std::u16string wide(ansi.size(), u'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], int(wide.size()));
    // The length comes from the converted count, not from the buffer, so the unused units at its
    // end stay out of the string. An empty text converts to 0 units and gives an empty BSTR, which
    // is not the same as a null one.
    mText = SysAllocStringLen(wide.data(), UINT(n));
  }
  ~HostToolbarsBstr() { SysFreeString(mText); }
  // A copy would free the same string a second time.
  HostToolbarsBstr(const HostToolbarsBstr&) = delete;
  HostToolbarsBstr& operator=(const HostToolbarsBstr&) = delete;
  // Lends the string without giving it up: as a temporary argument it lives until the whole call
  // expression ends, so it must not be freed or kept by pointer.
  operator BSTR() const { return mText; }

 private:
  BSTR mText;
};

// Takes over a BSTR that a getter handed out: the text is copied first, then the BSTR is freed, so
// the caller must not use or free it afterwards.
std::string hostToolbarsText(BSTR text) {
  const std::string ansi = CString(text).GetString();
  SysFreeString(text);
  return ansi;
}

// An integer variant owns no memory, so callers pass it as a temporary and need no VariantClear.
VARIANT hostToolbarsIndex(LONG index) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = index;
  return v;
}

// COM's way of saying that an optional argument was left out: an error variant holding
// DISP_E_PARAMNOTFOUND. It owns nothing either.
VARIANT hostToolbarsNoFlyout() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// Each test starts with one reference to the application and one to the toolbar collection of the
// first menu group. The objects passed through on the way there are released as soon as the next
// one is held.
class HostToolbars : public ::testing::Test {
 protected:
  void SetUp() override {
    // TRUE asks for a reference of the caller's own; the Release after QueryInterface gives it
    // back, leaving only the one held by app.
    IDispatch* dispatch = acedGetAcadWinApp()->GetIDispatch(TRUE);
    ASSERT_NE(dispatch, nullptr);
    ASSERT_EQ(dispatch->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&app)), S_OK);
    dispatch->Release();
    IAcadMenuGroups* groups = nullptr;
    ASSERT_EQ(app->get_MenuGroups(&groups), S_OK);
    IAcadMenuGroup* group = nullptr;
    ASSERT_EQ(groups->Item(hostToolbarsIndex(0), &group), S_OK);
    groups->Release();
    ASSERT_EQ(group->get_Toolbars(&toolbars), S_OK);
    group->Release();
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT stops SetUp halfway, so either pointer may still be null
    // here.
    if (toolbars != nullptr) toolbars->Release();
    if (app != nullptr) app->Release();
    // Tests count toolbars from zero and take PfHostToolbars().at(0) as their own, so no toolbar
    // may carry over into the next test.
    PfDeleteHostToolbars();
  }

  // The toolbar comes back with a reference that the test must release. A refused name is reported
  // as a failure and gives null, so this helper is only for names that should be accepted.
  IAcadToolbar* add(const std::string& name) {
    IAcadToolbar* toolbar = nullptr;
    EXPECT_EQ(toolbars->Add(HostToolbarsBstr(name), &toolbar), S_OK) << name;
    return toolbar;
  }
  // Derives the help text and macro from the name, so a test can tell which string went where:
  // "mid" gets the help "mid help" and the macro "mid ". The HRESULT is left to the caller to
  // check, and a returned item is the caller's to release.
  static HRESULT button(IAcadToolbar* toolbar, LONG at, const std::string& name, IAcadToolbarItem** item) {
    return toolbar->AddToolbarButton(hostToolbarsIndex(at), HostToolbarsBstr(name), HostToolbarsBstr(name + " help"),
                                     HostToolbarsBstr(name + " "), hostToolbarsNoFlyout(), item);
  }
  // Reads the items in index order, with "--" standing for a separator. If an item can't be
  // fetched the list ends early, so the caller's comparison fails on the shorter list.
  static std::vector<std::string> itemNames(IAcadToolbar* toolbar) {
    std::vector<std::string> names;
    LONG count = 0;
    toolbar->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
      IAcadToolbarItem* item = nullptr;
      if (toolbar->Item(hostToolbarsIndex(i), &item) != S_OK) return names;
      AcToolbarItemType type;
      item->get_Type(&type);
      BSTR name = nullptr;
      item->get_Name(&name);
      names.push_back(type == acToolbarSeparator ? "--" : hostToolbarsText(name));
      // hostToolbarsText has already freed the name in the button case; the separator case skips
      // that call and has to free it here.
      if (type == acToolbarSeparator) SysFreeString(name);
      item->Release();
    }
    return names;
  }
  // The rectangle is in screen coordinates. The name must match exactly, case included, and an
  // unknown one gives an all-zero rectangle.
  static RECT windowRect(const std::string& name) {
    for (const PfToolbarInfo& info : PfHostToolbars()) {
      RECT r{};
      if (info.name == name) ::GetWindowRect(info.window, &r);
      if (info.name == name) return r;
    }
    return RECT{};
  }

  IAcadApplication* app = nullptr;
  IAcadToolbars* toolbars = nullptr;
};

TEST_F(HostToolbars, TheApplicationAnswersItsInterfaceAndTheHostGroup) {
  IUnknown* unknown = nullptr;
  const IID other = IID_IAcadToolbar;
  EXPECT_EQ(app->QueryInterface(other, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);
  // GetIDispatch(FALSE) hands out the interface without a reference for the caller.
  IDispatch* borrowed = acedGetAcadWinApp()->GetIDispatch(FALSE);
  EXPECT_EQ(static_cast<IDispatch*>(app), borrowed);
  // AddRef and Release are checked as a pair, which leaves the count as it was, since the borrowed
  // pointer has no reference to give up.
  const ULONG refs = borrowed->AddRef();
  EXPECT_EQ(borrowed->Release(), refs - 1);

  IAcadMenuGroups* groups = nullptr;
  ASSERT_EQ(app->get_MenuGroups(&groups), S_OK);
  LONG count = 0;
  EXPECT_EQ(groups->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  IAcadMenuGroup* group = nullptr;
  EXPECT_EQ(groups->Item(hostToolbarsIndex(1), &group), E_INVALIDARG);
  EXPECT_EQ(groups->Item(hostToolbarsIndex(-1), &group), E_INVALIDARG);
  VARIANT byName;
  VariantInit(&byName);
  byName.vt = VT_BSTR;
  // The lower-case key must find the group "ACAD": names are matched ignoring case.
  byName.bstrVal = SysAllocString(u"acad");
  ASSERT_EQ(groups->Item(byName, &group), S_OK);
  VariantClear(&byName);
  BSTR name = nullptr;
  EXPECT_EQ(group->get_Name(&name), S_OK);
  EXPECT_EQ(hostToolbarsText(name), "ACAD");
  group->Release();
  groups->Release();
}

TEST_F(HostToolbars, AddRefusesNamesTheGroupHoldsAndItemTakesIndexOrName) {
  IAcadToolbar* first = add("布局");
  ASSERT_NE(first, nullptr);
  IAcadToolbar* again = nullptr;
  // The null entry is passed on as a null BSTR, a separate case from the empty string before it.
  for (const char* refused : {"布局", "", static_cast<const char*>(nullptr)}) {
    EXPECT_TRUE(FAILED(toolbars->Add(refused ? HostToolbarsBstr(refused) : BSTR(nullptr), &again))) << refused;
    EXPECT_EQ(again, nullptr);
  }
  IAcadToolbar* second = add("Wiring");
  IAcadToolbar* third = nullptr;
  EXPECT_TRUE(FAILED(toolbars->Add(HostToolbarsBstr("WIRING"), &third))) << "names compare ignoring case";
  LONG count = 0;
  EXPECT_EQ(toolbars->get_Count(&count), S_OK);
  // Two were accepted; the four refused calls must not have added anything.
  EXPECT_EQ(count, 2);

  // Index 2 equals the count, so it is the first one out of range; its null expected pointer also
  // selects E_INVALIDARG below.
  const struct {
    VARIANT index;
    IAcadToolbar* expected;
  } cases[] = {{hostToolbarsIndex(0), first}, {hostToolbarsIndex(1), second}, {hostToolbarsIndex(2), nullptr}};
  for (const auto& c : cases) {
    IAcadToolbar* found = nullptr;
    EXPECT_EQ(toolbars->Item(c.index, &found), c.expected ? S_OK : E_INVALIDARG);
    EXPECT_EQ(found, c.expected);
    // Item adds a reference for its caller even though the pointer equals one already held.
    if (found != nullptr) found->Release();
  }
  VARIANT byName;
  VariantInit(&byName);
  byName.vt = VT_BSTR;
  byName.bstrVal = SysAllocString(u"wiring");
  IAcadToolbar* found = nullptr;
  EXPECT_EQ(toolbars->Item(byName, &found), S_OK);
  EXPECT_EQ(found, second);
  VariantClear(&byName);
  BSTR name = nullptr;
  EXPECT_EQ(found->get_Name(&name), S_OK);
  // The lookup used "wiring", but the toolbar keeps the spelling it was added with.
  EXPECT_EQ(hostToolbarsText(name), "Wiring");
  found->Release();
  first->Release();
  second->Release();
}

TEST_F(HostToolbars, ItemsGoAtAnIndexFromZeroToCount) {
  IAcadToolbar* toolbar = add("Items");
  IAcadToolbarItem* item = nullptr;
  ASSERT_EQ(button(toolbar, 0, "b", &item), S_OK);
  item->Release();
  ASSERT_EQ(button(toolbar, 0, "a", &item), S_OK) << "0 goes before the first";
  item->Release();
  ASSERT_EQ(toolbar->AddSeparator(hostToolbarsIndex(2), &item), S_OK) << "Count appends";
  AcToolbarItemType type;
  EXPECT_EQ(item->get_Type(&type), S_OK);
  EXPECT_EQ(type, acToolbarSeparator);
  item->Release();
  // The order so far is a, b, separator. Inserting at 1 moves the last two along, giving a, mid,
  // b, separator.
  ASSERT_EQ(button(toolbar, 1, "mid", &item), S_OK);
  BSTR text = nullptr;
  EXPECT_EQ(item->get_Macro(&text), S_OK);
  EXPECT_EQ(hostToolbarsText(text), "mid ");
  EXPECT_EQ(item->get_HelpString(&text), S_OK);
  EXPECT_EQ(hostToolbarsText(text), "mid help");
  EXPECT_EQ(item->get_Type(&type), S_OK);
  EXPECT_EQ(type, acToolbarButton);
  item->Release();
  EXPECT_EQ(itemNames(toolbar), (std::vector<std::string>{"a", "mid", "b", "--"}));

  // Past Count, below 0 or not a number: refused, nothing added.
  VARIANT text16;
  VariantInit(&text16);
  text16.vt = VT_BSTR;
  // A text that reads as a number is still not taken as an index.
  text16.bstrVal = SysAllocString(u"1");
  // The list copies the variants shallowly, so its copy of text16 shares the one BSTR, which is
  // cleared once after the loop. Index 5 is one past the count of 4.
  for (const VARIANT& index : {hostToolbarsIndex(5), hostToolbarsIndex(-1), text16}) {
    // A non-null marker, so the null check below proves that the refused call cleared the pointer
    // itself.
    item = reinterpret_cast<IAcadToolbarItem*>(1);
    EXPECT_EQ(toolbar->AddToolbarButton(index, HostToolbarsBstr("x"), HostToolbarsBstr(""), HostToolbarsBstr("x "),
                                        hostToolbarsNoFlyout(), &item),
              E_INVALIDARG);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(toolbar->AddSeparator(index, &item), E_INVALIDARG);
  }
  VariantClear(&text16);
  LONG count = 0;
  EXPECT_EQ(toolbar->get_Count(&count), S_OK);
  EXPECT_EQ(count, 4);
  // 4 is valid as a place to insert but not to read: Item takes 0 to 3 here.
  EXPECT_EQ(toolbar->Item(hostToolbarsIndex(4), &item), E_INVALIDARG);
  toolbar->Release();
}

TEST_F(HostToolbars, DockedRightTheyStackAtTheFrameEdgeAndFloatingTheyStandWhereTold) {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  CRect client, undocked;
  frame->GetClientRect(&client);
  // Measured before anything is docked, to be compared once the bars float again.
  acedGetAcadDwgView()->GetWindowRect(&undocked);
  IAcadToolbar* one = add("One");
  IAcadToolbar* two = add("Two");
  IAcadToolbar* three = add("Three");
  for (IAcadToolbar* toolbar : {one, two, three}) {
    IAcadToolbarItem* item = nullptr;
    for (LONG i = 0; i < 4; ++i) {
      ASSERT_EQ(button(toolbar, i, "b" + std::to_string(i), &item), S_OK);
      item->Release();
    }
  }
  // The order of docking matters: the bar docked later takes the outer place, so Two ends at the
  // frame's edge with One to its left.
  EXPECT_EQ(one->Dock(acToolbarDockRight), S_OK);
  EXPECT_EQ(two->Dock(acToolbarDockRight), S_OK);
  // The arguments are top, left and rows, in that order: this bar's top is 125 and its left 120.
  EXPECT_EQ(three->Float(125, 120, 1), S_OK);
  for (AcToolbarDockStatus refused : {acToolbarFloating, AcToolbarDockStatus(5), AcToolbarDockStatus(7)})
    EXPECT_EQ(three->Dock(refused), E_INVALIDARG);
  EXPECT_EQ(three->Float(125, 120, 0), E_INVALIDARG);

  RECT frameRect{};
  frame->GetWindowRect(&frameRect);
  const RECT r1 = windowRect("One"), r2 = windowRect("Two"), r3 = windowRect("Three");
  EXPECT_EQ(r1.top, r2.top);
  EXPECT_EQ(r1.right, r2.left) << "side by side at the right edge";
  POINT edge{client.right, client.top};
  // The client rectangle is relative to the frame, while the window rectangles are in screen
  // coordinates, so the corner is converted before comparing.
  frame->ClientToScreen(&edge);
  EXPECT_EQ(r2.right, edge.x) << "the second sits at the frame's very edge";
  EXPECT_GT(r1.bottom - r1.top, 4 * 24) << "a column of four buttons";
  CRect view;
  acedGetAcadDwgView()->GetWindowRect(&view);
  EXPECT_LE(view.right, r1.left) << "the drawing gives way to the docked bars";
  EXPECT_EQ(r3.left, 120);
  EXPECT_EQ(r3.top, 125);
  EXPECT_GT(r3.right - r3.left, 4 * 24) << "one row";
  ASSERT_EQ(three->Float(125, 120, 2), S_OK);
  const RECT twoRows = windowRect("Three");
  // The same four buttons in two rows make the bar narrower and taller than in one.
  EXPECT_LT(twoRows.right - twoRows.left, r3.right - r3.left);
  EXPECT_GT(twoRows.bottom - twoRows.top, r3.bottom - r3.top);

  std::vector<PfToolbarInfo> infos = PfHostToolbars();
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].side, acToolbarDockRight);
  EXPECT_EQ(infos[2].side, acToolbarFloating);
  EXPECT_EQ(infos[2].top, 125);
  EXPECT_EQ(infos[2].left, 120);
  // Floated again, the docked bars leave the drawing as it was.
  ASSERT_EQ(one->Float(300, 400, 1), S_OK);
  ASSERT_EQ(two->Float(360, 400, 1), S_OK);
  acedGetAcadDwgView()->GetWindowRect(&view);
  EXPECT_EQ(view, undocked);
  for (IAcadToolbar* toolbar : {one, two, three}) toolbar->Release();
}

TEST_F(HostToolbars, SetBitmapsLoadsBothFilesOrKeepsWhatTheButtonHad) {
  TempDir dir;
  dir.Write("red.ico", IconFileBytes(RGB(255, 0, 0)));
  dir.Write("blue.ico", IconFileBytes(RGB(0, 0, 255)));
  const std::string red = dir.WindowsFile("red.ico"), blue = dir.WindowsFile("blue.ico");
  const std::string missing = dir.WindowsFile("missing.ico");
  IAcadToolbar* toolbar = add("Images");
  IAcadToolbarItem* item = nullptr;
  ASSERT_EQ(button(toolbar, 0, "pic", &item), S_OK);
  EXPECT_EQ(item->SetBitmaps(HostToolbarsBstr(red), HostToolbarsBstr(red)), S_OK);
  // Each half-good pair names the blue file, so applying only the file that loads would show as a
  // change from red.
  const struct { std::string small, large; } refused[] = {{missing, blue}, {blue, missing}, {"", ""}};
  for (const auto& c : refused)
    EXPECT_EQ(item->SetBitmaps(HostToolbarsBstr(c.small), HostToolbarsBstr(c.large)), E_INVALIDARG) << c.small;
  IAcadToolbarItem* separator = nullptr;
  ASSERT_EQ(toolbar->AddSeparator(hostToolbarsIndex(1), &separator), S_OK);
  // The files are good, so the failure comes from the item being a separator; the code differs
  // from that for a bad file.
  EXPECT_EQ(separator->SetBitmaps(HostToolbarsBstr(red), HostToolbarsBstr(red)), E_FAIL);
  separator->Release();

  const PfToolbarInfo info = PfHostToolbars().at(0);
  EXPECT_EQ(info.items.at(0).smallBitmap, red) << "the refused files left the images as they were";
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(info.window, pixels, width, height));
  // The item's rectangle indexes the captured pixels directly, row by row, so it has to be
  // relative to the toolbar's window.
  const RECT& r = info.items[0].rect;
  int redPixels = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) redPixels += pixels[size_t(y) * width + x] == RGB(255, 0, 0);
  EXPECT_EQ(redPixels, 16 * 16) << "the small image painted on the button";
  PfSaveWindowPng(info.window, dir.HostFile("toolbar.png").c_str());
  item->Release();
  toolbar->Release();
}

TEST_F(HostToolbars, DeleteTakesTheToolbarAndItsWindowAwayWhileReferencesLast) {
  IAcadToolbar* toolbar = add("Gone");
  IAcadToolbarItem* item = nullptr;
  ASSERT_EQ(button(toolbar, 0, "b", &item), S_OK);
  // The handle is taken before Delete, because afterwards the toolbar is no longer listed.
  const HWND window = PfHostToolbars().at(0).window;
  EXPECT_TRUE(::IsWindow(window));
  // The caller's reference and the group's.
  EXPECT_EQ(toolbar->AddRef(), 3u);
  EXPECT_EQ(toolbar->Release(), 2u);

  EXPECT_EQ(toolbar->Delete(), S_OK);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(PfHostToolbars().empty());
  EXPECT_EQ(toolbar->AddRef(), 2u) << "the group let it go";
  EXPECT_EQ(toolbar->Release(), 1u);
  LONG count = 0;
  // The object is still alive through the test's reference, but its methods now answer E_FAIL.
  EXPECT_EQ(toolbar->get_Count(&count), E_FAIL);
  EXPECT_EQ(toolbar->Delete(), E_FAIL);
  EXPECT_EQ(toolbar->Dock(acToolbarDockRight), E_FAIL);
  BSTR name = nullptr;
  EXPECT_EQ(item->get_Name(&name), S_OK) << "an item outlives its toolbar while referenced";
  EXPECT_EQ(hostToolbarsText(name), "b");
  // Zero shows that the deleted toolbar kept no reference to its item: the test held the last one.
  EXPECT_EQ(item->Release(), 0u);
  EXPECT_EQ(toolbar->Release(), 0u);

  EXPECT_EQ(toolbars->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  IAcadToolbar* again = add("Gone");
  EXPECT_NE(again, nullptr) << "the name is free again";
  again->Release();
}

}  // namespace
