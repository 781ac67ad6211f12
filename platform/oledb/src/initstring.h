// OLE DB initialisation strings: "Key=Value;..." with values that may stand between double or single quotes, a
// doubled quote inside standing for one.
#pragma once

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> JetInitPairs;

// Keys come back trimmed, as written; false for a string that does not parse (a key without '=', an open quote).
bool JetParseInitString(const std::string& text, JetInitPairs& pairs);

// One "Key=Value;" part, the value quoted when it needs to be.
std::string JetFormatInitPair(const std::string& key, const std::string& value);
