// Small text helpers shared by the COM library's sources: wide texts, case-blind comparison, task-memory copies.
#pragma once

#include <objbase.h>

#include <string>

bool PfComEqualNoCase(const std::string& a, const std::string& b);
// An ANSI (code page 936) text as a zero-terminated wide text in task memory; null when memory runs out.
LPOLESTR PfComTaskMemWide(const std::string& ansi);
std::u16string PfComAnsiToWide(const std::string& ansi);
