// CPicture: loading through OleLoadPicture, drawing, saving through a compound file, and the folder conversion.
#include "Picture.h"

#include <objidl.h>
#include <shlwapi.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ValmoFile.h"
#include "ValmoPub.h"

namespace {

// The buffers for the message are one character longer, for the terminator.
const UINT kMaxErrorText = 255;
// Compound files demand exclusive sharing for the streams inside them; the same mode serves the
// storage and its stream.
const DWORD kStorageMode = STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE;

// Releases a COM interface when it goes.
template <typename T>
class CComRelease {
 public:
  CComRelease() : m_p(NULL) {}
  ~CComRelease() {
    if (m_p != NULL) m_p->Release();
  }
  // Two holders of one pointer would release it twice.
  CComRelease(const CComRelease&) = delete;
  CComRelease& operator=(const CComRelease&) = delete;
  // Meant for out parameters of calls that create an interface. The pointer is overwritten without
  // a release, so it may be used only while the holder is empty.
  T** operator&() { return &m_p; }
  T* operator->() const { return m_p; }
  T* get() const { return m_p; }

 private:
  T* m_p;
};

// The whole content of a stream from its start; empty when it cannot be read.
bool ReadWholeStream(IStream* pStream, ULONG nSize, unsigned char* pBuffer, ULONG& nRead) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  nRead = 0;
  // After a save the position stands at the end of the stream, where a read would find nothing.
  if (FAILED(pStream->Seek(start, STREAM_SEEK_SET, NULL))) return false;
  // A short read counts as failure, though nRead still tells how much arrived.
  return SUCCEEDED(pStream->Read(pBuffer, nSize, &nRead)) && nRead == nSize;
}

}  // namespace

CPicture::CPicture() {}

CPicture::CPicture(const CPicture& other)
    : CPictureHolder(),
      m_strImageExt(other.m_strImageExt),
      m_strImageFolder(other.m_strImageFolder),
      m_strBmpPath(other.m_strBmpPath) {
  // The picture object is shared, not duplicated; the added reference balances the release made
  // when this holder goes.
  m_pPict = other.m_pPict;
  if (m_pPict != NULL) m_pPict->AddRef();
}

CPicture& CPicture::operator=(const CPicture& other) {
  if (this == &other) return *this;
  if (other.m_pPict != NULL) other.m_pPict->AddRef();  // before the release: both may hold one object
  if (m_pPict != NULL) m_pPict->Release();
  m_pPict = other.m_pPict;
  m_strImageExt = other.m_strImageExt;
  m_strImageFolder = other.m_strImageFolder;
  m_strBmpPath = other.m_strBmpPath;
  return *this;
}

// The base class releases the picture in its own destructor; a release here without clearing the
// pointer would count down twice.
CPicture::~CPicture() {}

void CPicture::ShowError(LPCSTR text) {
  CWnd* pMain = AfxGetMainWnd();
  ::MessageBoxExA(pMain != NULL ? pMain->GetSafeHwnd() : NULL, text, VALMO_PICTURE_ERRCAPTION, MB_ICONERROR,
                  LANG_ENGLISH);
}

BOOL CPicture::LoadPictureData(unsigned char* pBuffer, int nSize) {
  UnloadPicture();  // a picture written over would never be released
  if (pBuffer == NULL || nSize <= 0) return FALSE;
  // CreateStreamOnHGlobal needs movable memory. The bytes are copied into it, so the caller keeps
  // its buffer and may free it after the call.
  HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
  if (hGlobal == NULL) {
    ShowError("Can not allocate enough memory\t");
    return FALSE;
  }
  void* pData = ::GlobalLock(hGlobal);
  memcpy(pData, pBuffer, nSize);
  ::GlobalUnlock(hGlobal);

  IStream* pStream = NULL;
  // TRUE hands the memory to the stream, which frees it with its last reference. From here on it
  // must not be freed by hand.
  if (FAILED(::CreateStreamOnHGlobal(hGlobal, TRUE, &pStream))) {
    ::GlobalFree(hGlobal);  // no stream took it over
    return FALSE;
  }
  // FALSE makes the picture keep its original format, which lets SaveAsBitmap write a file of the
  // picture's own kind later.
  HRESULT hr = ::OleLoadPicture(pStream, nSize, FALSE, IID_IPicture, (LPVOID*)&m_pPict);
  pStream->Release();
  if (hr == E_NOINTERFACE) ShowError("IPicture interface is not supported\t");
  if (FAILED(hr)) m_pPict = NULL;
  return SUCCEEDED(hr) && m_pPict != NULL;
}

BOOL CPicture::Load(HINSTANCE hInstance, LPCSTR lpszResourceName, LPCSTR ResourceType) {
  UnloadPicture();
  HRSRC hResource = ::FindResourceA(hInstance, lpszResourceName, ResourceType);
  if (hResource == NULL) {
    ShowError("FindResource() Failed\t");
    return FALSE;
  }
  HGLOBAL hData = ::LoadResource(hInstance, hResource);
  if (hData == NULL) {
    ShowError("LoadResource() Failed\t");
    return FALSE;
  }
  unsigned char* pBytes = (unsigned char*)::LockResource(hData);
  if (pBytes == NULL) {
    ShowError("LockResource() Failed\t");
    return FALSE;
  }
  // LoadPictureData copies the bytes, and the resource memory belongs to the module, so nothing is
  // freed here.
  return LoadPictureData(pBytes, (int)::SizeofResource(hInstance, hResource));
}

BOOL CPicture::Load(CString sFilePathName) {
  // This test stands before the unload, so a missing file keeps the held picture. A failure
  // further down leaves none.
  if (!::PathFileExistsA(sFilePathName)) return FALSE;
  UnloadPicture();
  CFile file;
  CFileException error;
  if (!file.Open(sFilePathName, CFile::modeRead | CFile::typeBinary, &error)) {
    char szCause[kMaxErrorText + 1] = "";
    error.GetErrorMessage(szCause, kMaxErrorText);
    ShowError(szCause);
    return FALSE;
  }
  const ULONGLONG nLength = file.GetLength();
  if (nLength == 0 || nLength > (ULONGLONG)INT_MAX) return FALSE;  // nothing to read, or more than a picture holds
  unsigned char* pBuffer = (unsigned char*)malloc((size_t)nLength);
  if (pBuffer == NULL) {
    ShowError("Can not allocate enough memory\t");
    return FALSE;
  }
  BOOL bLoaded = FALSE;
  if (file.Read(pBuffer, (UINT)nLength) > 0) bLoaded = LoadPictureData(pBuffer, (int)nLength);
  file.Close();
  free(pBuffer);
  return bLoaded;
}

void CPicture::UnloadPicture() {
  if (m_pPict == NULL) return;
  m_pPict->Release();
  // Clearing the pointer makes a second call do nothing and keeps the base class from releasing
  // the picture again.
  m_pPict = NULL;
}

long CPicture::get_Width() {
  OLE_XSIZE_HIMETRIC nWidth = 0;
  if (m_pPict != NULL) m_pPict->get_Width(&nWidth);
  return nWidth;
}

long CPicture::get_Height() {
  OLE_YSIZE_HIMETRIC nHeight = 0;
  if (m_pPict != NULL) m_pPict->get_Height(&nHeight);
  return nHeight;
}

void CPicture::Render(CDC* pDC, LPRECT pDrawRect, LPRECT pSrcRect, LPCRECT prcWBounds) {
  if (pDC == NULL || m_pPict == NULL || pDrawRect == NULL) return;
  const long nWidth = get_Width(), nHeight = get_Height();
  CRect rcSource(0, 0, nWidth, nHeight);
  // For a picture 1000 high, the whole source starts at 1000 - 0 = 1000 with a height of -1000. A
  // source rectangle from top 200 to bottom 500 starts at 800 with a height of -300 and so ends at
  // 500, measured from the bottom edge.
  if (pSrcRect != NULL) rcSource = *pSrcRect;
  // The picture measures its source upwards from its bottom edge: start at the top and run down, so that it
  // stands upright.
  HRESULT hr = m_pPict->Render(pDC->GetSafeHdc(), pDrawRect->left, pDrawRect->top, pDrawRect->right - pDrawRect->left,
                               pDrawRect->bottom - pDrawRect->top, rcSource.left, nHeight - rcSource.top,
                               rcSource.Width(), -rcSource.Height(), prcWBounds);
  if (FAILED(hr)) AfxThrowMemoryException();
}

BOOL CPicture::SaveAsBitmap(CString sFilePath) {
  if (m_pPict == NULL) return FALSE;
  // The picture goes into a stream of a compound file in memory, from there into a buffer and then
  // to disk. The holders are released in reverse order of declaration: the stream first, then the
  // storage, then the bytes beneath them.
  CComRelease<ILockBytes> lockBytes;
  if (FAILED(::CreateILockBytesOnHGlobal(NULL, TRUE, &lockBytes))) return FALSE;
  CComRelease<IStorage> storage;
  if (FAILED(::StgCreateDocfileOnILockBytes(lockBytes.get(), kStorageMode, 0, &storage))) return FALSE;
  CComRelease<IStream> stream;
  if (FAILED(storage->CreateStream(VALMO_PICTURE_STREAMNAME, kStorageMode, 0, 0, &stream))) return FALSE;
  LONG nSaved = 0;
  // nSaved receives the number of bytes written and sizes the buffer below, so zero or less ends
  // the save.
  if (FAILED(m_pPict->SaveAsFile(stream.get(), TRUE, &nSaved)) || nSaved <= 0) return FALSE;

  // Read back from the stream itself: a small picture lives in the compound file's mini stream, not in its
  // trailing sectors.
  unsigned char* pBuffer = (unsigned char*)malloc((size_t)nSaved);
  if (pBuffer == NULL) {
    ShowError("Can not allocate enough memory\t");
    return FALSE;
  }
  ULONG nRead = 0;
  BOOL bSaved = FALSE;
  // The target is created only once all bytes are in memory, so a failure up to here leaves an
  // existing file of that name untouched.
  if (ReadWholeStream(stream.get(), (ULONG)nSaved, pBuffer, nRead)) {
    CFile file;
    CFileException error;
    if (file.Open(sFilePath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
      file.Write(pBuffer, nRead);
      file.Close();
      bSaved = TRUE;
    } else {
      char szCause[kMaxErrorText + 1] = "";
      error.GetErrorMessage(szCause, kMaxErrorText);
      ShowError(szCause);
    }
  }
  free(pBuffer);
  return bSaved;
}

CString CPicture::ConvertedPathOf(const CString& strSource) const {
  CString strFolder;
  if (m_strBmpPath.IsEmpty())
    strFolder = CValmoFile::GetPathFromFileName(strSource);
  else if (::PathIsDirectoryA(m_strBmpPath))
    strFolder = m_strBmpPath;
  else
    strFolder = CValmoFile::GetPathFromFileName(m_strBmpPath);
  CValmoFile::AddDirSep(strFolder);
  CString strName = CValmoFile::GetNameFromFileName(strSource);
  const int nDot = strName.ReverseFind('.');
  // Only the last ending is cut: a.b.jpg has its last dot at position 3 and becomes a.b.bmp. A
  // name whose only dot comes first, such as .jpg, is kept whole and becomes .jpg.bmp.
  if (nDot > 0) strName = strName.Left(nDot);
  return strFolder + strName + VALMO_PICTURE_BMPEXT;
}

BOOL CPicture::batConvertImageToBmp() {
  CString strExt = m_strImageExt;
  if (!strExt.IsEmpty() && strExt[0] == '.') strExt = strExt.Mid(1);  // the listing takes the ending without it
  CStringArray aryFiles;
  if (!CValmoPub::GetFilesInFolder(m_strImageFolder, strExt, aryFiles)) return FALSE;
  // One failure does not stop the run; it only turns the result to 0. An empty listing gives 1.
  BOOL bAll = TRUE;
  for (INT_PTR i = 0; i < aryFiles.GetSize(); ++i) {
    // The save must depend on the load: Load keeps the previous picture when a file has vanished
    // since the listing, and saving then would write that picture under the wrong name. The last
    // picture loaded stays held after the run.
    if (!Load(aryFiles[i]) || !SaveAsBitmap(ConvertedPathOf(aryFiles[i]))) bAll = FALSE;
  }
  return bAll;
}
