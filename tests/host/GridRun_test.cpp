// End to end in the host, on a copy of the installation: a grid in a modeless dialog is worked as a user works it
// (typing, F2, a selection copied and pasted, a header click that sorts, a row dragged, a column divider dragged),
// then saved as text and printed to PDF. The saved file is read back with Python's csv module, the PDF with
// pdftotext; the pictures of each stage are kept beside the test program for looking at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

// What the saved file holds, one fact a line: the file is tab-separated GBK text; rows are found by their fixed
// column (the row number they started with, which moves with the row).
const char kReadSaved[] = R"(
import csv, sys
raw = open(sys.argv[1], 'rb').read().decode('gbk')
rows = list(csv.reader(open(sys.argv[1], encoding='gbk', newline=''), delimiter='\t'))
print('shape %d x %s' % (len(rows), sorted(set(len(r) for r in rows))))
print('headings ' + '|'.join(rows[0]))
data = rows[1:]
by = {int(r[0]): r for r in data}
print('typed ' + by[2][1])
print('changed %s' % ('\u6539\u578b' in by[4][1]))
print('pasted equal %s' % ([by[n][1] for n in range(12, 16)] == [by[n][1] for n in range(2, 6)]))
print('tab cell %r quoted %s' % (by[7][2], '"TW\t049"' in raw))
print('quantities ' + ' '.join(r[3] for r in data))
)";

// The PDF's pages as pdftotext reads them: page 1 must hold every cell text of the rows it shows (the leading rows
// of the saved file whose names it shows; check cells have no text, and a text holding a tab is left aside).
const char kReadPrinted[] = R"(
import csv, subprocess, sys
text = subprocess.run(['pdftotext', '-layout', sys.argv[1], '-'], capture_output=True, check=True).stdout.decode()
pages = text.split('\f')
flat = [' '.join(p.split()) for p in pages]
rows = list(csv.reader(open(sys.argv[2], encoding='gbk', newline=''), delimiter='\t'))
shown = 0
for r in rows[1:]:
    if ' '.join(r[1].split()) not in flat[0]: break
    shown += 1
missing = [c for r in rows[1:shown + 1] for c in r if c and '\t' not in c and ' '.join(c.split()) not in flat[0]]
print('pages %d' % len([p for p in pages if p.strip()]))
print('page 1 rows %s' % ('enough' if 10 <= shown < len(rows) - 1 else shown))
print('page 1 missing %s' % missing)
for n, page in enumerate(flat[:2]):
    print('page %d caption %s headings %s footer %s' % (n + 1, '\u5e03\u7ebf\u6e05\u5355' in page,
          all(h in page for h in rows[0][1:] if h), ('Page %d of' % (n + 1)) in page))
)";

std::string python(const char* program, const std::string& arguments) {
  TempDir scripts;
  scripts.Write("p.py", program);
  return RunShell("/usr/bin/python3 " + scripts.HostFile("p.py") + " " + arguments);
}

// The middle of a cell of the probe's grid, in its client pixels: rows 22 high, columns as the probe sizes them.
std::string cell(int row, int col) {
  const int widths[] = {40, 150, 100, 70, 50, 100};
  int x = widths[col] / 2;
  for (int c = 0; c < col; c++) x += widths[c];
  return std::to_string(x) + "," + std::to_string(row * 22 + 11);
}

class GridRun : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("Program/support/acad.rx", std::string(VALMO_GRID_PROBE) + "\n"); }
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }
  void run(std::string script) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
      script.replace(at, 1, dir.WindowsPath() + "\\");
    dir.Write("answers.txt", PfGbkToUtf8("PrintDlg:打印=" + dir.WindowsFile("grid.pdf") + "\n"));
    out = install.RunHost(PfGbkToUtf8(script), "", &status, "PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt"));
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(GridRun, TypedCopiedPastedSortedAndDraggedCellsAreWhatTheSavedTextAndThePrintedPagesShow) {
  const std::string grid = "> mclick left 1001 ";
  run("GRID\n"
      "> dialog 布线清单\n"
      "> png @0-opened.png\n" +
      grid + cell(2, 1) +
      "\n"
      "> chars \"新名称 Alpha\"\n"
      "> key Enter\n"
      "> png @1-typed.png\n" +
      grid + cell(4, 1) +
      "\n"
      "> key F2\n"
      "> chars 改型\n"
      "> key Enter\n"
      "> png @2-changed.png\n" +
      grid + cell(2, 1) +
      "\n"
      "> key Shift+Down\n"
      "> key Shift+Down\n"
      "> key Shift+Down\n"
      "> key Ctrl+C\n"
      "> png @3-copied.png\n" +
      grid + cell(12, 1) +
      "\n"
      "> key Ctrl+V\n"
      "> png @4-pasted.png\n" +
      grid + cell(0, 3) +
      "\n"
      "> png @5-sorted.png\n" +
      grid + cell(3, 2) +
      "\n"
      "> wait 700\n"  // the press that starts the drag is no double click
      "> mdrag left 1001 " +
      cell(3, 2) + " " + cell(8, 2) +
      "\n"
      "> png @6-dragged.png\n"
      "> mdrag left 1001 190,11 250,11\n"
      "> png @7-wider.png\n"
      "GRIDSAVE @grid.txt\n"
      "GRIDPRINT\n");
  ASSERT_EQ(0, status);
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "Dialog step failed"));
  const std::string kept = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/GridRun_";
  for (const char* png : {"0-opened.png", "1-typed.png", "2-changed.png", "3-copied.png", "4-pasted.png",
                          "5-sorted.png", "6-dragged.png", "7-wider.png"})
    std::filesystem::copy_file(dir.HostFile(png), kept + png, std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(contains(out, "[grid] saved 1"));
  // The divider after the name column was dragged 60 pixels to the right.
  EXPECT_TRUE(contains(out, "[grid] widths 40 210 100 70 50 100"));
  ASSERT_TRUE(contains(out, "[grid] printed"));

  // Sorted by quantity, then the row of quantity 3 dragged onto the row at 8 and put in its place.
  std::string quantities = "quantities 1 2 4 5 6 7 8 3";
  for (int n = 9; n < 50; n++) quantities += " " + std::to_string(n);
  const std::string saved = python(kReadSaved, dir.HostFile("grid.txt"));
  EXPECT_EQ(outputLines(PfGbkToUtf8("shape 50 x [6]\n"
                                    "headings |名称|型号|数量|检|日期\n"
                                    "typed 新名称 Alpha\n"
                                    "changed True\n"
                                    "pasted equal True\n"
                                    "tab cell 'TW\\t049' quoted True\n" +
                                    quantities + "\n")),
            outputLines(saved));

  const std::string printed = python(kReadPrinted, dir.HostFile("grid.pdf") + " " + dir.HostFile("grid.txt"));
  EXPECT_TRUE(contains(printed, "page 1 rows enough")) << printed;
  EXPECT_TRUE(contains(printed, "page 1 missing []")) << printed;
  EXPECT_TRUE(contains(printed, "page 1 caption True headings True footer True")) << printed;
  EXPECT_TRUE(contains(printed, "page 2 caption True headings True footer True")) << printed;
}

}  // namespace
