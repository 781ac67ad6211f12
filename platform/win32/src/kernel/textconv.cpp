// iconv-backed conversions between GBK (code page 936), UTF-8 and UTF-16, and the pftext.h edge helpers.
#include "iconvtext.h"

#include <errno.h>
#include <iconv.h>

#include <map>
#include <memory>
#include <utility>

#include "pftext.h"

namespace pf {
namespace {

// Converts text between GBK, UTF-8 and UTF-16 through iconv, and checks whether UTF-16 text may
// stand in XML. ConvertText does the work: it takes the calling thread's descriptor for the pair
// of encodings, converts through a fixed buffer, and at bad input either fails or puts in a
// replacement. The three Pf conversion helpers call it in replace mode, so bad characters do not
// stop them. PfIsXmlText uses no iconv.
const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Gbk:
      return "CP936";
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::Utf16:
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      // Naming the byte order keeps iconv from writing a byte order mark.
      return "UTF-16LE";
#else
      return "UTF-16BE";
#endif
  }
  return "UTF-8";
}

std::string_view Replacement(Encoding encoding) {
  switch (encoding) {
    case Encoding::Gbk:
      return "?";
    case Encoding::Utf8:
      return "\xEF\xBF\xBD";
    case Encoding::Utf16:
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      return std::string_view("\xFD\xFF", 2);
#else
      return std::string_view("\xFF\xFD", 2);
#endif
  }
  return "?";
}

// Bytes to drop after a bad sequence: one character's worth of the input encoding.
size_t BadSequenceLength(Encoding encoding, const char* p, size_t left) {
  if (encoding == Encoding::Utf16) return left < 2 ? left : 2;
  if (encoding == Encoding::Utf8) {
    // Takes the first byte and the continuation bytes after it, at most four in all: for E4 B8 41
    // it drops two and keeps the 'A'. The result is at least 1, so the caller's loop moves on.
    size_t n = 1;
    while (n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80 && n < 4) ++n;
    return n;
  }
  // Only one byte, because the next may be a good character of its own.
  return 1;
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv descriptors carry state and are not thread-safe: each thread keeps its own.
iconv_t Descriptor(Encoding from, Encoding to) {
  thread_local std::map<std::pair<Encoding, Encoding>, IconvHandle> cache;
  auto& slot = cache[{from, to}];
  if (!slot) {
    iconv_t cd = iconv_open(IconvName(to), IconvName(from));
    // The failure value is not stored, since the deleter would pass it to iconv_close; the slot
    // stays empty and the next call tries again.
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    slot.reset(cd);
  }
  // Returns the descriptor to its initial state, as an earlier conversion may have stopped
  // halfway.
  iconv(static_cast<iconv_t>(slot.get()), nullptr, nullptr, nullptr, nullptr);
  return static_cast<iconv_t>(slot.get());
}

}  // namespace

bool ConvertText(Encoding from, Encoding to, std::string_view in, std::string& out, OnInvalid onInvalid, bool* replaced,
                 std::string_view replacement) {
  out.clear();
  if (replaced) *replaced = false;
  if (in.empty()) return true;
  iconv_t cd = Descriptor(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;

  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Appended before the result is examined, because iconv may have converted part of the input
    // even when it reports an error.
    out.append(buffer, outPtr - buffer);
    if (result != static_cast<size_t>(-1)) continue;
    // The buffer is full; the next round goes on with an empty one from where inPtr stands.
    if (errno == E2BIG) continue;
    // EILSEQ (invalid or unrepresentable) or EINVAL (cut short at the end).
    if (onInvalid == OnInvalid::Fail) return false;
    // The caller's replacement goes in unconverted, so it must already be in the target encoding.
    out.append(replacement.empty() ? Replacement(to) : replacement);
    if (replaced) *replaced = true;
    size_t skip = BadSequenceLength(from, inPtr, inLeft);
    inPtr += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

}  // namespace pf

std::string PfGbkToUtf8(std::string_view gbk) {
  std::string utf8;
  pf::ConvertText(pf::Encoding::Gbk, pf::Encoding::Utf8, gbk, utf8, pf::OnInvalid::Replace);
  return utf8;
}

std::string PfUtf8ToGbk(std::string_view utf8) {
  std::string gbk;
  pf::ConvertText(pf::Encoding::Utf8, pf::Encoding::Gbk, utf8, gbk, pf::OnInvalid::Replace);
  return gbk;
}

std::string PfWideToAnsi(const WCHAR* text, int length) {
  if (!text) return std::string();
  size_t count = 0;
  // A negative length means the text ends at its first zero unit; otherwise exactly that many
  // units are converted, zeros included.
  if (length < 0) {
    while (text[count]) ++count;
  } else {
    count = static_cast<size_t>(length);
  }
  std::string ansi;
  pf::ConvertText(pf::Encoding::Utf16, pf::Encoding::Gbk,
                  std::string_view(reinterpret_cast<const char*>(text), count * sizeof(WCHAR)), ansi,
                  pf::OnInvalid::Replace);
  return ansi;
}

bool PfIsXmlText(const WCHAR* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const WCHAR unit = text[i];
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') return false;
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate needs a low one right behind it: D83D DE00 passes, D83D at the end does
      // not.
      if (i + 1 == length || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      // Steps over the low half, which the branch below would reject as unpaired.
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}
