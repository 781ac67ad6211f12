// mvImage: draws one image file into a window that someone else owns, through GDI+: four display modes (actual
// size, fit the window, its height or its width), turns in steps of 90 degrees, zoom in steps of 10 percent,
// scrolling forwarded by the owner, and one frame at a time of a multi-frame file.
#pragma once

#include <afxwin.h>
#include <gdiplus.h>

#include <vector>

#include "KorvelExport.h"

class KORVEL_API mvImage {
 public:
  // Display modes.
  enum { MODE_ACTUAL = 0, MODE_FIT_WINDOW = 1, MODE_FIT_HEIGHT = 2, MODE_FIT_WIDTH = 3 };

  explicit mvImage(HWND hWnd);
  mvImage();
  virtual ~mvImage();
  mvImage(const mvImage&) = delete;
  mvImage& operator=(const mvImage&) = delete;

  // Decodes the file; false (and no image) when it cannot be decoded. Resets rotation, zoom, mode and offsets.
  bool LoadFile(const CString& path);
  bool IsValid() const;
  bool Redraw();
  bool Paint(bool clear);

  bool FitWindow();
  bool ActualSize();
  bool FitHeight();
  bool FitWidth();
  bool ZoomIn();
  bool ZoomOut();
  void RotateLeft();
  void RotateRight();
  // The owner forwards its WM_VSCROLL, WM_HSCROLL and WM_SIZE here.
  bool VScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  bool HScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  bool Resize(UINT nType, int cx, int cy);

  void SelectFrame(UINT index);
  void NextFrame();
  void PrevFrame();
  void FirstFrame();
  void LastFrame();

  // The image's size in pixels, corrected for unequal horizontal and vertical resolutions.
  bool GetPixelSize(int& width, int& height);

  static int GetEncoderClsid(const WCHAR* mimeType, CLSID* pClsid);
  // Deletes this viewer's temporary file; a file that is not there is no error.
  void DeleteTempFile();
  static CString GetFileTitle(CString path);
  static CString GetFileExt(CString path);

 private:
  // One screen axis of the drawn image: the offset that scrolls it and how the image's start on the screen
  // follows that offset (start = base + sign * offset).
  struct Axis {
    int* offset;
    int sign;
    int base;
    int client;
    int extent;
    int bar;  // SB_HORZ or SB_VERT
  };

  bool CanLayOut() const { return m_bLoaded && m_hWnd != NULL && m_pImage != NULL; }
  bool IsUpright() const { return m_fRotation == 0.0f || m_fRotation == 180.0f; }
  void LayOut();
  template <typename Change>
  bool Relayout(Change change);
  bool ShowInMode(int mode);
  void DisplaySize(int cw, int ch, int pw, int ph);
  void PlaceOrigin(int cw, int ch, bool anchored);
  Axis HorizontalAxis(int cw);
  Axis VerticalAxis(int ch);
  void SettleBar(const Axis& axis, bool shown);
  bool ShowBar(int bar, bool show);
  bool Scroll(int bar, UINT nSBCode, UINT nPos);
  bool MakeTempFile();
  Gdiplus::Image* Decode(const CString& path);

  bool m_bVBarShown;
  bool m_bHBarShown;
  bool m_bBusy;
  bool m_bMultiFrame;
  CString m_strPath;
  std::vector<GUID> m_frameDimensions;
  UINT m_nFrameCount;
  UINT m_nCurFrame;
  bool m_bZoomed;
  double m_dZoom;
  int m_nXOffset;
  int m_nYOffset;
  SCROLLINFO m_siHorz;
  SCROLLINFO m_siVert;
  int m_nMode;
  float m_fRotation;
  Gdiplus::Image* m_pImage;
  bool m_bLoaded;
  int m_nImageX;
  int m_nImageY;
  int m_nDisplayWidth;
  int m_nDisplayHeight;
  int m_nPixelWidth;
  int m_nPixelHeight;
  HWND m_hWnd;
  CString m_strTempFile;  // this viewer's copy of the frame shown, made on first use
};
