// CSplashDlg opened for real: the shipped logo painted from the top-left corner of the credits control (written
// to splash.png beside the test program for a person to look at), the window's frame and icon, the system menu's
// about entry, and a missing logo.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfpath.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Resource.h"
#include "SplashDlg.h"
#include "TempDir.h"
#include "TestBitmaps.h"

namespace {

const char kShippedLogo[] = VALMO_PROGRAM_DIR "/support/ToolBarBmp/logo.bmp";

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Resolves the link to the real executable, so the picture is written beside the program whatever
// the current folder is.
std::string TestProgramFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

// Pixels are stored row by row from the top: with a width of 300, At(5, 2) reads index 2 * 300 + 5
// = 605. At does not check its arguments, so callers first make sure that the rectangle lies
// inside the capture.
struct SplashCapture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

SplashCapture Shot(HWND window) {
  SplashCapture shot;
  EXPECT_TRUE(PfCapturePixels(window, shot.pixels, shot.width, shot.height));
  return shot;
}

// The credits control's rectangle inside the dialog window.
CRect CreditsRect(const CSplashDlg& dialog) {
  CRect windowRect, controlRect;
  dialog.GetWindowRect(&windowRect);
  dialog.GetDlgItem(IDC_CREDITS)->GetWindowRect(&controlRect);
  // Both rectangles are in screen coordinates. Taking off the window's corner gives positions that
  // match the capture: a control at 102 in a window at 100 starts at column 2.
  controlRect.OffsetRect(-windowRect.left, -windowRect.top);
  return controlRect;
}

// Opens the splash screen modelessly for one test.
class SplashTest : public ::testing::Test {
 protected:
  void Open(const CString& installDir) {
    // Replaces the dialog object of an earlier Open, so a test that opens twice destroys the first
    // window beforehand.
    dialog_ = std::make_unique<CSplashDlg>(nullptr, installDir);
    ASSERT_TRUE(dialog_->Create(IDD_SPLASH));
  }
  void TearDown() override {
    // The window has to go before its C++ object does. The handle is null when the test has
    // already destroyed the window or Create failed.
    if (dialog_ && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
  }

  std::unique_ptr<CSplashDlg> dialog_;
};

}  // namespace

TEST_F(SplashTest, ShowsTheShippedLogoTiledFromTheTopLeftCorner) {
  Picture logo;
  ASSERT_TRUE(ReadBmp24(ReadHostFile(kShippedLogo), logo)) << "the staged logo " << kShippedLogo;
  Open(PfWindowsPath(VALMO_PROGRAM_DIR).c_str());

  const std::string png = TestProgramFolder() + "/splash.png";
  EXPECT_TRUE(PfSaveWindowPng(dialog_->GetSafeHwnd(), png.c_str())) << png;
  SplashCapture shot = Shot(dialog_->GetSafeHwnd());
  CRect credits = CreditsRect(*dialog_);
  ASSERT_FALSE(credits.IsRectEmpty());
  ASSERT_LE(credits.right, shot.width);
  ASSERT_LE(credits.bottom, shot.height);
  // Counted rather than checked one by one, so a wrong picture gives one failure and not one for
  // each pixel.
  int mismatches = 0;
  for (int y = 0; y < credits.Height(); ++y) {
    for (int x = 0; x < credits.Width(); ++x) {
      // The remainder repeats the logo in both directions: with a logo 100 pixels wide, column 230
      // of the control must show the logo's column 30.
      if (shot.At(credits.left + x, credits.top + y) != logo.At(x % logo.width, y % logo.height)) ++mismatches;
    }
  }
  EXPECT_EQ(0, mismatches);
}

TEST_F(SplashTest, WithoutALogoTheControlIsBlack) {
  TempDir install;
  // The first folder has a logo file that is not a bitmap, the second has no file at all; both
  // must leave the control black.
  install.Write("support/ToolBarBmp/logo.bmp", "BA not a picture");
  for (const std::string& folder : {install.WindowsPath(), install.WindowsFile("nothing-here")}) {
    SCOPED_TRACE(folder);
    Open(folder.c_str());
    SplashCapture shot = Shot(dialog_->GetSafeHwnd());
    CRect credits = CreditsRect(*dialog_);
    // An empty rectangle would let the loops below pass without looking at a pixel.
    ASSERT_FALSE(credits.IsRectEmpty());
    for (int y = credits.top; y < credits.bottom; ++y) {
      for (int x = credits.left; x < credits.right; ++x) ASSERT_EQ(RGB(0, 0, 0), shot.At(x, y)) << x << "," << y;
    }
    // Closes this window so that the next round can open its own.
    dialog_->DestroyWindow();
  }
}

TEST_F(SplashTest, IsATopmostTaskBarWindowOfTheTemplateSizeWithTheLauncherIcon) {
  Open(PfWindowsPath(VALMO_PROGRAM_DIR).c_str());
  DWORD style = dialog_->GetStyle();
  // WS_CAPTION is made up of the border and dialog frame bits, so this comparison rules out either
  // of them as well as a title bar.
  EXPECT_EQ((DWORD)WS_POPUP, style & (WS_POPUP | WS_CAPTION | WS_CHILD));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(dialog_->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(dialog_->GetExStyle() & WS_EX_APPWINDOW);

  // The size is in dialog units, which MapDialogRect turns into pixels by the dialog's font, so
  // the test does not depend on the font's size.
  CRect units(0, 0, 311, 191), window;
  ::MapDialogRect(dialog_->GetSafeHwnd(), &units);
  dialog_->GetWindowRect(&window);
  EXPECT_EQ(units.Width(), window.Width());
  EXPECT_EQ(units.Height(), window.Height());
  // The control leaves a margin of one dialog unit on each side of the 311 by 191 window.
  CRect credits(1, 1, 310, 190);
  ::MapDialogRect(dialog_->GetSafeHwnd(), &credits);
  EXPECT_EQ(credits, CreditsRect(*dialog_));

  // LoadIcon returns the same shared handle for the same resource, so comparing handles is enough
  // to compare icons.
  HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(icon, dialog_->GetIcon(TRUE));
  EXPECT_EQ(icon, dialog_->GetIcon(FALSE));
}

TEST_F(SplashTest, SystemMenuEndsWithTheAboutEntry) {
  Open(PfWindowsPath(VALMO_PROGRAM_DIR).c_str());
  // FALSE asks for the window's own copy of the menu with its changes; TRUE would reset it to the
  // standard one.
  HMENU menu = ::GetSystemMenu(dialog_->GetSafeHwnd(), FALSE);
  ASSERT_NE(nullptr, menu);
  int count = ::GetMenuItemCount(menu);
  // The checks below look at the last two positions, so there must be at least two entries.
  ASSERT_GE(count, 2);
  char text[128] = "";
  EXPECT_GT(::GetMenuString(menu, IDM_ABOUTBOX, text, sizeof(text), MF_BYCOMMAND), 0);
  EXPECT_STREQ("关于 Quenta(&A)...", text);
  EXPECT_EQ((UINT)IDM_ABOUTBOX, ::GetMenuItemID(menu, count - 1));
  EXPECT_TRUE(::GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(SplashTest, AboutCommandsOpenTheAboutDialog) {
  Open(PfWindowsPath(VALMO_PROGRAM_DIR).c_str());
  std::vector<std::string> captions;
  HWND owner = NULL;
  HICON icon = NULL;
  // The about dialog is modal, so the SendMessage that opens it returns only after the dialog
  // closes. The handler therefore notes what it needs while the window exists and then presses OK.
  PfAutoOnDialog(IDD_ABOUTBOX, [&](HWND about) {
    captions.push_back(PfAutoGetText(about));
    owner = ::GetParent(about);
    icon = (HICON)::SendMessage(::GetWindow(about, GW_CHILD), STM_GETICON, 0, 0);  // the first control
    PfAutoClick(PfAutoFindControl(about, IDOK));
  });
  // The low four bits of a system command are the system's: 16 to 31 are all the about entry.
  const UINT commands[] = {IDM_ABOUTBOX, IDM_ABOUTBOX + 15, IDM_ABOUTBOX + 16};
  for (UINT command : commands) dialog_->SendMessage(WM_SYSCOMMAND, command, 0);
  PfAutoRemoveDialogHandlers();
  // Two captions for three commands: the first two open the dialog, while IDM_ABOUTBOX + 16 falls
  // in the next group of sixteen and opens nothing.
  EXPECT_EQ((std::vector<std::string>{"关于 Quenta", "关于 Quenta"}), captions);
  EXPECT_EQ(dialog_->GetSafeHwnd(), owner);
  EXPECT_NE(nullptr, icon);
}
