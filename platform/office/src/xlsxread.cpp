// Reads an .xlsx package into the workbook model: sheets, values and formulas, cell formats, merges, column widths,
// row heights, frozen panes, protection. What else the package holds (charts, comments, ...) is not kept: it is
// listed in the workbook's unkept parts, so that nothing saves over the file without it.
#include <pflog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "dispatch.h"
#include "excelmodel.h"
#include "ooxml.h"

namespace office {

namespace {

// The number formats that a file names by id alone.
std::string BuiltInNumberFormat(int id) {
  static const std::map<int, std::string> formats = {
      {0, "General"},  {1, "0"},          {2, "0.00"},           {3, "#,##0"},
      {4, "#,##0.00"}, {9, "0%"},         {10, "0.00%"},         {11, "0.00E+00"},
      {12, "# ?/?"},   {13, "# ?\?/?\?"}, {14, "m/d/yyyy"},      {15, "d-mmm-yy"},
      {16, "d-mmm"},   {17, "mmm-yy"},    {18, "h:mm AM/PM"},    {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},    {21, "h:mm:ss"},   {22, "m/d/yyyy h:mm"}, {49, "@"}};
  auto found = formats.find(id);
  return found == formats.end() ? "General" : found->second;
}

// Takes the last six hex digits, so a leading alpha pair is dropped, and swaps red and blue:
// "FFFF8000" gives 0xFF8000 and then 0x0080FF. A text of fewer than six characters, the empty one
// included, gives the caller's fallback.
long BgrOfArgb(const std::string& argb, long otherwise) {
  if (argb.size() < 6) return otherwise;
  unsigned long rgb = std::strtoul(argb.substr(argb.size() - 6).c_str(), nullptr, 16);
  return static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// The numbers returned here are the ones BorderOf switches on when the book is written, so a new
// style needs an entry in both. Several names share one number, for instance "dashed" and
// "mediumDashed"; a name not listed, or an empty one, means no line.
long LineStyleOf(const std::string& style) {
  static const std::map<std::string, long> styles = {
      {"thin", xlContinuous}, {"medium", xlContinuous}, {"thick", xlContinuous}, {"hair", xlContinuous},
      {"dashed", -4115},      {"mediumDashed", -4115},  {"dotted", -4118},       {"double", -4119},
      {"dashDot", 4},         {"mediumDashDot", 4},     {"dashDotDot", 5},       {"mediumDashDotDot", 5},
      {"slantDashDot", 13}};
  auto found = styles.find(style);
  return found == styles.end() ? xlLineStyleNone : found->second;
}

// An empty or unlisted name falls back to xlGeneral, the value for which the writer sets no
// alignment at all.
long HorizontalOf(const std::string& name) {
  static const std::map<std::string, long> alignments = {{"left", xlLeft},
                                                         {"center", xlCenter},
                                                         {"right", xlRight},
                                                         {"fill", xlFill},
                                                         {"justify", xlJustify},
                                                         {"centerContinuous", xlCenterAcrossSelection},
                                                         {"distributed", xlDistributed}};
  auto found = alignments.find(name);
  return found == alignments.end() ? xlGeneral : found->second;
}

// These codes are the keys of PatternOf on the writing side; a code added here alone would be
// written as no pattern. Empty and unlisted names give xlPatternNone.
long PatternOfName(const std::string& name) {
  static const std::map<std::string, long> patterns = {
      {"solid", xlPatternSolid}, {"darkGray", -4126},   {"mediumGray", -4125},     {"lightGray", -4124},
      {"gray125", 17},           {"gray0625", 18},      {"darkHorizontal", -4128}, {"darkVertical", -4166},
      {"darkDown", -4121},       {"darkUp", -4162},     {"darkGrid", 9},           {"darkTrellis", 10},
      {"lightHorizontal", 11},   {"lightVertical", 12}, {"lightDown", 13},         {"lightUp", 14},
      {"lightGrid", 15},         {"lightTrellis", 16}};
  auto found = patterns.find(name);
  return found == patterns.end() ? xlPatternNone : found->second;
}

// An empty value is false here, while IsOn below takes it as true; the two are not
// interchangeable.
bool IsTrue(const std::string& value) { return value == "1" || value == "true"; }

// For flags that are elements rather than attributes: the element's mere presence switches the
// flag on, so <b/> is bold, <b val="0"/> is not, and a missing element is off.
bool IsOn(xmlNode* flag) {
  if (!flag) return false;
  std::string value = Attribute(flag, "val");
  return value.empty() || value == "1" || value == "true";
}

// Fills the book from an opened package in one call of Read. It holds references only, so the
// package and the book must outlive it. Shared strings and styles are loaded into lookup lists
// first, because the cells of the sheets name both by position.
class XlsxReader {
 public:
  XlsxReader(const PackageReader& package, Workbook& book) : package_(package), book_(book) {}

  // On false, reason is set but the book may already hold protection, styles and some sheets, so a
  // caller must not go on with it.
  bool Read(std::string& reason) {
    std::shared_ptr<xmlDoc> workbook = package_.ReadXml("xl/workbook.xml");
    if (!workbook) {
      reason = "the package holds no workbook";
      return false;
    }
    // Both lists must be filled before the first ReadSheet: ReadCell looks up texts in strings_
    // and columns, rows and cells look up styles in styleOfXf_. Read later, each lookup would find
    // an empty list and fall back.
    ReadSharedStrings();
    ReadStyles();
    xmlNode* root = xmlDocGetRootElement(workbook.get());
    if (xmlNode* protection = Child(root, "workbookProtection")) {
      book_.structureProtected = Attribute(protection, "lockStructure") == "1";
      // Kept as the hash text found in the file, since the password cannot be had back from it;
      // AddStructureProtection writes the same text out again when no plain password is set.
      book_.passwordHash = Attribute(protection, "workbookPassword");
    }
    NoteOthers(root,
               {"fileVersion", "workbookPr", "workbookProtection", "bookViews", "sheets", "calcPr", "extLst",
                "fileRecoveryPr", "AlternateContent", "definedNames"},
               "the workbook's ");
    // The definedNames element is listed as known above because its entries are reported here one
    // by one, against an empty list of known names.
    NoteOthers(Child(root, "definedNames"), {}, "the workbook's names: ");
    // Sheets are added in the order of this list, which is what activeTab counts in.
    for (xmlNode* entry : Children(Child(root, "sheets"), "sheet")) {
      // A hidden sheet is still read and added like the others; only its being hidden is noted. An
      // empty state counts as visible.
      if (!Attribute(entry, "state").empty() && Attribute(entry, "state") != "visible") Unkept("hidden sheets");
      std::string part = RelationshipTarget(package_, "xl/workbook.xml", Attribute(entry, "id"));
      // Remembered so that NoteUnkeptParts can tell the sheets' own parts from parts the model
      // does not hold.
      sheetParts_.insert(part);
      auto sheet = std::make_shared<Sheet>();
      sheet->name = Attribute(entry, "name");
      // One unreadable sheet fails the whole load, and a sheet joins the book only after it has
      // been read.
      if (!ReadSheet(part, *sheet)) {
        reason = "the sheet \"" + sheet->name + "\" cannot be read";
        return false;
      }
      book_.sheets.push_back(sheet);
    }
    if (book_.sheets.empty()) {
      reason = "the workbook has no sheets";
      return false;
    }
    // Has to come after the loop over the sheets: with sheetParts_ still empty, every worksheet
    // would be reported as not kept.
    NoteUnkeptParts();
    // A missing attribute reads as 0, the first sheet. An index outside the list also falls back
    // to 0: with three sheets, 2 is taken and 3 is not.
    long activeTab = std::atol(Attribute(Child(Child(root, "bookViews"), "workbookView"), "activeTab").c_str());
    book_.activeSheet =
        activeTab >= 0 && static_cast<size_t>(activeTab) < book_.sheets.size() ? static_cast<int>(activeTab) : 0;
    return true;
  }

 private:
  // A workbook may have no shared strings part at all; strings_ then stays empty and the load goes
  // on.
  void ReadSharedStrings() {
    std::shared_ptr<xmlDoc> strings = package_.ReadXml("xl/sharedStrings.xml");
    if (!strings) return;
    for (xmlNode* item : Children(xmlDocGetRootElement(strings.get()), "si")) {
      // An item holds either one plain text or a series of formatted runs. The runs are joined, so
      // "To" and "tal" become "Total", and their formatting is noted as not kept.
      std::string text = TextOf(Child(item, "t"));
      for (xmlNode* run : Children(item, "r")) {
        text += TextOf(Child(run, "t"));
        if (Child(run, "rPr")) Unkept("texts formatted in parts");
      }
      // Empty texts are added too: cells refer to an item by its position, so leaving one out
      // would shift all that follow.
      strings_.push_back(text);
    }
  }

  // Turns each cell format of the file into one CellStyle, gathering the font, fill and border it
  // points to by index. Without a styles part styleOfXf_ stays empty and every lookup gives style
  // 0.
  void ReadStyles() {
    std::shared_ptr<xmlDoc> styles = package_.ReadXml("xl/styles.xml");
    if (!styles) return;
    xmlNode* root = xmlDocGetRootElement(styles.get());
    std::map<int, std::string> numberFormats;
    for (xmlNode* format : Children(Child(root, "numFmts"), "numFmt"))
      numberFormats[std::atoi(Attribute(format, "numFmtId").c_str())] = Attribute(format, "formatCode");
    std::vector<xmlNode*> fonts = Children(Child(root, "fonts"), "font");
    std::vector<xmlNode*> fills = Children(Child(root, "fills"), "fill");
    std::vector<xmlNode*> borders = Children(Child(root, "borders"), "border");
    for (xmlNode* xf : Children(Child(root, "cellXfs"), "xf")) {
      CellStyle style;
      int numberFormat = std::atoi(Attribute(xf, "numFmtId").c_str());
      auto custom = numberFormats.find(numberFormat);
      // A format code defined in the file wins over the built-in one with the same id.
      style.numberFormat = custom != numberFormats.end() ? custom->second : BuiltInNumberFormat(numberFormat);
      size_t font = std::strtoul(Attribute(xf, "fontId").c_str(), nullptr, 10);
      // A missing fontId reads as 0 and so means the first font; an index past the end leaves the
      // font of a fresh CellStyle. Fill and border below work the same way.
      if (font < fonts.size()) {
        ReadFont(fonts[font], style.font);
        // Checked here rather than over the whole font list, so only fonts that a cell format uses
        // are reported.
        NoteOthers(fonts[font], {"name", "sz", "color", "b", "i", "family", "scheme", "charset"}, "the font format ");
      }
      size_t fill = std::strtoul(Attribute(xf, "fillId").c_str(), nullptr, 10);
      if (fill < fills.size()) ReadFill(fills[fill], style);
      size_t border = std::strtoul(Attribute(xf, "borderId").c_str(), nullptr, 10);
      if (border < borders.size()) ReadBorder(borders[border], style);
      style.horizontal = HorizontalOf(Attribute(Child(xf, "alignment"), "horizontal"));
      NoteOthers(xf, {"alignment"}, "the cell format ");
      // The alignment element passes as known above, so its attributes are looked at one by one:
      // wrapText, for example, is noted as "the alignment wrapText".
      for (xmlAttr* attribute = Child(xf, "alignment") ? Child(xf, "alignment")->properties : nullptr; attribute;
           attribute = attribute->next)
        if (std::strcmp(reinterpret_cast<const char*>(attribute->name), "horizontal") != 0)
          Unkept(std::string("the alignment ") + reinterpret_cast<const char*>(attribute->name));
      // One entry for each xf, in file order, so that position n here answers a cell's s="n". The
      // entry is the index into the book's styles.
      styleOfXf_.push_back(book_.Intern(style));
    }
  }

  // Name and size keep the defaults of look when the file gives none, while colour, bold and
  // italic are set in any case. A colour without an rgb value becomes 0, for which the writer sets
  // no font colour.
  static void ReadFont(xmlNode* font, FontSpec& look) {
    std::string name = Attribute(Child(font, "name"), "val");
    if (!name.empty()) look.name = name;
    std::string size = Attribute(Child(font, "sz"), "val");
    if (!size.empty()) look.size = std::atof(size.c_str());
    look.color = BgrOfArgb(Attribute(Child(font, "color"), "rgb"), 0);
    look.bold = IsOn(Child(font, "b"));
    look.italic = IsOn(Child(font, "i"));
  }

  static void ReadFill(xmlNode* fill, CellStyle& style) {
    xmlNode* pattern = Child(fill, "patternFill");
    style.fillPattern = PatternOfName(Attribute(pattern, "patternType"));
    // The foreground colour is the one read because in a solid pattern fill it is the colour that
    // shows.
    style.fillColor = BgrOfArgb(Attribute(Child(pattern, "fgColor"), "rgb"), xlAutomaticColor);
  }

  static void ReadBorder(xmlNode* border, CellStyle& style) {
    style.borderLeft = LineStyleOf(Attribute(Child(border, "left"), "style"));
    style.borderRight = LineStyleOf(Attribute(Child(border, "right"), "style"));
    style.borderTop = LineStyleOf(Attribute(Child(border, "top"), "style"));
    style.borderBottom = LineStyleOf(Attribute(Child(border, "bottom"), "style"));
  }

  // Fails only if the part cannot be read as XML. Elements that are absent leave the sheet's
  // defaults as they are.
  bool ReadSheet(const std::string& part, Sheet& sheet) {
    std::shared_ptr<xmlDoc> doc = package_.ReadXml(part);
    if (!doc) return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    NoteOthers(Child(root, "sheetPr"), {"outlinePr", "pageSetUpPr"}, "the sheet's ");
    for (xmlNode* column : Children(Child(root, "cols"), "col")) {
      if (IsTrue(Attribute(column, "hidden")) || !Attribute(column, "outlineLevel").empty())
        Unkept("hidden or grouped columns");
      const bool sized = !Attribute(column, "width").empty();
      const size_t xf = std::strtoul(Attribute(column, "style").c_str(), nullptr, 10);
      const int style = xf < styleOfXf_.size() ? styleOfXf_[xf] : 0;
      long first = std::atol(Attribute(column, "min").c_str()), last = std::atol(Attribute(column, "max").c_str());
      // One col element covers the columns from min to max, and each gets its own entry. The
      // bounds are held within 1 and kExcelMaxColumn, so a missing max, read as 0, gives no
      // entries.
      for (long c = std::max(1L, first); c <= std::min(last, kExcelMaxColumn); ++c) {
        // Widths are stored for the first 1024 columns of a span, styles for the whole of it: with
        // min 1 and max 16384, column 1024 is the last to get a width.
        if (sized && c - first < 1024) sheet.columnWidths[c] = std::atof(Attribute(column, "width").c_str());
        if (style != 0) sheet.columnStyles[c] = style;
      }
    }
    for (xmlNode* row : Children(Child(root, "sheetData"), "row")) {
      ReadRowHeight(row, sheet);
      for (xmlNode* cell : Children(row, "c")) ReadCell(cell, sheet);
    }
    for (xmlNode* merge : Children(Child(root, "mergeCells"), "mergeCell")) {
      CellRect rect;
      if (ParseA1(Attribute(merge, "ref"), rect)) sheet.merges.push_back(rect);
    }
    // The active cell is where the sheet was left.
    xmlNode* view = Child(Child(root, "sheetViews"), "sheetView");
    // In a frozen pane xSplit and ySplit count columns and rows. In an unfrozen split they are
    // distances, so that kind is passed over.
    if (xmlNode* pane = Child(view, "pane"); pane && Attribute(pane, "state") == "frozen") {
      sheet.frozenRows = std::max(0L, std::atol(Attribute(pane, "ySplit").c_str()));
      sheet.frozenColumns = std::max(0L, std::atol(Attribute(pane, "xSplit").c_str()));
    }
    // Rows and columns of the model count from 1: "C5" gives row 5, column 3. A reference that is
    // not a single cell leaves the sheet's defaults.
    CellRect active;
    if (ParseA1(Attribute(Child(view, "selection"), "activeCell"), active) && active.Rows() == 1 &&
        active.Columns() == 1) {
      sheet.activeRow = active.top;
      sheet.activeColumn = active.left;
    }
    if (xmlNode* protection = Child(root, "sheetProtection")) {
      sheet.isProtected = Attribute(protection, "sheet") == "1";
      sheet.passwordHash = Attribute(protection, "password");
    }
    NoteUnkeptElements(root, sheet);
    return true;
  }

  // Also takes the row's style and notes hidden or grouped rows. A height counts only with
  // customHeight, since files also record heights that were fitted automatically.
  void ReadRowHeight(xmlNode* row, Sheet& sheet) {
    const long number = std::atol(Attribute(row, "r").c_str());
    const std::string height = Attribute(row, "ht");
    if (number >= 1 && number <= kExcelMaxRow && !height.empty() && IsTrue(Attribute(row, "customHeight")))
      sheet.rowHeights[number] = std::atof(height.c_str());
    if (IsTrue(Attribute(row, "hidden")) || !Attribute(row, "outlineLevel").empty())
      Unkept("hidden or grouped rows of sheet \"" + sheet.name + "\"");
    const size_t xf = std::strtoul(Attribute(row, "s").c_str(), nullptr, 10);
    // The s attribute applies only together with customFormat. Style 0 is not stored, so rowStyles
    // holds only rows that differ from the default.
    if (number >= 1 && number <= kExcelMaxRow && IsTrue(Attribute(row, "customFormat")) && xf < styleOfXf_.size() &&
        styleOfXf_[xf] != 0)
      sheet.rowStyles[number] = styleOfXf_[xf];
  }

  // The t attribute decides how the text of v is understood. A formula is read separately and does
  // not set the kind, so a formula cell carries its last result as kind and value next to the
  // formula.
  void ReadCell(xmlNode* node, Sheet& sheet) {
    CellRect where;
    if (!ParseA1(Attribute(node, "r"), where) || where.Rows() != 1 || where.Columns() != 1) return;
    Cell cell;
    size_t xf = std::strtoul(Attribute(node, "s").c_str(), nullptr, 10);
    cell.style = xf < styleOfXf_.size() ? styleOfXf_[xf] : 0;
    const std::string type = Attribute(node, "t");
    const std::string value = TextOf(Child(node, "v"));
    if (xmlNode* formula = Child(node, "f")) ReadFormula(formula, sheet, cell);
    if (type == "s") {
      // For this type v is a position in strings_, not the text itself. A position past the end
      // leaves the kind unset.
      size_t index = std::strtoul(value.c_str(), nullptr, 10);
      if (index < strings_.size()) {
        cell.kind = Cell::Text;
        cell.text = strings_[index];
      }
    } else if (type == "inlineStr") {
      cell.kind = Cell::Text;
      cell.text = TextOf(Child(node, "is"));
    } else if (type == "str" || type == "e") {
      // The result of a text formula and an error value such as #N/A are both held as text.
      cell.kind = Cell::Text;
      cell.text = value;
    } else if (type == "b") {
      cell.kind = Cell::Boolean;
      cell.number = IsTrue(value) ? 1 : 0;
    } else if (!value.empty()) {
      // Reached for type "n" and for no type at all, which both mean a number.
      cell.kind = Cell::Number;
      cell.number = std::atof(value.c_str());
    }
    // A cell with a style but no value is kept, since its format is visible; one with neither
    // value, formula nor style takes no entry.
    if (cell.kind != Cell::Empty || cell.style != 0 || !cell.formula.empty())
      sheet.cells[{where.top, where.left}] = cell;
  }

  // A formula of its own cell is kept; one shared with other cells, or an array formula, is not.
  void ReadFormula(xmlNode* formula, const Sheet& sheet, Cell& cell) {
    const std::string type = Attribute(formula, "t");
    if (!type.empty() && type != "normal") {
      // The formula stays empty here, but ReadCell still reads v, so the cell keeps its last
      // result as a plain value.
      Unkept(type + " formulas of sheet \"" + sheet.name + "\"");
      return;
    }
    cell.formula = TextOf(formula);
  }

  void Unkept(const std::string& what) { NoteUnkept(book_.unkept, what); }

  void NoteOthers(xmlNode* parent, const std::set<std::string>& known, const std::string& what) {
    NoteUnknownChildren(book_.unkept, parent, known, what);
  }

  // The elements of a sheet that the model holds, or that hold nothing of the user's (a view's defaults, margins).
  void NoteUnkeptElements(xmlNode* root, const Sheet& sheet) {
    NoteOthers(root,
               {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "mergeCells",
                "sheetProtection", "pageMargins", "sheetCalcPr"},
               "sheet \"" + sheet.name + "\": ");
  }

  // The parts of the package that the model holds; any other (charts, drawings, comments, tables, macros...) would
  // be lost.
  void NoteUnkeptParts() {
    // Compared as prefixes: "docProps/app.xml" is kept, "xl/charts/chart1.xml" is noted. The
    // calculation chain is among the kept parts because Excel can rebuild it from the formulas.
    static const char* const keptFolders[] = {"docProps/", "xl/theme/", "_rels/", "xl/_rels/", "xl/worksheets/_rels/"};
    static const std::set<std::string> keptParts = {"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml",
                                                    "xl/sharedStrings.xml", "xl/calcChain.xml"};
    for (const std::string& part : package_.PartNames()) {
      // Worksheets are recognised by the targets the workbook named, not by their folder, so a
      // worksheet part that no sheet entry points to is noted as well.
      if (keptParts.count(part) || sheetParts_.count(part) || part.back() == '/') continue;
      bool inKeptFolder = false;
      for (const char* folder : keptFolders)
        inKeptFolder = inKeptFolder || part.compare(0, std::strlen(folder), folder) == 0;
      if (!inKeptFolder) Unkept("the part " + part);
    }
  }

  const PackageReader& package_;
  Workbook& book_;
  std::vector<std::string> strings_;
  // Maps a format index of the file to a style index of the book; the two numberings need not
  // agree.
  std::vector<int> styleOfXf_;
  std::set<std::string> sheetParts_;
};

}  // namespace

// The package is a local that outlives the reader made from it, as the reader's reference
// requires.
bool LoadXlsx(const std::string& hostPath, Workbook& book, std::string& reason) {
  PackageReader package;
  if (!package.Open(hostPath, reason)) return false;
  return XlsxReader(package, book).Read(reason);
}

}  // namespace office
