// The workbook model: A1 references, cells, the style table.
#include "excelmodel.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace office {

namespace {

// Parses A1 references into rectangles, names cells, looks up and creates cells, and keeps the
// style table free of duplicates. ParseA1 reads each end of a reference through ReadEnd, whose
// column and row readers advance one shared position and answer 0 for a missing part and kBadPart
// for one outside the sheet. Cells carry an index into the workbook's style table, which Intern
// extends and Sheet::At fills in from row and column formats.
constexpr long kBadPart = -1;

// Reads "$AB" or "AB" at `at`: 0 when there is no column name, kBadPart for one beyond the sheet.
long ReadColumn(const std::string& text, size_t& at) {
  size_t start = at;
  if (at < text.size() && text[at] == '$') ++at;
  long column = 0;
  size_t letters = at;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
    // Base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28. Capping at one past the last column keeps a
    // long run of letters from overflowing while it still counts as beyond the sheet.
    column =
        std::min(column * 26 + (std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 1), kExcelMaxColumn + 1);
    ++at;
  }
  // Steps back over a '$' as well, so that ReadRow finds "$5" whole.
  if (at == letters) {
    at = start;
    return 0;
  }
  return column > kExcelMaxColumn ? kBadPart : column;
}

// Reads "$12" or "12": 0 when there is no row number, kBadPart for row 0 or one beyond the sheet.
long ReadRow(const std::string& text, size_t& at) {
  size_t start = at;
  if (at < text.size() && text[at] == '$') ++at;
  long row = 0;
  size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    row = std::min(row * 10 + (text[at] - '0'), kExcelMaxRow + 1);
    ++at;
  }
  if (at == digits) {
    at = start;
    return 0;
  }
  return row < 1 || row > kExcelMaxRow ? kBadPart : row;
}

// One end of a reference: a cell, a whole column or a whole row; `row`/`column` stay 0 for the part left out.
bool ReadEnd(const std::string& text, size_t& at, long& row, long& column) {
  column = ReadColumn(text, at);
  row = ReadRow(text, at);
  if (row == kBadPart || column == kBadPart) return false;
  return row != 0 || column != 0;
}

}  // namespace

bool ParseA1(const std::string& text, CellRect& rect) {
  size_t at = 0;
  long row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  if (!ReadEnd(text, at, row1, column1)) return false;
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (!ReadEnd(text, at, row2, column2)) return false;
  } else {
    row2 = row1;
    column2 = column1;
  }
  if (at != text.size()) return false;
  // Both ends name cells, or both whole columns, or both whole rows.
  if ((row1 == 0) != (row2 == 0) || (column1 == 0) != (column2 == 0)) return false;
  // "A:C", or "A" alone, names no row and so spans all of them.
  if (row1 == 0 && row2 == 0) {
    row1 = 1;
    row2 = kExcelMaxRow;
  }
  if (column1 == 0 && column2 == 0) {
    column1 = 1;
    column2 = kExcelMaxColumn;
  }
  // The ends may come in either order: "D9:B2" becomes rows 2 to 9, columns 2 to 4.
  rect.top = std::min(row1, row2);
  rect.bottom = std::max(row1, row2);
  rect.left = std::min(column1, column2);
  rect.right = std::max(column1, column2);
  return true;
}

std::string ColumnName(long column) {
  std::string name;
  // There is no zero digit, hence the - 1: 28 gives 'B' and leaves 1, which gives 'A' in front, so
  // "AB".
  for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), char('A' + (column - 1) % 26));
  return name;
}

std::string CellName(long row, long column) { return ColumnName(column) + std::to_string(row); }

const Cell* Sheet::Find(long row, long column) const {
  auto found = cells.find({row, column});
  return found == cells.end() ? nullptr : &found->second;
}

// Adds an entry even if nothing is written to it later, and UsedArea then counts it; Find leaves
// the sheet as it is.
Cell& Sheet::At(long row, long column) {
  auto found = cells.find({row, column});
  if (found != cells.end()) return found->second;
  Cell& cell = cells[{row, column}];
  cell.style = LineStyle(row, column);
  return cell;
}

int Sheet::LineStyle(long row, long column) const {
  auto byRow = rowStyles.find(row);
  if (byRow != rowStyles.end()) return byRow->second;
  auto byColumn = columnStyles.find(column);
  return byColumn == columnStyles.end() ? 0 : byColumn->second;
}

bool Sheet::UsedArea(CellRect& rect) const {
  if (cells.empty()) return false;
  // The map is sorted by row first, so its ends give the rows; the columns need the scan.
  rect.top = cells.begin()->first.first;
  rect.bottom = cells.rbegin()->first.first;
  rect.left = kExcelMaxColumn;
  rect.right = 1;
  for (const auto& entry : cells) {
    rect.left = std::min(rect.left, entry.first.second);
    rect.right = std::max(rect.right, entry.first.second);
  }
  return true;
}

// Indexes stay valid because entries are only appended, but push_back may move them: hold no
// reference into `styles` across this call.
int Workbook::Intern(const CellStyle& style) {
  auto found = styleIndex.find(style);
  if (found != styleIndex.end()) return found->second;
  int index = static_cast<int>(styles.size());
  styles.push_back(style);
  styleIndex.emplace(style, index);
  return index;
}

std::string Workbook::DisplayName() const {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Works from the last character to the first, rotating 15 bits left by one before each. For "a":
// 0x61, rotated to 0xC2, then combined with the length 1 and 0xCE4B, gives "CE88".
std::string ExcelPasswordHash(const std::string& password) {
  unsigned hash = 0;
  for (size_t i = password.size(); i > 0; --i) {
    hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff);
    hash ^= static_cast<unsigned char>(password[i - 1]);
  }
  hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff);
  hash ^= static_cast<unsigned>(password.size()) ^ 0xCE4B;
  char text[8];
  std::snprintf(text, sizeof text, "%04X", hash);
  return text;
}

// The hash decides just when no password text is known; otherwise the texts must be equal, case
// included.
bool PasswordMatches(const std::string& password, const std::string& hash, const std::string& given) {
  if (!hash.empty() && password.empty()) return strcasecmp(hash.c_str(), ExcelPasswordHash(given).c_str()) == 0;
  return password == given;
}

std::shared_ptr<Workbook> NewWorkbook() {
  auto book = std::make_shared<Workbook>();
  auto sheet = std::make_shared<Sheet>();
  sheet->name = "Sheet1";
  book->sheets.push_back(sheet);
  return book;
}

}  // namespace office
