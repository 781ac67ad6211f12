// Starting the host program with both plug-ins (Sabrin and Korvel load, read the design database, build their
// toolbars, and unload at the end) beside the bare host (no plug-in): acad.exe run as a child process on copies of
// the installation with a script that only ends. The program ends with the ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "ChildProcess.h"
#include "InstallationCopy.h"
#include "PairedRatio.h"
#include "TempDir.h"

namespace {

// One installation copy with its own runtime folder, registry and log.
struct Installation {
  explicit Installation(const char* pluginList) {
    dir.Write("Program/support/acad.rx", pluginList);
    dir.Write("end.scr", "ARX ?\n");
  }
  TempDir dir;
  InstallationCopy copy{dir, VALMO_PROGRAM_DIR};
};

Installation& WithPlugins() {
  static Installation installation("Sabrin.arx\nKorvel.arx\n");
  return installation;
}

Installation& Bare() {
  static Installation installation("");
  return installation;
}

// Runs the copy's acad.exe with the script and waits for it; false when it could not run or failed.
bool RunHost(const Installation& at) {
  return RunChildProcess(
      {at.copy.Acad(), "/b", at.dir.WindowsFile("end.scr")},
      {"PLATFORM_RUNTIME_DIR=" + at.dir.HostFile("run"), "PLATFORM_LOG_FILE=" + at.dir.HostFile("platform.log"),
       "PLATFORM_REGISTRY_FILE=" + at.dir.HostFile("registry")},
      at.dir.HostFile("out.txt"));
}

void StartWithPlugins(benchmark::State& state) {
  for (auto _ : state)
    if (!RunHost(WithPlugins())) state.SkipWithError("acad.exe failed");
}

void StartBare(benchmark::State& state) {
  for (auto _ : state)
    if (!RunHost(Bare())) state.SkipWithError("acad.exe failed");
}

}  // namespace

int main(int argc, char** argv) {
  WithPlugins();
  Bare();
  for (auto* b : {benchmark::RegisterBenchmark("StartWithPlugins", StartWithPlugins),
                  benchmark::RegisterBenchmark("StartBare", StartBare)}) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1.0)->UseRealTime();
  }
  return RunPairedBenchmarks(argc, argv, {{"StartWithPlugins", "StartBare", 3.0}});
}
