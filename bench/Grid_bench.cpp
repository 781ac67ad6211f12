// The grid in virtual mode over 1,000,000 rows x 20 columns: painting a screenful and scrolling by a page, at the
// top (row 0) and deep in the grid (row 999,000). Both places are measured in the same run, warm, alternating
// repetitions; the program ends with their medians, spreads and ratios (deep / top), which should stay near 1:
// only the cells in view are touched.
#include <benchmark/benchmark.h>

#include <afxwin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GridCtrl.h"

namespace {

const int kRows = 1000000;
const int kCols = 20;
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
    grid.SetRowCount(kRows);
    grid.SetColumnCount(kCols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
  }
  ~VirtualGrid() {
    grid.DestroyWindow();
    host.DestroyWindow();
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

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double TimePaint(VirtualGrid& g, int row) {
  g.ScrollTo(row);
  auto start = std::chrono::steady_clock::now();
  g.grid.Invalidate();
  g.grid.UpdateWindow();
  return Seconds(start);
}

double TimePage(VirtualGrid& g, int row) {
  g.ScrollTo(row);
  auto start = std::chrono::steady_clock::now();
  g.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  g.grid.UpdateWindow();
  return Seconds(start);
}

struct Samples {
  std::vector<double> values;
  double Median() const {
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
  // The middle half of the samples, as a fraction of the median.
  double Spread() const {
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() < 4) return 0;
    return (sorted[sorted.size() * 3 / 4] - sorted[sorted.size() / 4]) / Median();
  }
};

Samples paintTop, paintDeep, pageTop, pageDeep;

void PaintAndPage(benchmark::State& state) {
  VirtualGrid g;
  // Warm-up of every side, then the sides in turn.
  TimePaint(g, 1);
  TimePaint(g, kDeepRow);
  TimePage(g, 1);
  TimePage(g, kDeepRow);
  for (auto _ : state) {
    double a = TimePaint(g, 1), b = TimePaint(g, kDeepRow), c = TimePage(g, 1), d = TimePage(g, kDeepRow);
    paintTop.values.push_back(a);
    paintDeep.values.push_back(b);
    pageTop.values.push_back(c);
    pageDeep.values.push_back(d);
    state.SetIterationTime(a + b + c + d);
  }
  state.counters["paint_deep/top"] = paintDeep.Median() / paintTop.Median();
  state.counters["page_deep/top"] = pageDeep.Median() / pageTop.Median();
}

void Print(const char* what, const Samples& top, const Samples& deep) {
  std::printf("%s: row 0 %.3f ms (spread %.0f%%), row %d %.3f ms (spread %.0f%%), deep / top = %.2f\n", what,
              top.Median() * 1e3, top.Spread() * 100, kDeepRow, deep.Median() * 1e3, deep.Spread() * 100,
              deep.Median() / top.Median());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("Grid/virtual_1000000x20/paint_and_page", PaintAndPage)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(21);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Print("painting a screenful", paintTop, paintDeep);
  Print("scrolling by a page", pageTop, pageDeep);
  return 0;
}
