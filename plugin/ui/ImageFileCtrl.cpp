// A palette thumbnail: its image is decoded once, when the thumbnail is made, and only redrawn when it paints.
#include "ImageFileCtrl.h"

#include "DesignerChoice.h"
#include "LayoutDlgFrame.h"
#include "ValmoPub.h"

CImageFileCtrl* g_pSelectedThumb = NULL;

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
// The title tip rectangle spans this much from the mouse point: narrower than any name, so the name always shows.
const int kTipWidth = 10;
const int kTipHeight = 30;

}  // namespace

IMPLEMENT_DYNAMIC(CImageFileCtrl, CStatic)

BEGIN_MESSAGE_MAP(CImageFileCtrl, CStatic)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CImageFileCtrl::CImageFileCtrl() : m_pImage(NULL), m_hEmf(NULL) {}

CImageFileCtrl::CImageFileCtrl(CString path) : m_pImage(NULL), m_strPath(path), m_hEmf(NULL) {}

CImageFileCtrl::~CImageFileCtrl() {
  if (g_pSelectedThumb == this) g_pSelectedThumb = NULL;
  DestroyWindow();  // before the metafile it shows goes
  if (m_hEmf != NULL) ::DeleteEnhMetaFile(m_hEmf);
  delete m_pImage;
  m_TitleTip.DestroyWindow();
}

void CImageFileCtrl::ShowImage() {
  ExtractBlockName();
  // Not painted: the name is what the window system, and so a script, knows the thumbnail by.
  SetWindowText(m_strBlkName);
  if (m_pImage == NULL) m_pImage = new mvImage(GetSafeHwnd());
  // A file that cannot be decoded keeps a black thumbnail; its name still works.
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

int CImageFileCtrl::SetEmfResource(UINT id, HINSTANCE module) {
  HRSRC info = ::FindResource(module, MAKEINTRESOURCE(id), VALMO_EMF_RESOURCE_TYPE);
  if (info == NULL) return 0;
  HGLOBAL loaded = ::LoadResource(module, info);
  if (loaded == NULL) return 0;
  const void* bytes = ::LockResource(loaded);
  if (bytes == NULL) return 0;
  HENHMETAFILE emf = ::SetEnhMetaFileBits(::SizeofResource(module, info), static_cast<const BYTE*>(bytes));
  if (emf == NULL) return 0;
  const HENHMETAFILE previous = m_hEmf;
  m_hEmf = emf;
  ModifyStyle(SS_TYPEMASK, SS_ENHMETAFILE);
  SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(m_hEmf));
  if (previous != NULL) ::DeleteEnhMetaFile(previous);
  // STM_SETIMAGE answers the image it replaces, so whether the control took the metafile is asked afterwards.
  const bool styled = (GetStyle() & SS_TYPEMASK) == SS_ENHMETAFILE;
  const bool taken = reinterpret_cast<HENHMETAFILE>(SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE)) == m_hEmf;
  return styled && taken ? 1 : 0;
}

void CImageFileCtrl::OnPaint() {
  // A metafile is shown as the static control shows it.
  if (m_hEmf != NULL) {
    Default();
    return;
  }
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
