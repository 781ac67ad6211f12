// Numbers in text as the C runtime of Windows reads them: decimals only. The C library here also reads
// hexadecimal ("0x10"), "inf" and "nan", which there read as 0.
#pragma once

// Reads a decimal number at the front of p as atof does there ([blanks][sign]digits[.digits][e[sign]digits]);
// consumed gets the bytes read, 0 when there is no number (and 0.0 is answered).
double ReadLeadingDecimal(const char* p, int& consumed);

// A whole token (blanks around it allowed) as a decimal number, or as an infinity or NaN spelt as the runtime
// writes them ("1.#INF000e+000", "-1.#IND000e+000", "1.#QNAN00e+000"); false for anything else.
bool ReadNumberToken(const char* token, double& value);
