// CValmoTable sorting 100,000 records by a text and by a numeric column, beside std::sort of the same keys: the key
// texts, and the key texts read as numbers (with atof, as the table reads them) and then sorted.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "PairedRatio.h"
#include "ValmoTable.h"

namespace {

// Tables fills the table and the two key lists from the same rows, so the table and its reference
// sort equal keys. SortTable is paired with SortKeys for the text column and with
// ReadAndSortNumbers for the numeric one. Each iteration starts again from unsorted keys, because
// a second sort of the same data would meet it already in order.
const int kRecords = 100000;
const int kTextColumn = 0;
const int kNumberColumn = 1;

struct Tables {
  Tables() {
    // The fixed seed gives the same records on every run, which keeps runs comparable.
    std::mt19937 random(114);
    CStringArray fields;
    fields.Add("名称");
    fields.Add("数量");
    fields.Add("型号");
    table.SetField(fields);
    for (int i = 0; i < kRecords; ++i) {
      CString name, count, model;
      name.Format("设备-%08u", (unsigned)random());
      // Gives 0.000 to 9999.999: a remainder of 1234567 becomes 1234.567. As text, 10.000 would
      // come before 9.000, so this column needs the numeric sort.
      count.Format("%.3f", (random() % 10000000) / 1000.0);
      model.Format("M%d", i % 97);
      CStringArray record;
      record.Add(name);
      record.Add(count);
      record.Add(model);
      table.AddRecord(record);
      texts.push_back(name);
      numberTexts.push_back(count);
    }
  }
  CValmoTable table;
  std::vector<CString> texts;
  std::vector<CString> numberTexts;
};

Tables& Shared() {
  // Built on the first call; main makes that call before it registers the benchmarks, so no timed
  // loop pays for it.
  static Tables tables;
  return tables;
}

void SortTable(benchmark::State& state, int column, int numeric) {
  for (auto _ : state) {
    state.PauseTiming();
    CValmoTable table(Shared().table);
    state.ResumeTiming();
    table.Sort(column, 1, numeric);
    benchmark::DoNotOptimize(table.GetSize());
    state.PauseTiming();  // the copy is freed outside the timing too
    table.RemoveAll(1);
    state.ResumeTiming();
  }
}

template <class Key>
void SortKeys(benchmark::State& state, const std::vector<Key>& keys) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Key> copy(keys);
    state.ResumeTiming();
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
    state.PauseTiming();
    copy.clear();
    // clear destroys the strings but keeps the buffer; asking for its release here keeps that cost
    // out of the timing.
    copy.shrink_to_fit();
    state.ResumeTiming();
  }
}

void ReadAndSortNumbers(benchmark::State& state) {
  const std::vector<CString>& texts = Shared().numberTexts;
  for (auto _ : state) {
    // Allocation and atof stay inside the timing because the table's numeric sort has to read its
    // texts as well.
    std::vector<double> numbers(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) numbers[i] = atof(texts[i]);
    std::sort(numbers.begin(), numbers.end());
    benchmark::DoNotOptimize(numbers.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shared();
  for (auto* b : {benchmark::RegisterBenchmark("SortTableByText", SortTable, kTextColumn, 0),
                  benchmark::RegisterBenchmark("SortTableByNumber", SortTable, kNumberColumn, 1),
                  benchmark::RegisterBenchmark("StdSortTexts", SortKeys<CString>, Shared().texts),
                  benchmark::RegisterBenchmark("StdSortNumbers", ReadAndSortNumbers)}) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1)->MinTime(0.3);
  }
  return RunPairedBenchmarks(argc, argv,
                             {{"SortTableByText", "StdSortTexts", 2.0}, {"SortTableByNumber", "StdSortNumbers", 2.0}});
}
