// Conversions between the wide texts of OLE DB, the UTF-8 texts of SQLite and the GBK texts of the program.
#include "jettext.h"

#include <objbase.h>

#include <cstring>

namespace {

// The ranges give one to four bytes: U+20AC falls in the third and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte becomes U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // At least this byte is always consumed, so the loop in JetUtf8ToWide moves on even over
  // malformed text.
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // Highest lead first; a continuation byte (80 to BF) cannot start a sequence and gives -1.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead: five, four or three for one, two or three further bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded next as a start of its own: E2 41 gives
    // U+FFFD, then "A".
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c;
}

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string JetWideToUtf8(const WCHAR* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string JetWideToUtf8(const WCHAR* text) {
  if (!text) return std::string();
  size_t length = 0;
  while (text[length]) ++length;
  return JetWideToUtf8(text, length);
}

std::u16string JetUtf8ToWide(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c >= 0x10000) {
      // The reverse of the pairing in JetWideToUtf8: 0xF600 splits into D83D and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

size_t JetGbkPrefixLength(std::string_view gbk, size_t maxBytes) {
  size_t i = 0;
  while (i < gbk.size()) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    // A lead byte at the very end has no partner and counts as a single byte.
    size_t step = (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
    // For 41 B0 A1 and maxBytes 2 the pair would end at 3, so the result is 1.
    if (i + step > maxBytes) break;
    i += step;
  }
  return i;
}

WCHAR* JetTaskWideString(std::string_view utf8) {
  std::u16string wide = JetUtf8ToWide(utf8);
  // One more unit for the terminating zero; the caller frees the block with CoTaskMemFree.
  auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((wide.size() + 1) * sizeof(WCHAR)));
  if (!copy) return nullptr;
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  return copy;
}

bool JetEqualNoCase(std::string_view a, std::string_view b) {
  // Folding only ASCII letters never changes a length, so different sizes cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
  return true;
}

std::string JetUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpperAscii(c);
  return out;
}
