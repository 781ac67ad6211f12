// The Excel server's embedded charts: the ChartObjects collection of a sheet, a chart object, its chart, the chart's
// title and the title's characters.
#include <algorithm>
#include <iterator>

#include "excelobjects.h"

namespace office {

namespace {

// Lets a script add charts to a sheet and set their type, source data and title. Its path runs
// down a chain: ChartObjectsObject puts a new Chart in the sheet's list, the ChartObjectObject it
// returns hands out a ChartObject, and that hands out the title and its characters. The objects
// below the collection hold the same shared Chart, so a change made through one shows in the
// others. Each Call receives the position of a member in its table, so enum and table must keep
// the same order.
const Param kOptionalAny{ArgType::Any, true};
const Param kOptionalLong{ArgType::Long, true};
const Param kOptionalText{ArgType::Text, true};
const Param kDouble{ArgType::Double};

// The chart types that a written workbook can carry (XlChartType).
bool IsWritableChartType(long type) {
  static const long known[] = {51, 52, 53, 57,    58, 59, 4,  63, 64,    65,    66, 67, 5,
                               1,  76, 77, -4169, 74, 75, 72, 73, -4120, -4151, 81, 82};
  return std::find(std::begin(known), std::end(known), type) != std::end(known);
}

// Adapter that lets the font object used for ranges work on a chart's title. Read hands out a
// copy, while Change edits the Chart's own titleFont in place, with no style table in between.
class TitleFont final : public FontTarget {
 public:
  explicit TitleFont(std::shared_ptr<Chart> chart) : chart_(std::move(chart)) {}
  FontSpec Read() const override { return chart_->titleFont; }
  void Change(const std::function<void(FontSpec&)>& edit) override { edit(chart_->titleFont); }

 private:
  std::shared_ptr<Chart> chart_;
};

// Has one member, so Call ignores the index. It writes the same Chart::title as ChartTitleObject's
// Text.
class CharactersObject final : public ExcelObject {
 public:
  CharactersObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Chart> chart)
      : ExcelObject(std::move(session)), chart_(std::move(chart)) {}

 private:
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Text", MemberKind::ReadWrite, {}, ArgType::Text}};
    return members;
  }

  HRESULT Call(size_t, bool put, const Arguments& args, VARIANT* result) override {
    if (put)
      chart_->title = args.Text(0);
    else
      ReturnText(result, chart_->title);
    return S_OK;
  }

  std::shared_ptr<Chart> chart_;
};

// ChartObject checks hasTitle before it hands this object out; the members here do not check it
// again.
class ChartTitleObject final : public ExcelObject {
 public:
  ChartTitleObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Chart> chart)
      : ExcelObject(std::move(session)), chart_(std::move(chart)) {}

 private:
  enum { Characters, Font, Text };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Characters", MemberKind::ReadOnly, {kOptionalLong, kOptionalLong}},
                                        {"Font", MemberKind::ReadOnly, {}},
                                        {"Text", MemberKind::ReadWrite, {}, ArgType::Text}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Characters:
        // Either argument would pick a part of the title, and CharactersObject can address just
        // the whole of it.
        if (args.Has(0) || args.Has(1)) Raise("Only the title's whole text can be reached here.");
        ReturnObject(result, new CharactersObject(session_, chart_));
        return S_OK;
      case Font:
        ReturnObject(result, NewFontObject(session_, std::make_unique<TitleFont>(chart_)));
        return S_OK;
      case Text:
        if (put)
          chart_->title = args.Text(0);
        else
          ReturnText(result, chart_->title);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  std::shared_ptr<Chart> chart_;
};

// Keeps the workbook beside the chart because SetSource has to compare it with the workbook of the
// range it is given.
class ChartObject final : public ExcelObject {
 public:
  ChartObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book, std::shared_ptr<Chart> chart)
      : ExcelObject(std::move(session)), book_(std::move(book)), chart_(std::move(chart)) {}

 private:
  enum { ChartWizard, HasTitle, ChartTitle, ChartType, SetSourceData };
  const MemberTable& Members() const override {
    // ChartWizard's arguments are read by position: 0 is the source, 3 the plot direction, 7 the
    // title. The others are declared so that a call may pass them; Call does not read them.
    static const MemberTable members = {{"ChartWizard",
                                         MemberKind::Method,
                                         {{ArgType::Object, true},
                                          kOptionalAny,
                                          kOptionalAny,
                                          kOptionalLong,
                                          kOptionalAny,
                                          kOptionalAny,
                                          kOptionalAny,
                                          kOptionalText}},
                                        {"HasTitle", MemberKind::ReadWrite, {}, ArgType::Bool},
                                        {"ChartTitle", MemberKind::ReadOnly, {}},
                                        {"ChartType", MemberKind::ReadWrite, {}, ArgType::Long},
                                        {"SetSourceData", MemberKind::Method, {{ArgType::Object}, kOptionalLong}}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case ChartWizard:
        // Without a plot direction the chart keeps its present one, whereas SetSourceData falls
        // back to xlColumns. A direction given without a source is not read.
        if (args.Has(0)) SetSource(args.Object(0), args.Long(3, chart_->plotBy));
        if (args.Has(7)) {
          chart_->hasTitle = true;
          chart_->title = args.Text(7);
        }
        return S_OK;
      case HasTitle:
        if (put)
          chart_->hasTitle = args.Bool(0);
        else
          ReturnBool(result, chart_->hasTitle);
        return S_OK;
      case ChartTitle:
        // HasTitle must be set, or a title passed to ChartWizard, before the title can be reached.
        if (!chart_->hasTitle) Raise("Unable to get the ChartTitle property of the Chart class");
        ReturnObject(result, new ChartTitleObject(session_, chart_));
        return S_OK;
      case ChartType:
        if (!put) {
          ReturnLong(result, chart_->type);
        } else {
          if (!IsWritableChartType(args.Long(0))) Raise("Unable to set the ChartType property of the Chart class");
          chart_->type = args.Long(0);
        }
        return S_OK;
      case SetSourceData:
        SetSource(args.Object(0), args.Long(1, xlColumns));
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Serves ChartWizard and SetSourceData. The checks come before the assignments, so a refused
  // source leaves the chart's former data in place. A null object, or one that is no range, fails
  // RangeOfObject's cast.
  void SetSource(IDispatch* source, long plotBy) {
    RangeRef range;
    if (!RangeOfObject(source, range) || range.book != book_)
      Raise("The source of a chart must be a range of its workbook.");
    if (plotBy != xlRows && plotBy != xlColumns) Raise("Method 'SetSourceData' of object '_Chart' failed");
    // Taken in double because a whole sheet has more cells than a 32-bit long can count. The limit
    // is 1,020,000 cells: 4,000 rows by 255 columns pass, one whole column (1,048,576) does not.
    if (static_cast<double>(range.rect.Rows()) * range.rect.Columns() > 4000 * 255.0)
      Raise("The maximum number of data points you can use in a data series for a chart is 32,000.");
    // Kept as an index and not as a pointer, so it is right while the sheet keeps its place in the
    // workbook.
    chart_->sourceSheet = range.SheetIndex();
    chart_->source = range.rect;
    chart_->plotBy = plotBy;
  }

  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
};

// Shows a chart's frame. The members are read-only, so the put flag and the arguments go unused.
class ChartObjectObject final : public ExcelObject {
 public:
  ChartObjectObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book, std::shared_ptr<Chart> chart)
      : ExcelObject(std::move(session)), book_(std::move(book)), chart_(std::move(chart)) {}

 private:
  // An enumerator named Chart would hide the Chart struct that this class's pointers use.
  enum { ChartMember, Left, Top, Width, Height };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Chart", MemberKind::ReadOnly, {}},
                                        {"Left", MemberKind::ReadOnly, {}},
                                        {"Top", MemberKind::ReadOnly, {}},
                                        {"Width", MemberKind::ReadOnly, {}},
                                        {"Height", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments&, VARIANT* result) override {
    switch (index) {
      case ChartMember:
        ReturnObject(result, new ChartObject(session_, book_, chart_));
        return S_OK;
      case Left:
        ReturnDouble(result, chart_->left);
        return S_OK;
      case Top:
        ReturnDouble(result, chart_->top);
        return S_OK;
      case Width:
        ReturnDouble(result, chart_->width);
        return S_OK;
      case Height:
        ReturnDouble(result, chart_->height);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
};

class ChartObjectsObject final : public ExcelObject {
 public:
  ChartObjectsObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book,
                     std::shared_ptr<Sheet> sheet)
      : ExcelObject(std::move(session)), book_(std::move(book)), sheet_(std::move(sheet)) {}

 private:
  enum { Add, Count };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Add", MemberKind::Method, {kDouble, kDouble, kDouble, kDouble}},
                                        {"Count", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    // Count is answered before the protection check. Whatever passes this test is Add, so a
    // further member needs a branch of its own.
    if (index == Count) {
      ReturnLong(result, static_cast<LONG>(sheet_->charts.size()));
      return S_OK;
    }
    CheckSheetUnprotected(*sheet_);
    auto chart = std::make_shared<Chart>();
    chart->left = args.Double(0);
    chart->top = args.Double(1);
    chart->width = args.Double(2);
    chart->height = args.Double(3);
    // A chart may touch the sheet's corner but must have a size: 0, 0, 360, 216 passes and 0, 0,
    // 0, 216 does not. Testing before push_back keeps a refused chart out of the sheet.
    if (chart->left < 0 || chart->top < 0 || chart->width <= 0 || chart->height <= 0)
      Raise("Add method of ChartObjects class failed");
    // The sheet and the returned object share the chart, so it stays in the sheet after the script
    // lets the object go.
    sheet_->charts.push_back(chart);
    ReturnObject(result, new ChartObjectObject(session_, book_, chart));
    return S_OK;
  }

  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Sheet> sheet_;
};

}  // namespace

DispatchObject* NewChartObjects(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book,
                                std::shared_ptr<Sheet> sheet) {
  return new ChartObjectsObject(std::move(session), std::move(book), std::move(sheet));
}

}  // namespace office
