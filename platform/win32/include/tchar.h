// Text macros of the ANSI (multi-byte) build.
#pragma once

#define _T(x) x
#define TEXT(x) x
#define _TEXT(x) x
