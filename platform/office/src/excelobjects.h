// The Excel server's automation objects: the application, its workbooks, sheets, ranges, formats and charts. Each
// object is a view of the shared workbook model; the application's session says whether Excel still runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dispatch.h"
#include "excelmodel.h"

namespace office {

struct ExcelSession {
  static constexpr const char* kProgramName = "Microsoft Excel";
  bool running = true;
  bool visible = false;
  int booksAdded = 0;
  std::vector<std::shared_ptr<Workbook>> workbooks;
  std::weak_ptr<Workbook> active;

  std::shared_ptr<Workbook> ActiveWorkbook() const { return active.lock(); }
};

typedef SessionObject<ExcelSession> ExcelObject;

// Where a range lies: its workbook, its sheet and its cells.
struct RangeRef {
  std::shared_ptr<Workbook> book;
  std::shared_ptr<Sheet> sheet;
  CellRect rect;

  int SheetIndex() const;
};

// The font of a range's cells or of a chart's title.
class FontTarget {
 public:
  virtual ~FontTarget() = default;
  virtual FontSpec Read() const = 0;
  virtual void Change(const std::function<void(FontSpec&)>& edit) = 0;
};

DispatchObject* NewExcelApplication();
DispatchObject* NewWorkbookObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book);
DispatchObject* NewWorksheetObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book,
                                   std::shared_ptr<Sheet> sheet);
DispatchObject* NewRangeObject(std::shared_ptr<ExcelSession> session, RangeRef range);
DispatchObject* NewFontObject(std::shared_ptr<ExcelSession> session, std::unique_ptr<FontTarget> target);
DispatchObject* NewChartObjects(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book,
                                std::shared_ptr<Sheet> sheet);
// The range a caller passed back to the server (a chart's source), or false for another object.
bool RangeOfObject(IDispatch* object, RangeRef& range);

// Refuses a change to a protected sheet, as Excel does.
void CheckSheetUnprotected(const Sheet& sheet);

}  // namespace office
