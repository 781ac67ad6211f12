// CValmoIniFile: typed keys over the Windows profile functions, section and key listings read from the file as
// text, and window positions kept in two sections of a settings file.
#include "ValmoIniFile.h"

#include <stdlib.h>
#include <string.h>

namespace {

const DWORD kTextBufferSize = 26000;
const DWORD kNumberBufferSize = 260;
const int kFallbackLeft = 100;
const int kFallbackTop = 50;

CString FormatDouble(double value) {
  CString text;
  text.Format("%f", value);
  return text;
}

// The window's keys: its name, or its control id when the name is empty.
CString WindowKeyName(CWnd* window, const CString& name) {
  if (!name.IsEmpty()) return name;
  CString id;
  id.Format("%d", window->GetDlgCtrlID());
  return id;
}

// A section's header line, "[" + name + "]", compared over its own length with a trimmed line.
bool IsSectionHeader(CString line, const CString& header) {
  line.Trim();
  return strncmp(line, header, header.GetLength()) == 0;
}

// Lines after a matching header, up to the next line that begins with "[": the text before the first "=" of each
// line that has one after its first character.
void ReadSectionKeys(CStdioFile& file, CStringArray& keys) {
  CString line;
  while (file.ReadString(line)) {
    if (line.IsEmpty()) continue;
    int equals = line.Find('=');
    if (equals > 0)
      keys.Add(line.Left(equals));
    else if (line[0] == '[')
      return;
  }
}

}  // namespace

// --- Keys ---

int CValmoIniFile::ReadKey(CString section, CString key, int defaultValue, CString file) {
  return (int)::GetPrivateProfileInt(section, key, defaultValue, file);
}

long CValmoIniFile::ReadKey(CString section, CString key, long defaultValue, CString file) {
  // The profile function answers a UINT; a stored negative number is a negative 32-bit LONG.
  return (LONG)::GetPrivateProfileInt(section, key, (INT)defaultValue, file);
}

double CValmoIniFile::ReadKey(CString section, CString key, double defaultValue, CString file) {
  char buffer[kNumberBufferSize];
  ::GetPrivateProfileString(section, key, FormatDouble(defaultValue), buffer, kNumberBufferSize, file);
  return atof(buffer);
}

CString CValmoIniFile::ReadKey(CString section, CString key, CString defaultValue, CString file) {
  CString value;
  ::GetPrivateProfileString(section, key, defaultValue, value.GetBuffer(kTextBufferSize), kTextBufferSize, file);
  value.ReleaseBuffer();
  return value;
}

BOOL CValmoIniFile::WriteKey(CString section, CString key, CString value, CString file) {
  return ::WritePrivateProfileString(section, key, value, file);
}

BOOL CValmoIniFile::WriteKey(CString section, CString key, int value, CString file) {
  CString text;
  text.Format("%d", value);
  return WriteKey(section, key, text, file);
}

BOOL CValmoIniFile::WriteKey(CString section, CString key, long value, CString file) {
  CString text;
  text.Format("%ld", (LONG)value);
  return WriteKey(section, key, text, file);
}

BOOL CValmoIniFile::WriteKey(CString section, CString key, double value, CString file) {
  return WriteKey(section, key, FormatDouble(value), file);
}

BOOL CValmoIniFile::DeleteSeg(CString file, CString section) {
  return ::WritePrivateProfileString(section, NULL, NULL, file);
}

BOOL CValmoIniFile::DeleteKey(CString file, CString section, CString key) {
  return ::WritePrivateProfileString(section, key, NULL, file);
}

// --- Listings ---

int CValmoIniFile::GetSegKey(CStringArray& keys, CString file, CString section) {
  CStdioFile text;
  if (!text.Open(file, CFile::modeRead | CFile::typeText)) return 0;
  CString header = "[" + section + "]";
  CString line;
  // A section that occurs twice contributes twice; the line that ends a section is not itself looked at again.
  while (text.ReadString(line)) {
    if (IsSectionHeader(line, header)) ReadSectionKeys(text, keys);
  }
  return 1;
}

int CValmoIniFile::GetAllSeg(CStringArray& sections, CString file) {
  CStdioFile text;
  if (!text.Open(file, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return 0;
  CString line;
  while (text.ReadString(line)) {
    line.Trim();
    int length = line.GetLength();
    if (length > 2 && line[0] == '[' && line[length - 1] == ']') sections.Add(line.Mid(1, length - 2));
  }
  return 1;
}

int CValmoIniFile::GetSegValue(CStringArray& keys, CStringArray& values, CString file, CString section) {
  GetSegKey(keys, file, section);
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) values.Add(ReadKey(section, keys[i], CString(), file));
  return 1;
}

// --- Window positions ---

BOOL CValmoIniFile::SaveWindowPos(CWnd* window, CString file, CString name, int saveSize) {
  CRect windowRect, clientRect;
  window->GetWindowRect(&windowRect);
  window->GetClientRect(&clientRect);
  // A minimised or empty window would store a place it cannot be shown at; the old one stays.
  if (clientRect.Width() <= 0 || clientRect.Height() <= 0) return TRUE;

  long left = windowRect.left;
  long top = windowRect.top;
  if (left < 0 || top < 0) {
    left = kFallbackLeft;
    top = kFallbackTop;
  }
  CString keyName = WindowKeyName(window, name);
  BOOL written = WriteKey(VALMO_INI_WINDOW_POS_SECTION, keyName + "X", left, file);
  written = WriteKey(VALMO_INI_WINDOW_POS_SECTION, keyName + "Y", top, file);
  if (saveSize == 1) {
    written = WriteKey(VALMO_INI_WINDOW_SIZE_SECTION, keyName + "Wid", windowRect.Width(), file);
    written = WriteKey(VALMO_INI_WINDOW_SIZE_SECTION, keyName + "Hei", windowRect.Height(), file);
  }
  return written;
}

BOOL CValmoIniFile::LoadWindowPos(CWnd* window, CString file, CString name, int loadSize) {
  CString keyName = WindowKeyName(window, name);
  long left = ReadKey(VALMO_INI_WINDOW_POS_SECTION, keyName + "X", (long)kFallbackLeft, file);
  long top = ReadKey(VALMO_INI_WINDOW_POS_SECTION, keyName + "Y", (long)kFallbackTop, file);
  int width = ReadKey(VALMO_INI_WINDOW_SIZE_SECTION, keyName + "Wid", -1, file);
  int height = ReadKey(VALMO_INI_WINDOW_SIZE_SECTION, keyName + "Hei", -1, file);

  // A place saved on a larger desktop would put the window out of sight.
  CRect desktop;
  CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
  if (desktop.right < left) left = kFallbackLeft;
  if (desktop.bottom < top) top = kFallbackTop;

  if (loadSize != 0 && width > 0 && height > 0)
    return ::SetWindowPos(window->GetSafeHwnd(), HWND_TOP, (int)left, (int)top, width, height, SWP_ASYNCWINDOWPOS);
  return ::SetWindowPos(window->GetSafeHwnd(), HWND_TOP, (int)left, (int)top, 0, 0, SWP_NOSIZE);
}
