// The searches the linking of ports runs around each port, in drawings of N short wires on a grid: for every port,
// the wires inside or crossing a small box around it that carry the system's extended data (a crossing-polygon
// selection), and the wires of a code inside or crossing that box (a window and a crossing selection). The ports
// are visited in turn, one per iteration, so the time of an iteration is the cost of one port's searches; it stays
// flat as N grows from 100 to 10,000.
#include <benchmark/benchmark.h>

#include <vector>

#include "acdocman.h"
#include "acedads.h"
#include "acutads.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"

#include "ValmoPub.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

const char* const kApp = "Valmo";
const Adesk::Int32 kWireCode = 7;  // the code a wire carries in its thickness
const double kCell = 10.0;         // grid spacing
const double kHalfBox = 1.0;       // half size of the box searched around a port

void RegisterApp(AcDbDatabase* db) {
  AcDbRegAppTable* table = nullptr;
  db->getRegAppTable(table, AcDb::kForWrite);
  auto* app = new AcDbRegAppTableRecord;
  app->setName(kApp);
  if (table->add(app) == Acad::eOk)
    app->close();
  else
    delete app;
  table->close();
}

// N wires of 4 units on a square grid, each starting at a port; the ports come back in grid order.
AcDbDatabase* BuildDrawing(int wires, std::vector<AcGePoint3d>& ports) {
  auto* db = new AcDbDatabase;
  RegisterApp(db);
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  int side = 1;
  while (side * side < wires) ++side;
  resbuf* data = acutBuildList(1001, kApp, 1000, "wire", 0);
  for (int i = 0; i < wires; ++i) {
    const AcGePoint3d port((i % side) * kCell, (i / side) * kCell, 0);
    auto* wire = new AcDbPolyline;
    wire->addVertexAt(0, AcGePoint2d(port.x, port.y));
    wire->addVertexAt(1, AcGePoint2d(port.x + 4, port.y + 1));
    wire->setThickness(kWireCode);
    wire->setXData(data);
    space->appendAcDbEntity(wire);
    wire->close();
    ports.push_back(port);
  }
  acutRelRb(data);
  space->close();
  return db;
}

// One port's searches; false when either misses the port's own wire or finds another.
bool SearchAroundPort(const AcGePoint3d& port) {
  AcArray<AcGePoint3d> box;
  CValmoPub::makeExtentPoint(port, box, kHalfBox, kHalfBox, 0);
  AcArray<AcDbObjectId> marked;
  if (CValmoPub::getEntInWindow(box, marked, kApp) != 1 || marked.length() != 1) return false;
  ads_name ss;
  const AcGeVector3d half(kHalfBox, kHalfBox, 0);
  const Adesk::Int32 coded =
      CValmoPub::ConstructFilterByCode(kWireCode, "LWPOLYLINE", port - half, port + half, ss, true);
  acedSSFree(ss);
  return coded == 1;
}

void BM_PortSearches(benchmark::State& state) {
  std::vector<AcGePoint3d> ports;
  AcDbDatabase* db = BuildDrawing(int(state.range(0)), ports);
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench-ports.dwg");
  SearchAroundPort(ports.front());  // builds the spatial index
  size_t next = 0;
  for (auto _ : state) {
    if (!SearchAroundPort(ports[next])) {
      state.SkipWithError("a port's searches did not find its one wire");
      break;
    }
    next = (next + 1) % ports.size();
  }
  state.counters["selections"] =
      benchmark::Counter(3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
}

}  // namespace

BENCHMARK(BM_PortSearches)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
