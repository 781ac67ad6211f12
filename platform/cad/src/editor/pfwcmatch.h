// Wildcard matching shared by acutWcMatch and the selection filters (which ignore case).
#pragma once

bool pfWcMatch(const char* text, const char* pattern, bool ignoreCase);
