// The PDF printer: a document of pages drawn through the GDI functions becomes a PDF whose pages have the size the
// printer reports and whose texts a PDF reader extracts; the print dialog is answered through the automation queue.
#include <gtest/gtest.h>

#include <commdlg.h>
#include <pfautomation.h>
#include <pfprinter.h>
#include <windows.h>

#include <string>

#include "Shell.h"
#include "TempDir.h"
#include "TextInOrder.h"

namespace {

// Draws one page: a heading in 宋体, a framed cell with its text, under MM_ANISOTROPIC scaling of a 1000-unit-wide
// logical page.
void DrawPage(HDC dc, const char* heading, int page) {
  ASSERT_GT(StartPage(dc), 0);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1000, 1000 * height / width, nullptr);
  SetViewportExtEx(dc, width, height, nullptr);
  LOGFONTA log = {};
  log.lfHeight = -20;
  lstrcpyA(log.lfFaceName, "宋体");
  HFONT font = CreateFontIndirectA(&log);
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  RECT line{50, 50, 950, 100};
  DrawTextA(dc, heading, -1, &line, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  RECT cell{100, 200, 400, 240};
  HBRUSH fill = CreateSolidBrush(RGB(255, 255, 0));
  FillRect(dc, &cell, fill);
  DeleteObject(fill);
  MoveToEx(dc, cell.left, cell.bottom, nullptr);
  LineTo(dc, cell.right, cell.bottom);
  const std::string text = "Page " + std::to_string(page);
  TextOutA(dc, 110, 205, text.c_str(), int(text.size()));
  SelectObject(dc, previous);
  DeleteObject(font);
  ASSERT_GT(EndPage(dc), 0);
}

TEST(Printer, PagesBecomeAPdfOfThePrintersPaperWithTheirTexts) {
  TempDir dir;
  PfPrinterSetup setup;
  HDC dc = PfCreatePrinterDC(setup);
  ASSERT_NE(nullptr, dc);
  // A4 at 600 dots per inch.
  EXPECT_EQ(4961, GetDeviceCaps(dc, HORZRES));
  EXPECT_EQ(7016, GetDeviceCaps(dc, VERTRES));
  EXPECT_EQ(600, GetDeviceCaps(dc, LOGPIXELSX));
  EXPECT_EQ(600, GetDeviceCaps(dc, LOGPIXELSY));
  EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(dc, TECHNOLOGY));

  const std::string pdf = dir.WindowsFile("网格.pdf");
  DOCINFOA info = {sizeof info, "布线表", pdf.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &info), 0);
  EXPECT_EQ(SP_ERROR, StartDocA(dc, &info));  // one document at a time
  DrawPage(dc, "配线架 Panel", 1);
  DrawPage(dc, "面板 Face", 2);
  EXPECT_FALSE(dir.Exists(u8"网格.pdf"));  // written whole at the end
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  int status = -1;
  const std::string pages = RunShell("pdfinfo '" + dir.HostFile(u8"网格.pdf") + "'", &status);
  ASSERT_EQ(0, status) << pages;
  EXPECT_NE(std::string::npos, pages.find("Pages:           2")) << pages;
  EXPECT_NE(std::string::npos, pages.find("pts (A4)")) << pages;  // A4
  EXPECT_TRUE(TextInOrder(pages, {"Title:           布线表"}));
  const std::string text = RunShell("pdftotext -layout '" + dir.HostFile(u8"网格.pdf") + "' -", &status);
  ASSERT_EQ(0, status) << text;
  // Each page's heading, then its cell's text; the second page after the first's page break.
  EXPECT_TRUE(TextInOrder(text, {"配线架 Panel", "Page 1", "\f", "面板 Face", "Page 2"}));
}

TEST(Printer, AnAbortedDocumentLeavesNoFileAndAFileToPrintToIsNeeded) {
  TempDir dir;
  ::unsetenv("PLATFORM_PRINT_FILE");
  HDC dc = PfCreatePrinterDC(PfPrinterSetup{});
  DOCINFOA info = {sizeof info, "x", nullptr, nullptr, 0};
  EXPECT_EQ(SP_ERROR, StartDocA(dc, &info));  // no file named, none in the settings
  EXPECT_EQ(SP_ERROR, StartPage(dc));
  const std::string pdf = dir.WindowsFile("gone.pdf");
  info.lpszOutput = pdf.c_str();
  ASSERT_GT(StartDocA(dc, &info), 0);
  DrawPage(dc, "x", 1);
  ASSERT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(dir.Exists("gone.pdf"));
  EXPECT_FALSE(dir.Exists("gone.pdf.printing"));
  DeleteDC(dc);
  EXPECT_EQ(SP_ERROR, StartPage(GetDC(nullptr)));  // the screen is no printer
}

TEST(PrintDialog, TheAnswerChoosesPrintingToAFileOnPaperOrCancels) {
  TempDir dir;
  const std::string pdf = dir.WindowsFile("out.pdf");
  const struct {
    std::string answer;  // "" for none
    BOOL printed;
    int width, height, dpi;
  } cases[] = {
      {"", FALSE, 0, 0, 0},
      {"IDCANCEL", FALSE, 0, 0, 0},
      {"nonsense;A9", FALSE, 0, 0, 0},
      {"IDOK", TRUE, 4961, 7016, 600},
      {pdf, TRUE, 4961, 7016, 600},
      {pdf + ";A3;landscape;dpi=300", TRUE, 4961, 3508, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    PfAutomationReset();
    if (!c.answer.empty()) PfAutomationPush(PF_ASK_PRINTDLG, "打印", c.answer);
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
    ASSERT_EQ(c.printed, PrintDlgA(&pd));
    if (!c.printed) {
      EXPECT_EQ(nullptr, pd.hDC);
      continue;
    }
    ASSERT_NE(nullptr, pd.hDC);
    EXPECT_EQ(c.width, GetDeviceCaps(pd.hDC, HORZRES));
    EXPECT_EQ(c.height, GetDeviceCaps(pd.hDC, VERTRES));
    EXPECT_EQ(c.dpi, GetDeviceCaps(pd.hDC, LOGPIXELSY));
    EXPECT_EQ(c.answer != "IDOK", (pd.Flags & PD_PRINTTOFILE) != 0);
    DeleteDC(pd.hDC);
  }
  PfAutomationReset();
}

}  // namespace
