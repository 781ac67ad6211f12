// The grid control beside its references, ratios printed at the end:
// - in virtual mode over 1,000,000 rows x 20 columns, painting a screenful and scrolling by a page deep in the grid
//   (row 999,000) beside the same at the top: only the cells in view may be touched;
// - sorting 100,000 rows by a text column through the compare callback beside std::stable_sort of the same texts
//   with the same comparison;
// - saving and loading 100,000 rows x 10 columns as delimited text beside a plain loop writing the same file and
//   reading it back (getline, split into strings);
// - printing 10,000 rows to PDF beside printing 100 rows, per page: pages come out at a flat cost.
#include <afxext.h>
#include <afxwin.h>
#include <mbstring.h>
#include <pfautomation.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "PairedRatio.h"
#include "TempDir.h"

namespace {

// The folder of the benchmark's files, removed at exit (the grids themselves are kept to the end).
TempDir& Folder() {
  static TempDir folder;
  return folder;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ------------------------------------------ Virtual mode ------------------------------------------

const int kVirtualRows = 1000000;
const int kVirtualCols = 20;
const int kDeepRow = 999000;

// Texts of one length at every row, so that both places draw as many glyphs.
BOOL CALLBACK CellText(NMGRIDDISPINFO* info, LPARAM) {
  info->item.strText.Format("%07d/%02d", info->item.row, info->item.col);
  return TRUE;
}

struct VirtualGrid {
  VirtualGrid() {
    host.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    grid.SetVirtualMode(TRUE);
    grid.SetDisplayCallback(CellText, 0);
    grid.Create(CRect(0, 0, 800, 600), &host, 1);
    grid.SetRowCount(kVirtualRows);
    grid.SetColumnCount(kVirtualCols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
  }
  // Scrolls (untimed) so that the row is the first one shown under the headings.
  void ScrollTo(int row) {
    grid.SetScrollPosition(SB_VERT, (row - 1) * grid.GetRowHeight(1));
    grid.GetTopLeftCell();
    grid.Invalidate();
    grid.UpdateWindow();
  }
  CWnd host;
  CGridCtrl grid;
};

VirtualGrid& Virtual() {
  static VirtualGrid& grid = *new VirtualGrid;  // lives to the end: windows outlive the benchmark's statics
  return grid;
}

void Paint(benchmark::State& state, int row) {
  VirtualGrid& g = Virtual();
  for (auto _ : state) {
    g.ScrollTo(row);
    auto start = std::chrono::steady_clock::now();
    g.grid.Invalidate();
    g.grid.UpdateWindow();
    state.SetIterationTime(Seconds(start));
  }
}

void Page(benchmark::State& state, int row) {
  VirtualGrid& g = Virtual();
  for (auto _ : state) {
    g.ScrollTo(row);
    auto start = std::chrono::steady_clock::now();
    g.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    g.grid.UpdateWindow();
    state.SetIterationTime(Seconds(start));
  }
}

// ------------------------------------------ Cell grids ------------------------------------------

const int kRows = 100000;
const int kCols = 10;
const int kSortColumn = 2;

// The text of a cell: the row's number in column 0 (so that sorting by it gives back the first order), random
// Chinese and Latin texts and numbers elsewhere; none holds the separator, a quote or a line end.
std::vector<std::vector<std::string>> MakeTexts() {
  std::mt19937 random(117);
  std::vector<std::vector<std::string>> rows(kRows, std::vector<std::string>(kCols));
  char text[64];
  for (int r = 0; r < kRows; r++) {
    for (int c = 0; c < kCols; c++) {
      if (c == 0)
        std::snprintf(text, sizeof text, "%07d", r);
      else if (c % 3 == 2)
        std::snprintf(text, sizeof text, "设备-%08u", (unsigned)random());
      else if (c % 3 == 1)
        std::snprintf(text, sizeof text, "%.3f", (random() % 10000000) / 1000.0);
      else
        std::snprintf(text, sizeof text, "Cable %c%u", 'A' + (int)(random() % 26), (unsigned)(random() % 1000));
      rows[r][c] = text;
    }
  }
  return rows;
}

struct CellGrids {
  CellGrids() : texts(MakeTexts()) {
    host.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    grid.Create(CRect(0, 0, 800, 600), &host, 1);
    grid.SetRowCount(kRows);
    grid.SetColumnCount(kCols);
    for (int r = 0; r < kRows; r++)
      for (int c = 0; c < kCols; c++) grid.SetCellText(r, c, texts[r][c].c_str());
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetCompareFunction(CGridCtrl::CompareCellText);
    file = Folder().WindowsFile("grid.csv");
    hostFile = Folder().HostFile("grid.csv");
    loaded.Create(CRect(0, 0, 800, 600), &host, 2);
  }
  std::vector<std::vector<std::string>> texts;
  CWnd host;
  CGridCtrl grid;
  CGridCtrl loaded;  // the grid that loads the file
  std::string file, hostFile;
};

CellGrids& Cells() {
  static CellGrids& grids = *new CellGrids;
  return grids;
}

// Both sorts start with their strings out of the processor's caches: the untimed preparation (a restoring sort, a
// copy) would leave one side's strings in them and not the other's.
void EvictCaches() {
  static std::vector<char> other(64 << 20);
  for (size_t i = 0; i < other.size(); i += 64) other[i]++;
  benchmark::DoNotOptimize(other.data());
}

void SortGrid(benchmark::State& state) {
  CGridCtrl& grid = Cells().grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.SortRowsBy(0, TRUE);  // back to the first order
    EvictCaches();
    state.ResumeTiming();
    grid.SortRowsBy(kSortColumn, TRUE);
  }
}

void StableSortTexts(benchmark::State& state) {
  std::vector<CString> texts;
  for (int r = 1; r < kRows; r++) texts.push_back(Cells().texts[r][kSortColumn].c_str());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CString> copy(texts);
    EvictCaches();
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), [](const CString& a, const CString& b) {
      return _mbscmp((const unsigned char*)(LPCSTR)a, (const unsigned char*)(LPCSTR)b) < 0;
    });
    benchmark::DoNotOptimize(copy.data());
  }
}

void SaveGrid(benchmark::State& state) {
  for (auto _ : state) {
    if (!Cells().grid.SaveText(Cells().file.c_str(), ',')) state.SkipWithError("SaveText failed");
  }
}

void WritePlain(benchmark::State& state) {
  const std::vector<std::vector<std::string>>& texts = Cells().texts;
  for (auto _ : state) {
    std::ofstream out(Cells().hostFile, std::ios::binary | std::ios::trunc);
    for (const std::vector<std::string>& row : texts) {
      for (int c = 0; c < kCols; c++) {
        out << row[c];
        out << (c == kCols - 1 ? "\r\n" : ",");
      }
    }
    out.close();
    if (!out) state.SkipWithError("writing failed");
  }
}

void LoadGrid(benchmark::State& state) {
  CellGrids& cells = Cells();
  cells.grid.SaveText(cells.file.c_str(), ',');
  for (auto _ : state) {
    if (!cells.loaded.LoadText(cells.file.c_str(), ',') || cells.loaded.GetRowCount() != kRows)
      state.SkipWithError("LoadText failed");
  }
}

void ReadPlain(benchmark::State& state) {
  CellGrids& cells = Cells();
  cells.grid.SaveText(cells.file.c_str(), ',');
  for (auto _ : state) {
    std::ifstream in(cells.hostFile);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> fields;
      for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      rows.push_back(std::move(fields));
    }
    if (rows.size() != kRows) state.SkipWithError("reading failed");
    benchmark::DoNotOptimize(rows.data());
  }
}

// ------------------------------------------ Printing ------------------------------------------

// A grid that remembers how many pages its last printing had.
class CCountingGrid : public CGridCtrl {
 public:
  void BeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
    CGridCtrl::BeginPrinting(pDC, pInfo);
    pages = (int)pInfo->GetMaxPage();
  }
  int pages = 0;
};

struct PrintGrid {
  explicit PrintGrid(int rows) {
    host.CreateEx(0, AfxRegisterWndClass(0), "布线清单", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    grid.Create(CRect(0, 0, 800, 600), &host, 1);
    grid.SetRowCount(rows + 1);
    grid.SetColumnCount(6);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const std::vector<std::vector<std::string>>& texts = Cells().texts;
    for (int r = 0; r <= rows; r++)
      for (int c = 0; c < 6; c++) grid.SetCellText(r, c, texts[r][c].c_str());
    grid.FitAll(GRAS_BOTH);
    pdf = Folder().WindowsFile("grid" + std::to_string(rows) + ".pdf");
    Print();
  }
  void Print() {
    PfAutomationPush(PF_ASK_PRINTDLG, "打印", pdf);
    grid.PrintGrid();
  }
  CWnd host;
  CCountingGrid grid;
  std::string pdf;
};

// Time per printed page.
void Print(benchmark::State& state, int rows) {
  static PrintGrid* grids[2] = {};
  PrintGrid*& g = grids[rows > 100 ? 1 : 0];
  if (g == nullptr) g = new PrintGrid(rows);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    g->Print();
    const double seconds = Seconds(start);
    if (g->grid.pages <= 0) state.SkipWithError("nothing printed");
    state.SetIterationTime(seconds / std::max(1, g->grid.pages));
  }
  state.counters["pages"] = g->grid.pages;
}

}  // namespace

int main(int argc, char** argv) {
  Folder();  // made first, so that it is removed after the grids' statics
  Virtual();
  Cells();
  for (auto* b :
       {benchmark::RegisterBenchmark("PaintTop", Paint, 1), benchmark::RegisterBenchmark("PaintDeep", Paint, kDeepRow),
        benchmark::RegisterBenchmark("PageTop", Page, 1), benchmark::RegisterBenchmark("PageDeep", Page, kDeepRow)})
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinWarmUpTime(0.1)->MinTime(0.2);
  for (auto* b :
       {benchmark::RegisterBenchmark("SortGrid", SortGrid),
        benchmark::RegisterBenchmark("StableSortTexts", StableSortTexts),
        benchmark::RegisterBenchmark("SaveGrid", SaveGrid), benchmark::RegisterBenchmark("WritePlain", WritePlain),
        benchmark::RegisterBenchmark("LoadGrid", LoadGrid), benchmark::RegisterBenchmark("ReadPlain", ReadPlain)})
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.1)->MinTime(0.3);
  for (auto* b :
       {benchmark::RegisterBenchmark("Print100", Print, 100), benchmark::RegisterBenchmark("Print10000", Print, 10000)})
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);  // warmed by a first printing
  return RunPairedBenchmarks(argc, argv,
                             {{"PaintDeep", "PaintTop", 1.2},
                              {"PageDeep", "PageTop", 1.2},
                              {"SortGrid", "StableSortTexts", 3.0},
                              {"SaveGrid", "WritePlain", 3.0},
                              {"LoadGrid", "ReadPlain", 3.0},
                              {"Print10000", "Print100", 1.2}});
}
