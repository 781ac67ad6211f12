// Hops for every crossing of a plan of N wires (N = 100, 1,000, 10,000): a grid of cells, each holding two
// horizontal and two vertical short wires that cross four times, so a plan of N wires has N crossings. Each wire
// meets its neighbours through the drawing's spatial index, so the time per crossing should not grow with N.
// After a warm-up run of each size the sizes run in turn, repetition after repetition; the table is followed by the
// median time per crossing of each size, its spread (lowest and highest repetition), and the ratios of the larger
// plans' medians to the smallest one's, all measured in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CrossingArcs.h"
#include "acdocman.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

const int kSizes[] = {100, 1000, 10000};
const int kRepetitions = 9;
const double kCell = 10.0;
const double kHalfLength = 0.5;

void AddWire(AcDbBlockTableRecord* space, double x0, double y0, double x1, double y1) {
  auto* wire = new AcDbPolyline;
  wire->addVertexAt(0, AcGePoint2d(x0, y0));
  wire->addVertexAt(1, AcGePoint2d(x1, y1));
  space->appendAcDbEntity(wire);
  wire->close();
}

// N / 4 cells in a square, each a "#" of four wires.
AcDbDatabase* BuildPlan(int wires) {
  auto* db = new AcDbDatabase;
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  const int cells = wires / 4;
  int side = 1;
  while (side * side < cells) ++side;
  for (int i = 0; i < cells; ++i) {
    const double x = (i % side) * kCell, y = (i / side) * kCell;
    for (double at : {3.0, 7.0}) {
      AddWire(space, x + 1, y + at, x + 9, y + at);
      AddWire(space, x + at, y + 1, x + at, y + 9);
    }
  }
  space->close();
  return db;
}

void BM_Hops(benchmark::State& state) {
  const int wires = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    AcDbDatabase* db = BuildPlan(wires);
    AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\crossings.dwg");
    state.ResumeTiming();
    const int hops = HopWireCrossings(kHalfLength);
    state.PauseTiming();
    PfHostAccess::closeDocument(acDocManager, doc);
    delete db;
    if (hops != wires) {
      state.SkipWithError("not every crossing was hopped");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * wires);  // one crossing per wire
  state.counters["wires"] = wires;
}

// The console table, then per size the median time per crossing over the repetitions with its spread, and the
// ratios to the smallest plan. Runs named ".../warm" are left out.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (run.error_occurred || run.iterations == 0 || name.find("warm") != std::string::npos) continue;
      const int wires = int(run.counters.at("wires"));
      const double crossings = double(run.iterations) * wires / 1e6;  // times in microseconds per crossing
      real_[wires].push_back(run.real_accumulated_time / crossings);
      cpu_[wires].push_back(run.cpu_accumulated_time / crossings);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    Summarize("real", real_);
    Summarize("CPU", cpu_);
  }

 private:
  using Times = std::map<int, std::vector<double>>;

  static void Summarize(const char* clock, Times& times) {
    std::map<int, double> medians;
    for (auto& [wires, each] : times) {
      std::sort(each.begin(), each.end());
      medians[wires] = each[each.size() / 2];
      std::printf("Hops for %5d wires, %s time: median %.2f us per crossing (spread %.2f to %.2f, %zu repetitions)\n",
                  wires, clock, medians[wires], each.front(), each.back(), each.size());
    }
    const int smallest = kSizes[0];
    if (medians.count(smallest) == 0) return;
    for (int wires : kSizes)
      if (wires != smallest && medians.count(wires))
        std::printf("%s time per crossing, %d / %d wires = %.2f\n", clock, wires, smallest,
                    medians[wires] / medians[smallest]);
  }

  Times real_;
  Times cpu_;
};

void Register(const std::string& name, int wires) {
  // About 10,000 crossings per repetition, whatever the size.
  benchmark::RegisterBenchmark(name.c_str(), BM_Hops)
      ->Arg(wires)
      ->Iterations(std::max(1, 10000 / wires))
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int wires : kSizes) Register("Hops/warm", wires);
  for (int repetition = 0; repetition < kRepetitions; ++repetition)
    for (int wires : kSizes) Register("Hops/rep" + std::to_string(repetition), wires);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
