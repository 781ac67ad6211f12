// Conversions between the program's code page (936), UTF-8 and UTF-16 through iconv, for the text functions.
#pragma once

#include <string>
#include <string_view>

namespace pf {

enum class Encoding { Gbk, Utf8, Utf16 };

// What happens to an input sequence that is invalid or has no form in the target encoding.
enum class OnInvalid { Replace, Fail };

// Converts `in` (bytes of `from`) into `out` (bytes of `to`); UTF-16 is in the host's byte order, as WCHAR holds it.
// With OnInvalid::Replace every bad sequence becomes `replacement` (bytes of the target; when empty, '?' in GBK and
// U+FFFD otherwise) and *replaced is set; with OnInvalid::Fail the conversion stops and returns false.
bool ConvertText(Encoding from, Encoding to, std::string_view in, std::string& out, OnInvalid onInvalid,
                 bool* replaced = nullptr, std::string_view replacement = {});

}  // namespace pf
