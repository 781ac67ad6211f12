// Saving and loading a drawing of 100,000 entities with extended data as DXF, beside ezdxf (run by /usr/bin/python3)
// loading and saving the same file; the program ends with the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "TempDir.h"
#include "acutads.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

const int kEntities = 100000;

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
AcDbDatabase* BuildDrawing() {
  auto* db = new AcDbDatabase;
  AddRegApp(db, "VALMO");
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  for (int i = 0; i < kEntities; ++i) {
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

struct Fixture {
  TempDir dir;
  AcDbDatabase* db = BuildDrawing();
  std::string saved = dir.WindowsFile("bench.dxf");
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void SaveOurs(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string path = f.dir.WindowsFile("save.dxf");
  for (auto _ : state)
    if (f.db->saveAs(path.c_str()) != Acad::eOk) state.SkipWithError("saveAs failed");
}

void LoadOurs(benchmark::State& state) {
  Fixture& f = Shared();
  if (f.db->saveAs(f.saved.c_str()) != Acad::eOk) state.SkipWithError("saveAs failed");
  // Freeing the loaded drawing is not timed (nor is ezdxf's).
  for (auto _ : state) {
    auto* loaded = new AcDbDatabase(false, true);
    if (loaded->readDwgFile(f.saved.c_str()) != Acad::eOk) state.SkipWithError("readDwgFile failed");
    state.PauseTiming();
    delete loaded;
    state.ResumeTiming();
  }
}

// Seconds ezdxf takes to load and to save the file, timed inside python; negative when ezdxf is missing.
void TimeEzdxf(const std::string& file, double& load, double& save) {
  load = save = -1;
  const std::string command =
      "/usr/bin/python3 -c 'import sys, time, ezdxf\n"
      "t = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); l = time.perf_counter() - t\n"
      "t = time.perf_counter(); doc.saveas(sys.argv[1] + \".ez.dxf\"); s = time.perf_counter() - t\n"
      "print(l, s)' " +
      file + " 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf %lf", &load, &save) != 2) load = save = -1;
    pclose(pipe);
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0 && !run.error_occurred && run.run_type == Run::RT_Iteration)
        mSeconds[run.benchmark_name().substr(0, run.benchmark_name().find("/iterations"))] =
            run.real_accumulated_time / double(run.iterations);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double load = 0, save = 0;
    TimeEzdxf(Shared().dir.HostFile("bench.dxf"), load, save);
    if (load < 0) {
      std::printf("ezdxf (/usr/bin/python3) is not available: no ratios\n");
      return;
    }
    const double ourLoad = mSeconds["DxfIo/LoadOurs"], ourSave = mSeconds["DxfIo/SaveOurs"];
    std::printf("%d entities: load ours %.3f s, ezdxf %.3f s, ezdxf / ours = %.1f\n", kEntities, ourLoad, load,
                load / ourLoad);
    std::printf("%d entities: save ours %.3f s, ezdxf %.3f s, ezdxf / ours = %.1f\n", kEntities, ourSave, save,
                save / ourSave);
  }

 private:
  std::map<std::string, double> mSeconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("DxfIo/SaveOurs", SaveOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("DxfIo/LoadOurs", LoadOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
