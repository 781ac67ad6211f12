// Exact decimals and dates of the provider's conversions: DB_NUMERIC magnitudes, and Jet's dates stored as text.
#pragma once

#include <oledb.h>

#include <string>

struct JetDecimal {
  bool negative = false;
  unsigned __int128 magnitude = 0;
  int scale = 0;
};

// Reads "-123.45" (or "1e3") rounded half away from zero to the scale; false for other text or more than 38 digits.
bool JetDecimalFromText(const std::string& text, int scale, JetDecimal& out);
bool JetDecimalFromInteger(long long value, int scale, JetDecimal& out);
bool JetDecimalFromReal(double value, int scale, JetDecimal& out);
std::string JetDecimalToText(const JetDecimal& value);
int JetDecimalDigits(const JetDecimal& value);  // digits of the magnitude

// Jet's dates are kept as "YYYY-MM-DD HH:MM:SS" text in the file.
bool JetTimestampFromText(const std::string& text, DBTIMESTAMP& out);
std::string JetTimestampToText(const DBTIMESTAMP& value);
bool JetTimestampIsValid(const DBTIMESTAMP& value);
// OLE dates: days since 30 December 1899, the fraction being the time of day.
bool JetTimestampFromDate(double date, DBTIMESTAMP& out);
double JetDateFromTimestamp(const DBTIMESTAMP& value);
