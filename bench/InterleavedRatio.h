// A ratio of two sides measured warm and interleaved: each side runs once unrecorded, then the sides alternate for
// a number of repetitions; the report gives each side's median with its spread (lowest and highest) and the ratio
// of the medians.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

// The benchmark names of one repetition of a side: "<side>/warm-up" and "<side>/rep<i>".
inline std::string RunName(const std::string& side, int repetition) {
  return repetition < 0 ? side + "/warm-up" : side + "/rep" + std::to_string(repetition);
}

// Registers the warm-ups, then the repetitions alternating between the sides (in registration order, which is the
// order they run in).
inline void RegisterInterleaved(const std::string& first, const std::function<void(benchmark::State&)>& runFirst,
                                const std::string& second, const std::function<void(benchmark::State&)>& runSecond,
                                int repetitions, int iterations) {
  for (int r = -1; r < repetitions; ++r) {
    const bool secondFirst = r % 2 != 0;  // alternate which side opens each pair
    for (int k = 0; k < 2; ++k) {
      const bool isFirst = (k == 0) != secondFirst;
      benchmark::RegisterBenchmark(RunName(isFirst ? first : second, r).c_str(), isFirst ? runFirst : runSecond)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(iterations);
    }
  }
}

class Reporter : public benchmark::ConsoleReporter {
 public:
  // The ratio reported is numerator / denominator; `what` names it.
  Reporter(std::string numerator, std::string denominator, std::string what)
      : mNumerator(std::move(numerator)), mDenominator(std::move(denominator)), mWhat(std::move(what)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find("/iterations"));
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos || name.compare(slash + 1, 3, "rep") != 0) continue;  // warm-ups
      mSeconds[name.substr(0, slash)].push_back(run.real_accumulated_time / double(run.iterations));
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto top = mSeconds.find(mNumerator), bottom = mSeconds.find(mDenominator);
    if (top == mSeconds.end() || bottom == mSeconds.end()) return;
    const double a = Median(top->second), b = Median(bottom->second);
    Print(mNumerator, top->second);
    Print(mDenominator, bottom->second);
    if (b > 0)
      std::printf("%s: %s / %s = %.2f (medians)\n", mWhat.c_str(), mNumerator.c_str(), mDenominator.c_str(), a / b);
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  static void Print(const std::string& side, const std::vector<double>& values) {
    const auto range = std::minmax_element(values.begin(), values.end());
    std::printf("%s: median %.3f ms over %zu repetitions (spread %.3f to %.3f ms)\n", side.c_str(),
                Median(values) * 1e3, values.size(), *range.first * 1e3, *range.second * 1e3);
  }

  std::string mNumerator, mDenominator, mWhat;
  std::map<std::string, std::vector<double>> mSeconds;
};

}  // namespace benchratio
