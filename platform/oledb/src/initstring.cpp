// Parsing and writing OLE DB initialisation strings as the service components read and write them.
#include "initstring.h"

#include <cctype>

namespace {

// Converts between initialisation strings and key/value pairs. JetParseInitString moves one index
// through the text, takes the key up to '=' and lets ReadValue consume the value and its ';'.
// JetFormatInitPair quotes whatever ReadValue would otherwise trim or split, so values survive the
// round trip.
std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Reads a value from text[i] up to its ';' (or the end); i ends after the ';'.
bool ReadValue(const std::string& text, size_t& i, std::string& value) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
    char quote = text[i++];
    value.clear();
    for (;; ++i) {
      if (i >= text.size()) return false;  // the quote never closes
      if (text[i] != quote) {
        value += text[i];
        continue;
      }
      // A doubled quote stands for one and does not close the value: 'it''s' reads as it's.
      if (i + 1 < text.size() && text[i + 1] == quote) {
        value += quote;
        ++i;
        continue;
      }
      ++i;
      break;
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Only ';' or the end may follow the closing quote, so "a"b is refused.
    if (i < text.size() && text[i] != ';') return false;
    if (i < text.size()) ++i;
    return true;
  }
  size_t end = text.find(';', i);
  if (end == std::string::npos) end = text.size();
  value = Trim(text.substr(i, end - i));
  i = end < text.size() ? end + 1 : end;
  return true;
}

}  // namespace

bool JetParseInitString(const std::string& text, JetInitPairs& pairs) {
  pairs.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t equals = text.find('=', i);
    size_t semicolon = text.find(';', i);
    // A ';' ahead of the next '=' ends a stretch without a value: blank ones, as in ";;", are
    // skipped.
    if (semicolon != std::string::npos && (equals == std::string::npos || semicolon < equals)) {
      if (!Trim(text.substr(i, semicolon - i)).empty()) return false;  // a key without a value
      i = semicolon + 1;
      continue;
    }
    if (equals == std::string::npos) return Trim(text.substr(i)).empty();
    std::string key = Trim(text.substr(i, equals - i));
    if (key.empty()) return false;
    i = equals + 1;
    std::string value;
    if (!ReadValue(text, i, value)) return false;
    pairs.emplace_back(key, value);
  }
  return true;
}

std::string JetFormatInitPair(const std::string& key, const std::string& value) {
  // Outer spaces, ';' and quotes force quoting: a;b is written as "a;b".
  bool plain = value == Trim(value) && value.find_first_of(";\"'") == std::string::npos;
  if (plain) return key + "=" + value + ";";
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return key + "=" + quoted + "\";";
}
