// The interleaved runs and the ratio report of PairedRatio.h.
#include "PairedRatio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Runs the registered benchmarks and prints how each measured side compares with its reference.
// RunPairedBenchmarks adds its default flags and hands a PairReporter to the library, which calls
// ReportRuns as results arrive and Finalize after the last. ReportRuns collects one sample per
// repetition under the benchmark's name, and Finalize looks up both names of a pair and divides
// their medians.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  // An even count averages the middle two: 1, 2, 4, 9 gives 3. The list must not be empty, which
  // Finalize checks first, or n / 2 - 1 would wrap round.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class PairReporter : public benchmark::ConsoleReporter {
 public:
  explicit PairReporter(const std::vector<PairedRatio>& pairs) : m_pairs(pairs) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Repetitions also produce aggregate rows such as mean and stddev, which must not be counted
      // as samples.
      if (run.iterations > 0 && !run.error_occurred && run.run_type == Run::RT_Iteration) {
        // The accumulated time covers all iterations: 2 s over 4 gives 0.5 s. The function name
        // leaves out arguments, so "CopyLarge/1000" is found as "CopyLarge".
        m_seconds[run.run_name.function_name].push_back(run.real_accumulated_time / double(run.iterations));
        for (const auto& [name, counter] : run.counters)
          m_counters[run.run_name.function_name + "#" + name].push_back(counter.value);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-20s %10s %23s %20s %10s %23s %8s %6s\n", "ours", "median ms", "[min, max]", "reference",
                "median ms", "[min, max]", "ratio", "goal");
    for (const PairedRatio& pair : m_pairs) {
      if (!pair.counter.empty()) continue;
      // An unknown name gets an empty list here and ends up as "not measured".
      const std::vector<double>& ours = m_seconds[pair.ours];
      const std::vector<double>& reference = m_seconds[pair.reference];
      if (ours.empty() || reference.empty()) {
        std::printf("%-20s not measured\n", pair.ours.c_str());
        continue;
      }
      double ratio = Median(ours) / Median(reference);
      std::printf("%-20s %10.4g [%10.4g, %10.4g] %20s %10.4g [%10.4g, %10.4g] %8.2f ", pair.ours.c_str(),
                  Median(ours) * 1e3, *std::min_element(ours.begin(), ours.end()) * 1e3,
                  *std::max_element(ours.begin(), ours.end()) * 1e3, pair.reference.c_str(), Median(reference) * 1e3,
                  *std::min_element(reference.begin(), reference.end()) * 1e3,
                  *std::max_element(reference.begin(), reference.end()) * 1e3, ratio);
      // A goal of 0 means the ratio is only shown; a ratio equal to the goal still meets it.
      if (pair.goal > 0)
        std::printf("%6.1f%s\n", pair.goal, ratio <= pair.goal ? "" : "  over the goal");
      else
        std::printf("%6s\n", "-");
    }
    // Counter pairs come after the time table, in the counter's own unit without the scaling to
    // ms.
    for (const PairedRatio& pair : m_pairs) {
      if (pair.counter.empty()) continue;
      const std::vector<double>& ours = m_counters[pair.ours + "#" + pair.counter];
      const std::vector<double>& reference = m_counters[pair.reference + "#" + pair.counter];
      if (ours.empty() || reference.empty()) {
        std::printf("%-20s %s not measured\n", pair.ours.c_str(), pair.counter.c_str());
        continue;
      }
      const double ratio = Median(ours) / Median(reference);
      std::printf("%-20s %s %.4g [%.4g, %.4g], %s %.4g [%.4g, %.4g], ratio %.2f", pair.ours.c_str(),
                  pair.counter.c_str(), Median(ours), *std::min_element(ours.begin(), ours.end()),
                  *std::max_element(ours.begin(), ours.end()), pair.reference.c_str(), Median(reference),
                  *std::min_element(reference.begin(), reference.end()),
                  *std::max_element(reference.begin(), reference.end()), ratio);
      if (pair.goal > 0)
        std::printf(", goal %.1f%s\n", pair.goal, ratio <= pair.goal ? "" : "  over the goal");
      else
        std::printf("\n");
    }
  }

 private:
  std::vector<PairedRatio> m_pairs;
  std::map<std::string, std::vector<double>> m_seconds;
  std::map<std::string, std::vector<double>> m_counters;  // by "benchmark#counter"
};

}  // namespace

// A ratio over its goal is only printed and does not change the exit code.
int RunPairedBenchmarks(int argc, char** argv, const std::vector<PairedRatio>& pairs, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string onlyRuns = "--benchmark_report_aggregates_only=false";
  // Placed after the program name and before the caller's flags, since the last value of a flag
  // wins. The strings must outlive Initialize, as args only points into them.
  args.insert(args.begin() + 1, {&interleave[0], &repeat[0], &onlyRuns[0]});  // the command line may override
  int count = (int)args.size();
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  PairReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
