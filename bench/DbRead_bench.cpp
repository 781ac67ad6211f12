// Reading the design database through Hollis beside the sqlite3 C API: every code table, and a generated table of
// 10,000 rows. Each iteration opens the file once, reads every row and column into records and closes the file.
// Beside them, Korvel's own loaders fill the code-table maps, against sqlite3 reading the same tables into the same
// records and maps: with the connections that earlier runs gave back to the OLE DB services' pool, and as the first
// loads of a process.
#include <ValmoDataBase.h>
#include <benchmark/benchmark.h>
#include <objbase.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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

// --- Korvel's loaders ---

typedef std::map<std::string, std::string> MapContents;  // key as text -> record bytes

std::string KeyText(const CString& key) { return std::string(key); }
std::string KeyText(long key) { return std::to_string(key); }
std::string KeyText(int key) { return std::to_string(key); }

// One code table: Korvel's loader, and the same map filled from records that sqlite3 read.
struct CodeTableLoad {
  const Tw_Table_Desc* table;
  int (*load)();
  std::function<void(const std::vector<char>&)> fill;
  std::function<MapContents()> contents;
};

template <class RECORD, class MAP, class KEYOF>
CodeTableLoad Load(const Tw_Table_Desc& table, int (*load)(), MAP& map, KEYOF keyOf) {
  CodeTableLoad entry;
  entry.table = &table;
  entry.load = load;
  entry.fill = [&map, keyOf](const std::vector<char>& records) {
    map.RemoveAll();
    for (size_t at = 0; at + sizeof(RECORD) <= records.size(); at += sizeof(RECORD)) {
      RECORD* record = new RECORD;
      std::memcpy(static_cast<void*>(record), records.data() + at, sizeof(RECORD));
      map.SetAt(keyOf(*record), record);
    }
  };
  entry.contents = [&map]() {
    MapContents contents;
    for (POSITION pos = map.GetStartPosition(); pos;) {
      typename MAP::BASE_KEY key;
      RECORD* record = nullptr;
      map.GetNextAssoc(pos, key, record);
      contents[KeyText(key)] = std::string(reinterpret_cast<const char*>(record), sizeof(RECORD));
    }
    return contents;
  };
  return entry;
}

template <class RECORD, class MAP>
CodeTableLoad LoadCodes(const Tw_Table_Desc& table, int (*load)(), MAP& map) {
  return Load<RECORD>(table, load, map, [](const RECORD& r) { return CString(r.Code); });
}

template <class RECORD, class MAP>
CodeTableLoad LoadById(const Tw_Table_Desc& table, int (*load)(), MAP& map) {
  return Load<RECORD>(table, load, map, [](const RECORD& r) { return int(r.ID); });
}

CString Decimal(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// The twenty code tables in start-up order.
std::vector<CodeTableLoad> CodeTableLoads() {
  return {
      Load<tagTwDevSet>(g_DevSetDesc, loadLeaderSetMap, g_LeaderSetMap,
                        [](const tagTwDevSet& r) { return CString(r.Name); }),
      LoadCodes<tagTwLoopId>(g_LoopIdDesc, loadLoopIdMap, g_LoopIdMap),
      LoadCodes<tagTwLaySite>(g_LaySiteDesc, loadLaySiteMap, g_LaySiteMap),
      LoadCodes<tagTwDevSpec>(g_DevSpecDesc, loadLeaderSpecMap, g_LeaderSpecMap),
      LoadCodes<tagTwDevMethod>(g_DevMethodDesc, loadLeaderMethodMap, g_LeaderMethodMap),
      Load<tagTwDevProp>(g_DevPropDesc, loadLeaderPropMap, g_LeaderPropMap,
                         [](const tagTwDevProp& r) { return CString(r.Type); }),
      Load<tagTwDevDim>(g_DevDimDesc, loadDevDimMap, g_DevDimMap, [](const tagTwDevDim& r) { return CString(r.ID); }),
      LoadCodes<tagTwDevGrade>(g_DevGradeDesc, loadDevGradeMap, g_DevGradeMap),
      Load<tagTwDevPortInfoTbl>(g_DevPortInfoTblDesc, loadDevPortInfoTblMap, g_DevPortInfoTblMap,
                                [](const tagTwDevPortInfoTbl& r) { return CString(r.ID); }),
      Load<tagTwDevTbl>(g_InDoorDevTblDesc, loadDevTblMap, g_DevTblMap,
                        [](const tagTwDevTbl& r) { return Decimal(r.ID); }),
      Load<tagTwFacInfoTbl>(g_FacInfoTblDesc, loadFacInfoTblMap, g_FacInfoTblMap,
                            [](const tagTwFacInfoTbl& r) { return CString(r.FacCode); }),
      Load<tagTwScale>(g_ScaleDesc, loadScaleMap, g_ScaleMap, [](const tagTwScale& r) { return Decimal(r.ID); }),
      Load<tagTwLayerMgr>(g_LayerMgrDesc, loadLayerMgrMap, g_LayerMgrMap,
                          [](const tagTwLayerMgr& r) { return long(r.id); }),
      Load<tagTwCommonDevProp>(g_CommonDevPropDesc, loadCommonDevPropMap, g_CommonDevPropMap,
                               [](const tagTwCommonDevProp& r) { return long(r.ID); }),
      LoadById<tagTwDevState>(g_DevStateDesc, loadDevStateMap, g_DevStateMap),
      LoadById<tagTwFont>(g_FontDesc, loadFontMap, g_FontMap),
      LoadById<tagTwClass>(g_ClassDesc, loadClassMap, g_ClassMap),
      LoadById<tagTwType>(g_TypeDesc, loadTypeMap, g_TypeMap),
      LoadById<tagTwModel>(g_ModelDesc, loadModelMap, g_ModelMap),
      LoadById<tagTwFloor>(g_FloorDesc, loadFloorMap, g_FloorMap),
  };
}

// As start-up loads them: one after another, each loader with an accessor of its own (of the file that
// setDataBasePara names).
bool LoadAllWithKorvel(const std::string&, const std::vector<CodeTableLoad>& loads) {
  for (const CodeTableLoad& load : loads) {
    if (!load.load()) return false;
  }
  return true;
}

bool LoadAllWithSqlite(const std::string& hostPath, const std::vector<CodeTableLoad>& loads) {
  sqlite3* db = nullptr;
  bool read = sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  std::vector<char> records;
  for (const CodeTableLoad& load : loads) {
    records.clear();
    read = read && ReadWithSqlite(db, *load.table, records);
    if (read) load.fill(records);
  }
  sqlite3_close(db);
  return read;
}

typedef bool (*Loader)(const std::string& hostPath, const std::vector<CodeTableLoad>&);

// Throws when the two sides leave different maps, so that the timings compare the same work.
void CheckSameMaps(const BenchDatabase& database, const std::vector<CodeTableLoad>& loads) {
  for (const CodeTableLoad& load : loads) {
    if (!LoadAllWithKorvel(database.HostPath(), {load}))
      throw std::runtime_error(std::string("Korvel cannot load ") + load.table->szTableName);
    const MapContents korvel = load.contents();
    if (!LoadAllWithSqlite(database.HostPath(), {load}))
      throw std::runtime_error(std::string("cannot read table ") + load.table->szTableName);
    if (korvel.empty() || korvel != load.contents())
      throw std::runtime_error(std::string("the loaders disagree on table ") + load.table->szTableName);
  }
}

// The path of another file in the database's folder, in the same form.
std::string Sibling(const std::string& path, const char* name) {
  return path.substr(0, path.find_last_of("/\\") + 1) + name;
}

// A run as the first loads of a process: the file is a copy made for the run (not timed), so that no connection
// that the OLE DB services pooled in an earlier run serves it; the first loader connects and parses the schema.
void RunLoader(benchmark::State& state, Loader load, const BenchDatabase* database, std::vector<CodeTableLoad> loads,
               bool firstInProcess) {
  const std::string copy = Sibling(database->HostPath(), "TwDbRun.mdb");
  if (firstInProcess) setDataBasePara(CString(Sibling(database->WindowsPath(), "TwDbRun.mdb").c_str()));
  for (auto _ : state) {
    if (firstInProcess) {
      state.PauseTiming();
      std::filesystem::remove(copy);
      std::filesystem::copy_file(database->HostPath(), copy);
      state.ResumeTiming();
    }
    if (!load(firstInProcess ? copy : database->HostPath(), loads)) {
      state.SkipWithError("the code tables could not be loaded");
      break;
    }
    benchmark::ClobberMemory();
  }
  setDataBasePara(CString(database->WindowsPath().c_str()));
}

void RegisterLoaders(const BenchDatabase* database) {
  const std::vector<CodeTableLoad> loads = CodeTableLoads();
  CheckSameMaps(*database, loads);
  for (bool first : {false, true}) {
    const std::string group = first ? "KorvelLoadersFirst" : "KorvelLoaders";
    benchmark::RegisterBenchmark((group + "/Hollis").c_str(), RunLoader, &LoadAllWithKorvel, database, loads, first)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((group + "/sqlite3").c_str(), RunLoader, &LoadAllWithSqlite, database, loads, first)
        ->Unit(benchmark::kMicrosecond);
  }
}

// --- Tables read into records ---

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
    RegisterLoaders(&database);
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
