// Small text helpers shared by the COM library's sources.
#include "comtext.h"

#include <cstring>

// Only A to Z are folded, without regard to locale: "Word.Application" equals "WORD.application",
// while bytes above ASCII must match exactly.
bool PfComEqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::u16string PfComAnsiToWide(const std::string& ansi) {
  if (ansi.empty()) return std::u16string();
  // The first call only measures. The length is given explicitly, so the count holds no
  // terminator; a failed conversion gives an empty text.
  int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(count > 0 ? count : 0), u'\0');
  if (count > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), count);
  return wide;
}

LPOLESTR PfComTaskMemWide(const std::string& ansi) {
  std::u16string wide = PfComAnsiToWide(ansi);
  // One unit is added for the terminator, so three letters take 8 bytes. The caller frees the
  // block with CoTaskMemFree.
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return nullptr;
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  return copy;
}
