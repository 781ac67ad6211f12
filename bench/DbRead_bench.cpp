// Reading the design database through Hollis beside the sqlite3 C API: every code table, and a generated table of
// 10,000 rows. Each iteration opens the file once, reads every row and column into records and closes the file.
#include <ValmoDataBase.h>
#include <benchmark/benchmark.h>
#include <objbase.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "CodeTables.h"
#include "TableReaders.h"

namespace {

const char* const kDesignDatabase = VALMO_PROGRAM_DIR "/support/TwDb.mdb";
const int kGeneratedRows = 10000;

typedef std::vector<const Tw_Table_Desc*> Tables;

bool ReadAllWithHollis(const BenchDatabase&, const Tables& tables, std::vector<char>& records) {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return false;
  for (const Tw_Table_Desc* table : tables) {
    if (!ReadWithHollis(*db, *table, records)) return false;
  }
  return true;
}

bool ReadAllWithSqlite(const BenchDatabase& database, const Tables& tables, std::vector<char>& records) {
  sqlite3* db = nullptr;
  bool read = sqlite3_open_v2(database.HostPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  for (const Tw_Table_Desc* table : tables) read = read && ReadWithSqlite(db, *table, records);
  sqlite3_close(db);
  return read;
}

typedef bool (*Reader)(const BenchDatabase&, const Tables&, std::vector<char>&);

// Rows of one run; throws when the two readers disagree, so that the timings compare the same work.
size_t CheckSameRecords(const BenchDatabase& database, const Tables& tables) {
  size_t rows = 0;
  for (const Tw_Table_Desc* table : tables) {
    std::vector<char> hollis;
    std::vector<char> direct;
    if (!ReadAllWithHollis(database, {table}, hollis) || !ReadAllWithSqlite(database, {table}, direct))
      throw std::runtime_error(std::string("cannot read table ") + table->szTableName);
    if (hollis != direct) throw std::runtime_error(std::string("the readers disagree on table ") + table->szTableName);
    rows += direct.size() / RecordSize(*table);
  }
  return rows;
}

void RunReader(benchmark::State& state, Reader read, const BenchDatabase* database, const Tables& tables, size_t rows) {
  // One buffer for every run, so that both sides are timed reading rather than the harness growing its memory.
  std::vector<char> records;
  for (auto _ : state) {
    records.clear();
    if (!read(*database, tables, records)) {
      state.SkipWithError("the database could not be read");
      break;
    }
    benchmark::DoNotOptimize(records.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed((int64_t)(state.iterations() * rows));
}

// The console table, then each group's time through Hollis as a multiple of its time through sqlite3.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      std::string name = run.benchmark_name();
      size_t slash = name.find('/');
      Time& time = times_[name.substr(0, slash)][name.substr(slash + 1)];
      time.real += run.real_accumulated_time;
      time.cpu += run.cpu_accumulated_time;
      time.iterations += (double)run.iterations;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& group : times_) {
      const Time& hollis = group.second["Hollis"];
      const Time& direct = group.second["sqlite3"];
      if (hollis.iterations > 0 && direct.iterations > 0)
        std::printf("%-24s Hollis / sqlite3 = %.2f (real time), %.2f (CPU time)\n", group.first.c_str(),
                    (hollis.real / hollis.iterations) / (direct.real / direct.iterations),
                    (hollis.cpu / hollis.iterations) / (direct.cpu / direct.iterations));
    }
  }

 private:
  struct Time {
    double real = 0;
    double cpu = 0;
    double iterations = 0;
  };
  std::map<std::string, std::map<std::string, Time>> times_;
};

void Register(const std::string& group, const BenchDatabase* database, const Tables& tables) {
  size_t rows = CheckSameRecords(*database, tables);
  benchmark::RegisterBenchmark((group + "/Hollis").c_str(), RunReader, &ReadAllWithHollis, database, tables, rows)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((group + "/sqlite3").c_str(), RunReader, &ReadAllWithSqlite, database, tables, rows)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CoInitialize(NULL);
  try {
    BenchDatabase database(kDesignDatabase, kGeneratedRows);
    setDataBasePara(CString(database.WindowsPath().c_str()));
    Register("CodeTables", &database, Tables(std::begin(g_CodeTableDescs), std::end(g_CodeTableDescs)));
    Register("Generated" + std::to_string(kGeneratedRows), &database, {&kGeneratedTable});
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_dbread: %s\n", error.what());
    CoUninitialize();
    return 1;
  }
  benchmark::Shutdown();
  CoUninitialize();
  return 0;
}
