// Loading linetypes from a linetype file (.lin): "*NAME,description" lines followed by "A,dash,dash,..." lines.
#include <fstream>
#include <string>
#include <vector>

#include "dbapserv.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "pflog.h"
#include "pfpath.h"

namespace {

// Turns the text of a linetype file into linetype records of a database. The file is first parsed
// whole into a list of these definitions, and only then is the linetype table opened for writing,
// so an unreadable file leaves the table untouched. Loading then goes through the list, passes
// over names that are not wanted or already present, and adds a record for each of the rest.
struct LinetypeDefinition {
  std::string name;
  std::string description;
  std::vector<double> dashes;
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  // Blank text has no first character to keep, and substr would throw on npos.
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The dash lengths of an "A,..." line; text and shape elements in brackets add no dash of their own.
std::vector<double> dashesOf(const std::string& line) {
  std::vector<double> dashes;
  std::string field;
  int depth = 0;
  // Starts after the leading letter and runs one step past the end, where a made-up comma flushes
  // the last field. "A,.5,-.25" gives 0.5 and -0.25.
  for (size_t i = 1; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : ',';
    if (c == '[')
      ++depth;
    else if (c == ']')
      --depth;
    // Commas inside brackets do not split, so a bracketed element stays one field and is dropped
    // by its first character.
    if (c == ',' && depth == 0) {
      const std::string value = trimmed(field);
      if (!value.empty() && value[0] != '[') {
        // std::stod throws on text that is not a number; such a field is skipped and the other
        // dashes are kept.
        try {
          dashes.push_back(std::stod(value));
        } catch (...) {
        }
      }
      field.clear();
    } else if (i > 1 || c != ',') {
      field += c;
    }
  }
  return dashes;
}

bool readDefinitions(const std::string& hostPath, std::vector<LinetypeDefinition>& definitions) {
  std::ifstream in(hostPath);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      const size_t comma = line.find(',');
      // The name starts after the star, hence comma - 1 characters: in "*DOT,. . ." the comma is
      // at 4 and the name is the 3 characters "DOT". Without a comma the whole line is the name.
      definitions.push_back({trimmed(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1)),
                             comma == std::string::npos ? std::string() : line.substr(comma + 1),
                             {}});
    } else if ((line[0] == 'A' || line[0] == 'a') && !definitions.empty()) {
      // The dashes go to the latest header, so a pattern line before the first header is ignored
      // and a repeated one replaces the earlier.
      definitions.back().dashes = dashesOf(line);
    }
  }
  return true;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const char* ltName, const char* fileName) {
  if (ltName == nullptr || fileName == nullptr || *ltName == '\0') return Acad::eInvalidInput;
  char found[1024];
  std::string hostPath;
  if (acdbHostApplicationServices()->findFile(found, sizeof found, fileName, this) != Acad::eOk ||
      !PfHostPath(found, hostPath))
    return Acad::eFileNotFound;
  std::vector<LinetypeDefinition> definitions;
  if (!readDefinitions(hostPath, definitions)) {
    PfLog("loadLineTypeFile: %s cannot be read", found);
    return Acad::eFileNotFound;
  }
  const bool all = std::string(ltName) == "*";
  auto* table = pfPeek<AcDbLinetypeTable>(mLinetypeTableId);
  if (table == nullptr) return Acad::eNoDatabase;
  // Asking by name for a linetype that exists is an error, whereas "*" quietly skips those already
  // present.
  if (!all && !PfDbAccess::find(table, ltName).isNull()) return Acad::eDuplicateRecordName;
  AcDbLinetypeTable* writable = nullptr;
  Acad::ErrorStatus es = getLinetypeTable(writable, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  bool loaded = false;
  for (const LinetypeDefinition& definition : definitions) {
    if ((!all && !pfSameName(definition.name.c_str(), ltName)) ||
        !PfDbAccess::find(table, definition.name.c_str()).isNull())
      continue;
    auto* record = new AcDbLinetypeTableRecord;
    record->setName(definition.name.c_str());
    record->setComments(definition.description.c_str());
    record->setNumDashes(int(definition.dashes.size()));
    double length = 0.0;
    for (size_t i = 0; i < definition.dashes.size(); ++i) {
      record->setDashLengthAt(int(i), definition.dashes[i]);
      // Gaps are negative and count by their size: 0.5 and -0.25 make a pattern length of 0.75.
      length += definition.dashes[i] < 0 ? -definition.dashes[i] : definition.dashes[i];
    }
    record->setPatternLength(length);
    es = writable->add(record);
    if (es != Acad::eOk) {
      // A record that was not added is still owned here. Records added before it stay in the
      // table, and the error is returned once the table is closed.
      delete record;
      break;
    }
    record->close();
    loaded = true;
  }
  writable->close();
  if (es != Acad::eOk) return es;
  // "*" succeeds even when nothing new was added; a single name must have been found in the file.
  return loaded || all ? Acad::eOk : Acad::eUndefinedLineType;
}

Acad::ErrorStatus acdbLoadLineTypeFile(const char* ltname, const char* fname, AcDbDatabase* pDb) {
  if (pDb == nullptr) pDb = acdbHostApplicationServices()->workingDatabase();
  return pDb == nullptr ? Acad::eNoDatabase : pDb->loadLineTypeFile(ltname, fname);
}
