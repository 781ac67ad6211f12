// CString of MFC's multi-byte build: a byte string in the ANSI code page (936), lengths and positions in bytes,
// aware of double-byte characters where MFC is (searching, trimming, case changes, reversing).
#pragma once

#include <windows.h>
#include <cstdarg>

// One pointer to the characters, with the length and capacity kept in a block in front of them, as MFC keeps them.
// A CString can therefore be moved bytewise (collections relocate their elements with memmove), and a default or
// emptied CString points at a shared empty text until it is written to.
class PF_API CString {
 public:
  CString();
  CString(const CString& other);
  CString(CString&& other) noexcept;
  CString(LPCSTR text);              // null gives an empty text
  CString(LPCSTR text, int length);  // the first length bytes (stops at none: embedded zeros are kept)
  CString(const unsigned char* text);
  CString(char ch, int repeat = 1);
  CString(LPCWSTR text);  // converted to the ANSI code page
  CString(LPCWSTR text, int length);
  ~CString();

  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  CString& operator=(LPCSTR text);
  CString& operator=(const unsigned char* text);
  CString& operator=(char ch);
  CString& operator=(LPCWSTR text);

  CString& operator+=(const CString& other);
  CString& operator+=(LPCSTR text);
  CString& operator+=(char ch);

  // --- Attributes and buffer access ---
  int GetLength() const;
  bool IsEmpty() const;
  void Empty();
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const;
  operator LPCSTR() const { return m_pszData; }
  LPCSTR GetString() const { return m_pszData; }

  // A writable buffer of at least minLength bytes (plus the terminator) holding the current text; the length is
  // settled by ReleaseBuffer (-1: up to the first zero byte).
  LPSTR GetBuffer();
  LPSTR GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);
  LPSTR GetBufferSetLength(int length);
  void FreeExtra();
  void Preallocate(int length);
  int GetAllocLength() const;
  LPSTR LockBuffer();
  void UnlockBuffer();

  void SetString(LPCSTR text);
  void SetString(LPCSTR text, int length);
  void Append(LPCSTR text);
  void Append(LPCSTR text, int length);
  void Append(const CString& other);
  void AppendChar(char ch);

  // --- Comparison: <0, 0 or >0 ---
  int Compare(LPCSTR text) const;        // bytes, as _mbscmp
  int CompareNoCase(LPCSTR text) const;  // single-byte letters folded, as _mbsicmp
  int Collate(LPCSTR text) const;        // the C locale's collation is the byte order
  int CollateNoCase(LPCSTR text) const;

  // --- Extraction (positions and counts in bytes, clamped to the text) ---
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCSTR charSet) const;
  CString SpanExcluding(LPCSTR charSet) const;
  // The next token delimited by any of the characters of tokens, from start on; start moves past it. At the end
  // an empty text is returned and start becomes -1.
  CString Tokenize(LPCSTR tokens, int& start) const;

  // --- Changes ---
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  int Replace(char oldChar, char newChar);
  int Replace(LPCSTR oldText, LPCSTR newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, LPCSTR text);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(char target);
  CString& Trim(LPCSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(LPCSTR targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(LPCSTR targets);

  // --- Searching: the byte position of the match, or -1 ---
  int Find(char ch, int start = 0) const;
  int Find(LPCSTR text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR charSet) const;

  // --- Formatting with the MS C runtime's printf rules; pass a CString as (LPCSTR)s ---
  void Format(LPCSTR format, ...);
  void FormatV(LPCSTR format, va_list args);
  void AppendFormat(LPCSTR format, ...);
  void AppendFormatV(LPCSTR format, va_list args);

 private:
  LPSTR m_pszData;
};

PF_API CString operator+(const CString& left, const CString& right);
PF_API CString operator+(const CString& left, LPCSTR right);
PF_API CString operator+(LPCSTR left, const CString& right);
PF_API CString operator+(const CString& left, char right);
PF_API CString operator+(char left, const CString& right);

// Byte comparisons, as strcmp.
PF_API bool operator==(const CString& left, const CString& right);
PF_API bool operator==(const CString& left, LPCSTR right);
PF_API bool operator==(LPCSTR left, const CString& right);
PF_API bool operator==(const CString& left, char right);
PF_API bool operator==(char left, const CString& right);
PF_API bool operator!=(const CString& left, const CString& right);
PF_API bool operator!=(const CString& left, LPCSTR right);
PF_API bool operator!=(LPCSTR left, const CString& right);
PF_API bool operator!=(const CString& left, char right);
PF_API bool operator!=(char left, const CString& right);
PF_API bool operator<(const CString& left, const CString& right);
PF_API bool operator<(const CString& left, LPCSTR right);
PF_API bool operator<(LPCSTR left, const CString& right);
PF_API bool operator>(const CString& left, const CString& right);
PF_API bool operator>(const CString& left, LPCSTR right);
PF_API bool operator>(LPCSTR left, const CString& right);
PF_API bool operator<=(const CString& left, const CString& right);
PF_API bool operator<=(const CString& left, LPCSTR right);
PF_API bool operator<=(LPCSTR left, const CString& right);
PF_API bool operator>=(const CString& left, const CString& right);
PF_API bool operator>=(const CString& left, LPCSTR right);
PF_API bool operator>=(LPCSTR left, const CString& right);
