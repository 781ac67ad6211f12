// The grid printed to the PDF printer (read back with pdftotext) and saved to and loaded from delimited text files
// (read back with Python's csv module).
#include <afxdlgs.h>
#include <pfautomation.h>

#include <cstdlib>
#include <cstring>

#include "GridCtrlTestSupport.h"
#include "Shell.h"
#include "TextInOrder.h"

namespace {

class GridPrintTest : public GridCtrlTest {
 protected:
  // The grid's texts row by row, cells joined by '|'.
  std::string Texts() {
    std::string text;
    for (int r = 0; r < grid_.GetRowCount(); r++) {
      for (int c = 0; c < grid_.GetColumnCount(); c++) text += (c ? "|" : "") + std::string(grid_.GetCellText(r, c));
      text += "\n";
    }
    return text;
  }
};

TEST_F(GridPrintTest, PrintingGivesPagesWithTheCaptionTheCellsTheFooterAndTheHeadingsRepeated) {
  dialog_.SetWindowText("布线清单");
  Fill(120, 4);
  grid_.SetCellText(0, 1, "编号");
  const std::string pdf = pictures_.WindowsFile("grid.pdf");
  PfAutomationPush(PF_ASK_PRINTDLG, "打印", pdf);
  grid_.PrintGrid();
  int status = -1;
  const std::string text = RunShell("pdftotext -layout '" + pictures_.HostFile("grid.pdf") + "' -", &status);
  ASSERT_EQ(0, status) << text;
  EXPECT_TRUE(TextInOrder(
      text, {"布线清单", "编号", "1,1", "1,3", "2,1", "Page 1 of ", "\f", "布线清单", "编号", "Page 2 of "}));
  // The page count the footers give is the document's, and it is more than one.
  const size_t of = text.find("Page 1 of ");
  ASSERT_NE(std::string::npos, of) << text;
  const int footerPages = std::atoi(text.c_str() + of + std::strlen("Page 1 of "));
  EXPECT_GE(footerPages, 2);
  const std::string info = RunShell("pdfinfo '" + pictures_.HostFile("grid.pdf") + "'", &status);
  ASSERT_EQ(0, status) << info;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(std::string::npos, pages) << info;
  EXPECT_EQ(footerPages, std::atoi(info.c_str() + pages + std::strlen("Pages:"))) << info;
  EXPECT_NE(std::string::npos, text.find("Page " + std::to_string(footerPages) + " of " + std::to_string(footerPages)));

  // Cancelled: nothing is printed.
  PfAutomationPush(PF_ASK_PRINTDLG, "打印", "IDCANCEL");
  ::setenv("PLATFORM_PRINT_FILE", pictures_.HostFile("none.pdf").c_str(), 1);
  grid_.PrintGrid();
  ::unsetenv("PLATFORM_PRINT_FILE");
  EXPECT_FALSE(pictures_.Exists("none.pdf"));
}

TEST_F(GridPrintTest, SavedTextQuotesCellsThatNeedItAndLoadsBackWhole) {
  Fill(4, 3);
  grid_.SetCellText(1, 1, "a,b");
  grid_.SetCellText(1, 2, "say \"hi\"");
  grid_.SetCellText(2, 1, "two\nlines");
  grid_.SetCellText(3, 1, "cr\r\nlf");
  grid_.SetCellText(2, 2, "tab\there");
  grid_.SetCellText(3, 2, std::string(3000, 'w').c_str());  // a long line stays one row
  const std::string before = Texts();
  const std::string file = pictures_.WindowsFile("grid.csv");
  ASSERT_TRUE(grid_.SaveText(file.c_str(), ','));
  int status = -1;
  const std::string rows = RunShell(
      "python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], newline=''))); "
      "print(len(r), [len(x) for x in r], repr(r[1][2]), repr(r[2][1]), repr(r[2][2]), repr(r[3][1]))\" '" +
          pictures_.HostFile("grid.csv") + "'",
      &status);
  // Line ends inside a cell are written as the cell holds them.
  EXPECT_EQ("4 [3, 3, 3, 3] 'say \"hi\"' 'two\\nlines' 'tab\\there' 'cr\\r\\nlf'\n", rows) << rows;

  grid_.DeleteAllItems();
  ASSERT_TRUE(grid_.LoadText(file.c_str(), ','));
  EXPECT_EQ("cr\nlf", std::string(grid_.GetCellText(3, 1)));  // read as text, CR LF comes back as a line feed
  grid_.SetCellText(3, 1, "cr\r\nlf");
  EXPECT_EQ(before, Texts());
  EXPECT_EQ(0, grid_.GetFixedRowCount());
}

TEST_F(GridPrintTest, ASeparatorThatIsTheSecondByteOfAChineseCharacterReadsBackWhole) {
  // "亅" is the bytes 0x81 0x7C, its second byte a '|'.
  Fill(3, 3);
  grid_.SetCellText(1, 1, "亅A");
  grid_.SetCellText(2, 2, "x亅");
  const std::string before = Texts();
  const std::string file = pictures_.WindowsFile("bars.txt");
  ASSERT_TRUE(grid_.SaveText(file.c_str(), '|'));
  grid_.DeleteAllItems();
  ASSERT_TRUE(grid_.LoadText(file.c_str(), '|'));
  EXPECT_EQ(before, Texts());
}

TEST_F(GridPrintTest, AFileOfAnotherProgramIsSplitByCharactersNotBytes) {
  // "亅" (0x81 0x7C) unquoted, its second byte the separator '|', as another program writes it.
  pictures_.Write("other.txt",
                  "h1|h2|h3\r\n\x81\x7C"
                  "A|next|\x81\x7C\r\nx|\x81\x7C\x81\x7C|y\r\n");
  const std::string file = pictures_.WindowsFile("other.txt");
  ASSERT_TRUE(grid_.LoadText(file.c_str(), '|'));
  EXPECT_EQ(
      "h1|h2|h3\n\x81\x7C"
      "A|next|\x81\x7C\nx|\x81\x7C\x81\x7C|y\n",
      Texts());
}

TEST_F(GridPrintTest, LoadingFillsRaggedRowsAndAMissingFileLeavesTheGridAsItWas) {
  pictures_.Write("ragged.txt", "h1;h2;h3;\nx\n\nq;r;s;t;u\ny;z");
  const std::string file = pictures_.WindowsFile("ragged.txt");
  ASSERT_TRUE(grid_.LoadText(file.c_str(), ';'));
  // The first line's trailing separator makes an empty fourth heading; the empty line a row with an empty heading;
  // fields past the last column are dropped.
  EXPECT_EQ("h1|h2|h3|\nx|||\n|||\nq|r|s|t\ny|z||\n", Texts());

  const std::string loaded = Texts();
  const std::string missing = pictures_.WindowsFile("missing.txt");
  EXPECT_FALSE(grid_.LoadText(missing.c_str(), ';'));
  EXPECT_EQ(loaded, Texts());
  PfAutomationReset();
}

}  // namespace
