// Loading drawings of 10,000, 100,000 and 300,000 entities with extended data from DXF, beside dxflib reading the
// same file into memory in this process (the main peer) and ezdxf (run by /usr/bin/python3, timed inside python)
// as a second column; saving beside ezdxf's saving. Warm, interleaved repetitions; the program ends with the
// medians, their spread and the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "DrawingOpening.h"
#include "DxflibKeeper.h"
#include "PairedRatio.h"
#include "TempDir.h"
#include "acutads.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

const int kSizes[] = {10000, 100000, 300000};

void AddRegApp(AcDbDatabase* db, const char* name) {
  AcDbRegAppTable* table = nullptr;
  db->getRegAppTable(table, AcDb::kForWrite);
  auto* record = new AcDbRegAppTableRecord;
  record->setName(name);
  table->add(record);
  record->close();
  table->close();
}

// Lines, circles, texts and polylines in turn, each with a few extended-data items.
AcDbDatabase* BuildDrawing(int count) {
  auto* db = new AcDbDatabase;
  AddRegApp(db, "VALMO");
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    const double x = i * 0.37, y = (i % 1000) * 1.13;
    AcDbEntity* ent = nullptr;
    switch (i % 4) {
      case 0:
        ent = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1.5, y + 2.25, 0));
        break;
      case 1:
        ent = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.75);
        break;
      case 2:
        ent = new AcDbText(AcGePoint3d(x, y, 0), "端口 A-01", AcDbObjectId::kNull, 2.5, 0);
        break;
      default: {
        auto* pline = new AcDbPolyline;
        for (unsigned v = 0; v < 4; ++v) pline->addVertexAt(v, AcGePoint2d(x + v, y + (v % 2)));
        ent = pline;
      }
    }
    space->appendAcDbEntity(ent);
    const double pt[3] = {x, y, 0};
    resbuf* xdata = acutBuildList(1001, "VALMO", 1000, "配线架", 1010, pt, 1040, y / 7.0, 1070, i % 30000, 0);
    ent->setXData(xdata);
    acutRelRb(xdata);
    ent->close();
  }
  space->close();
  return db;
}

// The drawings, each saved once as DXF (and kept in memory for saving).
struct Fixture {
  TempDir dir;
  std::map<int, std::unique_ptr<AcDbDatabase>> drawings;
  Fixture() {
    for (int count : kSizes) {
      drawings[count].reset(BuildDrawing(count));
      if (drawings[count]->saveAs(windowsFile(count).c_str()) != Acad::eOk)
        std::fprintf(stderr, "saving %s failed\n", hostFile(count).c_str());
    }
  }
  std::string name(int count) const { return "bench" + std::to_string(count) + ".dxf"; }
  std::string hostFile(int count) const { return dir.HostFile(name(count)); }
  std::string windowsFile(int count) const { return dir.WindowsFile(name(count)); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void SaveOurs(benchmark::State& state, int count) {
  Fixture& f = Shared();
  const std::string path = f.dir.WindowsFile("save.dxf");
  for (auto _ : state)
    if (f.drawings[count]->saveAs(path.c_str()) != Acad::eOk) state.SkipWithError("saveAs failed");
}

// Freeing what was read is not timed, on either side.
void LoadOurs(benchmark::State& state, int count) { TimeDrawingOpens(state, Shared().windowsFile(count), false); }

void LoadDxflib(benchmark::State& state, int count) {
  const std::string file = Shared().hostFile(count);
  size_t entities = 0;
  for (auto _ : state) {
    auto keeper = std::make_unique<DxflibKeeper>();
    if (!keeper->read(file)) state.SkipWithError("dxflib cannot read the file");
    entities = keeper->entities();
    state.PauseTiming();
    keeper.reset();
    state.ResumeTiming();
  }
  if (entities != size_t(count)) state.SkipWithError("dxflib read another number of entities");
}

// ezdxf loading (and, when saving, then saving) the file; the seconds of the part measured, timed inside python.
void Ezdxf(benchmark::State& state, int count, bool save) {
  const std::string command =
      "/usr/bin/python3 -c 'import sys, time, ezdxf\n"
      "t = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); l = time.perf_counter() - t\n"
      "t = time.perf_counter()\n"
      "if sys.argv[2] == \"save\": doc.saveas(sys.argv[1] + \".ez.dxf\")\n"
      "print(l if sys.argv[2] == \"load\" else time.perf_counter() - t)' " +
      Shared().hostFile(count) + (save ? " save" : " load") + " 2>/dev/null";
  for (auto _ : state) {
    double seconds = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
      pclose(pipe);
    }
    if (seconds < 0) {
      state.SkipWithError("ezdxf (/usr/bin/python3) is not available");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shared();  // the drawings are made before any timing
  std::vector<PairedRatio> pairs;
  for (int count : kSizes) {
    const std::string n = "/" + std::to_string(count);
    for (auto* b : {benchmark::RegisterBenchmark(("DxfIo/load/ours" + n).c_str(), LoadOurs, count),
                    benchmark::RegisterBenchmark(("DxfIo/load/dxflib" + n).c_str(), LoadDxflib, count),
                    benchmark::RegisterBenchmark(("DxfIo/save/ours" + n).c_str(), SaveOurs, count)})
      b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.01)->MinWarmUpTime(0.01);
    for (bool save : {false, true})
      benchmark::RegisterBenchmark(("DxfIo/" + std::string(save ? "save" : "load") + "/ezdxf" + n).c_str(), Ezdxf,
                                   count, save)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1);
    pairs.push_back({"DxfIo/load/ours" + n, "DxfIo/load/dxflib" + n, 0});
    pairs.push_back({"DxfIo/load/ours" + n, "DxfIo/load/ezdxf" + n, 0});
    pairs.push_back({"DxfIo/save/ours" + n, "DxfIo/save/ezdxf" + n, 0});
  }
  return RunPairedBenchmarks(argc, argv, pairs, 5);
}
