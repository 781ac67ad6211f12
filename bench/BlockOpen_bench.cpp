// Opening drawings of 1,000 and 10,000 block definitions (each a line and a circle, each inserted once in model
// space): ten times the blocks should cost about ten times the time, not a hundred. Warm, interleaved repetitions;
// the program ends with the medians, their spread and the ratio of the larger drawing to the smaller.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DrawingOpening.h"
#include "PairedRatio.h"
#include "TempDir.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

const int kSizes[] = {1000, 10000};

// A drawing of `count` blocks named B0, B1, ..., each inserted once along a row.
AcDbDatabase* BuildBlocks(int count) {
  auto* db = new AcDbDatabase;
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    auto* block = new AcDbBlockTableRecord;
    block->setName(("B" + std::to_string(i)).c_str());
    AcDbObjectId id;
    table->add(id, block);
    for (AcDbEntity* ent :
         {static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))),
          static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5))}) {
      block->appendAcDbEntity(ent);
      ent->close();
    }
    block->close();
    auto* reference = new AcDbBlockReference(AcGePoint3d(i * 2.0, 0, 0), id);
    space->appendAcDbEntity(reference);
    reference->close();
  }
  space->close();
  table->close();
  return db;
}

struct Fixture {
  TempDir dir;
  Fixture() {
    for (int count : kSizes) {
      std::unique_ptr<AcDbDatabase> db(BuildBlocks(count));
      if (db->saveAs(windowsFile(count).c_str()) != Acad::eOk)
        std::fprintf(stderr, "saving %s failed\n", windowsFile(count).c_str());
    }
  }
  std::string windowsFile(int count) const { return dir.WindowsFile("blocks" + std::to_string(count) + ".dxf"); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void OpenBlocks(benchmark::State& state, int count) { TimeDrawingOpens(state, Shared().windowsFile(count), true); }

}  // namespace

int main(int argc, char** argv) {
  Shared();  // the drawings are made before any timing
  for (int count : kSizes)
    benchmark::RegisterBenchmark(("BlockOpen/" + std::to_string(count)).c_str(), OpenBlocks, count)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.01)
        ->MinWarmUpTime(0.01);
  return RunPairedBenchmarks(argc, argv, {{"BlockOpen/10000", "BlockOpen/1000", 12.0}}, 9);
}
