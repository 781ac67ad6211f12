// Ratios of a measured side to its reference in the same run: every benchmark is repeated with the repetitions of
// all benchmarks interleaved at random, after a warm-up of each, and the program ends with the medians, their
// spread and the ratio of each pair.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct PairedRatio {
  std::string ours;  // benchmark names
  std::string reference;
  double goal;               // the ratio ours / reference that should not be passed
  std::string counter = "";  // when given, the medians of this counter are compared instead of the times
};

// Registers nothing itself: runs the benchmarks registered before it with interleaved repetitions (the command line
// may change their count) and reports the pairs. Answers the program's exit code.
int RunPairedBenchmarks(int argc, char** argv, const std::vector<PairedRatio>& pairs, int repetitions = 9);
