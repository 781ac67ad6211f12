// Excel's SaveAs of workbooks of 1,000, 10,000 and 100,000 cells (texts and numbers, written through
// CValmoExcelApp): the time per cell stays flat. Beside it, libxlsxwriter alone writes the same cells into a
// workbook of its own, so that its own growth is measured in the same run. An empty workbook is saved too: what it
// costs (creating, flushing and renaming the file) every save pays once, so the time per cell is counted above it.
// Each size of each side is saved once to warm up, then sides and sizes take turns for the timed rounds; the
// program ends with the median time per cell of each size, its spread, and its ratio to the 10,000-cell workbook's.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ValmoExcelApp.h"

namespace {

const int kSizes[] = {0, 1000, 10000, 100000};
const int kColumns = 10;
const int kRounds = 5;
const int kReference = 10000;

struct Workbook {
  CValmoExcelApp excel;
  std::string path;
};

TempDir& Folder() {
  static TempDir dir;
  return dir;
}

// One workbook per size, filled once: a text and a number in turn, each distinct.
Workbook& WorkbookOf(int cells) {
  static std::map<int, std::unique_ptr<Workbook>> books;
  std::unique_ptr<Workbook>& book = books[cells];
  if (!book) {
    book.reset(new Workbook);
    book->path = Folder().WindowsFile(("save" + std::to_string(cells) + ".xlsx").c_str());
    book->excel.NewWorkbook(FALSE);
    for (int i = 0; i < cells; ++i) {
      CString cell, value;
      cell.Format("%c%d", 'A' + i % kColumns, i / kColumns + 1);
      if (i % 2)
        value.Format("%d.25", i);
      else
        value.Format("端口 %d", i);
      book->excel.SetValue(cell, value, FALSE, 1);
    }
  }
  return *book;
}

void SaveAs(benchmark::State& state) {
  Workbook& book = WorkbookOf(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (book.excel.SaveAs(book.path.c_str(), 51) != S_OK) state.SkipWithError("SaveAs failed");
}

// The same cells written with libxlsxwriter directly (its texts are UTF-8).
void WriteWithLibrary(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const std::string path = Folder().HostFile(("direct" + std::to_string(cells) + ".xlsx").c_str());
  char text[32];
  for (auto _ : state) {
    lxw_workbook* file = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(file, nullptr);
    for (int i = 0; i < cells; ++i) {
      const lxw_row_t row = static_cast<lxw_row_t>(i / kColumns);
      const lxw_col_t column = static_cast<lxw_col_t>(i % kColumns);
      if (i % 2) {
        worksheet_write_number(sheet, row, column, i + 0.25, nullptr);
      } else {
        std::snprintf(text, sizeof text, u8"端口 %d", i);
        worksheet_write_string(sheet, row, column, text, nullptr);
      }
    }
    if (workbook_close(file) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
  }
}

const struct Side {
  const char* name;
  void (*run)(benchmark::State&);
} kSides[] = {{"SaveAs", SaveAs}, {"xlsxwriter", WriteWithLibrary}};

class PerCellReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (run.iterations == 0 || run.error_occurred || name.find("/round") == std::string::npos) continue;
      const int cells = std::stoi(name.substr(name.find(':') + 1));
      seconds_[name.substr(0, name.find('/'))][cells].push_back(run.real_accumulated_time / double(run.iterations));
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Side& side : kSides) Report(side.name, seconds_[side.name]);
  }

 private:
  static void Report(const std::string& side, std::map<int, std::vector<double>>& seconds) {
    if (seconds[0].empty() || seconds[kReference].empty()) return;
    const double fixed = Median(seconds[0]);
    std::printf("%s of an empty workbook: %.2f ms\n", side.c_str(), fixed * 1e3);
    std::map<int, std::vector<double>> perCell;
    for (const auto& entry : seconds)
      if (entry.first > 0)
        for (double time : entry.second) perCell[entry.first].push_back((time - fixed) / entry.first);
    const double reference = Median(perCell[kReference]);
    for (auto& entry : perCell) {
      std::vector<double>& times = entry.second;
      std::sort(times.begin(), times.end());
      std::printf(
          "%-10s %6d cells: %.3f us per cell above the empty workbook (spread %.3f to %.3f), ratio to %d "
          "cells = %.2f\n",
          side.c_str(), entry.first, Median(times) * 1e6, times.front() * 1e6, times.back() * 1e6, kReference,
          Median(times) / reference);
    }
  }

  static double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  std::map<std::string, std::map<int, std::vector<double>>> seconds_;  // per save, by side and size
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const Side& side : kSides)
    for (int cells : kSizes)
      benchmark::RegisterBenchmark((std::string(side.name) + "/warmup/cells:" + std::to_string(cells)).c_str(),
                                   side.run)
          ->Arg(cells)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  for (int round = 0; round < kRounds; ++round)
    for (int cells : kSizes)
      for (const Side& side : kSides)
        benchmark::RegisterBenchmark(
            (std::string(side.name) + "/round" + std::to_string(round) + "/cells:" + std::to_string(cells)).c_str(),
            side.run)
            ->Arg(cells)
            ->Iterations(cells >= 100000 ? 1
                         : cells == 0    ? 100
                                         : 100000 / cells)
            ->Unit(benchmark::kMillisecond);
  PerCellReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
