// Text at the provider's edges: wide texts of the OLE DB interfaces (UTF-16), GBK texts of the program's bindings,
// UTF-8 texts of the database file.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::string JetWideToUtf8(const WCHAR* text, size_t length);
std::string JetWideToUtf8(const WCHAR* text);  // up to the terminating zero; null gives ""
std::u16string JetUtf8ToWide(std::string_view utf8);

// The longest prefix of at most maxBytes bytes that does not split a GBK double-byte character.
size_t JetGbkPrefixLength(std::string_view gbk, size_t maxBytes);

// A copy of the text in task memory (CoTaskMemAlloc), as OLE DB hands wide texts to its callers.
WCHAR* JetTaskWideString(std::string_view utf8);

bool JetEqualNoCase(std::string_view a, std::string_view b);
std::string JetUpper(std::string_view text);
