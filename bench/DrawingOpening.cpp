/*
 * Times the construction of a database plus the reading of one drawing into it.
 */
#include "DrawingOpening.h"

#include <malloc.h>

#include "dbmain.h"

void TimeDrawingOpens(benchmark::State& state, const std::string& file, bool settleHeap) {
  for (auto _ : state) {
    // False builds no default drawing, because readDwgFile needs an empty database.
    auto* loaded = new AcDbDatabase(false, true);
    if (loaded->readDwgFile(file.c_str()) != Acad::eOk) state.SkipWithError("readDwgFile failed");
    state.PauseTiming();
    delete loaded;
    // The next opening must fault the trimmed pages in again.
    if (settleHeap) malloc_trim(0);
    state.ResumeTiming();
  }
}
