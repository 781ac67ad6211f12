// Conversions at the platform's edges: program texts are GBK (code page 936), the host's texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include "windef.h"

// Invalid input bytes become U+FFFD ('?' towards GBK) rather than being dropped.
PF_API std::string PfGbkToUtf8(std::string_view gbk);
PF_API std::string PfUtf8ToGbk(std::string_view utf8);

// A WCHAR text (length in WCHARs, or -1 up to its terminator) in the ANSI code page (936), as the formatter writes
// %ls; a WCHAR with no form there becomes '?', as WideCharToMultiByte's default character.
PF_API std::string PfWideToAnsi(const WCHAR* text, int length = -1);

// Whether XML 1.0 can carry the text (length in WCHARs): no control character but tab, line feed and carriage
// return, no U+FFFE or U+FFFF, no surrogate without its pair.
PF_API bool PfIsXmlText(const WCHAR* text, size_t length);
