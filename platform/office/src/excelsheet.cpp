// The Excel server's worksheets, ranges and the formats reached through a range (font, interior).
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "excelobjects.h"

namespace office {

namespace {

// Serves worksheets, ranges, fonts and interiors as automation objects over the shared workbook
// model. A WorksheetObject turns the arguments of Range, Cells and Columns into a RangeRef, and
// the RangeObject built on it keeps no values of its own, so two ranges over the same cells see
// each other's changes. Format changes to a range, whether font, fill, number format, alignment or
// border, go through ChangeStyle, which checks protection and files the result in the style table.
// Format reads go through StyleAt, which answers for the range's upper-left cell.
const Param kOptionalAny{ArgType::Any, true};
const Param kOptionalText{ArgType::Text, true};
const Param kOptionalLong{ArgType::Long, true};
const Param kOptionalBool{ArgType::Bool, true};

// Excel's sheet names: at most 31 characters, none of : \ / ? * [ ].
bool IsValidSheetName(const std::string& name) {
  if (name.empty() || Utf8ToWide(name).size() > 31) return false;
  return name.find_first_of(":\\/?*[]") == std::string::npos;
}

// A text that Excel takes as a number when it is typed into a cell.
bool ParseNumber(const std::string& text, double& number) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  // strtod would take "0x1F", "inf" and "nan" as numbers. An exponent's e is not on the list, so
  // "1e5" still becomes 100000.
  if (!*begin || std::strpbrk(begin, "xXpPnNiI")) return false;  // no hexadecimal, infinity or NaN
  char* end = nullptr;
  number = std::strtod(begin, &end);
  while (*end == ' ') ++end;
  // Apart from spaces the whole text must be used up: " 12 " passes, "12 kg" does not. "1e999"
  // overflows to infinity and is refused. `number` may be written even when the answer is false.
  return end != begin && *end == '\0' && std::isfinite(number);
}

// A format for whole columns or rows is kept for them, so that the cells written there later take it; the cells in
// use there, and those where they cross lines formatted before, take it now. Any other range of a million cells or
// more is refused, as the model keeps each cell it formats.
void ChangeStyle(const RangeRef& range, const std::function<void(CellStyle&, long, long)>& edit) {
  CheckSheetUnprotected(*range.sheet);
  Sheet& sheet = *range.sheet;
  const CellRect& rect = range.rect;
  // Cells share style entries, so the edit works on a copy, which Intern then finds or files. The
  // copy also matters because Intern may move the table's entries. A column's format is edited
  // with row 0 and a row's with column 0.
  auto restyle = [&](int style, long row, long column) {
    CellStyle changed = range.book->styles[static_cast<size_t>(style)];
    edit(changed, row, column);
    return range.book->Intern(changed);
  };
  const bool wholeColumns = rect.top == 1 && rect.bottom == kExcelMaxRow;
  const bool wholeRows = rect.left == 1 && rect.right == kExcelMaxColumn;
  if (!wholeColumns && !wholeRows) {
    if (static_cast<double>(rect.Rows()) * rect.Columns() >= kExcelMaxRow)
      throw AutomationError{"Not enough memory to format so large a range.", E_OUTOFMEMORY};
    for (long row = rect.top; row <= rect.bottom; ++row) {
      for (long column = rect.left; column <= rect.right; ++column) {
        // A missing cell starts from its row's or column's format, so the edit adds to that.
        Cell& cell = sheet.At(row, column);
        cell.style = restyle(cell.style, row, column);
      }
    }
    return;
  }
  if (wholeColumns) {
    for (long column = rect.left; column <= rect.right; ++column) {
      // A formatted row wins over a column in LineStyle, so a cell written later at the crossing
      // would miss this change. Creating it now lets the last loop restyle it: with row 3 filled
      // and column B made bold, B3 becomes both.
      if (!wholeRows)
        for (const auto& row : sheet.rowStyles) sheet.At(row.first, column);
      // Rows count from 1, so row 0 finds no row format and the column's own is the starting
      // point.
      sheet.columnStyles[column] = restyle(sheet.LineStyle(0, column), 0, column);
    }
  }
  if (wholeRows) {
    for (long row = rect.top; row <= rect.bottom; ++row) {
      // The column formats already carry the change for the other rows; a formatted row needs it
      // too, since LineStyle asks rows first.
      if (wholeColumns && !sheet.rowStyles.count(row)) continue;  // the whole sheet: rows keep only their own formats
      // Must run before this row's format is stored below: a cell created afterwards would take
      // the row's new format and lose the column's.
      if (!wholeColumns)
        for (const auto& column : sheet.columnStyles) sheet.At(row, column.first);
      auto own = sheet.rowStyles.find(row);
      // Starts from the row's own format or the default, never from a column's, because one row
      // format applies across all columns.
      sheet.rowStyles[row] = restyle(own == sheet.rowStyles.end() ? 0 : own->second, row, 0);
    }
  }
  // Comes last so that the crossing cells created above get the edit as well, each of them once.
  for (auto& entry : sheet.cells)
    if (rect.Contains(entry.first.first, entry.first.second))
      entry.second.style = restyle(entry.second.style, entry.first.first, entry.first.second);
}

// Speaks for a whole range by its upper-left cell, or by the line format there when no cell
// exists. The reference points into the style table, which Intern may reallocate, so use it before
// any style changes.
const CellStyle& StyleAt(const RangeRef& range) {
  const Cell* cell = range.sheet->Find(range.rect.top, range.rect.left);
  const int style = cell ? cell->style : range.sheet->LineStyle(range.rect.top, range.rect.left);
  return range.book->styles[static_cast<size_t>(style)];
}

// Replaces the content and leaves the style alone; an empty or null value just clears the cell.
// `number` may keep an old value, so `kind` must be asked before it is used.
void SetCellValue(Cell& cell, const VARIANT& value, const Workbook& book) {
  cell.text.clear();
  cell.formula.clear();
  cell.kind = Cell::Empty;
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return;
  if (value.vt == VT_BSTR) {
    std::string text = WideToUtf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
    if (text.empty()) return;
    // In a cell formatted "@" the text "007" stays as typed; elsewhere it becomes the number 7.
    const bool textFormat = book.styles[static_cast<size_t>(cell.style)].numberFormat == "@";
    if (!textFormat && ParseNumber(text, cell.number)) {
      cell.kind = Cell::Number;
    } else {
      cell.kind = Cell::Text;
      cell.text = text;
    }
    return;
  }
  if (value.vt == VT_BOOL) {
    cell.kind = Cell::Boolean;
    cell.number = value.boolVal ? 1 : 0;
    return;
  }
  // The remaining types, such as integers, currency and dates, are stored as a double; a date
  // becomes its day number.
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, &value, 0, VT_R8)))
    throw AutomationError{"Type mismatch.", DISP_E_TYPEMISMATCH};
  cell.kind = Cell::Number;
  cell.number = number.dblVal;
}

// A text longer than a cell holds is refused before any cell changes.
void CheckFitsACell(const VARIANT& value) {
  // SysStringLen counts UTF-16 units, the measure of the limit: 32,767 pass and 32,768 do not.
  if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) > kExcelMaxCellText)
    Raise("A cell holds at most 32,767 characters.");
}

// Overwrites `out` without clearing it, so it must not own anything yet. A missing or empty cell
// gives VT_EMPTY; a text gives a new BSTR that the receiver has to free.
void CellValue(const Cell* cell, VARIANT& out) {
  VariantInit(&out);
  if (!cell || cell->kind == Cell::Empty) return;
  if (cell->kind == Cell::Number) {
    out.vt = VT_R8;
    out.dblVal = cell->number;
  } else if (cell->kind == Cell::Boolean) {
    out.vt = VT_BOOL;
    out.boolVal = cell->number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    out.vt = VT_BSTR;
    out.bstrVal = Utf8ToBstr(cell->text);
  }
}

// A range of more than one cell reads as a two-dimensional array of its values, from 1 in each dimension.
void ReturnValues(VARIANT* result, const RangeRef& range) {
  if (!result) return;
  if (range.rect.Rows() == 1 && range.rect.Columns() == 1) {
    CellValue(range.sheet->Find(range.rect.top, range.rect.left), *result);
    return;
  }
  // One whole column, exactly 1,048,576 cells, can still be read, although PutValue refuses to
  // write that many; two columns are too many here.
  if (static_cast<double>(range.rect.Rows()) * range.rect.Columns() > kExcelMaxRow)
    Raise("Not enough memory to read so large a range.");
  // Rows are the first dimension, columns the second, and the 1 in each pair is the lower bound.
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(range.rect.Rows()), 1},
                              {static_cast<ULONG>(range.rect.Columns()), 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) throw AutomationError{"Out of memory.", E_OUTOFMEMORY};
  for (long row = range.rect.top; row <= range.rect.bottom; ++row) {
    for (long column = range.rect.left; column <= range.rect.right; ++column) {
      // In B2:D9 the cell C5 lands at 5 - 2 + 1 = 4 and 3 - 2 + 1 = 2.
      LONG indices[2] = {static_cast<LONG>(row - range.rect.top + 1), static_cast<LONG>(column - range.rect.left + 1)};
      VARIANT value;
      CellValue(range.sheet->Find(row, column), value);
      // The array stores its own copy, so the local value is cleared on each turn or its text
      // would leak.
      SafeArrayPutElement(array, indices, &value);
      VariantClear(&value);
    }
  }
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = array;
}

// The width that shows a column's longest value: wide (East Asian) characters take two character widths.
double FittingWidth(const Sheet& sheet, const Workbook& book, long column) {
  // Measures each value in characters, scaled by font size over 11 and by 1.1 for bold, and adds
  // one character of room. Bold "Total" at 11 points gives 5 * 1.1 = 5.5, then 6.5, rounded up to
  // 7. Numbers are measured with at most ten significant digits, and a column without values gets
  // the default width.
  double widest = 0;
  for (const auto& entry : sheet.cells) {
    if (entry.first.second != column || entry.second.kind == Cell::Empty) continue;
    std::string shown = entry.second.text;
    if (entry.second.kind == Cell::Number) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.10g", entry.second.number);
      shown = buffer;
    } else if (entry.second.kind == Cell::Boolean) {
      shown = entry.second.number != 0 ? "TRUE" : "FALSE";
    }
    double width = 0;
    for (char16_t c : Utf8ToWide(shown)) width += c >= 0x1100 ? 2 : 1;
    const FontSpec& font = book.styles[static_cast<size_t>(entry.second.style)].font;
    width *= font.size / 11.0 * (font.bold ? 1.1 : 1.0);
    widest = std::max(widest, width);
  }
  return widest > 0 ? std::ceil(widest + 1) : kDefaultColumnWidth;
}

// Reads the upper-left cell's font but edits the font of every style in the range separately, so
// making a range bold keeps differing sizes and colours.
class RangeFont final : public FontTarget {
 public:
  explicit RangeFont(RangeRef range) : range_(std::move(range)) {}
  FontSpec Read() const override { return StyleAt(range_).font; }
  void Change(const std::function<void(FontSpec&)>& edit) override {
    ChangeStyle(range_, [&](CellStyle& style, long, long) { edit(style.font); });
  }

 private:
  RangeRef range_;
};

// A range's interior: its fill colour and pattern.
class InteriorObject final : public ExcelObject {
 public:
  InteriorObject(std::shared_ptr<ExcelSession> session, RangeRef range)
      : ExcelObject(std::move(session)), range_(std::move(range)) {}

 private:
  enum { Color, Pattern };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Color", MemberKind::ReadWrite, {}, ArgType::Long},
                                        {"Pattern", MemberKind::ReadWrite, {}, ArgType::Long}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    if (!put) {
      const CellStyle& style = StyleAt(range_);
      ReturnLong(result, index == Color ? style.fillColor : style.fillPattern);
      return S_OK;
    }
    LONG value = args.Long(0);
    if (index == Pattern && !IsKnownPattern(value)) Raise("Unable to set the Pattern property of the Interior class.");
    ChangeStyle(range_, [&](CellStyle& style, long, long) {
      if (index == Color) {
        style.fillColor = value & 0xFFFFFF;
        // Colouring a cell without a pattern fills it, as Excel does.
        if (style.fillPattern == xlPatternNone) style.fillPattern = xlPatternSolid;
      } else {
        // Automatic is stored as solid, so Pattern reads back as xlPatternSolid after either was
        // set.
        style.fillPattern = value == xlPatternAutomatic ? xlPatternSolid : value;
      }
    });
    return S_OK;
  }

  static bool IsKnownPattern(LONG pattern) {
    static const LONG known[] = {xlPatternNone,
                                 xlPatternSolid,
                                 xlPatternAutomatic,
                                 -4126,
                                 -4125,
                                 -4124,
                                 17,
                                 18,
                                 -4128,
                                 -4166,
                                 -4121,
                                 -4162,
                                 9,
                                 10,
                                 11,
                                 12,
                                 13,
                                 14,
                                 15,
                                 16};
    return std::find(std::begin(known), std::end(known), pattern) != std::end(known);
  }

  RangeRef range_;
};

// The enum must follow the order of the member table, as Call receives a position in it. The
// RangeRef is a copy, but its pointers lead to the shared sheet and workbook.
class RangeObject final : public ExcelObject {
 public:
  RangeObject(std::shared_ptr<ExcelSession> session, RangeRef range)
      : ExcelObject(std::move(session)), range_(std::move(range)) {}

  const RangeRef& Range() const { return range_; }

 private:
  enum {
    Value,
    NumberFormat,
    Interior,
    Font,
    EntireColumn,
    AutoFit,
    HorizontalAlignment,
    BorderAround,
    Merge,
    Row,
    Column,
    Select,
    Text
  };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Value", MemberKind::ReadWrite, {kOptionalAny}, ArgType::Any},
        {"NumberFormat", MemberKind::ReadWrite, {}, ArgType::Text},
        {"Interior", MemberKind::ReadOnly, {}},
        {"Font", MemberKind::ReadOnly, {}},
        {"EntireColumn", MemberKind::ReadOnly, {}},
        {"AutoFit", MemberKind::Method, {}},
        {"HorizontalAlignment", MemberKind::ReadWrite, {}, ArgType::Long},
        {"BorderAround", MemberKind::Method, {kOptionalLong, kOptionalLong, kOptionalLong, kOptionalLong}},
        {"Merge", MemberKind::Method, {kOptionalBool}},
        {"Row", MemberKind::ReadOnly, {}},
        {"Column", MemberKind::ReadOnly, {}},
        {"Select", MemberKind::Method, {}},
        {"Text", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Value:
        // Value has an optional parameter of its own, so the assigned value is the last argument:
        // argument 0 without the parameter, argument 1 with it.
        if (put)
          PutValue(args.Raw(args.Count() - 1));
        else
          ReturnValues(result, range_);
        return S_OK;
      case NumberFormat:
        if (put)
          ChangeStyle(range_, [&](CellStyle& style, long, long) { style.numberFormat = args.Text(0); });
        else
          ReturnText(result, StyleAt(range_).numberFormat);
        return S_OK;
      case Interior:
        ReturnObject(result, new InteriorObject(session_, range_));
        return S_OK;
      case Font:
        ReturnObject(result, NewFontObject(session_, std::make_unique<RangeFont>(range_)));
        return S_OK;
      case EntireColumn: {
        // Works on a copy, so this range keeps its rows: B2:C5 hands out B:C. AutoFit accepts the
        // result, as it spans whole columns.
        RangeRef columns = range_;
        columns.rect.top = 1;
        columns.rect.bottom = kExcelMaxRow;
        ReturnObject(result, NewRangeObject(session_, columns));
        return S_OK;
      }
      case AutoFit:
        FitColumns();
        return S_OK;
      case HorizontalAlignment:
        return Alignment(put, args, result);
      case BorderAround:
        // The line style is the one argument read; the other three are accepted without effect.
        Border(args.Long(0, xlContinuous));
        return S_OK;
      case Merge:
        MergeCells();
        return S_OK;
      case Row:
        ReturnLong(result, range_.rect.top);
        return S_OK;
      case Column:
        ReturnLong(result, range_.rect.left);
        return S_OK;
      case Select:
        SelectRange();
        return S_OK;
      case Text: {
        VARIANT value;
        CellValue(range_.sheet->Find(range_.rect.top, range_.rect.left), value);
        VARIANT text;
        // Starts out empty so that a failed conversion yields an empty string. Both variants may
        // own a BSTR and are cleared after the text has been copied.
        VariantInit(&text);
        VariantChangeType(&text, &value, 0, VT_BSTR);
        ReturnText(result, text.vt == VT_BSTR ? WideToUtf8(text.bstrVal) : std::string());
        VariantClear(&value);
        VariantClear(&text);
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // A value reaches every cell of the range; one for a million cells or more (a whole column) is refused, as the
  // model keeps each cell it writes.
  void PutValue(const VARIANT& value) {
    // One value fills the whole range, so an array has no meaning here.
    if (value.vt & VT_ARRAY) throw AutomationError{"Type mismatch.", DISP_E_TYPEMISMATCH};
    CheckSheetUnprotected(*range_.sheet);
    // This check, the protection check and the size check come before the loop, so a refusal by
    // them leaves all cells as they were.
    CheckFitsACell(value);
    const CellRect& rect = range_.rect;
    if (static_cast<double>(rect.Rows()) * rect.Columns() >= kExcelMaxRow)
      throw AutomationError{"Not enough memory to write a value into " + std::to_string(rect.Rows() * rect.Columns()) +
                                " cells; write it into the cells in use.",
                            E_OUTOFMEMORY};
    // At has to create the cell with its line format first, because SetCellValue looks at the
    // style to decide whether digits stay text.
    for (long row = rect.top; row <= rect.bottom; ++row)
      for (long column = rect.left; column <= rect.right; ++column)
        SetCellValue(range_.sheet->At(row, column), value, *range_.book);
  }

  // AutoFit works on whole columns (their widths) or whole rows (their heights, which follow the font here).
  void FitColumns() {
    const bool wholeColumns = range_.rect.top == 1 && range_.rect.bottom == kExcelMaxRow;
    const bool wholeRows = range_.rect.left == 1 && range_.rect.right == kExcelMaxColumn;
    if (!wholeColumns && !wholeRows) Raise("AutoFit method of Range class failed");
    // Whole rows succeed without storing anything. A range covering the entire sheet is both and
    // goes on to fit its columns.
    if (!wholeColumns) return;
    CheckSheetUnprotected(*range_.sheet);
    for (long column = range_.rect.left; column <= range_.rect.right && column <= kExcelMaxColumn; ++column) {
      double width = FittingWidth(*range_.sheet, *range_.book, column);
      // The map lists just the columns that differ from the default width, so a default one is
      // removed.
      if (width == kDefaultColumnWidth)
        range_.sheet->columnWidths.erase(column);
      else
        range_.sheet->columnWidths[column] = width;
      if (range_.sheet->cells.empty()) break;
    }
  }

  HRESULT Alignment(bool put, const Arguments& args, VARIANT* result) {
    if (!put) {
      ReturnLong(result, StyleAt(range_).horizontal);
      return S_OK;
    }
    static const LONG known[] = {xlGeneral,    xlLeft, xlCenter, xlRight, xlFill, xlJustify, xlCenterAcrossSelection,
                                 xlDistributed};
    LONG alignment = args.Long(0);
    if (std::find(std::begin(known), std::end(known), alignment) == std::end(known))
      Raise("Unable to set the HorizontalAlignment property of the Range class");
    ChangeStyle(range_, [&](CellStyle& style, long, long) { style.horizontal = alignment; });
    return S_OK;
  }

  void Border(LONG lineStyle) {
    static const LONG known[] = {xlContinuous, xlLineStyleNone, -4115, -4118, -4119, 4, 5, 13};
    if (std::find(std::begin(known), std::end(known), lineStyle) == std::end(known))
      Raise("BorderAround method of Range class failed");
    const CellRect rect = range_.rect;
    // Draws the outline alone: in B2:D4, B2 gets top and left, C3 nothing and D4 bottom and right,
    // while a single cell gets all four. For whole columns the column formats are edited with row
    // 0, which matches neither edge row, so they take left and right borders alone.
    ChangeStyle(range_, [&](CellStyle& style, long row, long column) {
      if (row == rect.top) style.borderTop = lineStyle;
      if (row == rect.bottom) style.borderBottom = lineStyle;
      if (column == rect.left) style.borderLeft = lineStyle;
      if (column == rect.right) style.borderRight = lineStyle;
    });
  }

  // Merging keeps the upper-left value, as Excel does once its warning is accepted, and absorbs merged areas that
  // overlap the new one.
  void MergeCells() {
    CheckSheetUnprotected(*range_.sheet);
    CellRect area = range_.rect;
    // The limit is 16,384 cells: one whole row or 128 by 128 pass, a whole column does not.
    if (static_cast<double>(area.Rows()) * area.Columns() > kExcelMaxColumn)
      Raise("Merge method of Range class failed");
    auto& merges = range_.sheet->merges;
    for (auto it = merges.begin(); it != merges.end();) {
      // The new area grows to enclose each merge it meets: merging B2:C3 over an existing C3:D4
      // gives B2:D4, and the old entry goes.
      if (it->Overlaps(area)) {
        area = {std::min(area.top, it->top), std::min(area.left, it->left), std::max(area.bottom, it->bottom),
                std::max(area.right, it->right)};
        it = merges.erase(it);
      } else {
        ++it;
      }
    }
    // A lone cell is no merge and nothing is recorded. If it lay within an existing merge, the
    // area has grown to that merge and is put back below.
    if (area.Rows() == 1 && area.Columns() == 1) return;
    // The covered cells lose their content but keep their entries and styles.
    for (auto& entry : range_.sheet->cells) {
      if (area.Contains(entry.first.first, entry.first.second) &&
          (entry.first.first != area.top || entry.first.second != area.left)) {
        entry.second.kind = Cell::Empty;
        entry.second.text.clear();
        entry.second.formula.clear();
      }
    }
    merges.push_back(area);
  }

  void SelectRange() {
    // Selection works on the active sheet of the active workbook alone, so the script must
    // activate them first. Of the range, just the upper-left cell is remembered.
    if (range_.book != session_->ActiveWorkbook() || range_.SheetIndex() != range_.book->activeSheet)
      Raise("Select method of Range class failed");
    range_.sheet->activeRow = range_.rect.top;
    range_.sheet->activeColumn = range_.rect.left;
  }

  RangeRef range_;
};

// One font object for ranges and chart titles alike; the FontTarget it owns decides where the font
// lives and how a change is stored.
class FontObject final : public ExcelObject {
 public:
  FontObject(std::shared_ptr<ExcelSession> session, std::unique_ptr<FontTarget> target)
      : ExcelObject(std::move(session)), target_(std::move(target)) {}

 private:
  enum { Name, Size, Color, Bold, Italic };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Name", MemberKind::ReadWrite, {}, ArgType::Text},
                                        {"Size", MemberKind::ReadWrite, {}, ArgType::Double},
                                        {"Color", MemberKind::ReadWrite, {}, ArgType::Long},
                                        {"Bold", MemberKind::ReadWrite, {}, ArgType::Bool},
                                        {"Italic", MemberKind::ReadWrite, {}, ArgType::Bool}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    if (!put) {
      FontSpec font = target_->Read();
      switch (index) {
        case Name:
          ReturnText(result, font.name);
          break;
        case Size:
          ReturnDouble(result, font.size);
          break;
        case Color:
          ReturnLong(result, font.color);
          break;
        case Bold:
          ReturnBool(result, font.bold);
          break;
        case Italic:
          ReturnBool(result, font.italic);
          break;
      }
      return S_OK;
    }
    // Sizes from 1 to 409 are taken, both ends included. The index is tested first because the
    // argument's type depends on the member, and the checks precede Change so that nothing is half
    // applied.
    if (index == Size && (args.Double(0) < 1 || args.Double(0) > 409))
      Raise("Unable to set the Size property of the Font class");
    if (index == Name && args.Text(0).empty()) Raise("Unable to set the Name property of the Font class");
    // The target may run this edit many times, once for each cell or line format, so it must
    // depend on the arguments and the given font alone.
    target_->Change([&](FontSpec& font) {
      switch (index) {
        case Name:
          font.name = args.Text(0);
          break;
        case Size:
          font.size = args.Double(0);
          break;
        case Color:
          font.color = args.Long(0) & 0xFFFFFF;
          break;
        case Bold:
          font.bold = args.Bool(0);
          break;
        case Italic:
          font.italic = args.Bool(0);
          break;
      }
    });
    return S_OK;
  }

  std::unique_ptr<FontTarget> target_;
};

class WorksheetObject final : public ExcelObject {
 public:
  WorksheetObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet)
      : ExcelObject(std::move(session)), book_(std::move(book)), sheet_(std::move(sheet)) {}

 private:
  enum { Name, Protect, Unprotect, Range, Cells, Columns, ChartObjects, ProtectContents };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Name", MemberKind::ReadWrite, {}, ArgType::Text},
        {"Protect", MemberKind::Method, {kOptionalText, kOptionalBool, kOptionalBool, kOptionalBool}},
        {"Unprotect", MemberKind::Method, {kOptionalText}},
        {"Range", MemberKind::ReadOnly, {{ArgType::Text}, kOptionalText}},
        {"Cells", MemberKind::ReadOnly, {kOptionalLong, kOptionalLong}},
        {"Columns", MemberKind::ReadOnly, {kOptionalAny}},
        {"ChartObjects", MemberKind::ReadOnly, {kOptionalAny}},
        {"ProtectContents", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Name:
        if (put)
          Rename(args.Text(0));
        else
          ReturnText(result, sheet_->name);
        return S_OK;
      case Protect:
        sheet_->isProtected = true;
        sheet_->password = args.Text(0);
        // PasswordMatches turns to the hash when the password is empty, so a hash left from a file
        // would otherwise guard a new protection set without a password.
        sheet_->passwordHash.clear();
        return S_OK;
      case Unprotect:
        if (sheet_->isProtected && !PasswordMatches(sheet_->password, sheet_->passwordHash, args.Text(0)))
          Raise("The password you supplied is not correct.");
        sheet_->isProtected = false;
        sheet_->password.clear();
        sheet_->passwordHash.clear();
        return S_OK;
      case Range:
        ReturnObject(result, NewRangeObject(session_, RangeOf(args.Text(0), args.Has(1) ? args.Text(1) : "")));
        return S_OK;
      case Cells:
        ReturnObject(result, NewRangeObject(session_, CellsOf(args)));
        return S_OK;
      case Columns:
        ReturnObject(result, NewRangeObject(session_, ColumnsOf(args)));
        return S_OK;
      case ChartObjects:
        if (args.Has(0)) Raise("Only the ChartObjects collection can be reached here.");
        ReturnObject(result, NewChartObjects(session_, book_, sheet_));
        return S_OK;
      case ProtectContents:
        ReturnBool(result, sheet_->isProtected);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  void Rename(const std::string& name) {
    if (book_->structureProtected) Raise("Workbook is protected and cannot be changed.");
    if (!IsValidSheetName(name)) Raise("Unable to set the Name property of the Worksheet class");
    // The sheet itself is skipped, so "data" can be renamed to "Data", while another sheet's name
    // is taken in any letter case.
    for (const auto& other : book_->sheets)
      if (other != sheet_ && strcasecmp(other->name.c_str(), name.c_str()) == 0)
        Raise("That name is already taken. Try a different one.");
    sheet_->name = name;
  }

  RangeRef RangeOf(const std::string& first, const std::string& second) const {
    CellRect rect, other;
    if (!ParseA1(first, rect) || (!second.empty() && !ParseA1(second, other)))
      Raise("Method 'Range' of object '_Worksheet' failed");
    // Two references give the smallest rectangle around both: "B2:C3" with "E1" becomes B1:E3.
    if (!second.empty())
      rect = {std::min(rect.top, other.top), std::min(rect.left, other.left), std::max(rect.bottom, other.bottom),
              std::max(rect.right, other.right)};
    return {book_, sheet_, rect};
  }

  RangeRef CellsOf(const Arguments& args) const {
    // Without arguments Cells is the whole sheet, expressed as a rectangle; no cells are created
    // for it.
    if (!args.Has(0) && !args.Has(1)) return {book_, sheet_, {1, 1, kExcelMaxRow, kExcelMaxColumn}};
    LONG row = args.Long(0), column = args.Long(1);
    if (row < 1 || row > kExcelMaxRow || column < 1 || column > kExcelMaxColumn)
      Raise("Application-defined or object-defined error.");
    return {book_, sheet_, {row, column, row, column}};
  }

  // Columns("A:C"), Columns("B") or Columns(2).
  RangeRef ColumnsOf(const Arguments& args) const {
    CellRect rect{1, 1, kExcelMaxRow, kExcelMaxColumn};
    const VARIANT& key = args.Raw(0);
    if (args.Has(0) && key.vt == VT_BSTR) {
      std::string text = WideToUtf8(key.bstrVal);
      // Doubles a single name so that both forms parse alike: "B" becomes "B:B".
      if (text.find(':') == std::string::npos) text += ":" + text;
      // ParseA1 also accepts cells and rows. Demanding the full height turns away "B2", read as
      // "B2:B2", and "3:5".
      if (!ParseA1(text, rect) || rect.top != 1 || rect.bottom != kExcelMaxRow) Raise("Type mismatch.");
    } else if (args.Has(0)) {
      VARIANT number;
      VariantInit(&number);
      if (FAILED(VariantChangeType(&number, &key, 0, VT_I4)) || number.lVal < 1 || number.lVal > kExcelMaxColumn)
        Raise("Application-defined or object-defined error.");
      rect.left = rect.right = number.lVal;
    }
    return {book_, sheet_, rect};
  }

  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Sheet> sheet_;
};

}  // namespace

DispatchObject* NewWorksheetObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book,
                                   std::shared_ptr<Sheet> sheet) {
  return new WorksheetObject(std::move(session), std::move(book), std::move(sheet));
}

DispatchObject* NewRangeObject(std::shared_ptr<ExcelSession> session, RangeRef range) {
  return new RangeObject(std::move(session), std::move(range));
}

DispatchObject* NewFontObject(std::shared_ptr<ExcelSession> session, std::unique_ptr<FontTarget> target) {
  return new FontObject(std::move(session), std::move(target));
}

// The cast succeeds for range objects of this server and gives null for a null pointer or another
// object; `range` is then left as it was. On success the caller gets a copy that shares the
// workbook and sheet.
bool RangeOfObject(IDispatch* object, RangeRef& range) {
  auto* found = dynamic_cast<RangeObject*>(object);
  if (!found) return false;
  range = found->Range();
  return true;
}

}  // namespace office
