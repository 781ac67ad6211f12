// CValmoExcelApp against the platform's Excel: a workbook written through automation and read by openpyxl, the
// calls as they travel to Excel, failures reported by the operation that met them, active cells past row 32767,
// nothing left alive, and COM uninitialised only by the wrapper that initialised it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pfoffice.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <thread>

#include "OfficeTestSupport.h"
#include "Shell.h"
#include "TempDir.h"
#include "ValmoExcelApp.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const int xlOpenXMLWorkbook = 51;
const int xlColumnClustered = 51;
const int xlGeneral = 1;
const int xlCenter = -4108;
const int xlLeft = -4131;
const int xlContinuous = 1;
const int xlSolid = 1;

// A small bill of materials: a merged title, a bold and filled header row, names and counts, a bordered table and
// a column chart of the counts.
void WriteBillOfMaterials(CValmoExcelApp& excel) {
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  ASSERT_EQ(S_OK, excel.SetSheetName(1, "设备清单"));
  ASSERT_EQ(S_OK, excel.SetValue("A1", "设备材料表", FALSE, xlCenter));
  ASSERT_EQ(S_OK, excel.Merge("A1:C1"));
  const char* const rows[][3] = {
      {"名称", "数量", "单价"}, {"交换机", "4", "1250.5"}, {"摄像机", "12", "830"}, {"Access point", "3", "99.9"}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      CString cell;
      cell.Format("%c%d", 'A' + c, r + 2);
      ASSERT_EQ(S_OK, excel.SetValue(cell, rows[r][c], FALSE, c == 0 ? xlLeft : xlCenter)) << (LPCSTR)cell;
    }
  }
  ASSERT_EQ(S_OK, excel.SetFont("A2:C2", "Arial", 12, 0x0000FF, TRUE, FALSE));
  ASSERT_EQ(S_OK, excel.SetInterior("A2:C2", 0xC0C0C0, xlSolid));
  ASSERT_EQ(S_OK, excel.SetNumberFormat("C3:C5", "0.00"));
  ASSERT_EQ(S_OK, excel.SetBorder("A2:C5", xlContinuous));
  ASSERT_EQ(S_OK, excel.AutoFitColumns("A:A"));
  ASSERT_EQ(S_OK, excel.AddChart("A2:B5", "设备数量", xlColumnClustered, 20, 120, 360, 216, 1, 1));
}

TEST(ValmoExcelApp, WorkbookWrittenThroughExcelIsWhatASpreadsheetReaderSees) {
  TempDir dir;
  {
    CValmoExcelApp excel;
    WriteBillOfMaterials(excel);
    ASSERT_EQ(S_OK, excel.ProtectSheet(1, "秘密"));
    ASSERT_EQ(S_OK, excel.ProtectWorkbook("秘密"));
    EXPECT_TRUE(FAILED(excel.SetSheetName(1, "renamed"))) << "the workbook's structure is protected";
    ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("清单.xlsx").c_str(), xlOpenXMLWorkbook));
    EXPECT_EQ(S_OK, excel.Close());
  }
  EXPECT_EQ(0, PfOfficeLiveObjects());
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile(u8"清单.xlsx"));
  const char* const expected[] = {
      u8"sheets=设备清单\n",
      u8"structure_locked=True\n",
      u8"设备清单!protected=True\n",
      u8"设备清单!A1.value='设备材料表'\n",
      u8"设备清单!merged=A1:C1\n",
      u8"设备清单!A2.font=Arial|12.0|bold=True|italic=False\n",
      u8"设备清单!A2.fill=solid|FFC0C0C0\n",
      u8"设备清单!B3.value=4\n",
      u8"设备清单!C3.value=1250.5\n",
      u8"设备清单!C3.format=0.00\n",
      u8"设备清单!A4.value='摄像机'\n",
      u8"设备清单!A4.align=left\n",
      u8"设备清单!A3.font=Calibri|11.0|bold=False|italic=False\n",
      u8"设备清单!A2.border=thin|None|thin|None\n",
      u8"设备清单!C5.border=None|thin|None|thin\n",
      // SetSourceData plots by rows: one series per device, named by column A.
      u8"设备清单!chart=barChart/col|设备数量|'设备清单'!$B$3,'设备清单'!$B$4,'设备清单'!$B$5\n",
  };
  for (const char* line : expected) EXPECT_THAT(read, HasSubstr(line));
  EXPECT_THAT(read, HasSubstr(u8"设备清单!width.A=")) << "the auto-fitted column keeps its width";
}

TEST(ValmoExcelApp, OpeningAWorkbookStartsExcelAndReadsItsValues) {
  TempDir dir;
  const std::string path = dir.WindowsFile("bom.xlsx");
  {
    CValmoExcelApp writer;
    WriteBillOfMaterials(writer);
    ASSERT_EQ(S_OK, writer.SaveAs(path.c_str(), xlOpenXMLWorkbook));
    writer.Close();
  }
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.OpenWorkbook(path.c_str(), FALSE));
  struct Case {
    const char* range;
    const char* text;
  };
  const Case cases[] = {{"A1", "设备材料表"}, {"A3", "交换机"}, {"B4", "12"}, {"C3", "1250.5"}, {"D9", ""}};
  for (const Case& c : cases) {
    CString value("untouched");
    EXPECT_EQ(S_OK, excel.GetValue(c.range, value)) << c.range;
    EXPECT_STREQ(c.text, value) << c.range;
  }
  // What was read is written again: formats, merges and widths survive the round trip.
  ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("again.xlsx").c_str(), xlOpenXMLWorkbook));
  EXPECT_EQ(S_OK, excel.Close());
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile("again.xlsx"));
  for (const char* line : {u8"设备清单!merged=A1:C1\n", u8"设备清单!A2.font=Arial|12.0|bold=True|italic=False\n",
                           u8"设备清单!A2.fill=solid|FFC0C0C0\n", u8"设备清单!C3.format=0.00\n",
                           u8"设备清单!C5.border=None|thin|None|thin\n", u8"设备清单!A4.align=left\n"})
    EXPECT_THAT(read, HasSubstr(line));
  EXPECT_THAT(read, HasSubstr(u8"设备清单!width.A="));
  EXPECT_EQ(0, PfOfficeLiveObjects());
}

// The calls as Excel receives them: parameters first to last, booleans as automation booleans.
TEST(ValmoExcelApp, CallsReachExcelWithWindowsParameterOrderAndTypes) {
  TempDir dir;
  OfficeCallRecorder recorder("Excel.Application");
  {
    CValmoExcelApp excel;
    WriteBillOfMaterials(excel);
    ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("order.xlsx").c_str(), xlOpenXMLWorkbook));
    excel.Close();
  }
  EXPECT_THAT(recorder.CallsOf("Visible"), ElementsAre("Visible put(BOOL:0)"));
  EXPECT_THAT(recorder.CallsOf("SaveAs"),
              ElementsAre("SaveAs method(BSTR:" + dir.WindowsFile("order.xlsx") + ",I4:51)"));
  EXPECT_THAT(recorder.CallsOf("ADD"), ElementsAre("ADD method(R8:20,R8:120,R8:360,R8:216)"));
  EXPECT_THAT(recorder.CallsOf("HasTitle"), ElementsAre("HasTitle put(BOOL:-1)"));
  EXPECT_THAT(recorder.CallsOf("SetSourceData"), ElementsAre("SetSourceData method(DISPATCH,I4:1)"));
  EXPECT_THAT(recorder.CallsOf("Bold"), ElementsAre("Bold put(BOOL:-1)", "Bold put(BOOL:0)"));
  EXPECT_THAT(recorder.CallsOf("Italic"), ElementsAre("Italic put(BOOL:0)", "Italic put(BOOL:0)"));
  EXPECT_THAT(recorder.CallsOf("Quit"), ElementsAre("Quit method()"));
}

TEST(ValmoExcelApp, OperationsWithoutAWorkbookFailAndSayWhy) {
  CValmoExcelApp excel;
  CString value;
  int row = 0, column = 0;
  const std::function<HRESULT()> operations[] = {
      [&] { return excel.SaveAs("Z:\\tmp\\x.xlsx", xlOpenXMLWorkbook); },
      [&] { return excel.SetValue("A1", "1", FALSE, xlLeft); },
      [&] { return excel.GetValue("A1", value); },
      [&] { return excel.AddChart("A1:B2", "t", xlColumnClustered, 0, 0, 10, 10, 1, 1); },
      [&] { return excel.MoveActiveCell(CValmoExcelApp::MOVE_DOWN); },
      [&] { return excel.GetActiveCell(&row, &column); },
      [&] { return excel.SetVisible(TRUE); },
      [&] { return excel.Quit(); },
  };
  for (const auto& operation : operations) {
    EXPECT_EQ(E_FAIL, operation());
    EXPECT_EQ(E_FAIL, excel.GetLastResult());
  }
}

// Each operation answers for itself: a failure is neither hidden by a later step that succeeded nor replaced by an
// earlier success.
TEST(ValmoExcelApp, AnOperationReportsItsOwnFailure) {
  TempDir dir;
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  struct Case {
    const char* what;
    std::function<HRESULT()> operation;
  };
  const Case cases[] = {
      {"font size 0, though Bold and Italic are set after it",
       [&] { return excel.SetFont("A1", "Arial", 0, 0, TRUE, TRUE); }},
      {"a value in no cell, though the alignment is set after it",
       [&] { return excel.SetValue("A0", "x", FALSE, xlLeft); }},
      {"an unknown pattern after a good colour", [&] { return excel.SetInterior("A1", 0xFF, 12345); }},
      {"a file format this Excel cannot write", [&] { return excel.SaveAs(dir.WindowsFile("a.xls").c_str(), 56); }},
      {"a sheet that does not exist", [&] { return excel.SetSheetName(7, "x"); }},
      {"a chart on a sheet that does not exist", [&] { return excel.AddChart("A1:B2", "t", 51, 0, 0, 9, 9, 1, 3); }},
      {"a password that does not fit",
       [&] {
         excel.ProtectSheet(1, "right");
         return excel.UnprotectSheet(1, "wrong");
       }},
      {"a value written to a protected sheet", [&] { return excel.SetValue("A1", "x", FALSE, xlLeft); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(S_OK, excel.SetVisible(FALSE)) << "a success comes first";
    HRESULT hr = c.operation();
    EXPECT_TRUE(FAILED(hr)) << c.what;
    EXPECT_EQ(hr, excel.GetLastResult()) << c.what;
  }
  EXPECT_EQ(S_OK, excel.UnprotectSheet(1, "right"));
  EXPECT_EQ(S_OK, excel.SetValue("A1", "x", FALSE, xlLeft));
  excel.Close();
}

// A workbook another program wrote (openpyxl: shared and inline strings, styles by index) opens with its values and
// formats, and is saved again with them.
TEST(ValmoExcelApp, WorkbookOfAnotherProgramOpensWithItsValuesAndFormats) {
  TempDir dir;
  dir.Write("make.py",
            u8"import openpyxl,sys\n"
            u8"from openpyxl.styles import Font\n"
            u8"book=openpyxl.Workbook()\n"
            u8"sheet=book.active\n"
            u8"sheet.title='线缆'\n"
            u8"sheet['A1']='六类双绞线'\n"
            u8"sheet['A1'].font=Font(name='Arial',size=14,bold=True,italic=True)\n"
            u8"sheet['B2']=305.5\n"
            u8"sheet['B2'].number_format='0.0'\n"
            u8"sheet.merge_cells('A4:C4')\n"
            u8"sheet['A4']='合并'\n"
            u8"book.create_sheet('第二页')['A1']=7\n"
            u8"book.save(sys.argv[1])\n");
  int status = -1;
  const std::string made =
      RunShell("/usr/bin/python3 " + dir.HostFile("make.py") + " " + dir.HostFile("other.xlsx"), &status);
  ASSERT_EQ(0, status) << made;

  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.OpenWorkbook(dir.WindowsFile("other.xlsx").c_str(), FALSE));
  CString value;
  ASSERT_EQ(S_OK, excel.GetValue("A1", value));
  EXPECT_STREQ("六类双绞线", value);
  ASSERT_EQ(S_OK, excel.GetValue("B2", value));
  EXPECT_STREQ("305.5", value);
  ASSERT_EQ(S_OK, excel.SetValue("B3", "12", FALSE, xlLeft));
  ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("again.xlsx").c_str(), xlOpenXMLWorkbook));
  excel.Close();
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile("again.xlsx"));
  for (const char* line : {u8"sheets=线缆|第二页\n", u8"线缆!A1.font=Arial|14.0|bold=True|italic=True\n",
                           u8"线缆!B2.value=305.5\n", u8"线缆!B2.format=0.0\n", u8"线缆!B3.value=12\n",
                           u8"线缆!merged=A4:C4\n", u8"线缆!A4.value='合并'\n", u8"第二页!A1.value=7\n"})
    EXPECT_THAT(read, HasSubstr(line));
}

// Excel has 1,048,576 rows: rows past 32767 are read and moved to whole.
TEST(ValmoExcelApp, ActiveCellPastRow32767KeepsItsRow) {
  TempDir dir;
  const std::string script =
      "import openpyxl,sys\n"
      "book=openpyxl.Workbook()\n"
      "book.active.sheet_view.selection[0].activeCell='C40000'\n"
      "book.active.sheet_view.selection[0].sqref='C40000'\n"
      "book.save(sys.argv[1])\n";
  dir.Write("make.py", script);
  int status = -1;
  RunShell("/usr/bin/python3 " + dir.HostFile("make.py") + " " + dir.HostFile("far.xlsx"), &status);
  ASSERT_EQ(0, status);

  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.OpenWorkbook(dir.WindowsFile("far.xlsx").c_str(), FALSE));
  int row = 0, column = 0;
  ASSERT_EQ(S_OK, excel.GetActiveCell(&row, &column));
  EXPECT_EQ(40000, row);
  EXPECT_EQ(3, column);
  ASSERT_EQ(S_OK, excel.MoveActiveCell(CValmoExcelApp::MOVE_DOWN));
  ASSERT_EQ(S_OK, excel.SetActiveCellValue("下一行"));
  CString value;
  ASSERT_EQ(S_OK, excel.GetValue("C40001", value));
  EXPECT_STREQ("下一行", value);
  EXPECT_EQ(S_OK, excel.GetValue("C7232", value)) << "40001 cut to 16 bits would land on row 7233 - 32768";
  EXPECT_STREQ("", value);
  excel.Close();
}

TEST(ValmoExcelApp, MovingTheActiveCellStopsAtTheSheetsEdge) {
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  struct Move {
    UINT direction;
    int row, column;
  };
  const Move moves[] = {{CValmoExcelApp::MOVE_LEFT, 1, 1},
                        {CValmoExcelApp::MOVE_UP, 1, 1},
                        {CValmoExcelApp::MOVE_RIGHT, 1, 2},
                        {CValmoExcelApp::MOVE_DOWN, 2, 2},
                        {9, 2, 2},
                        {CValmoExcelApp::MOVE_LEFT, 2, 1}};
  for (const Move& move : moves) {
    ASSERT_EQ(S_OK, excel.MoveActiveCell(move.direction));
    int row = 0, column = 0;
    ASSERT_EQ(S_OK, excel.GetActiveCell(&row, &column));
    EXPECT_EQ(move.row, row) << move.direction;
    EXPECT_EQ(move.column, column) << move.direction;
  }
  EXPECT_EQ(E_POINTER, excel.GetActiveCell(nullptr, nullptr));
  excel.Close();
}

// Replaced workbooks, a second Create and a wrapper dropped without Close leave no Excel object alive.
TEST(ValmoExcelApp, NothingIsLeftAlive) {
  {
    CValmoExcelApp excel;
    ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
    ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
    ASSERT_EQ(S_OK, excel.SetValue("A1", "1", TRUE, xlLeft));
    ASSERT_EQ(S_OK, excel.Close());
    EXPECT_EQ(0, PfOfficeLiveObjects());
  }
  {
    CValmoExcelApp excel;
    ASSERT_EQ(S_OK, excel.Create(FALSE));
    ASSERT_EQ(S_OK, excel.Create(FALSE));
    ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  }
  EXPECT_EQ(0, PfOfficeLiveObjects());
}

// A thread that chose the other threading model keeps its own initialisation; Close without Create leaves the
// thread as it was.
TEST(ValmoExcelApp, UninitialisesComOnlyWhereItInitialisedIt) {
  std::thread([] {
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    {
      CValmoExcelApp excel;
      EXPECT_EQ(S_OK, excel.Create(FALSE)) << "the thread is initialised, if not by the wrapper";
      EXPECT_EQ(S_OK, excel.Close());
      CValmoExcelApp never;
      EXPECT_EQ(E_FAIL, never.Close());
    }
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "the thread's own initialisation stands";
    CoUninitialize();
    CoUninitialize();
  }).join();
  std::thread([] {
    CValmoExcelApp excel;
    ASSERT_EQ(S_OK, excel.Create(FALSE));
    ASSERT_EQ(S_OK, excel.Close());
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "the wrapper's initialisation was balanced";
    CoUninitialize();
  }).join();
}

// While it lives, no file of this process grows past `bytes`: a write beyond fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, handler_);
  }

 private:
  sighandler_t handler_;
  rlimit old_{};
};

// A save that cannot be written whole (here a sheet larger than the disk allows) fails, keeps the old workbook as it
// was and leaves nothing beside it; the same workbook saves whole once there is room.
TEST(ValmoExcelApp, ASaveThatCannotBeWrittenWholeKeepsTheOldWorkbook) {
  TempDir dir;
  const std::string path = dir.WindowsFile("cables.xlsx");
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  ASSERT_EQ(S_OK, excel.SetValue("A1", "old", FALSE, xlLeft));
  ASSERT_EQ(S_OK, excel.SaveAs(path.c_str(), xlOpenXMLWorkbook));
  const std::string before = dir.Read("cables.xlsx");
  for (int row = 1; row <= 3000; ++row) {
    CString cell, text;
    cell.Format("B%d", row);
    text.Format("cable run %d from rack %d", row, row % 7);
    ASSERT_EQ(S_OK, excel.SetValue(cell, text, FALSE, xlLeft));
  }
  {
    FileSizeLimit limit(48 * 1024);
    EXPECT_TRUE(FAILED(excel.SaveAs(path.c_str(), xlOpenXMLWorkbook)));
  }
  EXPECT_TRUE(before == dir.Read("cables.xlsx")) << "the old workbook is replaced only by a whole one";
  EXPECT_EQ("cables.xlsx\n", RunShell("ls " + dir.HostPath())) << "nothing is left beside it";
  ASSERT_EQ(S_OK, excel.SaveAs(path.c_str(), xlOpenXMLWorkbook));
  excel.Close();
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile("cables.xlsx"));
  EXPECT_THAT(read, HasSubstr("Sheet1!B3000.value='cable run 3000 from rack 4'\n"));
}

// A cell holds at most 32,767 characters: a longer text is refused where it is set, and what was accepted is saved.
TEST(ValmoExcelApp, ACellHoldsAtMost32767Characters) {
  TempDir dir;
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  const std::string longest(32767, 'x');
  ASSERT_EQ(S_OK, excel.SetValue("A1", longest.c_str(), FALSE, xlLeft));
  EXPECT_TRUE(FAILED(excel.SetValue("A2", std::string(32768, 'y').c_str(), FALSE, xlLeft)));
  CString value("untouched");
  ASSERT_EQ(S_OK, excel.GetValue("A2", value));
  EXPECT_STREQ("", value);
  ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("long.xlsx").c_str(), xlOpenXMLWorkbook));
  excel.Close();
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile("long.xlsx"));
  EXPECT_THAT(read, HasSubstr("Sheet1!A1.value='" + longest + "'\n"));
  EXPECT_THAT(read, Not(HasSubstr("Sheet1!A2.value")));
}

// A value for a whole column or row is written to every cell of it, or refused; it is never cut to the cells in use.
TEST(ValmoExcelApp, AValueForAWholeColumnIsNotCutToTheCellsInUse) {
  TempDir dir;
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  ASSERT_EQ(S_OK, excel.SetValue("A1:D14", "used", FALSE, xlLeft));
  ASSERT_EQ(S_OK, excel.SetValue("3:3", "row", FALSE, xlLeft)) << "a whole row has 16,384 cells";
  const HRESULT column = excel.SetValue("G:G", "column", FALSE, xlLeft);
  CString g1, g20, xfd3;
  ASSERT_EQ(S_OK, excel.GetValue("G1", g1));
  ASSERT_EQ(S_OK, excel.GetValue("G20", g20));
  ASSERT_EQ(S_OK, excel.GetValue("XFD3", xfd3));
  EXPECT_STREQ("row", xfd3);
  if (SUCCEEDED(column)) {
    EXPECT_STREQ("column", g1);
    EXPECT_STREQ("column", g20);
  } else {
    EXPECT_STREQ("", g1) << "a refused value writes nothing";
    EXPECT_STREQ("", g20);
  }
  excel.Close();
}

// A workbook of another program keeps, when saved where it came from, what this Excel holds of it (formulas with
// their results, booleans, row heights, frozen panes); one holding what this Excel cannot keep (a comment, a
// chart, an underline, a name, a hidden row, a link) is not saved over: the save fails and the file stays as it was,
// while a copy under another name can be saved.
TEST(ValmoExcelApp, SavingOverAnotherProgramsWorkbookLosesNothing) {
  TempDir dir;
  dir.Write("make.py",
            "import openpyxl,sys,zipfile\n"
            "book=openpyxl.Workbook()\n"
            "sheet=book.active\n"
            "sheet['A1']=True\n"
            "sheet['B1']=2\n"
            "sheet['B2']=3\n"
            "sheet['B3']='=SUM(B1:B2)'\n"
            "sheet.row_dimensions[2].height=30\n"
            "sheet.freeze_panes='A2'\n"
            "book.save(sys.argv[1]+'.tmp')\n"
            // The formula's result as a spreadsheet program stores it beside the formula.
            "source=zipfile.ZipFile(sys.argv[1]+'.tmp')\n"
            "target=zipfile.ZipFile(sys.argv[1],'w')\n"
            "for item in source.infolist():\n"
            "  data=source.read(item.filename)\n"
            "  if item.filename=='xl/worksheets/sheet1.xml':\n"
            "    data=data.replace(b'<f>SUM(B1:B2)</f><v></v>',b'<f>SUM(B1:B2)</f><v>5</v>')\n"
            "    assert b'<v>5</v>' in data\n"
            "  target.writestr(item,data)\n"
            "target.close()\n");
  int status = -1;
  const std::string made =
      RunShell("/usr/bin/python3 " + dir.HostFile("make.py") + " " + dir.HostFile("plain.xlsx"), &status);
  ASSERT_EQ(0, status) << made;

  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.OpenWorkbook(dir.WindowsFile("plain.xlsx").c_str(), FALSE));
  CString value;
  ASSERT_EQ(S_OK, excel.GetValue("B3", value));
  EXPECT_STREQ("5", value) << "a formula reads as its result";
  ASSERT_EQ(S_OK, excel.SetValue("C3", "new", FALSE, xlLeft));
  ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("plain.xlsx").c_str(), xlOpenXMLWorkbook));
  excel.Close();
  dir.Write("look.py",
            "import openpyxl,sys\n"
            "sheet=openpyxl.load_workbook(sys.argv[1]).active\n"
            "print('A1=%r B3=%r C3=%r height2=%r freeze=%s' % (sheet['A1'].value, sheet['B3'].value, "
            "sheet['C3'].value, sheet.row_dimensions[2].height, sheet.freeze_panes))\n"
            "print('result=%r' % openpyxl.load_workbook(sys.argv[1], data_only=True).active['B3'].value)\n");
  const std::string look = RunShell("/usr/bin/python3 " + dir.HostFile("look.py") + " " + dir.HostFile("plain.xlsx"));
  EXPECT_THAT(look, HasSubstr("A1=True B3='=SUM(B1:B2)' C3='new' height2=30.0 freeze=A2\n"));
  EXPECT_THAT(look, HasSubstr("result=5\n"));

  // Each of these is what this Excel does not keep.
  const char* const unkept[] = {
      "sheet['C1'].comment=Comment('check the count','me')",
      "chart=BarChart()\nchart.add_data(Reference(sheet,min_col=2,min_row=1,max_row=2))\nsheet.add_chart(chart,'E5')",
      "sheet['B1'].font=Font(underline='single')",
      "book.defined_names.append(DefinedName('total',attr_text='Sheet!$B$3'))",
      "sheet.row_dimensions[5].hidden=True",
      "sheet['D1'].hyperlink='https://example.org/'",
  };
  for (const char* change : unkept) {
    dir.Write("change.py",
              "import openpyxl,sys\n"
              "from openpyxl.comments import Comment\n"
              "from openpyxl.chart import BarChart,Reference\n"
              "from openpyxl.styles import Font\n"
              "from openpyxl.workbook.defined_name import DefinedName\n"
              "book=openpyxl.Workbook()\n"
              "sheet=book.active\n"
              "sheet['B1']=2\n"
              "sheet['B2']=3\n" +
                  std::string(change) + "\nbook.save(sys.argv[1])\n");
    ASSERT_EQ("", RunShell("/usr/bin/python3 " + dir.HostFile("change.py") + " " + dir.HostFile("noted.xlsx")));
    const std::string before = dir.Read("noted.xlsx");
    CValmoExcelApp other;
    ASSERT_EQ(S_OK, other.OpenWorkbook(dir.WindowsFile("noted.xlsx").c_str(), FALSE)) << change;
    ASSERT_EQ(S_OK, other.SetValue("C3", "new", FALSE, xlLeft));
    EXPECT_TRUE(FAILED(other.SaveAs(dir.WindowsFile("noted.xlsx").c_str(), xlOpenXMLWorkbook))) << change;
    EXPECT_EQ(S_OK, other.SaveAs(dir.WindowsFile("copy.xlsx").c_str(), xlOpenXMLWorkbook)) << "a copy elsewhere";
    other.Close();
    EXPECT_TRUE(before == dir.Read("noted.xlsx")) << change;
  }
}

// A format given to whole columns or rows is not cut to the cells in use: cells written there later show it, and
// where a formatted row crosses a formatted column a cell shows both; other ranges of a million cells are refused.
TEST(ValmoExcelApp, FormatsOfWholeColumnsAndRowsReachCellsWrittenLater) {
  TempDir dir;
  CValmoExcelApp excel;
  ASSERT_EQ(S_OK, excel.NewWorkbook(FALSE));
  ASSERT_EQ(S_OK, excel.SetValue("C2", "1", FALSE, xlLeft));
  ASSERT_EQ(S_OK, excel.SetNumberFormat("C:C", "0.00"));
  ASSERT_EQ(S_OK, excel.SetFont("4:4", "Arial", 14, 0, TRUE, FALSE));
  EXPECT_TRUE(FAILED(excel.SetNumberFormat("A1:Z100000", "0.0"))) << "2.6 million cells, neither columns nor rows";
  for (const char* cell : {"C20", "F4", "C4"}) ASSERT_EQ(S_OK, excel.SetValue(cell, "3.5", FALSE, xlGeneral)) << cell;
  ASSERT_EQ(S_OK, excel.SaveAs(dir.WindowsFile("lines.xlsx").c_str(), xlOpenXMLWorkbook));
  excel.Close();
  const std::string read = ReadOfficeFile("xlsx", dir.HostFile("lines.xlsx"));
  for (const char* line :
       {"Sheet1!C2.format=0.00\n", "Sheet1!C20.format=0.00\n", "Sheet1!F4.format=General\n",
        "Sheet1!F4.font=Arial|14.0|bold=True|italic=False\n", "Sheet1!C4.format=0.00\n",
        "Sheet1!C4.font=Arial|14.0|bold=True|italic=False\n", "Sheet1!C20.font=Calibri|11.0|bold=False|italic=False\n"})
    EXPECT_THAT(read, HasSubstr(line));
}

}  // namespace
