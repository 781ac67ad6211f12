// Writes the workbook model as an .xlsx file with libxlsxwriter; the workbook's structure protection, which the
// library does not write, is added to the package afterwards with libzip. Every result of the library is checked,
// and the written package is read back whole before it replaces the old file: the library does not report every
// failed write of its temporary files.
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <pflog.h>

#include "dispatch.h"
#include "excelmodel.h"
#include "ooxml.h"
#include "savefile.h"

namespace office {

namespace {

// The reverse of BgrOfArgb in the reader: 0x0080FF becomes 0xFF8000.
lxw_color_t RgbOf(long bgr) {
  lxw_color_t rgb = static_cast<lxw_color_t>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;  // 0 means "no colour" to the library
}

// The bare numbers are those LineStyleOf produces when a file is read. A value not listed is
// written as no border.
uint8_t BorderOf(long lineStyle) {
  switch (lineStyle) {
    case xlContinuous:
      return LXW_BORDER_THIN;
    case -4115:
      return LXW_BORDER_DASHED;
    case -4118:
      return LXW_BORDER_DOTTED;
    case -4119:
      return LXW_BORDER_DOUBLE;
    case 4:
      return LXW_BORDER_DASH_DOT;
    case 5:
      return LXW_BORDER_DASH_DOT_DOT;
    case 13:
      return LXW_BORDER_SLANT_DASH_DOT;
  }
  return LXW_BORDER_NONE;
}

// xlGeneral has no case because Format does not call this for it; a value without a case gives no
// alignment.
uint8_t AlignOf(long horizontal) {
  switch (horizontal) {
    case xlLeft:
      return LXW_ALIGN_LEFT;
    case xlCenter:
      return LXW_ALIGN_CENTER;
    case xlRight:
      return LXW_ALIGN_RIGHT;
    case xlFill:
      return LXW_ALIGN_FILL;
    case xlJustify:
      return LXW_ALIGN_JUSTIFY;
    case xlCenterAcrossSelection:
      return LXW_ALIGN_CENTER_ACROSS;
    case xlDistributed:
      return LXW_ALIGN_DISTRIBUTED;
  }
  return LXW_ALIGN_NONE;
}

// Keyed by the codes PatternOfName yields, so the two tables have to be changed together. A code
// missing here is written without a pattern.
uint8_t PatternOf(long pattern) {
  static const std::map<long, uint8_t> patterns = {
      {xlPatternSolid, LXW_PATTERN_SOLID},  {-4126, LXW_PATTERN_DARK_GRAY},     {-4125, LXW_PATTERN_MEDIUM_GRAY},
      {-4124, LXW_PATTERN_LIGHT_GRAY},      {17, LXW_PATTERN_GRAY_125},         {18, LXW_PATTERN_GRAY_0625},
      {-4128, LXW_PATTERN_DARK_HORIZONTAL}, {-4166, LXW_PATTERN_DARK_VERTICAL}, {-4121, LXW_PATTERN_DARK_DOWN},
      {-4162, LXW_PATTERN_DARK_UP},         {9, LXW_PATTERN_DARK_GRID},         {10, LXW_PATTERN_DARK_TRELLIS},
      {11, LXW_PATTERN_LIGHT_HORIZONTAL},   {12, LXW_PATTERN_LIGHT_VERTICAL},   {13, LXW_PATTERN_LIGHT_DOWN},
      {14, LXW_PATTERN_LIGHT_UP},           {15, LXW_PATTERN_LIGHT_GRID},       {16, LXW_PATTERN_LIGHT_TRELLIS}};
  auto found = patterns.find(pattern);
  return found == patterns.end() ? static_cast<uint8_t>(LXW_PATTERN_NONE) : found->second;
}

// Several codes may lead to one library type, as 4 and 65 both give a line chart. A code not in
// the table is written as a plain column chart, so no type makes the save fail.
uint8_t ChartTypeOf(long type) {
  static const std::map<long, uint8_t> types = {{51, LXW_CHART_COLUMN},
                                                {52, LXW_CHART_COLUMN_STACKED},
                                                {53, LXW_CHART_COLUMN_STACKED_PERCENT},
                                                {57, LXW_CHART_BAR},
                                                {58, LXW_CHART_BAR_STACKED},
                                                {59, LXW_CHART_BAR_STACKED_PERCENT},
                                                {4, LXW_CHART_LINE},
                                                {65, LXW_CHART_LINE},
                                                {63, LXW_CHART_LINE_STACKED},
                                                {66, LXW_CHART_LINE_STACKED},
                                                {64, LXW_CHART_LINE_STACKED_PERCENT},
                                                {67, LXW_CHART_LINE_STACKED_PERCENT},
                                                {5, LXW_CHART_PIE},
                                                {1, LXW_CHART_AREA},
                                                {76, LXW_CHART_AREA_STACKED},
                                                {77, LXW_CHART_AREA_STACKED_PERCENT},
                                                {-4169, LXW_CHART_SCATTER},
                                                {74, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS},
                                                {75, LXW_CHART_SCATTER_STRAIGHT},
                                                {72, LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS},
                                                {73, LXW_CHART_SCATTER_SMOOTH},
                                                {-4120, LXW_CHART_DOUGHNUT},
                                                {-4151, LXW_CHART_RADAR},
                                                {81, LXW_CHART_RADAR_WITH_MARKERS},
                                                {82, LXW_CHART_RADAR_FILLED}};
  auto found = types.find(type);
  return found == types.end() ? static_cast<uint8_t>(LXW_CHART_COLUMN) : found->second;
}

// The lines that have a size or a format, in order.
template <class Sizes>
std::set<long> Keys(const Sizes& sizes, const std::map<long, int>& styles) {
  // Merges both key lists without duplicates: sizes for 2 and 5 with styles for 5 and 7 give 2, 5,
  // 7. Each line can then be written by one call with size and format together; a second call for
  // the same line would replace what the first had set.
  std::set<long> keys;
  for (const auto& entry : sizes) keys.insert(entry.first);
  for (const auto& entry : styles) keys.insert(entry.first);
  return keys;
}

// Passes the model to the library through a workbook that the caller opens and closes. The
// worksheets and formats it stores are pointers into that workbook, so they are of no use once it
// is closed.
class XlsxWriter {
 public:
  XlsxWriter(const Workbook& book, lxw_workbook* file) : book_(book), file_(file) {}

  // Works in passes: all worksheets are created, then their contents, then the charts, which may
  // draw on a sheet other than their own. A failed call does not stop the passes; the first
  // failure is kept and reported at the end.
  bool Write(std::string& reason) {
    for (const auto& sheet : book_.sheets) {
      lxw_worksheet* target = workbook_add_worksheet(file_, sheet->name.c_str());
      // The library refuses a name that is not valid for a sheet or is already taken.
      if (!target) {
        reason = "the sheet name '" + sheet->name + "' cannot be written";
        return false;
      }
      // Keeps sheets_ in step with book_.sheets, so that one index serves for both in the loops
      // below.
      sheets_.push_back(target);
    }
    for (size_t i = 0; i < book_.sheets.size(); ++i) WriteSheet(*book_.sheets[i], sheets_[i]);
    for (size_t i = 0; i < book_.sheets.size(); ++i)
      for (const auto& chart : book_.sheets[i]->charts) WriteChart(*book_.sheets[i], *chart, sheets_[i]);
    // Uses activeSheet as an index without checking it, so it must name an existing sheet; the
    // reader sees to that for loaded books.
    if (!sheets_.empty()) worksheet_activate(sheets_[static_cast<size_t>(book_.activeSheet)]);
    if (failure_.empty()) return true;
    reason = failure_;
    return false;
  }

 private:
  // Keeps the first failure of the library, with what was being written.
  void Check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR && failure_.empty()) failure_ = what + ": " + lxw_strerror(error);
  }

  // Gives the library format for a style of the book, made at first use and then shared by every
  // cell, row and column with that style. Style 0 is the default look, which the library expresses
  // as a null format.
  lxw_format* Format(int style) {
    if (style == 0) return nullptr;
    auto found = formats_.find(style);
    if (found != formats_.end()) return found->second;
    const CellStyle& cell = book_.styles[static_cast<size_t>(style)];
    lxw_format* format = workbook_add_format(file_);
    if (!format) {
      // A null result would otherwise look like the default style, so the failure is recorded here
      // and makes Write return false.
      Check(LXW_ERROR_MEMORY_MALLOC_FAILED, "a cell format");
      return nullptr;
    }
    // The number format, colour, pattern and alignment are set only where they differ from what a
    // new library format already has.
    if (cell.numberFormat != "General") format_set_num_format(format, cell.numberFormat.c_str());
    format_set_font_name(format, cell.font.name.c_str());
    format_set_font_size(format, cell.font.size);
    if (cell.font.color != 0) format_set_font_color(format, RgbOf(cell.font.color));
    if (cell.font.bold) format_set_bold(format);
    if (cell.font.italic) format_set_italic(format);
    if (cell.fillPattern != xlPatternNone) {
      format_set_pattern(format, PatternOf(cell.fillPattern));
      // The reader takes the fill colour from fgColor, so it goes back as the foreground colour.
      format_set_fg_color(format, RgbOf(cell.fillColor));
    }
    if (cell.horizontal != xlGeneral) format_set_align(format, AlignOf(cell.horizontal));
    format_set_top(format, BorderOf(cell.borderTop));
    format_set_bottom(format, BorderOf(cell.borderBottom));
    format_set_left(format, BorderOf(cell.borderLeft));
    format_set_right(format, BorderOf(cell.borderRight));
    formats_.emplace(style, format);
    return format;
  }

  // The model counts rows and columns from 1, the library from 0, so cell A1 goes out as 0, 0.
  void WriteCell(lxw_worksheet* target, const Sheet& sheet, long row, long column, const Cell& cell) {
    lxw_row_t r = static_cast<lxw_row_t>(row - 1);
    lxw_col_t c = static_cast<lxw_col_t>(column - 1);
    lxw_format* format = Format(cell.style);
    lxw_error error = LXW_NO_ERROR;
    // Formulas are tested first, because such a cell also has the kind of its last result. That
    // result is written with the formula, so a program that does not recalculate still shows it:
    // text as a string, every other kind through its number.
    if (!cell.formula.empty() && cell.kind == Cell::Text)
      error = worksheet_write_formula_str(target, r, c, cell.formula.c_str(), format, cell.text.c_str());
    else if (!cell.formula.empty())
      error = worksheet_write_formula_num(target, r, c, cell.formula.c_str(), format, cell.number);
    else if (cell.kind == Cell::Number)
      error = worksheet_write_number(target, r, c, cell.number, format);
    else if (cell.kind == Cell::Boolean)
      error = worksheet_write_boolean(target, r, c, cell.number != 0, format);
    else if (cell.kind == Cell::Text)
      error = worksheet_write_string(target, r, c, cell.text.c_str(), format);
    else if (format)
      error = worksheet_write_blank(target, r, c, format);
    // A cell without value, formula or format reaches this with LXW_NO_ERROR, so nothing is
    // written for it and nothing is reported.
    Check(error, "cell " + CellName(row, column) + " of sheet \"" + sheet.name + "\"");
  }

  void WriteSheet(const Sheet& sheet, lxw_worksheet* target) {
    const std::string where = " of sheet \"" + sheet.name + "\"";
    // A column with a style but no width of its own gets the library's default width, and one with
    // only a width gets style 0. Rows are treated alike below.
    for (long column : Keys(sheet.columnWidths, sheet.columnStyles)) {
      auto width = sheet.columnWidths.find(column);
      auto style = sheet.columnStyles.find(column);
      Check(worksheet_set_column(target, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                                 width == sheet.columnWidths.end() ? LXW_DEF_COL_WIDTH : width->second,
                                 Format(style == sheet.columnStyles.end() ? 0 : style->second)),
            "column " + ColumnName(column) + where);
    }
    for (long row : Keys(sheet.rowHeights, sheet.rowStyles)) {
      auto height = sheet.rowHeights.find(row);
      auto style = sheet.rowStyles.find(row);
      Check(worksheet_set_row(target, static_cast<lxw_row_t>(row - 1),
                              height == sheet.rowHeights.end() ? LXW_DEF_ROW_HEIGHT : height->second,
                              Format(style == sheet.rowStyles.end() ? 0 : style->second)),
            "row " + std::to_string(row) + where);
    }
    // A merge writes its cells blank; the upper-left value is written again after it.
    for (const CellRect& merge : sheet.merges) {
      // The merge takes the style of its upper-left cell, or the default if the model has no such
      // cell. Other cells of the range that are in the model are written again with their own
      // styles in the loop over the cells.
      const Cell* first = sheet.Find(merge.top, merge.left);
      Check(worksheet_merge_range(target, static_cast<lxw_row_t>(merge.top - 1), static_cast<lxw_col_t>(merge.left - 1),
                                  static_cast<lxw_row_t>(merge.bottom - 1), static_cast<lxw_col_t>(merge.right - 1), "",
                                  Format(first ? first->style : 0)),
            "the merged cells " + CellName(merge.top, merge.left) + ":" + CellName(merge.bottom, merge.right) + where);
    }
    for (const auto& entry : sheet.cells) WriteCell(target, sheet, entry.first.first, entry.first.second, entry.second);
    // The counts go over without subtracting 1: the library wants the first cell that scrolls, and
    // with one frozen row that is row 1 counted from 0.
    if (sheet.frozenRows > 0 || sheet.frozenColumns > 0)
      worksheet_freeze_panes(target, static_cast<lxw_row_t>(sheet.frozenRows),
                             static_cast<lxw_col_t>(sheet.frozenColumns));
    // First and last cell are the same, which makes the selection a single active cell.
    worksheet_set_selection(target, static_cast<lxw_row_t>(sheet.activeRow - 1),
                            static_cast<lxw_col_t>(sheet.activeColumn - 1), static_cast<lxw_row_t>(sheet.activeRow - 1),
                            static_cast<lxw_col_t>(sheet.activeColumn - 1));
    // Only protection may follow this return; a step meant for every sheet has to stand before it.
    if (!sheet.isProtected) return;
    // The library takes a plain password and hashes it itself, so a hash read from a file cannot
    // be handed to it.
    if (sheet.password.empty() && !sheet.passwordHash.empty())
      PfLog(
          "Excel: the password of sheet \"%s\", read from a file, cannot be written again; it is saved protected "
          "without one",
          Utf8ToGbk(sheet.name).c_str());
    // A null password protects the sheet without one, and null options leave the library's default
    // set of permitted actions.
    worksheet_protect(target, sheet.password.empty() ? nullptr : sheet.password.c_str(), nullptr);
  }

  // Only a number rules a header out: booleans, missing cells and formulas with a text result all
  // pass.
  bool IsTextOrEmpty(const Sheet& sheet, long row, long column) const {
    const Cell* cell = sheet.Find(row, column);
    return !cell || cell->kind != Cell::Number;
  }

  // Which series the source holds, as Excel reads a range: a first row (or column) of texts names the series or
  // the categories.
  void AddSeries(const Chart& chart, lxw_chart* target) {
    // The index must be valid; WriteChart turns away negative ones before calling this.
    const Sheet& data = *book_.sheets[static_cast<size_t>(chart.sourceSheet)];
    const char* sheetName = data.name.c_str();
    const CellRect& r = chart.source;
    // A range of a single row has no header row and one of a single column no header column, as no
    // values would be left to plot. The corner cell belongs to both and is not tested.
    bool headerRow = r.Rows() > 1, headerColumn = r.Columns() > 1;
    for (long c = r.left + 1; c <= r.right && headerRow; ++c) headerRow = IsTextOrEmpty(data, r.top, c);
    for (long row = r.top + 1; row <= r.bottom && headerColumn; ++row) headerColumn = IsTextOrEmpty(data, row, r.left);
    // Take A1:C4 with texts in B1:C1 and A2:A4: values then start at row 2, column 2. Plotted by
    // columns this gives two series, B2:B4 and C2:C4, named by B1 and C1, with A2:A4 as
    // categories; by rows it gives three, named by A2 to A4.
    const long firstRow = r.top + (headerRow ? 1 : 0), firstColumn = r.left + (headerColumn ? 1 : 0);
    auto row0 = [](long row) { return static_cast<lxw_row_t>(row - 1); };
    auto col0 = [](long column) { return static_cast<lxw_col_t>(column - 1); };
    if (chart.plotBy == xlColumns) {
      for (long c = firstColumn; c <= r.right; ++c) {
        // Created without ranges, which are then set from numbers, so no reference text with a
        // quoted sheet name has to be built.
        lxw_chart_series* series = chart_add_series(target, nullptr, nullptr);
        // Series already added stay in the chart, but the recorded failure makes Write return
        // false, so the file is not kept.
        if (!series) return Check(LXW_ERROR_MEMORY_MALLOC_FAILED, "a series of a chart");
        chart_series_set_values(series, sheetName, row0(firstRow), col0(c), row0(r.bottom), col0(c));
        if (headerColumn)
          chart_series_set_categories(series, sheetName, row0(firstRow), col0(r.left), row0(r.bottom), col0(r.left));
        if (headerRow) chart_series_set_name_range(series, sheetName, row0(r.top), col0(c));
      }
    } else {
      // The mirror image of the branch above: each row is a series, the header row gives the
      // categories and the header column the names. Any plotBy other than xlColumns comes here.
      for (long row = firstRow; row <= r.bottom; ++row) {
        lxw_chart_series* series = chart_add_series(target, nullptr, nullptr);
        if (!series) return Check(LXW_ERROR_MEMORY_MALLOC_FAILED, "a series of a chart");
        chart_series_set_values(series, sheetName, row0(row), col0(firstColumn), row0(row), col0(r.right));
        if (headerRow)
          chart_series_set_categories(series, sheetName, row0(r.top), col0(firstColumn), row0(r.top), col0(r.right));
        if (headerColumn) chart_series_set_name_range(series, sheetName, row0(row), col0(r.left));
      }
    }
  }

  // Turns a width in characters into pixels: 7 for each character and 5 for padding. A width of
  // 8.43 gives 59 + 5 = 64. Below one character the scale is 12 pixels, which meets the other
  // formula at width 1, where both give 12.
  double ColumnPixels(const Sheet& sheet, long column) const {
    auto found = sheet.columnWidths.find(column);
    double width = found == sheet.columnWidths.end() ? kDefaultColumnWidth : found->second;
    return width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5;
  }

  // The chart's place in points becomes a cell and an offset in pixels, at 96 pixels to the inch.
  void WriteChart(const Sheet& sheet, const Chart& chart, lxw_worksheet* target) {
    // This must come before AddSeries, which uses sourceSheet as an index.
    if (chart.sourceSheet < 0) return;  // a chart without data is not written, as Excel leaves an empty frame
    lxw_chart* written = workbook_add_chart(file_, ChartTypeOf(chart.type));
    if (!written) return Check(LXW_ERROR_MEMORY_MALLOC_FAILED, "a chart of sheet \"" + sheet.name + "\"");
    AddSeries(chart, written);
    if (chart.hasTitle) {
      chart_title_set_name(written, chart.title.c_str());
      // The braces zero the fields that are not set below, so the library sees them as not given.
      lxw_chart_font font{};
      font.name = const_cast<char*>(chart.titleFont.name.c_str());
      font.size = chart.titleFont.size;
      font.bold = chart.titleFont.bold ? LXW_TRUE : LXW_EXPLICIT_FALSE;  // titles are bold unless told otherwise
      font.italic = chart.titleFont.italic ? 1 : 0;
      font.color = RgbOf(chart.titleFont.color);
      chart_title_set_name_font(written, &font);
    }
    double left = chart.left * 96 / 72, top = chart.top * 96 / 72;
    // Walks over the columns, taking off each width until the rest falls inside one. With columns
    // of 64 pixels, 100 points are 133.3 pixels, which ends in column 3 with 5.3 left over; the
    // offset is cut to 5. The walk stops at the last column at the latest.
    long column = 1;
    while (left >= ColumnPixels(sheet, column) && column < kExcelMaxColumn) left -= ColumnPixels(sheet, column++);
    const double rowPixels = kDefaultRowHeight * 96 / 72;
    // With rows of 20 pixels, a top of 130 pixels gives 1 + 6 = row 7, and the offset below is 130
    // - 120 = 10.
    long row = 1 + static_cast<long>(top / rowPixels);
    lxw_chart_options options{};
    options.x_offset = static_cast<int32_t>(left);
    options.y_offset = static_cast<int32_t>(top - (row - 1) * rowPixels);
    // A chart 360 points wide is 480 pixels and gets scale 1; 216 points high is 288 pixels, also
    // scale 1.
    options.x_scale = chart.width * 96 / 72 / 480;  // the library's charts are 480 x 288 pixels
    options.y_scale = chart.height * 96 / 72 / 288;
    Check(worksheet_insert_chart_opt(target, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                                     written, &options),
          "a chart of sheet \"" + sheet.name + "\"");
  }

  const Workbook& book_;
  lxw_workbook* file_;
  std::vector<lxw_worksheet*> sheets_;
  // Keyed by the index in the book's styles. The library owns the formats and frees them when the
  // workbook is closed.
  std::map<int, lxw_format*> formats_;
  // Empty as long as no call has failed, which is how Write decides on its result.
  std::string failure_;
};

// Reads every part of the written package back: a part cut short by a failed write is not whole XML, and libzip
// checks each part's checksum.
bool PackageReadsBack(const std::string& hostPath, std::string& reason) {
  PackageReader package;
  if (!package.Open(hostPath, reason)) return false;
  for (const std::string& part : package.PartNames()) {
    // Folder entries have no content to check.
    if (part.empty() || part.back() == '/') continue;
    std::string bytes;
    // More than four characters means at least five, so the start of the ".rels" comparison, size
    // minus 5, cannot drop below zero.
    const bool isXml = part.size() > 4 && (part.compare(part.size() - 4, 4, ".xml") == 0 ||
                                           part.compare(part.size() - 5, 5, ".rels") == 0);
    // Every part is read in full, which is what brings out a checksum error; XML parts are parsed
    // as well, to find one that was cut short before its checksum was made.
    if (!package.ReadBytes(part, bytes) || (isXml && !package.ReadXml(part))) {
      reason = "the part " + part + " was not written whole";
      return false;
    }
  }
  return true;
}

// Reads one entry whole into out. The size is that of the unpacked data, and a shorter read counts
// as failure, in which case out must not be used.
bool ReadEntry(zip_t* archive, const char* name, std::string& out) {
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) != 0) return false;
  zip_file_t* file = zip_fopen(archive, name, 0);
  if (!file) return false;
  out.resize(stat.size);
  bool read = zip_fread(file, &out[0], stat.size) == static_cast<zip_int64_t>(stat.size);
  zip_fclose(file);
  return read;
}

// workbookProtection follows workbookPr in the workbook part.
bool AddStructureProtection(const std::string& path, const Workbook& book, std::string& reason) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (!archive) {
    reason = "the written package cannot be reopened";
    return false;
  }
  std::string part;
  const char* name = "xl/workbook.xml";
  // Stays at npos both when the part cannot be read and when it has no bookViews, so one test
  // covers the two cases.
  size_t at = std::string::npos;
  if (ReadEntry(archive, name, part)) at = part.find("<bookViews");
  if (at == std::string::npos) {
    // Closes the archive without writing any change; each failure path needs this, or the archive
    // would stay open.
    zip_discard(archive);
    reason = "the written workbook part has no place for its protection";
    return false;
  }
  std::string element = "<workbookProtection lockStructure=\"1\"";
  // A plain password set in the model wins over a hash read from a file. With neither, the
  // structure is locked without a password.
  if (!book.password.empty() || !book.passwordHash.empty())
    element +=
        " workbookPassword=\"" + (book.password.empty() ? book.passwordHash : ExcelPasswordHash(book.password)) + "\"";
  part.insert(at, element + "/>");
  // The last argument of zip_source_buffer hands this copy to libzip, which releases it with free,
  // so it must come from malloc. The bytes are not read until zip_close.
  char* bytes = static_cast<char*>(malloc(part.size()));
  std::copy(part.begin(), part.end(), bytes);
  zip_source_t* source = zip_source_buffer(archive, bytes, part.size(), 1);
  zip_int64_t index = zip_name_locate(archive, name, 0);
  // Once the replacement succeeds the archive owns the source. Only when it fails does the source
  // still have to be freed here.
  if (!source || zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
    if (source) zip_source_free(source);
    zip_discard(archive);
    reason = "the workbook's protection cannot be written";
    return false;
  }
  // The archive is really rewritten at this point, so write errors show up here. After a failed
  // close it is still open and has to be discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    reason = "the workbook's protection cannot be written";
    return false;
  }
  return true;
}

}  // namespace

// Builds the file under a temporary name and moves it into place as the last step, so a failure on
// the way leaves the old file as it was. Each failure before that step removes the temporary file
// and sets reason.
bool SaveXlsx(const Workbook& book, const std::string& hostPath, std::string& reason) {
  const std::string temporary = TemporaryBeside(hostPath);
  lxw_workbook* file = workbook_new(temporary.c_str());
  if (!file) {
    reason = "the file cannot be created";
    std::remove(temporary.c_str());
    return false;
  }
  XlsxWriter writer(book, file);
  bool written = writer.Write(reason);
  // Called even if Write failed, because this also frees the library's workbook. It is here that
  // the package is put together, so many write errors come out only now; the writer must not be
  // used afterwards.
  lxw_error closed = workbook_close(file);
  // An error from Write came first and keeps its reason; the result of closing counts only if all
  // went well before.
  if (written && closed != LXW_NO_ERROR) {
    reason = lxw_strerror(closed);
    written = false;
  }
  // Needs the finished package, so it cannot come before the close.
  if (written && book.structureProtected) written = AddStructureProtection(temporary, book, reason);
  // Comes after the protection step so that the check covers the package in its final form.
  if (written) written = PackageReadsBack(temporary, reason);
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  return CommitFile(temporary, hostPath, reason);
}

}  // namespace office
