// Opening a drawing in the host program, process against process: acad.exe run as a child process with a script
// that only ends (it opens the drawing and ends), beside a small dxflib program (dxflib_open) reading the same file
// into memory and ending; and acad.exe writing the picture (PNGOUT) beside LibreCAD's dxf2pdf of the same file where
// librecad is installed. Each side's peak memory (the child's maximum resident set) is compared too. The drawings
// are floor plans of 10,000 and 100,000 entities (block references with attributes and extended data, wall
// polylines and room texts) and the bad-input file whose spline's knots span 0 to 1e7. Warm, interleaved
// repetitions; the program ends with the medians, their spread and the ratios.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PairedRatio.h"
#include "TempDir.h"
#include "acutads.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

const int kSizes[] = {10000, 100000};

void AddRegApp(AcDbDatabase* db, const char* name) {
  AcDbRegAppTable* table = nullptr;
  db->getRegAppTable(table, AcDb::kForWrite);
  auto* record = new AcDbRegAppTableRecord;
  record->setName(name);
  table->add(record);
  record->close();
  table->close();
}

AcDbObjectId AddLayer(AcDbDatabase* db, const char* name, Adesk::UInt16 colour) {
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForWrite);
  auto* record = new AcDbLayerTableRecord;
  record->setName(name);
  AcCmColor color;
  color.setColorIndex(colour);
  record->setColor(color);
  AcDbObjectId id;
  table->add(id, record);
  record->close();
  table->close();
  return id;
}

AcDbPolyline* Rectangle(double x0, double y0, double x1, double y1) {
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, AcGePoint2d(x0, y0));
  pline->addVertexAt(1, AcGePoint2d(x1, y0));
  pline->addVertexAt(2, AcGePoint2d(x1, y1));
  pline->addVertexAt(3, AcGePoint2d(x0, y1));
  pline->setClosed(true);
  return pline;
}

// A block of the given entities on layer 0 with two attribute definitions (CODE shown, PORT invisible).
AcDbObjectId AddBlock(AcDbDatabase* db, const char* name, std::vector<AcDbEntity*> entities) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(name);
  AcDbObjectId id;
  table->add(id, block);
  auto* code = new AcDbAttributeDefinition(AcGePoint3d(0.3, 0.3, 0), "", "CODE", "Code");
  code->setHeight(0.15);
  entities.push_back(code);
  auto* port = new AcDbAttributeDefinition(AcGePoint3d(0.3, 0.0, 0), "", "PORT", "Port");
  port->setHeight(0.15);
  port->setInvisible(true);
  entities.push_back(port);
  for (AcDbEntity* ent : entities) {
    block->appendAcDbEntity(ent);
    ent->close();
  }
  block->close();
  table->close();
  return id;
}

AcDbHatch* SolidSquare(double half) {
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray corners;
  corners.append(AcGePoint2d(-half, -half));
  corners.append(AcGePoint2d(half, -half));
  corners.append(AcGePoint2d(half, half));
  corners.append(AcGePoint2d(-half, half));
  hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, corners, AcGeDoubleArray());
  return hatch;
}

// A floor plan of `count` entities in model space. Rooms of 6 x 4 on a grid; each room holds, in turn, block
// references (sockets, desks, lights, pillars: circles, lines, arcs, a polyline, a solid hatch) with their two
// attributes and extended data, wall and furniture polylines (one with a door's arc), and texts (one in four
// turned a quarter).
AcDbDatabase* BuildFloorPlan(int count) {
  auto* db = new AcDbDatabase;
  AddRegApp(db, "VALMO");
  const AcDbObjectId walls = AddLayer(db, "WALL", 7);
  const AcDbObjectId devices = AddLayer(db, "DEVICE", 1);
  const AcDbObjectId notes = AddLayer(db, "NOTE", 3);
  std::vector<AcDbObjectId> blocks;
  blocks.push_back(AddBlock(db, "SOCKET",
                            {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.15),
                             new AcDbLine(AcGePoint3d(-0.15, 0, 0), AcGePoint3d(0.15, 0, 0)),
                             new AcDbLine(AcGePoint3d(0, -0.15, 0), AcGePoint3d(0, 0.15, 0))}));
  blocks.push_back(AddBlock(
      db, "DESK", {Rectangle(-0.6, -0.3, 0.6, 0.3), new AcDbArc(AcGePoint3d(0, -0.3, 0), 0.25, M_PI, 2 * M_PI)}));
  blocks.push_back(AddBlock(db, "LIGHT",
                            {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.2),
                             new AcDbLine(AcGePoint3d(-0.14, -0.14, 0), AcGePoint3d(0.14, 0.14, 0)),
                             new AcDbLine(AcGePoint3d(-0.14, 0.14, 0), AcGePoint3d(0.14, -0.14, 0))}));
  blocks.push_back(AddBlock(db, "PILLAR", {SolidSquare(0.2), Rectangle(-0.2, -0.2, 0.2, 0.2)}));

  const int rooms = (count + 7) / 8;
  const int columns = std::max(1, int(std::lround(std::sqrt(rooms * 1.5))));
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    const int room = i / 8, slot = i % 8;
    const double x = (room % columns) * 7.0, y = (room / columns) * 5.0;
    AcDbEntity* ent = nullptr;
    AcDbBlockReference* ref = nullptr;
    if (slot < 3) {  // three devices
      const double px = x + 1.0 + slot * 1.8, py = y + 1.0 + (room % 3) * 0.9;
      ref = new AcDbBlockReference(AcGePoint3d(px, py, 0), blocks[(room + slot) % blocks.size()]);
      ref->setRotation((room % 4) * M_PI / 2);
      ref->setLayer(devices);
      ent = ref;
    } else if (slot == 3) {  // the walls, the door's swing an arc (bulge of a quarter turn)
      auto* pline = new AcDbPolyline;
      const double corners[][2] = {{1, 0}, {0, 0}, {0, 4}, {6, 4}, {6, 0}, {2, 0}, {1, 1}};
      for (unsigned v = 0; v < 7; ++v)
        pline->addVertexAt(v, AcGePoint2d(x + corners[v][0], y + corners[v][1]), v == 5 ? std::tan(M_PI / 8) : 0.0);
      pline->setLayer(walls);
      ent = pline;
    } else if (slot < 6) {  // a cable tray and a window
      ent = slot == 4 ? Rectangle(x + 0.5, y + 3.4, x + 5.5, y + 3.6) : Rectangle(x + 2.5, y + 3.9, x + 4.5, y + 4.1);
      ent->setLayer(walls);
    } else {  // the room's name and its area
      const bool turned = slot == 7 && room % 4 == 0;
      char label[64];
      if (slot == 6)
        std::snprintf(label, sizeof label, "办公室 %d", room);
      else
        std::snprintf(label, sizeof label, "%d m2", 20 + room % 8);
      ent = new AcDbText(AcGePoint3d(x + (turned ? 5.7 : 3.0),
                                     y + (slot == 6 ? 2.0
                                          : turned  ? 0.5
                                                    : 1.5),
                                     0),
                         label, AcDbObjectId::kNull, 0.3, turned ? M_PI / 2 : 0.0);
      ent->setLayer(notes);
    }
    space->appendAcDbEntity(ent);
    if (ref != nullptr) {
      char code[32], port[32];
      std::snprintf(code, sizeof code, "S-%05d", room);
      std::snprintf(port, sizeof port, "%d", slot + 1);
      const AcGeMatrix3d xform = ref->blockTransform();
      for (const char* tagValue : {"CODE", "PORT"}) {
        auto* attribute = new AcDbAttribute;
        const std::string tag = tagValue;
        AcDbBlockTableRecord* block = nullptr;
        acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead);
        AcDbBlockTableRecordIterator* it = nullptr;
        block->newIterator(it);
        for (; !it->done(); it->step()) {
          AcDbEntity* inner = nullptr;
          if (it->getEntity(inner, AcDb::kForRead) != Acad::eOk) continue;
          if (auto* definition = AcDbAttributeDefinition::cast(inner))
            if (tag == definition->tagConst()) attribute->setAttributeFromBlock(definition, xform);
          inner->close();
        }
        delete it;
        block->close();
        attribute->setTextString(tag == "CODE" ? code : port);
        ref->appendAttribute(attribute);
        attribute->close();
      }
      const double pt[3] = {ref->position().x, ref->position().y, 0};
      resbuf* xdata = acutBuildList(1001, "VALMO", 1000, "配线架", 1010, pt, 1040, y / 7.0, 1070, i % 30000, 0);
      ent->setXData(xdata);
      acutRelRb(xdata);
    }
    ent->close();
  }
  space->close();
  return db;
}

// The drawings, saved once as DXF, and the host's environment in a folder of their own (no plug-ins: an empty
// acad.rx comes first on the support path). They are named by their entity counts, and "spline" is the bad input
// whose spline's knots span 0 to 1e7 (a test fixture).
struct Fixture {
  TempDir dir;
  std::vector<std::string> names;
  Fixture() {
    dir.Write("acad.rx", "");
    dir.Write("open.scr", "");
    dir.Write("pngout.scr", "PNGOUT " + dir.WindowsFile("plan.png") + "\n");
    // Made in a child process: a child's peak memory counts what its parent held when it was started, and this
    // program stays small.
    const pid_t maker = fork();
    if (maker == 0) {
      bool saved = true;
      for (int count : kSizes) {
        std::unique_ptr<AcDbDatabase> db(BuildFloorPlan(count));
        saved = db->saveAs(windowsDrawing(std::to_string(count)).c_str()) == Acad::eOk && saved;
      }
      _exit(saved ? 0 : 1);
    }
    int status = 0;
    if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "the drawings could not be made\n");
    for (int count : kSizes) names.push_back(std::to_string(count));
    names.push_back("spline");
    std::filesystem::copy_file(VALMO_SPLINE_FIXTURE, hostDrawing("spline"));
    // Copies to profile with, in the folder that VALMO_BENCH_KEEP names.
    if (const char* keep = std::getenv("VALMO_BENCH_KEEP"))
      for (const std::string& name : names)
        std::filesystem::copy_file(hostDrawing(name), std::string(keep) + "/plan" + name + ".dxf",
                                   std::filesystem::copy_options::overwrite_existing);
  }
  std::string hostDrawing(const std::string& name) const { return dir.HostFile("plan" + name + ".dxf"); }
  std::string windowsDrawing(const std::string& name) const { return dir.WindowsFile("plan" + name + ".dxf"); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Runs the program with the arguments (the environment's PLATFORM_ variables replaced by the test's own, output to
// out.txt) and waits for it; false when it could not run or failed. Its peak resident set in MiB into peak.
bool Run(const std::vector<std::string>& command, double& peak, const std::vector<std::string>& extraEnv = {}) {
  Fixture& f = Shared();
  std::vector<std::string> env = {"PLATFORM_RUNTIME_DIR=" + f.dir.HostFile("run"),
                                  "PLATFORM_LOG_FILE=" + f.dir.HostFile("platform.log"),
                                  "PLATFORM_REGISTRY_FILE=" + f.dir.HostFile("reg")};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return RunChildProcess(command, env, f.dir.HostFile("out.txt"), &peak);
}

// acad.exe with the script on the drawing (none: a new drawing), no plug-ins.
bool RunHost(const std::string& script, const std::string& drawing, double& peak) {
  Fixture& f = Shared();
  std::vector<std::string> args = {VALMO_PROGRAM_DIR "/acad.exe", "/s", f.dir.WindowsPath() + ";", "/b",
                                   f.dir.WindowsFile(script)};
  if (!drawing.empty()) args.push_back(drawing);
  return Run(args, peak);
}

void Timed(benchmark::State& state, const std::function<bool(double&)>& run, const char* failure) {
  double peak = 0;
  for (auto _ : state)
    if (!run(peak)) {
      state.SkipWithError(failure);
      break;
    }
  state.counters["peak_MiB"] = peak;
}

void HostOpen(benchmark::State& state, const std::string& name) {
  const std::string drawing = Shared().windowsDrawing(name);
  Timed(
      state, [&](double& peak) { return RunHost("open.scr", drawing, peak); }, "acad.exe failed");
}

// What every run of acad.exe costs: starting, a new drawing, ending.
void HostStart(benchmark::State& state) {
  Timed(
      state, [&](double& peak) { return RunHost("open.scr", "", peak); }, "acad.exe failed");
}

void HostOpenPngout(benchmark::State& state, const std::string& name) {
  const std::string drawing = Shared().windowsDrawing(name);
  Timed(
      state, [&](double& peak) { return RunHost("pngout.scr", drawing, peak); }, "acad.exe failed");
  if (!Shared().dir.Exists("plan.png")) state.SkipWithError("no picture written");
}

void Dxflib(benchmark::State& state, const std::string& name) {
  const std::string file = Shared().hostDrawing(name);
  Timed(
      state,
      [&](double& peak) {
        return Run({VALMO_DXFLIB_OPEN, file}, peak);
      },
      "dxflib cannot read the file");
}

// LibreCAD's dxf2pdf of the drawing, without a display.
void LibreCad(benchmark::State& state, const std::string& name) {
  if (access("/usr/bin/librecad", X_OK) != 0) {
    state.SkipWithError("librecad is not installed (scripts/bench installs it)");
    return;
  }
  const std::string file = Shared().hostDrawing(name);
  const std::string out = Shared().dir.HostFile("plan" + name + ".pdf");
  Timed(
      state,
      [&](double& peak) {
        return Run({"/usr/bin/librecad", "dxf2pdf", "-o", out, file}, peak, {"QT_QPA_PLATFORM=offscreen"});
      },
      "librecad dxf2pdf failed");
}

}  // namespace

int main(int argc, char** argv) {
  Shared();  // the drawings are made before any timing
  std::vector<benchmark::internal::Benchmark*> all = {benchmark::RegisterBenchmark("Open/acad/start", HostStart)};
  std::vector<PairedRatio> pairs;
  for (const std::string& name : Shared().names) {
    all.push_back(benchmark::RegisterBenchmark(("Open/dxflib/" + name).c_str(), Dxflib, name));
    all.push_back(benchmark::RegisterBenchmark(("Open/acad/" + name).c_str(), HostOpen, name));
    all.push_back(benchmark::RegisterBenchmark(("Open/acad+PNGOUT/" + name).c_str(), HostOpenPngout, name));
    all.push_back(benchmark::RegisterBenchmark(("Open/dxf2pdf/" + name).c_str(), LibreCad, name));
    pairs.push_back({"Open/acad/" + name, "Open/dxflib/" + name, 0});
    pairs.push_back({"Open/acad+PNGOUT/" + name, "Open/dxf2pdf/" + name, 0});
    pairs.push_back({"Open/acad/" + name, "Open/dxflib/" + name, name == "100000" ? 2.0 : 0, "peak_MiB"});
  }
  for (auto* b : all) b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.01)->MinWarmUpTime(0.01);
  return RunPairedBenchmarks(argc, argv, pairs, 7);
}
