// DATE as text for the VARIANT conversions, in the system locale's (Chinese, PRC) short forms.
#pragma once

#include <oleauto.h>

#include <string>

// "2024/1/5 8:05:09"; the date alone at midnight, the time alone on day 0 (30 December 1899).
bool PfDateToText(DATE date, std::string* text);
// Accepts "Y-M-D", "Y/M/D", either followed by "H:M" or "H:M:S", or a time alone; false for anything else.
bool PfTextToDate(const std::string& text, DATE* date);
