// Timing drawings opened with the host's reader, shared by the benchmarks that open drawings.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Each repetition opens the file into a new database. Freeing it is not timed; with settleHeap the allocator also
// gives its freed memory back untimed, so each opening starts from a heap as a host program's first opening does.
void TimeDrawingOpens(benchmark::State& state, const std::string& file, bool settleHeap);
