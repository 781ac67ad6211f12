// What the benchmarks of the cabling model share: a drawing of their own, current while it lives, and the design
// database copied into a temporary folder with the code tables loaded from it, at the scale product of the tests
// (device scale 10, block scale 0.1, drawing scale 100).
#pragma once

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
