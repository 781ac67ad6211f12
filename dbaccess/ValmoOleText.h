// Texts crossing the OLE DB interface: ANSI (code page 936) in the system, wide characters at the provider.
// Internal to Hollis.
#pragma once

#include <windows.h>

#include <string>

// The text as wide characters; VALMO_E_TEXTTOOLONG when it needs more than maxChars with its terminator (it is
// never cut), E_POINTER for a null text.
HRESULT ValmoAnsiToWide(const char* text, int maxChars, std::u16string& wide);

// A wide text (null gives the empty text) in the ANSI code page.
std::string ValmoWideToAnsi(const WCHAR* text);
