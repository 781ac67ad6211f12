// A cursor sample of a rectangle layout's drag (the preview recomputed, its references moved and its graphics
// recorded over the view) in drawings of 100 and of 100,000 entities: a sample paints nothing of the drawing, so
// both cost about the same. Each iteration drags through 64 samples to a pick.
#include <benchmark/benchmark.h>

#include "DlgJxbz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "acdocman.h"
#include "dbjig.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostview.h"

namespace {

const int kSamples = 64;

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

class RectJig : public AcEdJig {
 public:
  explicit RectJig(CTwValmoCusEntity* preview) : preview_(preview) {}
  DragStatus sampler() override {
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status == kNormal && point == cursor_) return kNoChange;
    if (status == kNormal) cursor_ = point;
    return status;
  }
  Adesk::Boolean update() override {
    preview_->calRectLayout(cursor_);
    preview_->calRectPositions();
    preview_->refreshBlkRefs();
    return Adesk::kTrue;
  }
  AcDbEntity* entity() const override { return preview_; }

 private:
  CTwValmoCusEntity* preview_;
  AcGePoint3d cursor_;
};

void BM_RectangleDragSample(benchmark::State& state) {
  AcDbObjectId block;
  AcDbDatabase* db = BuildDrawing(int(state.range(0)), block);
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench.dwg");
  PfViewSet(AcGePoint3d(100, 100, 0), 300.0);
  g_CGloableVar.devScale = 1, g_CGloableVar.blkScale = 1, g_CGloableVar.tuZiScale = 1;
  CDlgJxbz dialog;
  dialog.m_nRowNum = 3;
  dialog.m_nColNum = 4;
  g_pDlgJxbz = &dialog;
  CTwValmoCusEntity preview;
  preview.setBlkId(block);
  preview.setStartPoint(AcGePoint3d(0, 0, 0));
  RectJig jig(&preview);
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) PfEditorPushSample(AcGePoint3d(100 + i, 80 + i, 0));
    PfEditorPushInput("200,150");
    if (jig.drag() != AcEdJig::kNormal || preview.getBlkRefNum() != 12) {
      state.SkipWithError("the drag did not end with its twelve devices");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  g_pDlgJxbz = NULL;
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
}

}  // namespace

BENCHMARK(BM_RectangleDragSample)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
