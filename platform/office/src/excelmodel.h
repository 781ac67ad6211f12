// What the Excel server keeps of a workbook: sheets of cells with their formats, merges, column widths, protection
// and charts, as a spreadsheet file holds them. Texts are UTF-8; rows and columns count from 1.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace office {

// Excel's sheet limits.
constexpr long kExcelMaxRow = 1048576;
constexpr long kExcelMaxColumn = 16384;

// Excel's constants that the server reads (XlHAlign, XlLineStyle, XlPattern, XlRowCol, XlFileFormat).
constexpr long xlGeneral = 1;
constexpr long xlLeft = -4131;
constexpr long xlCenter = -4108;
constexpr long xlRight = -4152;
constexpr long xlFill = 5;
constexpr long xlJustify = -4130;
constexpr long xlCenterAcrossSelection = 7;
constexpr long xlDistributed = -4117;
constexpr long xlContinuous = 1;
constexpr long xlLineStyleNone = -4142;
constexpr long xlPatternNone = -4142;
constexpr long xlPatternSolid = 1;
constexpr long xlPatternAutomatic = -4105;
constexpr long xlRows = 1;
constexpr long xlColumns = 2;
constexpr long xlOpenXMLWorkbook = 51;
constexpr long xlColumnClustered = 51;
constexpr long xlAutomaticColor = 0xFFFFFF;  // white interior, black font: the default of a new workbook

struct CellRect {
  long top = 1, left = 1, bottom = 1, right = 1;
  long Rows() const { return bottom - top + 1; }
  long Columns() const { return right - left + 1; }
  bool Contains(long row, long column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  bool Overlaps(const CellRect& other) const {
    return top <= other.bottom && other.top <= bottom && left <= other.right && other.left <= right;
  }
};

// "A1", "$B$2:D9", "A:C", "3:5"; false for anything else or beyond the sheet.
bool ParseA1(const std::string& text, CellRect& rect);
std::string ColumnName(long column);
std::string CellName(long row, long column);

struct FontSpec {
  std::string name = "Calibri";
  double size = 11;
  long color = 0;  // BGR, as Excel's Color property
  bool bold = false;
  bool italic = false;
  auto Key() const { return std::tie(name, size, color, bold, italic); }
};

struct CellStyle {
  std::string numberFormat = "General";
  FontSpec font;
  long fillColor = xlAutomaticColor;
  long fillPattern = xlPatternNone;
  long horizontal = xlGeneral;
  long borderTop = xlLineStyleNone, borderBottom = xlLineStyleNone;
  long borderLeft = xlLineStyleNone, borderRight = xlLineStyleNone;
  auto Key() const {
    return std::tuple_cat(
        std::tie(numberFormat), font.Key(),
        std::tie(fillColor, fillPattern, horizontal, borderTop, borderBottom, borderLeft, borderRight));
  }
  bool operator<(const CellStyle& other) const { return Key() < other.Key(); }
};

// Excel's limit of the characters (UTF-16 units) in one cell.
constexpr size_t kExcelMaxCellText = 32767;

struct Cell {
  enum Kind { Empty, Number, Text, Boolean } kind = Empty;
  double number = 0;  // also a boolean's value, 0 or 1
  std::string text;
  std::string formula;  // without its '='; the value above is its last result, as the file held it
  int style = 0;        // index in the workbook's style table; 0 is the default style
};

struct Chart {
  double left = 0, top = 0, width = 360, height = 216;  // points
  long type = xlColumnClustered;
  int sourceSheet = -1;  // index of the data's sheet; -1 while the chart has no data
  CellRect source;
  long plotBy = xlColumns;
  bool hasTitle = false;
  std::string title;
  FontSpec titleFont;
};

struct Sheet {
  std::string name;
  std::map<std::pair<long, long>, Cell> cells;  // (row, column), in row order as a file lists them
  std::map<long, double> columnWidths;          // in characters, for the columns that are not the default width
  std::map<long, double> rowHeights;            // in points, for the rows that are not the default height
  // Formats given to whole columns and rows, which the cells written there later take (a row's before a column's).
  std::map<long, int> columnStyles, rowStyles;
  long frozenRows = 0, frozenColumns = 0;  // the panes frozen above and left of the scrolling area
  std::vector<CellRect> merges;
  bool isProtected = false;
  std::string password;
  std::string passwordHash;  // of a protection read from a file, whose password is not known
  std::vector<std::shared_ptr<Chart>> charts;
  long activeRow = 1, activeColumn = 1;

  const Cell* Find(long row, long column) const;
  // The cell, made with its row's or column's format when it is new.
  Cell& At(long row, long column);
  // The format a new cell there takes.
  int LineStyle(long row, long column) const;
  // The used area, or false for a sheet without cells.
  bool UsedArea(CellRect& rect) const;
};

struct Workbook {
  std::string hostPath;  // empty until saved or opened
  std::vector<std::shared_ptr<Sheet>> sheets;
  std::vector<CellStyle> styles{CellStyle()};
  std::map<CellStyle, int> styleIndex{{CellStyle(), 0}};
  bool structureProtected = false;
  std::string password;
  std::string passwordHash;
  int activeSheet = 0;
  // What the file it was read from holds and this model does not keep (charts, comments, ...): saving over that
  // file would lose it.
  std::vector<std::string> unkept;

  int Intern(const CellStyle& style);
  std::string DisplayName() const;
};

constexpr double kDefaultColumnWidth = 8.43;  // characters
constexpr double kDefaultRowHeight = 15;      // points

// Excel's legacy 16-bit password hash, as four hexadecimal digits.
std::string ExcelPasswordHash(const std::string& password);
// Whether `given` lifts a protection set with `password` (or read from a file with `hash`).
bool PasswordMatches(const std::string& password, const std::string& hash, const std::string& given);

// A new workbook as Excel makes one: one sheet, "Sheet1".
std::shared_ptr<Workbook> NewWorkbook();

// Writes the workbook as an Office Open XML workbook; false with a reason on failure (nothing replaced then).
bool SaveXlsx(const Workbook& book, const std::string& hostPath, std::string& reason);
// Reads a workbook that SaveXlsx or another program wrote: sheets, values, formats, merges, widths, protection.
bool LoadXlsx(const std::string& hostPath, Workbook& book, std::string& reason);

}  // namespace office
