// The dialog manager and the basic controls under a plain dialog procedure: edit boxes as the user types into them
// (double-byte characters, backspace, limits, number-only and read-only boxes) with their notifications, the
// integer helpers, DWLP_MSGRESULT, and what a dialog looks like.
#include <pfcapture.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WndTestSupport.h"

namespace {

struct Notifications {
  std::vector<std::string> seen;            // the edit box's notifications
  std::vector<std::pair<int, int>> others;  // other controls': id and code
};

// The dialog procedure is a plain callback without a test object, so it shares its record through
// this one static. SetUp resets it, or tests would see each other's entries.
Notifications& Seen() {
  static Notifications notifications;
  return notifications;
}

std::string CodeName(WORD code) {
  switch (code) {
    case EN_CHANGE:
      return "change";
    case EN_UPDATE:
      return "update";
    case EN_MAXTEXT:
      return "maxtext";
    case EN_SETFOCUS:
      return "setfocus";
    case EN_KILLFOCUS:
      return "killfocus";
    default:
      // Codes without a name here stay visible as numbers when a comparison fails.
      return std::to_string(code);
  }
}

// TRUE reports a message as handled, FALSE leaves it to the dialog manager. WM_COMMAND from the
// edit box is recorded by name, from any other control as a pair of id and code.
INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_BARE_EDIT) {
    Seen().seen.push_back(CodeName(HIWORD(wParam)));
    return TRUE;
  }
  if (message == WM_COMMAND) {
    Seen().others.push_back({LOWORD(wParam), HIWORD(wParam)});
    return TRUE;
  }
  if (message == WM_APP) {
    ::SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 1234);  // a dialog procedure answers through DWLP_MSGRESULT
    return TRUE;
  }
  return FALSE;
}

class ControlsTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    // Emptied before the dialog exists because its creation may already call RecordingProc.
    Seen() = Notifications();
    hDlg_ = ::CreateDialogParam(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_BARE), NULL, RecordingProc, 0);
    ASSERT_NE(hDlg_, (HWND)NULL);
    hEdit_ = ::GetDlgItem(hDlg_, IDC_BARE_EDIT);
    // Drops what creating the dialog notified, so a test finds only what it caused itself.
    Seen().seen.clear();
  }
  void TearDown() override {
    ::DestroyWindow(hDlg_);
    WndTest::TearDown();
  }
  std::string Text() const { return PfAutoGetText(hEdit_); }
  // Sends one byte straight to the edit box, with a repeat count of 1.
  void Char(unsigned char ch) { ::SendMessage(hEdit_, WM_CHAR, ch, 1); }

  HWND hDlg_ = NULL;
  HWND hEdit_ = NULL;
};

TEST_F(ControlsTest, TypingKeepsDoubleByteCharactersWhole) {
  PfAutoType(hEdit_, "ab线缆");
  EXPECT_EQ(Text(), "ab线缆");
  // The text has 6 bytes, 2 for "ab" and 2 for each Chinese character. A backspace that took a
  // single byte would leave half a character behind.
  Char('\b');
  EXPECT_EQ(Text(), "ab线");  // one backspace takes the whole character
  ::SendMessage(hEdit_, EM_SETSEL, 1, 4);
  DWORD from = 0, to = 0;
  ::SendMessage(hEdit_, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
  // Selection positions count bytes: 1 to 4 covers "b" and the two bytes of the remaining
  // character, so the next backspace leaves "a".
  EXPECT_EQ(from, 1u);
  EXPECT_EQ(to, 4u);
  Char('\b');
  EXPECT_EQ(Text(), "a");
  ::SendMessage(hEdit_, EM_REPLACESEL, FALSE, (LPARAM) "-桥架");
  EXPECT_EQ(Text(), "a-桥架");
}

TEST_F(ControlsTest, EveryChangeIsNotifiedAlsoFromCode) {
  ::SetFocus(hEdit_);
  // Cleared after taking the focus, so that the setfocus notification is not among those compared.
  Seen().seen.clear();
  ::SetWindowText(hEdit_, "12");
  PfAutoType(hEdit_, "3");
  // Setting "12" from code counts as one change and typing "3" as another, each giving an update
  // followed by a change.
  std::vector<std::string> expected = {"update", "change", "update", "change"};
  EXPECT_EQ(Seen().seen, expected);
}

TEST_F(ControlsTest, LimitStopsTypingAndSaysSo) {
  ::SendMessage(hEdit_, EM_LIMITTEXT, 3, 0);
  PfAutoType(hEdit_, "abcd");
  EXPECT_EQ(Text(), "abc");
  // The refused "d" is the last thing typed, so its maxtext has to be the last notification.
  EXPECT_EQ(Seen().seen.back(), "maxtext");
  ::SendMessage(hEdit_, EM_SETSEL, 0, -1);
  // The limit counts bytes: the first character uses 2 of 3, and the second would need 4. Its lead
  // byte must not be stored alone. The selection set above makes the typing replace "abc".
  PfAutoType(hEdit_, "线缆");  // a two-byte character does not fit after the first one
  EXPECT_EQ(Text(), "线");
}

TEST_F(ControlsTest, NumberAndReadOnlyBoxesRefuseWhatTheyMust) {
  ::SetWindowLong(hEdit_, GWL_STYLE, ::GetWindowLong(hEdit_, GWL_STYLE) | ES_NUMBER);
  PfAutoType(hEdit_, "1a2.3");
  // The letter and the point are dropped one by one, and the digits around them still arrive.
  EXPECT_EQ(Text(), "123");
  ::SendMessage(hEdit_, EM_SETREADONLY, TRUE, 0);
  // Read-only stops both typing and deleting by the user, while SetWindowText still gets through.
  PfAutoType(hEdit_, "4");
  Char('\b');
  EXPECT_EQ(Text(), "123");
  ::SetWindowText(hEdit_, "9");  // a program still sets the text
  EXPECT_EQ(Text(), "9");
}

struct IntCase {
  const char* text;
  BOOL isSigned;
  BOOL translated;
  UINT value;
};

// 4294967295 is the largest 32-bit unsigned value and one more fails; 2147483648 is one above the
// largest signed value. A minus sign is refused when an unsigned number is asked for, and failures
// give 0.
TEST_F(ControlsTest, DlgItemIntReadsOnlyWholeNumbers) {
  const IntCase cases[] = {{"42", TRUE, TRUE, 42},
                           {"  -17", TRUE, TRUE, (UINT)-17},
                           {"-17", FALSE, FALSE, 0},
                           {"12ab", TRUE, FALSE, 0},
                           {"", TRUE, FALSE, 0},
                           {"4294967295", FALSE, TRUE, 4294967295u},
                           {"4294967296", FALSE, FALSE, 0},
                           {"2147483648", TRUE, FALSE, 0}};
  for (const IntCase& c : cases) {
    ::SetDlgItemText(hDlg_, IDC_BARE_EDIT, c.text);
    // Starts as neither TRUE nor FALSE, so a call that never sets the flag fails the comparison.
    BOOL translated = -1;
    UINT value = ::GetDlgItemInt(hDlg_, IDC_BARE_EDIT, &translated, c.isSigned);
    EXPECT_EQ(translated, c.translated) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  ::SetDlgItemInt(hDlg_, IDC_BARE_EDIT, (UINT)-5, TRUE);
  // The same 32 bits are written in two ways: signed as -5, unsigned as 4294967296 - 5 =
  // 4294967291.
  EXPECT_EQ(Text(), "-5");
  ::SetDlgItemInt(hDlg_, IDC_BARE_EDIT, (UINT)-5, FALSE);
  EXPECT_EQ(Text(), "4294967291");
}

TEST_F(ControlsTest, DialogProcedureAnswersThroughMsgResult) {
  // The procedure itself returns TRUE, yet the sender must receive the 1234 stored in
  // DWLP_MSGRESULT. The unhandled message below gives 0.
  EXPECT_EQ(::SendMessage(hDlg_, WM_APP, 0, 0), 1234);
  EXPECT_EQ(::SendMessage(hDlg_, WM_APP + 1, 0, 0), 0);
}

TEST_F(ControlsTest, PlainDialogBoxIsAnsweredByItsHandler) {
  // Has to be registered first, because DialogBoxParam returns only after the dialog has ended.
  // The handler types a text and ends it with 5, which becomes the result.
  PfAutoOnDialog(IDD_BARE, [](HWND hDlg) {
    PfAutoType(::GetDlgItem(hDlg, IDC_BARE_EDIT), "ok");
    ::EndDialog(hDlg, 5);
  });
  INT_PTR result = ::DialogBoxParam(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_BARE), NULL, RecordingProc, 0);
  EXPECT_EQ(result, 5);
  // The modal dialog uses the same RecordingProc, so typing "ok" into it is recorded here.
  EXPECT_NE(std::find(Seen().seen.begin(), Seen().seen.end(), "change"), Seen().seen.end());
}

TEST_F(ControlsTest, StaticTellsClicksOnlyWithNotify) {
  HWND hPlain = ::CreateWindowEx(0, "STATIC", "标签", WS_CHILD | WS_VISIBLE, 0, 20, 40, 12, hDlg_, (HMENU)(INT_PTR)61,
                                 NULL, NULL);
  HWND hNotify = ::CreateWindowEx(0, "STATIC", "链接", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 50, 20, 40, 12, hDlg_,
                                  (HMENU)(INT_PTR)62, NULL, NULL);
  EXPECT_EQ(::SendMessage(hPlain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);  // clicks pass through to the dialog
  PfAutoClick(hPlain);
  PfAutoClick(hNotify);
  // Only the control with SS_NOTIFY, number 62, reports its click; nothing arrives from 61.
  EXPECT_EQ(Seen().others, (std::vector<std::pair<int, int>>{{62, STN_CLICKED}}));
}

TEST_F(ControlsTest, BitmapStaticTakesTheSizeOfItsImage) {
  // Created at 5 by 5, a size that differs from the bitmap's 24 by 16, so the resize can be seen.
  HWND hPicture = ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 5, 5, hDlg_,
                                   (HMENU)(INT_PTR)63, NULL, NULL);
  CClientDC screen(NULL);
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(&screen, 24, 16));
  // STM_SETIMAGE returns the image held before, and there was none.
  EXPECT_EQ(::SendMessage(hPicture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)(HBITMAP)picture), 0);
  CRect rect;
  ::GetClientRect(hPicture, &rect);
  EXPECT_EQ(rect.Size(), CSize(24, 16));
  // The CBitmap still owns the handle, so the window using it is destroyed before picture goes out
  // of scope.
  EXPECT_EQ((HBITMAP)::SendMessage(hPicture, STM_GETIMAGE, IMAGE_BITMAP, 0), (HBITMAP)picture);
  ::DestroyWindow(hPicture);
}

TEST_F(ControlsTest, ArrowsMoveWithinARadioGroupAndChoose) {
  CDialog dlg(IDD_DATA);
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  HWND hDlg = dlg.m_hWnd;
  dlg.CheckRadioButton(IDC_SIZE_SMALL, IDC_SIZE_LARGE, IDC_SIZE_SMALL);
  // The arrow keys move on from the button that has the focus.
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_SIZE_SMALL));
  PfAutoPressKey(NULL, VK_RIGHT);
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, IDC_SIZE_LARGE));
  EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_SIZE_SMALL, IDC_SIZE_LARGE), IDC_SIZE_LARGE);
  // The tab stop moves along with the choice, so that Tab enters the group at the chosen button.
  EXPECT_TRUE(::GetWindowLong(::GetDlgItem(hDlg, IDC_SIZE_LARGE), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(::GetWindowLong(::GetDlgItem(hDlg, IDC_SIZE_SMALL), GWL_STYLE) & WS_TABSTOP);
  PfAutoPressKey(NULL, VK_DOWN);  // the group ends before the next WS_GROUP: round to its first
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, IDC_SIZE_SMALL));
  EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_SIZE_SMALL, IDC_SIDE_RIGHT), IDC_SIZE_SMALL);
  dlg.DestroyWindow();
}

// The classic look: a grey face, the default button with its black frame, a checked box with a dark mark.
TEST_F(ControlsTest, DialogPaintsTheClassicLook) {
  CDialog dlg(IDD_DATA);
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  dlg.CheckDlgButton(IDC_AGREE, BST_CHECKED);
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(dlg.m_hWnd, pixels, width, height));
  CRect window;
  dlg.GetWindowRect(&window);
  // Maps a screen point to its place in the row-by-row pixels. In a window 200 wide, a point 3
  // right and 2 down from the corner is 2 * 200 + 3 = 403. The point must lie inside the window.
  auto at = [&](POINT screen) { return pixels[(size_t)((screen.y - window.top) * width + (screen.x - window.left))]; };
  CRect ok;
  dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
  EXPECT_EQ(at(CPoint(ok.left, ok.top + ok.Height() / 2)), RGB(0, 0, 0));  // the default frame
  // A few pixels further in, past the frame and its edge, the button shows its face colour.
  EXPECT_EQ(at(CPoint(ok.left + 6, ok.top + 3)), ::GetSysColor(COLOR_BTNFACE));
  CRect client;
  dlg.GetClientRect(&client);
  dlg.ClientToScreen(&client);
  EXPECT_EQ(at(CPoint(client.right - 3, client.bottom - 3)), ::GetSysColor(COLOR_BTNFACE));
  CRect name;
  dlg.GetDlgItem(IDC_NAME)->GetWindowRect(&name);
  EXPECT_EQ(at(CPoint(name.left + 5, name.top + 5)), ::GetSysColor(COLOR_WINDOW));
  CRect agree;
  dlg.GetDlgItem(IDC_AGREE)->GetWindowRect(&agree);
  int darkPixels = 0;
  // Scans 7 rows around the middle of the check box by 7 columns, 49 pixels. Counting the black
  // ones avoids tying the test to the exact shape of the mark.
  for (int y = agree.top + agree.Height() / 2 - 3; y <= agree.top + agree.Height() / 2 + 3; ++y) {
    for (int x = agree.left + 3; x < agree.left + 10; ++x) darkPixels += at(CPoint(x, y)) == RGB(0, 0, 0);
  }
  EXPECT_GT(darkPixels, 4);  // the check mark
  dlg.DestroyWindow();
}

}  // namespace
