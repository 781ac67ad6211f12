// CValmoIniFile: static helpers over profile (ini) files: typed keys, sections and their keys, and the saved screen
// position and size of a window. The file argument is always a full path.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

// Sections of a settings file that hold window positions and sizes, keyed by a window name N:
// N + "X", N + "Y" in the first; N + "Wid", N + "Hei" in the second.
#define VALMO_INI_WINDOW_POS_SECTION "窗口位置"
#define VALMO_INI_WINDOW_SIZE_SECTION "窗口尺寸"

class KORVEL_API CValmoIniFile {
 public:
  // The long forms keep an overload of their own, as int and long differ on the original platform; their values
  // are 32-bit LONGs there.
  static int ReadKey(CString section, CString key, int defaultValue, CString file);
  static long ReadKey(CString section, CString key, long defaultValue, CString file);
  static double ReadKey(CString section, CString key, double defaultValue, CString file);
  static CString ReadKey(CString section, CString key, CString defaultValue, CString file);

  static BOOL WriteKey(CString section, CString key, CString value, CString file);
  static BOOL WriteKey(CString section, CString key, int value, CString file);
  static BOOL WriteKey(CString section, CString key, long value, CString file);
  static BOOL WriteKey(CString section, CString key, double value, CString file);

  // The file comes first here, unlike ReadKey and WriteKey.
  static BOOL DeleteSeg(CString file, CString section);
  static BOOL DeleteKey(CString file, CString section, CString key);

  // Append to the arrays (nothing is emptied first); 0 when the file cannot be opened.
  static int GetSegKey(CStringArray& keys, CString file, CString section);
  static int GetAllSeg(CStringArray& sections, CString file);
  // The keys of the section (GetSegKey) and, for every entry of keys, its value; always 1.
  static int GetSegValue(CStringArray& keys, CStringArray& values, CString file, CString section);

  // An empty name stands for the window's control id. saveSize 1 also saves the size; a window without a client
  // area is not saved (1).
  static BOOL SaveWindowPos(CWnd* window, CString file, CString name, int saveSize);
  // Moves the window to its saved place (100, 50 when none, or when the place lies beyond the desktop) and, when
  // loadSize is not 0 and a size is saved, sizes it; the result of the move.
  static BOOL LoadWindowPos(CWnd* window, CString file, CString name, int loadSize);
};
