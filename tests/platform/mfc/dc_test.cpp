// The drawing classes: MFC's composite helpers (FillSolidRect, Draw3dRect) on a memory DC with a CBitmap, a
// window that paints itself through CPaintDC, and an owner-drawn button drawing itself through reflection.
#include <pfcapture.h>

#include <vector>

#include "WndTestSupport.h"

namespace {

using DcTest = WndTest;

TEST_F(DcTest, CompositeHelpersDrawOnAMemoryBitmap) {
  CClientDC screen(NULL);
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
  CBitmap* previous = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
  memory.Draw3dRect(2, 2, 10, 6, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(memory.GetBkColor(), RGB(0, 0, 255));  // as MFC leaves it: the last colour filled
  memory.SelectObject(previous);

  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfBitmapPixels(bitmap, pixels, width, height));
  auto at = [&](int x, int y) { return pixels[(size_t)(y * width + x)]; };
  EXPECT_EQ(at(2, 2), RGB(255, 0, 0));   // top-left corner
  EXPECT_EQ(at(10, 2), RGB(255, 0, 0));  // top edge up to cx - 1
  EXPECT_EQ(at(11, 2), RGB(0, 0, 255));  // right edge
  EXPECT_EQ(at(2, 7), RGB(0, 0, 255));   // bottom edge
  EXPECT_EQ(at(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(at(12, 5), RGB(255, 255, 255));

  BITMAP info = {};
  EXPECT_EQ(bitmap.GetBitmap(&info), (int)sizeof info);
  EXPECT_EQ(info.bmWidth, 20);
  EXPECT_EQ(info.bmHeight, 10);
}

// Paints its client area green through CPaintDC, and answers the background erase itself.
class CGreenWnd : public CWnd {
 public:
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    CRect client;
    GetClientRect(&client);
    CBrush green(RGB(0, 160, 0));
    dc.FillRect(&client, &green);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGreenWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// An owner-drawn button draws itself (red when pushed, blue otherwise) from the reflected WM_DRAWITEM.
class CColourButton : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
    states.push_back(lpDrawItemStruct->itemState);
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    bool pushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&lpDrawItemStruct->rcItem, pushed ? RGB(255, 0, 0) : RGB(0, 0, 255));
  }
};

TEST_F(DcTest, WindowsPaintThemselvesThroughTheirMaps) {
  CGreenWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, NULL, NULL));
  CColourButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 30), &wnd, 7));
  wnd.UpdateWindow();
  EXPECT_GE(wnd.paints, 1);

  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(wnd.m_hWnd, pixels, width, height));
  EXPECT_EQ(pixels[(size_t)(5 * width + 5)], RGB(0, 160, 0));
  EXPECT_EQ(pixels[(size_t)(20 * width + 20)], RGB(0, 0, 255));
  ASSERT_FALSE(button.states.empty());
  EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);

  button.SetState(TRUE);  // held down
  ASSERT_TRUE(PfCapturePixels(wnd.m_hWnd, pixels, width, height));
  EXPECT_EQ(pixels[(size_t)(20 * width + 20)], RGB(255, 0, 0));
  EXPECT_NE(button.states.back() & ODS_SELECTED, 0u);
  wnd.DestroyWindow();
}

}  // namespace

// A handle's object follows what the program attaches and detaches, however often it was asked for just before;
// a window's DC asked for again and again is one temporary CDC.
TEST_F(DcTest, FromHandleFollowsAttachAndDetach) {
  HFONT hFont = ::CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  CGdiObject* pTemporary = CGdiObject::FromHandle(hFont);
  ASSERT_NE(pTemporary, nullptr);
  EXPECT_EQ(CGdiObject::FromHandle(hFont), pTemporary);
  CFont font;
  ASSERT_TRUE(font.Attach(hFont));
  EXPECT_EQ(CGdiObject::FromHandle(hFont), &font);
  EXPECT_EQ(font.Detach(), hFont);
  CGdiObject* pAgain = CGdiObject::FromHandle(hFont);
  ASSERT_NE(pAgain, nullptr);
  EXPECT_NE(pAgain, &font);
  EXPECT_EQ(pAgain->m_hObject, hFont);
  ::DeleteObject(hFont);

  CWnd* pDesktop = CWnd::GetDesktopWindow();
  CDC* pFirst = pDesktop->GetDC();
  ASSERT_NE(pFirst, nullptr);
  pDesktop->ReleaseDC(pFirst);
  for (int i = 0; i < 100; i++) {
    CDC* pDC = pDesktop->GetDC();
    ASSERT_EQ(pDC, pFirst);
    pDesktop->ReleaseDC(pDC);
  }
}
