// The bitmap push button on a real dialog: how subclassing reads the button's kind, what it paints (masked
// bitmaps, the pressed offset, hover colours), clicks, double clicks, auto-repeat and its ends, addresses handed
// to the shell, the tooltip and the setters' status codes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GridTestSupport.h"
#include "ValmoBtnSet.h"

namespace {

// Subclasses the buttons of a real dialog and checks the control from outside: by the pixels it
// paints, the BN_CLICKED notifications the dialog records, the mouse capture and the platform's
// log. Attach gives both background colours the same blue, and the images use pure red and
// magenta, so a pixel or the bounding box of a colour tells what was drawn. With auto-repeat on,
// the mouse press does not return until the repeating has ended, so those tests arrange the end in
// onCommand before they press.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255);

// A bitmap of the screen's format: a ring of `ring` pixels of the outer colour around the inner colour.
HBITMAP RingBitmap(int size, int ring, COLORREF outer, COLORREF inner) {
  HDC screen = ::GetDC(NULL);
  // Made from the screen DC because a new memory DC holds a one-pixel monochrome bitmap and would
  // yield a monochrome one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(memory, bitmap);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // With size 12 and ring 3, pixels 0 to 2 and 9 to 11 are outer and 3 to 8 inner, which
      // leaves a 6 by 6 square. A ring of 0 gives the whole bitmap the inner colour.
      bool inRing = x < ring || y < ring || x >= size - ring || y >= size - ring;
      ::SetPixel(memory, x, y, inRing ? outer : inner);
    }
  }
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::ReleaseDC(NULL, screen);
  return bitmap;
}

HICON SolidIcon(int size, COLORREF colour) {
  ICONINFO info = {};
  info.fIcon = TRUE;
  info.hbmColor = RingBitmap(size, 0, colour, colour);
  info.hbmMask = ::CreateBitmap(size, size, 1, 1, NULL);  // all 0: every pixel opaque
  // CreateIconIndirect copies both bitmaps, so they can be deleted right after it and the caller
  // receives just the icon to own.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return icon;
}

// Reads the whole log afresh on each call, so a caller can use an earlier length to find what was
// added.
std::string LogText() {
  const char* path = std::getenv("PLATFORM_LOG_FILE");
  std::ifstream in(path != nullptr ? path : "");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BtnSetTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    dialog_ = std::make_unique<Recording<CDialog>>(IDD_GRID_CONTROLS);
    ASSERT_TRUE(dialog_->Create(IDD_GRID_CONTROLS));
    ::SetActiveWindow(dialog_->m_hWnd);
  }
  void TearDown() override {
    // The buttons go first, while the dialog whose controls they subclass still exists.
    buttons_.clear();
    if (dialog_->m_hWnd != NULL) dialog_->DestroyWindow();
    GridTest::TearDown();
  }
  CValmoBtnSet& Attach(int id) {
    // Held by pointer, so a returned reference stays valid when a later Attach makes the vector
    // grow; the pressed-image test uses two buttons at once.
    buttons_.push_back(std::make_unique<CValmoBtnSet>());
    EXPECT_TRUE(buttons_.back()->SubclassDlgItem(id, dialog_.get()));
    buttons_.back()->SetColor(CValmoBtnSet::BTNST_COLOR_BK_IN, kBlue, FALSE);
    buttons_.back()->SetColor(CValmoBtnSet::BTNST_COLOR_BK_OUT, kBlue, FALSE);
    return *buttons_.back();
  }
  int Clicks(int id) const { return dialog_->Count(id, BN_CLICKED); }

  std::unique_ptr<Recording<CDialog>> dialog_;
  std::vector<std::unique_ptr<CValmoBtnSet>> buttons_;
};

struct KindCase {
  DWORD type;
  BOOL isDefault;
  bool isCheck;
};

TEST_F(BtnSetTest, SubclassingTakesTheButtonKindFromTheTypeNumber) {
  // An automatic check box has type 3: read as flags it would also look like a default button (bit 1).
  const KindCase cases[] = {{BS_PUSHBUTTON, FALSE, false},      {BS_DEFPUSHBUTTON, TRUE, false},
                            {BS_CHECKBOX, FALSE, true},         {BS_AUTOCHECKBOX, FALSE, true},
                            {BS_AUTORADIOBUTTON, FALSE, false}, {BS_3STATE, FALSE, false}};
  for (const KindCase& c : cases) {
    ::SendMessage(dialog_->GetDlgItem(IDC_PUSH)->m_hWnd, BM_SETSTYLE, c.type, FALSE);
    auto button = std::make_unique<CValmoBtnSet>();
    ASSERT_TRUE(button->SubclassDlgItem(IDC_PUSH, dialog_.get()));
    EXPECT_EQ(button->GetDefault(), c.isDefault) << c.type;
    // Kinds that are not handled as check boxes, radio and 3-state buttons among them, have to
    // ignore this and stay at 0.
    button->SetCheck(1);
    EXPECT_EQ(button->GetCheck(), c.isCheck ? 1 : 0) << c.type;
    EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, (DWORD)BS_OWNERDRAW) << c.type;  // a radio button too (4 | 11 is 15)
    // Detaches the window so that it outlives the C++ object and the next case can give the same
    // control another style.
    button->UnsubclassWindow();
  }
}

TEST_F(BtnSetTest, AMaskedBitmapShowsTheBackgroundThroughItsTransparentColour) {
  CValmoBtnSet& button = Attach(IDC_IMAGE);
  ASSERT_EQ(button.SetBitmaps(RingBitmap(12, 3, kMagenta, kRed), kMagenta), (DWORD)CValmoBtnSet::BTNST_OK);
  Shot shot = ClientShot(button);
  RECT red = shot.BoxOf(kRed);
  EXPECT_EQ(red.right - red.left, 6);
  EXPECT_EQ(red.bottom - red.top, 6);
  EXPECT_EQ(red.left, (shot.width - 12) / 2 + 3);  // centred: no caption
  // Two pixels outside the red square is still within the ring, which is three wide, so blue
  // appears here where the bitmap itself is magenta.
  EXPECT_EQ(shot.At(red.left - 2, red.top - 2), kBlue);
  EXPECT_EQ(shot.BoxOf(kMagenta).right, 0);
  // Beside raised and flat captioned buttons, written next to the test program for a person to look at.
  Attach(IDC_PUSH).SetFlat(FALSE);
  Attach(IDC_AUTOCHECK).SetIcon(SolidIcon(16, kRed));
  std::string png = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/btnset.png";
  EXPECT_TRUE(PfSaveWindowPng(dialog_->m_hWnd, png.c_str()));
}

TEST_F(BtnSetTest, APressedPushButtonMovesItsImageAndACheckButtonDoesNot) {
  CValmoBtnSet& push = Attach(IDC_IMAGE);
  push.SetBitmaps(RingBitmap(12, 3, kMagenta, kRed), kMagenta);
  RECT idle = ClientShot(push).BoxOf(kRed);
  push.SendMessage(BM_SETSTATE, TRUE);
  RECT pressed = ClientShot(push).BoxOf(kRed);
  EXPECT_EQ(pressed.left, idle.left + 1);
  EXPECT_EQ(pressed.top, idle.top + 1);

  CValmoBtnSet& check = Attach(IDC_AUTOCHECK);
  check.SetShowText(FALSE);
  check.SetBitmaps(RingBitmap(12, 3, kMagenta, kRed), kMagenta);
  RECT unchecked = ClientShot(check).BoxOf(kRed);
  check.SetCheck(1);
  RECT checked = ClientShot(check).BoxOf(kRed);
  EXPECT_EQ(checked.left, unchecked.left);
  EXPECT_EQ(checked.top, unchecked.top);
}

TEST_F(BtnSetTest, AnIdleIconWithoutAnActiveOneLeavesTheButtonWithoutImages) {
  CValmoBtnSet& button = Attach(IDC_IMAGE);
  ASSERT_EQ(button.SetIcon(SolidIcon(16, kRed)), (DWORD)CValmoBtnSet::BTNST_OK);
  EXPECT_EQ(ClientShot(button).BoxOf(kRed).right - ClientShot(button).BoxOf(kRed).left, 16);
  // A NULL idle icon removes the one set before, and the active icon is not used in its place, yet
  // the call reports success.
  EXPECT_EQ(button.SetIcon(NULL, SolidIcon(16, kRed)), (DWORD)CValmoBtnSet::BTNST_OK);
  EXPECT_EQ(ClientShot(button).BoxOf(kRed).right, 0);
}

TEST_F(BtnSetTest, ColourIndexesAboveThreeAreRefused) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  COLORREF colour = 0;
  EXPECT_EQ(button.SetColor(4, kRed), (DWORD)CValmoBtnSet::BTNST_INVALIDINDEX);
  EXPECT_EQ(button.GetColor(4, &colour), (DWORD)CValmoBtnSet::BTNST_INVALIDINDEX);
  // The four valid slots are read back to prove that the refused colour landed in none of them.
  for (BYTE index = 0; index < 4; ++index) {
    ASSERT_EQ(button.GetColor(index, &colour), (DWORD)CValmoBtnSet::BTNST_OK);
    EXPECT_NE(colour, kRed);
  }
}

TEST_F(BtnSetTest, ADoubleClickIsTwoClicks) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  PfAutoMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  PfAutoMouse(button, WM_LBUTTONUP, 5, 5);
  // Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN, so the button has to
  // treat it as a press of its own.
  PfAutoMouse(button, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
  PfAutoMouse(button, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(Clicks(IDC_PUSH), 2);
}

TEST_F(BtnSetTest, AutoRepeatClicksUntilTheButtonIsReleased) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  button.SetAutoRepeat(TRUE, 1);
  dialog_->onCommand = [&](int id, int code) {
    // The recorded count already includes the click being reported, so this fires on the third
    // repeat. The release is posted, not sent, so it is handled after this notification returns;
    // testing for exactly 3 keeps the fourth click from posting another.
    if (id == IDC_PUSH && code == BN_CLICKED && Clicks(IDC_PUSH) == 3) {
      ::PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
  };
  PfAutoMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  EXPECT_EQ(Clicks(IDC_PUSH), 4);  // three repeats, then the release's own click
  EXPECT_NE(::GetCapture(), button.m_hWnd);
}

TEST_F(BtnSetTest, AutoRepeatEndsWhenAnotherWindowTakesTheMouse) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  CWnd* other = dialog_->GetDlgItem(IDC_OTHER);
  button.SetAutoRepeat(TRUE, 1);
  dialog_->onCommand = [&](int id, int code) {
    if (id != IDC_PUSH || code != BN_CLICKED) return;
    if (Clicks(IDC_PUSH) == 3) other->SetCapture();                        // a menu or a message box would take it so
    if (Clicks(IDC_PUSH) > 50) ::PostMessage(button, WM_LBUTTONUP, 0, 0);  // keeps a fault from hanging the test
  };
  PfAutoMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  // Losing the capture ends the repeat without a click of its own, unlike a release, so the count
  // stays at 3.
  EXPECT_EQ(Clicks(IDC_PUSH), 3);
  EXPECT_FALSE(button.SendMessage(BM_GETSTATE) & BST_PUSHED);
  ::ReleaseCapture();
}

TEST_F(BtnSetTest, OnlyWebAndMailAddressesGoToTheShell) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  // The scheme is matched without regard to case, as MAILTO shows, while a plain path or a file
  // address is not passed on.
  const struct {
    const char* url;
    bool handed;
  } cases[] = {{"http://example.com/valmo", true},
               {"MAILTO:design@example.com", true},
               {"C:\\Windows\\System32\\calc.exe", false},
               {"file:///etc/passwd", false}};
  for (const auto& c : cases) {
    // The log may hold output of earlier cases, so the search below covers just what this click
    // appended.
    size_t before = LogText().size();
    button.SetURL(c.url);
    PfAutoClick(button);
    std::string logged = LogText().substr(before);
    EXPECT_EQ(logged.find(c.url) != std::string::npos, c.handed) << c.url;
  }
  EXPECT_EQ(Clicks(IDC_PUSH), 4);  // the parent hears every click
}

TEST_F(BtnSetTest, AFlatButtonHighlightsWhileTheMouseIsOverIt) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  button.SetShowText(FALSE);
  // Replaces the blue from Attach for the hover state, so red at (10, 10) means highlighted; the
  // caption is off to keep that pixel plain background.
  button.SetColor(CValmoBtnSet::BTNST_COLOR_BK_IN, kRed);
  PfAutoMouse(button, WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(button.IsHovered());
  EXPECT_EQ(::GetCapture(), button.m_hWnd);
  EXPECT_EQ(ClientShot(button).At(10, 10), kRed);

  RECT window;
  button.GetWindowRect(&window);
  // The button holds the capture, so it still receives a move outside its own area and can end the
  // hover.
  PfAutoMouse(button, WM_MOUSEMOVE, -2000, -2000);  // over no window of ours
  EXPECT_FALSE(button.IsHovered());
  EXPECT_NE(::GetCapture(), button.m_hWnd);
  EXPECT_EQ(ClientShot(button).At(10, 10), kBlue);
}

TEST_F(BtnSetTest, LosingTheWindowOrTheButtonEndsTheHover) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {{"disabled", [&] { button.EnableWindow(FALSE); }},
               {"cancel mode", [&] { button.SendMessage(WM_CANCELMODE); }},
               {"window deactivated", [&] { button.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0); }},
               {"focus lost", [&] { button.SendMessage(WM_KILLFOCUS, 0, 0); }}};
  for (const auto& c : cases) {
    // The first case leaves the button disabled, so it is enabled again before the next hover; the
    // ASSERT below makes sure there is a hover to end.
    button.EnableWindow(TRUE);
    PfAutoMouse(button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(button.IsHovered()) << c.what;
    c.act();
    EXPECT_FALSE(button.IsHovered()) << c.what;
    ::ReleaseCapture();
  }
}

TEST_F(BtnSetTest, ATransparentButtonShowsWhatItsParentPaintedUnderIt) {
  CValmoBtnSet& button = Attach(IDC_IMAGE);
  CRect under;
  button.GetWindowRect(&under);
  dialog_->ScreenToClient(&under);
  CClientDC parent(dialog_.get());
  // The red is painted before the button is drawn, and Attach made the button's own background
  // blue, so red at its centre can come from the parent alone.
  parent.FillSolidRect(&under, kRed);
  button.DrawTransparent(TRUE);
  Shot shot = ClientShot(button);
  EXPECT_EQ(shot.At(shot.width / 2, shot.height / 2), kRed);
}

TEST_F(BtnSetTest, ACursorIsLoadedByIdOrLeftOut) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  EXPECT_TRUE(button.SetBtnCursor(0));
  EXPECT_FALSE(button.SetBtnCursor(4711));  // no such resource
}

TEST_F(BtnSetTest, TheTooltipShowsItsTextOverTheButtonAndHidesOnAClick) {
  CValmoBtnSet& button = Attach(IDC_PUSH);
  button.SetTooltipText("加一");
  button.SetTooltipText("加二");  // the one tool's text is replaced
  ASSERT_EQ(button.Tooltip().GetToolCount(), 1);
  MSG move = {button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
  // The tooltip is driven from message pre-translation, which a sent message bypasses, so the
  // message is built by hand and passed in here.
  AfxPreTranslateMessage(&move);
  EXPECT_TRUE(button.Tooltip().IsWindowVisible());
  CString text;
  button.Tooltip().GetWindowText(text);
  EXPECT_STREQ((LPCSTR)text, "加二");
  MSG press = {button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
  AfxPreTranslateMessage(&press);
  EXPECT_FALSE(button.Tooltip().IsWindowVisible());
}

}  // namespace
