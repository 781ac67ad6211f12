// CString of the multi-byte build: storage, assignment and concatenation, comparison, extraction and changes,
// each walking the text by characters of code page 936 where MFC's multi-byte functions (_mbs*) do.
#include <afx.h>
#include <mbstring.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "pfformat.h"
#include "pflog.h"
#include "pftext.h"

namespace {

// The block in front of the characters. Copies share one block, as MFC's do: the count says how many CStrings hold
// it, and a CString about to change its characters first takes a block of its own when the count is above one. A
// locked buffer (count -1) belongs to its CString alone: a copy of it gets its own block.
struct CStringData {
  int length;
  int capacity;  // bytes, the terminator not counted
  std::atomic<int> refs;
  char* text() { return reinterpret_cast<char*>(this + 1); }
};

constexpr int kLocked = -1;

// The text of every empty CString; never written (any write first allocates a block of its own) and never counted.
alignas(CStringData) const unsigned char kNilBlock[sizeof(CStringData) + 1] = {};

LPSTR NilText() { return const_cast<LPSTR>(reinterpret_cast<LPCSTR>(kNilBlock + sizeof(CStringData))); }

CStringData* DataOf(LPCSTR text) { return reinterpret_cast<CStringData*>(const_cast<LPSTR>(text)) - 1; }

bool IsNil(LPCSTR text) { return text == NilText(); }

// Whether the characters may be written in place: no other CString holds them.
bool IsOwn(LPCSTR text) { return !IsNil(text) && DataOf(text)->refs.load(std::memory_order_acquire) <= 1; }

CStringData* Allocate(int capacity) {
  auto* data = static_cast<CStringData*>(std::malloc(sizeof(CStringData) + static_cast<size_t>(capacity) + 1));
  if (!data) AfxThrowMemoryException();
  data->length = 0;
  data->capacity = capacity;
  new (&data->refs) std::atomic<int>(1);
  data->text()[0] = '\0';
  return data;
}

LPSTR CopyOf(LPCSTR text, int length) {
  CStringData* fresh = Allocate(length);
  std::memcpy(fresh->text(), text, static_cast<size_t>(length) + 1);
  fresh->length = length;
  return fresh->text();
}

// Another holder of the characters: the same block, or a copy of a locked one.
LPSTR Share(LPSTR text) {
  if (IsNil(text)) return text;
  CStringData* data = DataOf(text);
  if (data->refs.load(std::memory_order_relaxed) == kLocked) return CopyOf(text, data->length);
  data->refs.fetch_add(1, std::memory_order_relaxed);
  return text;
}

void Release(LPSTR text) {
  if (IsNil(text)) return;
  CStringData* data = DataOf(text);
  if (IsOwn(text) || data->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(data);
}

// Makes room for `needed` bytes in a block of this CString's own, growing as MFC does (doubling up to 1K, then by
// 1K); a shared block is left to its other holders.
void Reserve(LPSTR& text, int needed) {
  CStringData* old = DataOf(text);
  const bool own = IsOwn(text);
  if (own && old->capacity >= needed) return;
  int capacity = old->capacity;
  if (own || capacity < needed) capacity = capacity > 1024 ? capacity + 1024 : capacity * 2;
  if (capacity < needed) capacity = needed;
  CStringData* fresh = Allocate(capacity);
  std::memcpy(fresh->text(), text, static_cast<size_t>(old->length) + 1);
  fresh->length = old->length;
  Release(text);
  text = fresh->text();
}

void SetLength(LPSTR text, int length) {
  if (IsNil(text)) return;  // only a length of 0 reaches here for the empty text
  DataOf(text)->length = length;
  text[length] = '\0';
}

// No lead byte of code page 936 is below 0x81: plain ASCII never needs the runtime's table.
bool IsLeadByte(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && _ismbblead(byte) != 0;
}

// Bytes of the character at p: a lead byte followed by its trail byte makes two.
int CharSize(const char* p) { return (IsLeadByte(p[0]) && p[1] != '\0') ? 2 : 1; }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// The character code at p as the _mbs functions compare it: a byte, or lead * 256 + trail.
unsigned CharCode(const char* p, int size) {
  unsigned code = static_cast<unsigned char>(p[0]);
  return size == 2 ? (code << 8) | static_cast<unsigned char>(p[1]) : code;
}

// Whether the character (size bytes at p) is one of the characters of set.
bool SetHasChar(LPCSTR set, const char* p, int size) {
  if (!set) return false;
  for (const char* s = set; *s; s += CharSize(s)) {
    if (CharSize(s) == size && std::memcmp(s, p, static_cast<size_t>(size)) == 0) return true;
  }
  return false;
}

// Bytes from the start of text made of characters that are (or, with `inSet` false, are not) in set: _mbsspn and
// _mbscspn.
int Span(LPCSTR text, LPCSTR set, bool inSet) {
  const char* p = text;
  while (*p) {
    int size = CharSize(p);
    if (SetHasChar(set, p, size) != inSet) break;
    p += size;
  }
  return static_cast<int>(p - text);
}

// _mbsicmp: single-byte letters compared in lower case, characters by their codes.
int CompareIgnoringCase(LPCSTR a, LPCSTR b) {
  for (;;) {
    int sizeA = CharSize(a), sizeB = CharSize(b);
    unsigned codeA = sizeA == 1 ? static_cast<unsigned char>(FoldLower(*a)) : CharCode(a, sizeA);
    unsigned codeB = sizeB == 1 ? static_cast<unsigned char>(FoldLower(*b)) : CharCode(b, sizeB);
    if (codeA != codeB) return codeA < codeB ? -1 : 1;
    if (codeA == 0) return 0;
    a += sizeA;
    b += sizeB;
  }
}

LPCSTR OrEmpty(LPCSTR text) { return text ? text : ""; }

// A pointer whose value is below 64K is a string resource id in MFC; there are no string tables here.
bool IsResourceId(LPCSTR text) { return text && reinterpret_cast<uintptr_t>(text) < 0x10000; }

bool Contains(LPCSTR text, int length, LPCSTR p) {
  std::less_equal<LPCSTR> lessEqual;
  return lessEqual(text, p) && lessEqual(p, text + length);
}

}  // namespace

// --- Construction and assignment ---

CString::CString() : m_pszData(NilText()) {}

CString::CString(const CString& other) : m_pszData(Share(other.m_pszData)) {}

CString::CString(CString&& other) noexcept : m_pszData(other.m_pszData) { other.m_pszData = NilText(); }

CString::CString(LPCSTR text) : m_pszData(NilText()) { *this = text; }

CString::CString(LPCSTR text, int length) : m_pszData(NilText()) { SetString(text, length); }

CString::CString(const unsigned char* text) : m_pszData(NilText()) { *this = reinterpret_cast<LPCSTR>(text); }

CString::CString(char ch, int repeat) : m_pszData(NilText()) {
  if (repeat <= 0) return;
  Reserve(m_pszData, repeat);
  std::memset(m_pszData, ch, static_cast<size_t>(repeat));
  SetLength(m_pszData, repeat);
}

CString::CString(LPCWSTR text) : m_pszData(NilText()) { *this = text; }

CString::CString(LPCWSTR text, int length) : m_pszData(NilText()) {
  if (!text || length <= 0) return;
  std::string ansi = PfWideToAnsi(text, length);
  SetString(ansi.data(), static_cast<int>(ansi.size()));
}

CString::~CString() { Release(m_pszData); }

CString& CString::operator=(const CString& other) {
  LPSTR shared = Share(other.m_pszData);
  Release(m_pszData);
  m_pszData = shared;
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    Release(m_pszData);
    m_pszData = other.m_pszData;
    other.m_pszData = NilText();
  }
  return *this;
}

CString& CString::operator=(LPCSTR text) {
  if (IsResourceId(text)) {
    PfLog("CString: string resource %u is not available", static_cast<unsigned>(reinterpret_cast<uintptr_t>(text)));
    Empty();
  } else {
    SetString(text);
  }
  return *this;
}

CString& CString::operator=(const unsigned char* text) { return *this = reinterpret_cast<LPCSTR>(text); }

CString& CString::operator=(char ch) {
  SetString(&ch, 1);
  return *this;
}

CString& CString::operator=(LPCWSTR text) {
  std::string ansi = PfWideToAnsi(text);
  SetString(ansi.data(), static_cast<int>(ansi.size()));
  return *this;
}

void CString::SetString(LPCSTR text) { SetString(text, text ? static_cast<int>(std::strlen(text)) : 0); }

void CString::SetString(LPCSTR text, int length) {
  if (length < 0 || (!text && length > 0)) AfxThrowInvalidArgException();
  if (length == 0) {
    Empty();
    return;
  }
  if (IsOwn(m_pszData) && DataOf(m_pszData)->capacity >= length) {
    std::memmove(m_pszData, text, static_cast<size_t>(length));  // the text may be a part of this one
  } else {
    CStringData* fresh = Allocate(length);
    std::memcpy(fresh->text(), text, static_cast<size_t>(length));
    Release(m_pszData);
    m_pszData = fresh->text();
  }
  SetLength(m_pszData, length);
}

// --- Concatenation ---

void CString::Append(LPCSTR text) { Append(text, text ? static_cast<int>(std::strlen(text)) : 0); }

void CString::Append(LPCSTR text, int length) {
  if (length < 0 || (!text && length > 0)) AfxThrowInvalidArgException();
  if (length == 0) return;
  int oldLength = GetLength();
  bool inside = Contains(m_pszData, oldLength, text);
  ptrdiff_t offset = inside ? text - m_pszData : 0;
  Reserve(m_pszData, oldLength + length);
  if (inside) text = m_pszData + offset;
  std::memcpy(m_pszData + oldLength, text, static_cast<size_t>(length));
  SetLength(m_pszData, oldLength + length);
}

void CString::Append(const CString& other) { Append(other.m_pszData, other.GetLength()); }

void CString::AppendChar(char ch) { Append(&ch, 1); }

CString& CString::operator+=(const CString& other) {
  Append(other);
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  Append(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  AppendChar(ch);
  return *this;
}

CString operator+(const CString& left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, LPCSTR right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(LPCSTR left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, char right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(char left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

// --- Attributes and buffer access ---

int CString::GetLength() const { return DataOf(m_pszData)->length; }

bool CString::IsEmpty() const { return GetLength() == 0; }

void CString::Empty() {
  Release(m_pszData);
  m_pszData = NilText();
}

char CString::GetAt(int index) const {
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();  // the terminator may be read
  return m_pszData[index];
}

char CString::operator[](int index) const { return GetAt(index); }

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  Reserve(m_pszData, GetLength());
  m_pszData[index] = ch;
}

LPSTR CString::GetBuffer() { return GetBuffer(GetLength()); }

LPSTR CString::GetBuffer(int minLength) {
  if (minLength < 0) AfxThrowInvalidArgException();
  Reserve(m_pszData, minLength > GetLength() ? minLength : GetLength());
  return m_pszData;
}

void CString::ReleaseBuffer(int newLength) {
  if (IsNil(m_pszData)) return;
  Reserve(m_pszData, GetLength());  // a buffer copied since GetBuffer is shared: this CString's own is settled
  CStringData* data = DataOf(m_pszData);
  if (newLength < 0) newLength = static_cast<int>(strnlen(m_pszData, static_cast<size_t>(data->capacity)));
  if (newLength > data->capacity) AfxThrowInvalidArgException();
  SetLength(m_pszData, newLength);
}

LPSTR CString::GetBufferSetLength(int length) {
  int oldLength = GetLength();
  GetBuffer(length);
  if (length > oldLength) std::memset(m_pszData + oldLength, 0, static_cast<size_t>(length - oldLength));
  SetLength(m_pszData, length);
  return m_pszData;
}

void CString::FreeExtra() {
  if (IsNil(m_pszData) || DataOf(m_pszData)->capacity == GetLength()) return;
  if (GetLength() == 0) {
    Empty();
    return;
  }
  CString exact(m_pszData, GetLength());
  *this = std::move(exact);
}

void CString::Preallocate(int length) { GetBuffer(length); }

int CString::GetAllocLength() const { return DataOf(m_pszData)->capacity; }

// A locked buffer is never shared: copies made while it is locked take their own.
LPSTR CString::LockBuffer() {
  LPSTR buffer = GetBuffer();
  if (!IsNil(buffer)) DataOf(buffer)->refs.store(kLocked, std::memory_order_relaxed);
  return buffer;
}

void CString::UnlockBuffer() {
  if (!IsNil(m_pszData) && DataOf(m_pszData)->refs.load(std::memory_order_relaxed) == kLocked)
    DataOf(m_pszData)->refs.store(1, std::memory_order_relaxed);
}

// --- Comparison ---

int CString::Compare(LPCSTR text) const { return std::strcmp(m_pszData, OrEmpty(text)); }

int CString::CompareNoCase(LPCSTR text) const { return CompareIgnoringCase(m_pszData, OrEmpty(text)); }

// The C runtime collates in the "C" locale, which is the byte order.
int CString::Collate(LPCSTR text) const { return Compare(text); }

int CString::CollateNoCase(LPCSTR text) const { return CompareNoCase(text); }

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
bool operator==(LPCSTR left, const CString& right) { return right.Compare(left) == 0; }
bool operator==(const CString& left, char right) { return left.GetLength() == 1 && left[0] == right; }
bool operator==(char left, const CString& right) { return right == left; }
bool operator!=(const CString& left, const CString& right) { return !(left == right); }
bool operator!=(const CString& left, LPCSTR right) { return !(left == right); }
bool operator!=(LPCSTR left, const CString& right) { return !(left == right); }
bool operator!=(const CString& left, char right) { return !(left == right); }
bool operator!=(char left, const CString& right) { return !(left == right); }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, LPCSTR right) { return left.Compare(right) < 0; }
bool operator<(LPCSTR left, const CString& right) { return right.Compare(left) > 0; }
bool operator>(const CString& left, const CString& right) { return left.Compare(right) > 0; }
bool operator>(const CString& left, LPCSTR right) { return left.Compare(right) > 0; }
bool operator>(LPCSTR left, const CString& right) { return right.Compare(left) < 0; }
bool operator<=(const CString& left, const CString& right) { return left.Compare(right) <= 0; }
bool operator<=(const CString& left, LPCSTR right) { return left.Compare(right) <= 0; }
bool operator<=(LPCSTR left, const CString& right) { return right.Compare(left) >= 0; }
bool operator>=(const CString& left, const CString& right) { return left.Compare(right) >= 0; }
bool operator>=(const CString& left, LPCSTR right) { return left.Compare(right) >= 0; }
bool operator>=(LPCSTR left, const CString& right) { return right.Compare(left) <= 0; }

// --- Extraction ---

CString CString::Mid(int first) const { return Mid(first, GetLength() - first); }

CString CString::Mid(int first, int count) const {
  int length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first > length) return CString();
  if (static_cast<long long>(first) + count > length) count = length - first;
  return CString(m_pszData + first, count);
}

CString CString::Left(int count) const {
  if (count < 0) count = 0;
  return CString(m_pszData, count < GetLength() ? count : GetLength());
}

CString CString::Right(int count) const {
  int length = GetLength();
  if (count < 0) count = 0;
  if (count > length) count = length;
  return CString(m_pszData + length - count, count);
}

CString CString::SpanIncluding(LPCSTR charSet) const { return Left(Span(m_pszData, charSet, true)); }

CString CString::SpanExcluding(LPCSTR charSet) const { return Left(Span(m_pszData, charSet, false)); }

CString CString::Tokenize(LPCSTR tokens, int& start) const {
  if (start < 0) AfxThrowInvalidArgException();
  int length = GetLength();
  if (!tokens || !*tokens) {
    // As MFC: without delimiters the rest comes back and start stays.
    if (start < length) return CString(m_pszData + start);
  } else if (start < length) {
    int including = Span(m_pszData + start, tokens, true);
    if (start + including < length) {
      int from = start + including;
      int excluding = Span(m_pszData + from, tokens, false);
      start = from + excluding + 1;
      return Mid(from, excluding);
    }
  }
  start = -1;
  return CString();
}

// --- Changes ---

CString& CString::MakeUpper() {
  if (IsEmpty()) return *this;
  for (char* p = GetBuffer(); *p; p += CharSize(p)) {
    if (CharSize(p) == 1) *p = FoldUpper(*p);
  }
  return *this;
}

CString& CString::MakeLower() {
  if (IsEmpty()) return *this;
  for (char* p = GetBuffer(); *p; p += CharSize(p)) {
    if (CharSize(p) == 1) *p = FoldLower(*p);
  }
  return *this;
}

CString& CString::MakeReverse() {
  std::string reversed(static_cast<size_t>(GetLength()), '\0');
  size_t end = reversed.size();
  for (const char* p = m_pszData; *p;) {
    int size = CharSize(p);
    end -= static_cast<size_t>(size);
    reversed.replace(end, static_cast<size_t>(size), p, static_cast<size_t>(size));
    p += size;
  }
  SetString(reversed.data() + end, static_cast<int>(reversed.size() - end));
  return *this;
}

int CString::Replace(char oldChar, char newChar) {
  if (oldChar == newChar || IsEmpty()) return 0;
  int count = 0;
  for (char* p = GetBuffer(); *p; p += CharSize(p)) {
    if (CharSize(p) == 1 && *p == oldChar) {
      *p = newChar;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
  int oldLength = oldText ? static_cast<int>(std::strlen(oldText)) : 0;
  if (oldLength == 0) return 0;
  std::string result;
  int count = 0;
  int done = 0;  // bytes of this text already copied
  for (int at = Find(oldText); at >= 0; at = Find(oldText, done)) {
    result.append(m_pszData + done, static_cast<size_t>(at - done));
    result.append(OrEmpty(newText));
    done = at + oldLength;
    ++count;
  }
  if (count == 0) return 0;
  result.append(m_pszData + done, static_cast<size_t>(GetLength() - done));
  SetString(result.data(), static_cast<int>(result.size()));
  return count;
}

int CString::Remove(char ch) {
  std::string kept;
  int count = 0;
  for (const char* p = m_pszData; *p;) {
    int size = CharSize(p);
    if (size == 1 && *p == ch) {
      ++count;
    } else {
      kept.append(p, static_cast<size_t>(size));
    }
    p += size;
  }
  if (count > 0) SetString(kept.data(), static_cast<int>(kept.size()));
  return count;
}

int CString::Insert(int index, char ch) {
  char text[2] = {ch, '\0'};
  return Insert(index, text);
}

int CString::Insert(int index, LPCSTR text) {
  int length = GetLength();
  if (index < 0) index = 0;
  if (index > length) index = length;
  std::string result(m_pszData, static_cast<size_t>(index));
  result.append(OrEmpty(text));
  result.append(m_pszData + index, static_cast<size_t>(length - index));
  SetString(result.data(), static_cast<int>(result.size()));
  return GetLength();
}

int CString::Delete(int index, int count) {
  int length = GetLength();
  if (index < 0) index = 0;
  if (count < 0) count = 0;
  if (static_cast<long long>(index) + count > length) count = length - index;
  if (count > 0) {
    Reserve(m_pszData, length);
    std::memmove(m_pszData + index, m_pszData + index + count, static_cast<size_t>(length - index - count));
    SetLength(m_pszData, length - count);
  }
  return GetLength();
}

namespace {

// Which characters a trim removes: it looks at the first byte of each character, so the set forms never remove a
// double-byte character (as MFC's _mbschr look-up of that byte does not find it).
using TrimTest = std::function<bool(const char* p, int size)>;

TrimTest SpaceTest() {
  return [](const char* p, int size) { return size == 1 && IsSpace(*p); };
}
TrimTest CharTest(char target) {
  return [target](const char* p, int) { return *p == target; };
}
TrimTest SetTest(LPCSTR targets) {
  return [targets](const char* p, int size) { return size == 1 && SetHasChar(targets, p, 1); };
}

// Byte position where the trailing run of removable characters begins.
int TrailingRunStart(LPCSTR text, int length, const TrimTest& removable) {
  int runStart = length;
  for (const char* p = text; *p;) {
    int size = CharSize(p);
    if (!removable(p, size)) {
      runStart = length;
    } else if (runStart == length) {
      runStart = static_cast<int>(p - text);
    }
    p += size;
  }
  return runStart;
}

int LeadingRunLength(LPCSTR text, const TrimTest& removable) {
  const char* p = text;
  while (*p && removable(p, CharSize(p))) p += CharSize(p);
  return static_cast<int>(p - text);
}

}  // namespace

CString& CString::TrimRight() {
  if (!IsEmpty()) Delete(TrailingRunStart(m_pszData, GetLength(), SpaceTest()), GetLength());
  return *this;
}

CString& CString::TrimRight(char target) {
  if (!IsEmpty()) Delete(TrailingRunStart(m_pszData, GetLength(), CharTest(target)), GetLength());
  return *this;
}

CString& CString::TrimRight(LPCSTR targets) {
  if (!IsEmpty()) Delete(TrailingRunStart(m_pszData, GetLength(), SetTest(targets)), GetLength());
  return *this;
}

CString& CString::TrimLeft() {
  Delete(0, LeadingRunLength(m_pszData, SpaceTest()));
  return *this;
}

CString& CString::TrimLeft(char target) {
  Delete(0, LeadingRunLength(m_pszData, CharTest(target)));
  return *this;
}

CString& CString::TrimLeft(LPCSTR targets) {
  Delete(0, LeadingRunLength(m_pszData, SetTest(targets)));
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }

CString& CString::Trim(LPCSTR targets) { return TrimRight(targets).TrimLeft(targets); }

// --- Searching (the text is read up to its first zero byte, as the _mbs functions read it) ---

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  for (const char* p = m_pszData + start; *p; p += CharSize(p)) {
    if (CharSize(p) == 1 && *p == ch) return static_cast<int>(p - m_pszData);
  }
  return -1;
}

int CString::Find(LPCSTR text, int start) const {
  if (start < 0 || start > GetLength() || !text) return -1;
  size_t size = std::strlen(text);
  for (const char* p = m_pszData + start;; p += CharSize(p)) {
    if (std::strncmp(p, text, size) == 0) return static_cast<int>(p - m_pszData);
    if (!*p) return -1;
  }
}

int CString::ReverseFind(char ch) const {
  int found = -1;
  for (const char* p = m_pszData; *p; p += CharSize(p)) {
    if (CharSize(p) == 1 && *p == ch) found = static_cast<int>(p - m_pszData);
  }
  return found;
}

int CString::FindOneOf(LPCSTR charSet) const {
  int at = Span(m_pszData, charSet, false);
  return m_pszData[at] ? at : -1;
}

// --- Formatting ---

void CString::FormatV(LPCSTR format, va_list args) {
  std::string text = PfFormatV(format, args);
  SetString(text.data(), static_cast<int>(text.size()));
}

void CString::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormatV(LPCSTR format, va_list args) {
  std::string text = PfFormatV(format, args);
  Append(text.data(), static_cast<int>(text.size()));
}

void CString::AppendFormat(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}
