/*
 * Sets up and tears down what a cabling benchmark needs, and times its runs. LoadBenchDesign must
 * succeed before the model is used: it copies the database, points the library at the copy, loads
 * the tables and sets the global scales. A BenchDrawing then supplies the document to draw in, and
 * RunWarmSide repeats a caller's run and hands its own seconds to the benchmark as manual time.
 */
#include "BenchDesign.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "acdocman.h"
#include "dbapserv.h"

#include "CodeTables.h"
#include "GloableVar.h"
#include "ValmoDataBase.h"
#include "pfhostaccess.h"

BenchDrawing::BenchDrawing(const char* name)
    : db_(new AcDbDatabase), doc_(PfHostAccess::openDocument(acDocManager, db_, name)) {}

BenchDrawing::~BenchDrawing() {
  // The document was opened on db_, so it is closed before the database goes.
  PfHostAccess::closeDocument(acDocManager, doc_);
  delete db_;
}

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int loadTables() {
  return loadLeaderSetMap() && loadDevPortInfoTblMap() && loadDevTblMap() && loadCommonDevPropMap() &&
         loadDevStateMap() && loadFontMap() && loadClassMap() && loadTypeMap() && loadModelMap() && loadFloorMap();
}

}  // namespace

bool LoadBenchDesign(TempDir& dir, const char* program) {
  const std::string design = readFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
  // readFile yields an empty string for a file it cannot open, so missing and empty are treated
  // alike.
  if (design.empty()) {
    std::fprintf(stderr, "%s: the design database has not been built\n", program);
    return false;
  }
  dir.Write("TwDb.mdb", design);
  setDataBasePara(CString(dir.WindowsFile("TwDb.mdb").c_str()));
  if (!loadTables()) {
    std::fprintf(stderr, "%s: the code tables cannot be read\n", program);
    return false;
  }
  g_CGloableVar.devScale = 10.0f;
  g_CGloableVar.blkScale = 0.1;
  g_CGloableVar.tuZiScale = 100.0;
  return true;
}

void RunWarmSide(benchmark::State& state, const std::function<double(const char*& error)>& run, int count, bool& warm) {
  const char* error = nullptr;
  // The result of this run is dropped; a failure that persists is reported by the first timed run.
  if (!warm) {
    run(error);
    warm = true;
  }
  double total = 0.0;
  for (auto _ : state) {
    const double elapsed = run(error);
    if (elapsed < 0) {
      state.SkipWithError(error);
      return;
    }
    state.SetIterationTime(elapsed);
    total += elapsed;
  }
  // For example, 50 iterations of 100 devices in 2 s in total give 400 us per device.
  if (state.iterations() > 0) state.counters["us_per_device"] = 1e6 * total / (double(count) * state.iterations());
}
