// A cursor sample of the rectangle layout jig's drag (its sampler, its update recomputing the preview and the
// preview drawn as the drag's graphics) in drawings of 100 and of 100,000 entities; a sample paints nothing of the
// drawing, so both should cost the same. Each iteration drags through 64 samples to a pick; after the table the
// time per sample in the large drawing is given as a multiple of the small one's, both measured in this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "DlgJxbz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "ValmoCusEntGrid.h"
#include "acdocman.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostview.h"

namespace {

const int kSamples = 64;
const int kSmall = 100;
const int kLarge = 100000;

// Short lines on a square grid of 10-unit cells, each in a cell of its own, and the device symbol "DEV".
AcDbDatabase* BuildDrawing(int entities, AcDbObjectId& block) {
  auto* db = new AcDbDatabase;
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  int side = 1;
  while (side * side < entities) ++side;
  for (int i = 0; i < entities; ++i) {
    const double x = (i % side) * 10.0, y = (i / side) * 10.0;
    auto* line = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y + 2, 0));
    space->appendAcDbEntity(line);
    line->close();
  }
  space->close();
  AcDbBlockTable* table = nullptr;
  db->getSymbolTable(table, AcDb::kForWrite);
  auto* record = new AcDbBlockTableRecord;
  record->setName("DEV");
  table->add(block, record);
  table->close();
  auto* ring = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2);
  record->appendAcDbEntity(ring);
  ring->close();
  record->close();
  return db;
}

void BM_LayoutJigSample(benchmark::State& state) {
  AcDbObjectId block;
  AcDbDatabase* db = BuildDrawing(int(state.range(0)), block);
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench.dwg");
  PfViewSet(AcGePoint3d(100, 100, 0), 300.0);
  g_CGloableVar.devScale = 1, g_CGloableVar.blkScale = 1, g_CGloableVar.tuZiScale = 1;
  CDlgJxbz dialog;
  dialog.m_nRowNum = 3;
  dialog.m_nColNum = 4;
  g_pDlgJxbz = &dialog;
  g_iCmdSelect = VALMO_MODE_JXBZ;
  // The palette's block is the jig's: no sample looks a block up.
  g_strCurBlkName = "DEV";
  {
    CValmoCusEntJxbz jig;
    jig.m_strBlkName = g_strCurBlkName;
    jig.m_idBlk = block;
    CValmoCusEntityJig::pt3dLastBlkInsPos = AcGePoint3d::kOrigin;
    jig.m_pCusEnt = new CTwValmoCusEntity;
    jig.m_pCusEnt->setBlkId(block);
    jig.m_pCusEnt->setStartPoint(AcGePoint3d::kOrigin);
    // The drag's prompts are kept off the console; each iteration drops them.
    PfEditorStartCapture();
    for (auto _ : state) {
      PfEditorTakeCapture();
      for (int i = 0; i < kSamples; ++i) PfEditorPushSample(AcGePoint3d(100 + i, 80 + i, 0));
      PfEditorPushInput("200,150");
      if (jig.drag() != AcEdJig::kNormal || jig.m_pCusEnt->getBlkRefNum() != 12) {
        state.SkipWithError("the drag did not end with its twelve devices");
        break;
      }
    }
    PfEditorStopCapture();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  g_pDlgJxbz = NULL;
  g_strCurBlkName.Empty();
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
}

// The console table, then the large drawing's time per sample as a multiple of the small drawing's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      Time& time = times_[run.benchmark_name().substr(run.benchmark_name().find('/') + 1)];
      time.real += run.real_accumulated_time;
      time.cpu += run.cpu_accumulated_time;
      time.iterations += double(run.iterations);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const Time& small = times_[std::to_string(kSmall)];
    const Time& large = times_[std::to_string(kLarge)];
    if (small.iterations == 0 || large.iterations == 0) return;
    std::printf("LayoutJigSample %d / %d entities = %.2f (real time), %.2f (CPU time)\n", kLarge, kSmall,
                (large.real / large.iterations) / (small.real / small.iterations),
                (large.cpu / large.iterations) / (small.cpu / small.iterations));
  }

 private:
  struct Time {
    double real = 0;
    double cpu = 0;
    double iterations = 0;
  };
  std::map<std::string, Time> times_;
};

}  // namespace

BENCHMARK(BM_LayoutJigSample)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
