// The Excel server's application, its Workbooks collection, workbooks and their Sheets collection, and the class
// that CoCreateInstance of "Excel.Application" makes.
#include <pfcom.h>
#include <pflog.h>
#include <pfoffice.h>
#include <pfpath.h>
#include <strings.h>
#include <winnls.h>

#include <algorithm>

#include "excelobjects.h"
#include "savefile.h"

namespace office {

namespace {

// Exposes workbooks to automation callers as a tree of COM objects: application, Workbooks,
// workbook, Sheets. The objects share an ExcelSession and its Workbook models through shared
// pointers, so a change made through one object is seen through the others. A class describes its
// members in a table, and Call then gets the index of the member asked for, which the class's enum
// names; the two must keep the same order. Failures reach the caller as an HRESULT or through
// Raise, and the code after a Raise relies on it not returning.
const Param kLong{ArgType::Long};
const Param kText{ArgType::Text};
const Param kOptionalAny{ArgType::Any, true};
const Param kOptionalText{ArgType::Text, true};
const Param kOptionalLong{ArgType::Long, true};
const Param kOptionalBool{ArgType::Bool, true};

// A path as the caller gave it (the program's code page) on this machine.
std::string HostPathOf(const std::string& utf8Path) {
  std::string hostPath;
  // An empty path is refused before the conversion. The path arrives as UTF-8 and is turned to GBK
  // for PfHostPath.
  if (utf8Path.empty() || !PfHostPath(Utf8ToGbk(utf8Path).c_str(), hostPath))
    Raise("'" + utf8Path + "' is not a valid file name.");
  return hostPath;
}

// Without protection, whatever was given passes. Both the stored text and the stored hash are
// handed on, since Protect keeps the text and clears the hash.
void CheckPassword(bool isProtected, const std::string& password, const std::string& hash, const std::string& given) {
  if (isProtected && !PasswordMatches(password, hash, given)) Raise("The password you supplied is not correct.");
}

// Shares ownership of the book, so it stays usable after Quit has emptied the session's list.
class SheetsObject final : public ExcelObject {
 public:
  SheetsObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book)
      : ExcelObject(std::move(session)), book_(std::move(book)) {}

 private:
  enum { Item, Count };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Item", MemberKind::ReadOnly, {{ArgType::Any}}},
                                        {"Count", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    if (index == Count) {
      ReturnLong(result, static_cast<LONG>(book_->sheets.size()));
      return S_OK;
    }
    int found = FindSheet(args.Raw(0));
    if (found < 0) return DISP_E_BADINDEX;
    ReturnObject(result, NewWorksheetObject(session_, book_, book_->sheets[static_cast<size_t>(found)]));
    return S_OK;
  }

  // A sheet by its position from 1 or by its name.
  int FindSheet(const VARIANT& key) const {
    // Text is taken as a name even when it looks like a number: "2" finds a sheet called 2, not
    // the second one. Case is ignored.
    if (key.vt == VT_BSTR) {
      std::string name = WideToUtf8(key.bstrVal);
      for (size_t i = 0; i < book_->sheets.size(); ++i)
        if (strcasecmp(book_->sheets[i]->name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
      return -1;
    }
    VARIANT number;
    VariantInit(&number);
    // Other types are converted, so a short or a double can serve as the position; what cannot
    // become a number finds nothing.
    if (FAILED(VariantChangeType(&number, &key, 0, VT_I4))) return -1;
    LONG position = number.lVal;
    // With three sheets, 1 gives 0 and 3 gives 2, while 0 and 4 give -1.
    return position >= 1 && static_cast<size_t>(position) <= book_->sheets.size() ? position - 1 : -1;
  }

  std::shared_ptr<Workbook> book_;
};

class WorkbookObject final : public ExcelObject {
 public:
  WorkbookObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book)
      : ExcelObject(std::move(session)), book_(std::move(book)) {}

 private:
  enum { SaveAs, Protect, Unprotect, Sheets, Worksheets, Application, Name, FullName };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"SaveAs",
         MemberKind::Method,
         {kOptionalText, kOptionalLong, kOptionalText, kOptionalText, kOptionalBool, kOptionalBool}},
        {"Protect", MemberKind::Method, {kOptionalText, kOptionalBool, kOptionalBool}},
        {"Unprotect", MemberKind::Method, {kOptionalText}},
        {"Sheets", MemberKind::ReadOnly, {}},
        {"Worksheets", MemberKind::ReadOnly, {}},
        {"Application", MemberKind::ReadOnly, {}},
        {"Name", MemberKind::ReadOnly, {}},
        {"FullName", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case SaveAs:
        SaveWorkbook(args);
        return S_OK;
      case Protect:
        book_->structureProtected = args.Bool(1, true);
        book_->password = args.Text(0);
        // A hash left from earlier protection must go, or it would stand beside the new password.
        book_->passwordHash.clear();
        return S_OK;
      case Unprotect:
        // Has to come before the clearing: a wrong password raises here and leaves the protection
        // as it was.
        CheckPassword(book_->structureProtected, book_->password, book_->passwordHash, args.Text(0));
        book_->structureProtected = false;
        book_->password.clear();
        book_->passwordHash.clear();
        return S_OK;
      case Sheets:
      case Worksheets:
        ReturnObject(result, new SheetsObject(session_, book_));
        return S_OK;
      case Application:
        // A new object on the same session, so it shows the same workbooks as the application the
        // caller started with.
        ReturnObject(result, NewApplicationView());
        return S_OK;
      case Name:
        ReturnText(result, book_->DisplayName());
        return S_OK;
      case FullName:
        ReturnText(result, book_->hostPath);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Runs the checks first, then writes, and changes the workbook only after the write has
  // succeeded. A refusal or a failed save thus leaves its path and its list of unkept items as
  // they were.
  void SaveWorkbook(const Arguments& args) {
    if (!args.Has(0)) Raise("SaveAs needs a file name here: there is no dialog to ask for one.");
    LONG format = args.Long(1, xlOpenXMLWorkbook);
    if (format != xlOpenXMLWorkbook) {
      PfLog("Excel: SaveAs in file format %ld is not available here; only xlOpenXMLWorkbook (51)", long(format));
      Raise("This file format is not available: only Excel Workbook (*.xlsx) can be saved.");
    }
    std::string hostPath = HostPathOf(args.Text(0));
    CheckNothingUnkeptIsLost(hostPath);
    std::string reason;
    if (!SaveXlsx(*book_, hostPath, reason)) Raise("Cannot save '" + hostPath + "': " + reason);
    // From here on Open of this path returns this workbook if it is still in the session, and
    // FullName gives the new path.
    book_->hostPath = hostPath;
    book_->unkept.clear();  // the new file holds all that the workbook now holds
  }

  // The file the workbook was read from is not replaced by one without what this Excel does not keep of it; a copy
  // under another name says in the log what it leaves out.
  void CheckNothingUnkeptIsLost(const std::string& hostPath) const {
    if (book_->unkept.empty()) return;
    std::string what;
    for (const std::string& item : book_->unkept) what += (what.empty() ? "" : ", ") + item;
    if (IsSameFile(hostPath, book_->hostPath))
      Raise("Cannot save over '" + hostPath + "': it holds what this Excel cannot keep (" + what +
            "). Save the workbook under another name.");
    PfLog("Excel: '%s' is saved without what this Excel cannot keep of '%s': %s", Utf8ToGbk(hostPath).c_str(),
          Utf8ToGbk(book_->hostPath).c_str(), Utf8ToGbk(what).c_str());
  }

  DispatchObject* NewApplicationView();

  std::shared_ptr<Workbook> book_;
};

class WorkbooksObject final : public ExcelObject {
 public:
  explicit WorkbooksObject(std::shared_ptr<ExcelSession> session) : ExcelObject(std::move(session)) {}

 private:
  enum { Open, Add, Count, Item };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Open", MemberKind::Method, {kText, kOptionalAny, kOptionalBool, kOptionalAny, kOptionalText}},
        {"Add", MemberKind::Method, {kOptionalAny}},
        {"Count", MemberKind::ReadOnly, {}},
        {"Item", MemberKind::ReadOnly, {kLong}}};
    return members;
  }

  // Open and Add leave the switch with a book, which then becomes the active one and is returned.
  // Count and Item return on their own, so looking up a workbook does not make it active.
  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    std::shared_ptr<Workbook> book;
    switch (index) {
      case Open:
        book = OpenBook(args.Text(0));
        break;
      case Add:
        if (args.Has(0)) Raise("Templates are not available here.");
        book = NewWorkbook();
        // An empty path marks a workbook that has not been saved; QuitExcel looks for it.
        book->hostPath.clear();
        session_->workbooks.push_back(book);
        // Goes up with each added book and is not lowered when QuitExcel empties the list.
        ++session_->booksAdded;
        break;
      case Count:
        ReturnLong(result, static_cast<LONG>(session_->workbooks.size()));
        return S_OK;
      case Item: {
        LONG position = args.Long(0);
        if (position < 1 || static_cast<size_t>(position) > session_->workbooks.size()) return DISP_E_BADINDEX;
        book = session_->workbooks[static_cast<size_t>(position - 1)];
        ReturnObject(result, NewWorkbookObject(session_, book));
        return S_OK;
      }
    }
    session_->active = book;
    ReturnObject(result, NewWorkbookObject(session_, book));
    return S_OK;
  }

  // A workbook already open under that path is returned as it is, as Excel does.
  std::shared_ptr<Workbook> OpenBook(const std::string& path) {
    std::string hostPath = HostPathOf(path);
    for (const auto& open : session_->workbooks)
      if (open->hostPath == hostPath) return open;
    auto book = std::make_shared<Workbook>();
    std::string reason;
    // Loading comes before the book joins the list, so a file that fails to load leaves the
    // session unchanged.
    if (!LoadXlsx(hostPath, *book, reason)) Raise("'" + path + "' cannot be opened: " + reason);
    book->hostPath = hostPath;
    session_->workbooks.push_back(book);
    return book;
  }
};

// Several of these may exist on one session, as a workbook's Application makes a new one.
// Visibility, the workbooks and the running flag live in the session, so it makes no difference
// which one is asked.
class ExcelApplication final : public ExcelObject {
 public:
  explicit ExcelApplication(std::shared_ptr<ExcelSession> session) : ExcelObject(std::move(session)) {}

 private:
  enum { Visible, Workbooks, ActiveCell, Cells, Quit, ActiveWorkbook, Name };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Visible", MemberKind::ReadWrite, {}, ArgType::Bool},
                                        {"Workbooks", MemberKind::ReadOnly, {}},
                                        {"ActiveCell", MemberKind::ReadOnly, {}},
                                        {"Cells", MemberKind::ReadOnly, {kOptionalLong, kOptionalLong}},
                                        {"Quit", MemberKind::Method, {}},
                                        {"ActiveWorkbook", MemberKind::ReadOnly, {}},
                                        {"Name", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Visible:
        if (put)
          session_->visible = args.Bool(0);
        else
          ReturnBool(result, session_->visible);
        return S_OK;
      case Workbooks:
        ReturnObject(result, new WorkbooksObject(session_));
        return S_OK;
      case ActiveCell: {
        RangeRef range = ActiveSheet();
        // The rectangle is first row, first column, last row, last column, so a single cell
        // repeats its own: row 3, column 2 gives {3, 2, 3, 2}.
        range.rect = {range.sheet->activeRow, range.sheet->activeColumn, range.sheet->activeRow,
                      range.sheet->activeColumn};
        ReturnObject(result, NewRangeObject(session_, range));
        return S_OK;
      }
      case Cells:
        ReturnObject(result, NewRangeObject(session_, CellsOfActiveSheet(args)));
        return S_OK;
      case Quit:
        QuitExcel();
        return S_OK;
      case ActiveWorkbook: {
        std::shared_ptr<Workbook> book = session_->ActiveWorkbook();
        if (!book) Raise("There is no active workbook.");
        ReturnObject(result, NewWorkbookObject(session_, book));
        return S_OK;
      }
      case Name:
        ReturnText(result, "Microsoft Excel");
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Fills in the book and the sheet and leaves the rectangle to the caller. activeSheet counts
  // from 0 and must lie within the book's sheets.
  RangeRef ActiveSheet() const {
    RangeRef range;
    range.book = session_->ActiveWorkbook();
    if (!range.book) Raise("There is no active workbook.");
    range.sheet = range.book->sheets[static_cast<size_t>(range.book->activeSheet)];
    return range;
  }

  RangeRef CellsOfActiveSheet(const Arguments& args) const {
    RangeRef range = ActiveSheet();
    // Without arguments Cells is the whole sheet; Cells(2, 3) narrows it to {2, 3, 2, 3}. Rows and
    // columns count from 1.
    range.rect = {1, 1, kExcelMaxRow, kExcelMaxColumn};
    if (args.Has(0) || args.Has(1)) {
      LONG row = args.Long(0), column = args.Long(1);
      if (row < 1 || row > kExcelMaxRow || column < 1 || column > kExcelMaxColumn)
        Raise("Application-defined or object-defined error.");
      range.rect = {row, column, row, column};
    }
    return range;
  }

  void QuitExcel() {
    // Nothing is saved on quitting, so workbooks without a path are logged before the list lets go
    // of them. Objects a caller still holds keep their books alive.
    for (const auto& book : session_->workbooks)
      if (book->hostPath.empty()) PfLog("Excel: a workbook never saved is closed with Excel");
    session_->workbooks.clear();
    session_->running = false;
  }
};

// Defined only here because it needs the full ExcelApplication class.
DispatchObject* WorkbookObject::NewApplicationView() { return new ExcelApplication(session_); }

HRESULT CreateExcelApplication(IUnknown* outer, REFIID riid, void** ppv) {
  if (outer) return CLASS_E_NOAGGREGATION;
  DispatchObject* application = NewExcelApplication();
  // QueryInterface takes a reference for the caller, and the Release after it gives up the one
  // from creation. If the interface is not supported, that Release destroys the object.
  HRESULT hr = application->QueryInterface(riid, ppv);
  application->Release();
  return hr;
}

}  // namespace

// Sheets are compared by identity and not by name, so a rename does not matter. The result counts
// from 0; -1 means the sheet is not in the book.
int RangeRef::SheetIndex() const {
  for (size_t i = 0; i < book->sheets.size(); ++i)
    if (book->sheets[i] == sheet) return static_cast<int>(i);
  return -1;
}

// For calling before a change to a sheet: a protected one raises, so the change is not begun.
void CheckSheetUnprotected(const Sheet& sheet) {
  if (sheet.isProtected)
    Raise("The cell or chart you're trying to change is on a protected sheet. To make a change, unprotect the sheet.");
}

// Each call starts a session of its own, so two applications made this way share no workbooks.
DispatchObject* NewExcelApplication() { return new ExcelApplication(std::make_shared<ExcelSession>()); }

DispatchObject* NewWorkbookObject(std::shared_ptr<ExcelSession> session, std::shared_ptr<Workbook> book) {
  return new WorkbookObject(std::move(session), std::move(book));
}

}  // namespace office

PF_REGISTER_COM_LOCAL_SERVER(ExcelApplication, CLSID_PfExcelApplication, PF_EXCEL_PROGID,
                             office::CreateExcelApplication)
