// A palette thumbnail: its image is decoded once, when the thumbnail is made,
// and only redrawn when it paints.
#include "ImageFileCtrl.h"

#include "LayoutDlgFrame.h"
#include "PaletteGlue.h"
#include "ValmoPub.h"

CImageFileCtrl* g_pSelectedThumb = NULL;

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
// The title tip rectangle spans this much from the mouse point: narrower than
// any name, so the name always shows.
const int kTipWidth = 10;
const int kTipHeight = 30;

}  // namespace

IMPLEMENT_DYNAMIC(CImageFileCtrl, CStatic)

BEGIN_MESSAGE_MAP(CImageFileCtrl, CStatic)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CImageFileCtrl::CImageFileCtrl() : m_pImage(NULL) {}

CImageFileCtrl::CImageFileCtrl(CString path) : m_pImage(NULL), m_strPath(path) {}

CImageFileCtrl::~CImageFileCtrl() {
  if (g_pSelectedThumb == this) g_pSelectedThumb = NULL;
  delete m_pImage;
  m_TitleTip.DestroyWindow();
  DestroyWindow();
}

void CImageFileCtrl::ShowImage() {
  ExtractBlockName();
  // Not painted: the name is what the window system, and so a script, knows the thumbnail by.
  SetWindowText(m_strBlkName);
  if (m_pImage == NULL) m_pImage = new mvImage(GetSafeHwnd());
  // A file that cannot be decoded keeps a black thumbnail; its name still
  // works.
  if (m_pImage->LoadFile(m_strPath) && m_pImage->IsValid()) m_pImage->FitHeight();
}

void CImageFileCtrl::ExtractBlockName() {
  const int slash = m_strPath.ReverseFind('\\');
  if (slash < 0) return;
  const CString fileName = m_strPath.Mid(slash + 1);
  if (fileName.IsEmpty()) return;
  const int dot = fileName.Find('.');
  if (dot < 0) return;
  m_strBlkName = fileName.Left(dot);
  if (g_strCurBlkName.IsEmpty()) g_strCurBlkName = m_strBlkName;
}

void CImageFileCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kBlack);
  if (m_pImage == NULL) {
    m_pImage = new mvImage(GetSafeHwnd());
    return;
  }
  if (m_pImage->IsValid()) m_pImage->Redraw();
}

// The tip's window is made when the mouse first comes: a palette of many thumbnails is not slowed by windows that
// most of them never show.
void CImageFileCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_TitleTip.GetSafeHwnd() == NULL) m_TitleTip.Create(this);
  const CRect tip(point.x, point.y, point.x + kTipWidth, point.y + kTipHeight);
  m_TitleTip.Show(tip, m_strBlkName, 0);
  CStatic::OnMouseMove(nFlags, point);
}

void CImageFileCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CStatic::OnLButtonDown(nFlags, point);
  if (g_pSelectedThumb != NULL) g_pSelectedThumb->Invalidate(TRUE);
  g_pSelectedThumb = this;
  DrawSelectionFrame();
  g_strCurBlkName = m_strBlkName;
  CValmoPub::SendAcadCommand(VALMO_CANCEL_CHAR);
  CValmoPub::SendAcadCommand(VALMO_DRAWBLK_COMMAND);
}

void CImageFileCtrl::DrawSelectionFrame() {
  CClientDC dc(this);
  CRect frame;
  GetClientRect(&frame);
  frame.DeflateRect(VALMO_THUMB_FRAME_INSET, 0);
  CBrush red(VALMO_THUMB_FRAME_COLOR);
  dc.FrameRect(&frame, &red);
}
