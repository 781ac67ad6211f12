// CPicture: holds one OLE picture (BMP, JPEG, GIF, icon, EMF), loads it from a file, a module's resource or memory,
// draws it into a DC, writes it to a file through the picture's own save routine and converts a folder of pictures.
#pragma once

#include <afxctl.h>
#include <afxwin.h>

#include "KorvelExport.h"

// The caption of every message this class shows.
#define VALMO_PICTURE_ERRCAPTION "文件错误"
// The name of the stream a picture is saved into inside its compound file.
#define VALMO_PICTURE_STREAMNAME u"PICTURE"
// The ending given to each converted file.
#define VALMO_PICTURE_BMPEXT ".bmp"

class KORVEL_API CPicture : public CPictureHolder {
 public:
  CPicture();
  // A copy holds its own reference on the same picture object.
  CPicture(const CPicture& other);
  CPicture& operator=(const CPicture& other);
  virtual ~CPicture();

  // Builds the picture from the bytes, releasing a held one first; 0, holding nothing, when they are no picture.
  BOOL LoadPictureData(unsigned char* pBuffer, int nSize);
  BOOL Load(HINSTANCE hInstance, LPCSTR lpszResourceName, LPCSTR ResourceType);
  // 0 without a message, keeping the picture held, when the file does not exist.
  BOOL Load(CString sFilePathName);
  void UnloadPicture();

  // In HIMETRIC (0.01 mm); 0 when no picture is held.
  long get_Width();
  long get_Height();

  // Draws the source rectangle (HIMETRIC, from the picture's top left; the whole picture when null) upright over
  // the drawing rectangle. A picture that fails to draw raises the out-of-memory exception.
  void Render(CDC* pDC, LPRECT pDrawRect, LPRECT pSrcRect = NULL, LPCRECT prcWBounds = NULL);

  // Writes the picture as a file of its own kind (a bitmap as BMP); 0 when no picture is held or the file cannot
  // be written.
  BOOL SaveAsBitmap(CString sFilePath);

  // Converts every file of m_strImageFolder whose name ends with m_strImageExt into one file per picture, named
  // after it with the ending ".bmp", in the folder m_strBmpPath (the folder of that path when it names a file;
  // beside each picture when empty). 1 when every picture was converted.
  BOOL batConvertImageToBmp();

  CString m_strImageExt;
  CString m_strImageFolder;
  CString m_strBmpPath;

 private:
  static void ShowError(LPCSTR text);
  CString ConvertedPathOf(const CString& strSource) const;
};
