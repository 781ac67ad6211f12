// What the benchmarks of the cabling model share: a drawing of their own, current while it lives, and the design
// database copied into a temporary folder with the code tables loaded from it, at the scale product of the tests
// (device scale 10, block scale 0.1, drawing scale 100).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "TempDir.h"

class AcApDocument;
class AcDbDatabase;

class BenchDrawing {
 public:
  // name: the drawing's file name, as the document manager shows it.
  explicit BenchDrawing(const char* name);
  ~BenchDrawing();
  BenchDrawing(const BenchDrawing&) = delete;
  BenchDrawing& operator=(const BenchDrawing&) = delete;

 private:
  AcDbDatabase* db_;
  AcApDocument* doc_;
};

// Copies the installation's design database into dir, points the database library at the copy and loads the code
// tables the device model reads; false (with a line on stderr naming the program) when that cannot be done.
bool LoadBenchDesign(TempDir& dir, const char* program);

// One side of a pair measured warm: its first repetition starts with a run of its own that is not recorded, so
// that neither side pays for the heap the other warmed. Each run gives the seconds of the side's own work, or a
// negative value with what went wrong in error; the counter us_per_device divides the time by count.
void RunWarmSide(benchmark::State& state, const std::function<double(const char*& error)>& run, int count, bool& warm);
