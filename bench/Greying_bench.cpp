// Greying and restoring the drawing (setMapCol, restoreMapCol) and hiding and showing its dimensions (hideDim,
// showDim) in drawings of 1,000, 10,000 and 100,000 entities: lines, texts and blocks with an attribute in equal
// parts, a tenth dimensions. Each timed iteration is one command and its undoing; beside it, in the same run, the
// reference: a plain loop opening each entity for write and setting its colour and back (or opening each entity
// for read and moving each dimension to a layer and back). The counter per_entity is the time of an iteration divided
// by the entities.
#include <benchmark/benchmark.h>

#include <vector>

#include "acdocman.h"
#include "acedads.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "dbsymtb.h"

#include "MapCommands.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

// Every benchmark here follows the same path: buildDrawing makes a fresh drawing and opens a
// document on it, the timed loop runs, perEntity sets the counter, and dropDrawing tears
// everything down. Building and teardown stay outside the timed loop. The two command benchmarks
// pass no drawing to the commands, while the two reference loops walk the ids gathered during the
// build. Those ids cover the model space entities but not the attributes hanging on block
// references, so attributes are not counted in per_entity.
struct GreyingDrawing {
  AcDbDatabase* db = nullptr;
  AcApDocument* doc = nullptr;
  std::vector<AcDbObjectId> ids;
};

AcDbObjectId makeBlockWithAttribute(AcDbDatabase* db) {
  AcDbBlockTablePointer blocks(db, AcDb::kForWrite);
  auto* record = new AcDbBlockTableRecord;
  record->setName("BENCHBLK");
  AcDbObjectId id;
  blocks->add(id, record);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
  // Colour 0 is ByBlock, so the line takes the colour of the reference that shows it.
  line->setColorIndex(0);
  record->appendAcDbEntity(line);
  line->close();
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 6, 0), "A", "TAG", "Tag?");
  def->setHeight(1);
  record->appendAcDbEntity(def);
  def->close();
  record->close();
  return id;
}

AcDbEntity* makeEntity(int i, const AcGePoint3d& at, AcDbObjectId block) {
  // The dimension test comes first and takes every tenth index; the rest are dealt out by i % 3.
  // For example, 9 gives a dimension, 10 a text, 11 a block reference and 12 a line.
  if (i % 10 == 9) return new AcDbRotatedDimension(0, at, at + AcGeVector3d(5, 0, 0), at + AcGeVector3d(0, -2, 0));
  switch (i % 3) {
    case 0:
      return new AcDbLine(at, at + AcGeVector3d(3, 2, 0));
    case 1:
      return new AcDbText(at, "T", AcDbObjectId::kNull, 1.0);
    default:
      return new AcDbBlockReference(at, block);
  }
}

void addAttribute(AcDbEntity* ent, const AcGePoint3d& at) {
  auto* ref = AcDbBlockReference::cast(ent);
  // The cast yields null for anything but a block reference, so the caller can pass every entity.
  if (ref == nullptr) return;
  auto* att = new AcDbAttribute(at + AcGeVector3d(0, 6, 0), "A", "TAG");
  att->setHeight(1);
  ref->appendAttribute(att);
  att->close();
}

GreyingDrawing* buildDrawing(int entities) {
  auto* d = new GreyingDrawing;
  d->db = new AcDbDatabase;
  const AcDbObjectId block = makeBlockWithAttribute(d->db);
  AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(d->db), AcDb::kForWrite);
  // The smallest square grid that holds all entities: 1,000 give 32 columns, 100,000 give 317.
  int side = 1;
  while (side * side < entities) ++side;
  for (int i = 0; i < entities; ++i) {
    const AcGePoint3d at((i % side) * 10.0, (i / side) * 10.0, 0);
    AcDbEntity* ent = makeEntity(i, at, block);
    ent->setColorIndex(Adesk::UInt16(1 + i % 7));
    AcDbObjectId id;
    space->appendAcDbEntity(id, ent);
    // The entity must still be open for write here, since a block reference gets its attribute
    // appended; hence the close comes after.
    addAttribute(ent, at);
    ent->close();
    d->ids.push_back(id);
  }
  space.close();
  d->doc = PfHostAccess::openDocument(acDocManager, d->db, "Z:\\tmp\\greying.dwg");
  return d;
}

void dropDrawing(GreyingDrawing* d) {
  // The document was opened on this database, so it is closed before the database is deleted.
  PfHostAccess::closeDocument(acDocManager, d->doc);
  delete d->db;
  delete d;
}

void perEntity(benchmark::State& state, size_t entities) {
  // The inverted rate gives time / (iterations * entities): 10 iterations over 1,000 entities in 2
  // s come to 200 microseconds.
  state.counters["per_entity"] =
      benchmark::Counter(double(entities), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GreyAndRestore(benchmark::State& state) {
  GreyingDrawing* d = buildDrawing(int(state.range(0)));
  for (auto _ : state) {
    setMapCol();
    restoreMapCol();
  }
  perEntity(state, d->ids.size());
  dropDrawing(d);
}

void BM_ColourLoopReference(benchmark::State& state) {
  GreyingDrawing* d = buildDrawing(int(state.range(0)));
  for (auto _ : state) {
    for (const AcDbObjectId& id : d->ids) {
      // The smart pointer closes the entity at the end of each pass of the loop, so every colour
      // change includes one open and one close.
      AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
      ent->setColorIndex(253, true);
    }
    for (const AcDbObjectId& id : d->ids) {
      AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
      ent->setColorIndex(1, true);
    }
  }
  perEntity(state, d->ids.size());
  dropDrawing(d);
}

void BM_HideAndShow(benchmark::State& state) {
  GreyingDrawing* d = buildDrawing(int(state.range(0)));
  for (auto _ : state) {
    hideDim();
    showDim();
  }
  perEntity(state, d->ids.size());
  dropDrawing(d);
}

void BM_LayerLoopReference(benchmark::State& state) {
  GreyingDrawing* d = buildDrawing(int(state.range(0)));
  {
    // The layer has to exist before setLayer can find it by name; leaving this block closes the
    // table before the timing starts.
    AcDbLayerTablePointer layers(d->db, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName("REFHIDE");
    layers->add(layer);
    layer->close();
  }
  for (auto _ : state) {
    for (const char* layer : {"REFHIDE", "0"})
      for (const AcDbObjectId& id : d->ids) {
        AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
        // Only dimensions are upgraded to write: with 1,000 entities, each of the two passes opens
        // 1,000 for read and upgrades 100.
        if (!ent->isKindOf(AcDbDimension::desc()) || ent->upgradeOpen() != Acad::eOk) continue;
        ent->setLayer(layer, true);
      }
  }
  perEntity(state, d->ids.size());
  dropDrawing(d);
}

}  // namespace

BENCHMARK(BM_GreyAndRestore)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourLoopReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideAndShow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerLoopReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
