// Turning a page of the paged block picker in drawings of 100 and of 10,000 block definitions: only the shown
// page's previews are made, so a page costs the same in both. Each iteration turns one page forward or back between
// two full pages of 25 blocks. The program ends with the ratio of the two (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <acdocman.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <pfhostaccess.h>

#include "PairedRatio.h"
#include "ValmoBlkView.h"

namespace {

const int kSmall = 100;
const int kLarge = 10000;

// A drawing of `count` blocks, each a box with a diagonal of its own size.
AcDbDatabase* BuildDrawing(int count) {
  auto* db = new AcDbDatabase;
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    auto* block = new AcDbBlockTableRecord;
    block->setName(("DEV" + std::to_string(i)).c_str());
    AcDbObjectId id;
    table->add(id, block);
    const double s = 1 + i % 7;
    const AcGePoint3d a(0, 0, 0), b(s, 0, 0), c(s, s, 0), d(0, s, 0);
    const AcGePoint3d ends[] = {a, b, b, c, c, d, d, a, a, c};
    for (int k = 0; k + 1 < 10; k += 2) {
      auto* line = new AcDbLine(ends[k], ends[k + 1]);
      block->appendAcDbEntity(line);
      line->close();
    }
    block->close();
  }
  table->close();
  return db;
}

struct Picker {
  explicit Picker(int blocks) : db(BuildDrawing(blocks)) {
    doc = PfHostAccess::openDocument(acDocManager, db,
                                     ("Z:\\tmp\\bench-picker-" + std::to_string(blocks) + ".dwg").c_str());
    view.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 250, 250), NULL, 0);
    view.init(db);
    view.PageDown();
  }
  ~Picker() {
    view.DestroyWindow();
    PfHostAccess::closeDocument(acDocManager, doc);
    delete db;
  }
  AcDbDatabase* db;
  AcApDocument* doc = nullptr;
  CValmoBlkView view;
};

std::unique_ptr<Picker> g_small, g_large;

Picker& Shared(int blocks) { return blocks == kSmall ? *g_small : *g_large; }

void TurnPages(benchmark::State& state, int blocks) {
  Picker& picker = Shared(blocks);
  for (auto _ : state) {
    const int turned = picker.view.GetCurPage() == 1 ? picker.view.PageDown() : picker.view.PageUp();
    if (!turned) {
      state.SkipWithError("no page to turn to");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_small = std::make_unique<Picker>(kSmall);  // the drawings and pickers are made before any timing
  g_large = std::make_unique<Picker>(kLarge);
  const std::string small = "BlkPicker/page/" + std::to_string(kSmall);
  const std::string large = "BlkPicker/page/" + std::to_string(kLarge);
  for (auto* b : {benchmark::RegisterBenchmark(small.c_str(), TurnPages, kSmall),
                  benchmark::RegisterBenchmark(large.c_str(), TurnPages, kLarge)})
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.05)->MinTime(0.1);
  const int status = RunPairedBenchmarks(argc, argv, {{large, small, 1.5}});
  g_large.reset();
  g_small.reset();
  return status;
}
