// CMD5 over 100 MB of text beside md5sum over the same bytes in a file (read from the page cache).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "MD5.h"
#include "PairedRatio.h"
#include "TempDir.h"

namespace {

// Times two ways of hashing one random printable text: CMD5 over the copy in memory, and a shell
// that starts md5sum on the copy in a file. Both sides take their input from the single Text
// behind Shared(), which main builds before the benchmarks run, so neither timing includes making
// it. The ratio of the two is reported at the end.
const size_t kBytes = 100u << 20;

struct Text {
  Text() : bytes(kBytes, 'a') {
    std::mt19937 random(116);
    for (char& ch : bytes) ch = (char)(' ' + random() % 95);  // printable: the text has no zero inside
    file = dir.HostFile("text.bin");
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    // Closing flushes the buffered tail, so md5sum finds the whole text.
    std::fclose(out);
  }
  TempDir dir;
  std::string bytes;
  std::string file;
};

Text& Shared() {
  static Text text;
  return text;
}

void DigestOurs(benchmark::State& state) {
  for (auto _ : state) {
    CMD5 md5(Shared().bytes.c_str());
    benchmark::DoNotOptimize(md5.getMD5Digest());
  }
}

void DigestMd5sum(benchmark::State& state) {
  const std::string command = "md5sum " + Shared().file + " >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shared();
  for (auto* b : {benchmark::RegisterBenchmark("DigestOurs", DigestOurs),
                  benchmark::RegisterBenchmark("DigestMd5sum", DigestMd5sum)}) {
    // Wall time, because md5sum works in a child process whose CPU time is not this process's.
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.5)->UseRealTime();
  }
  return RunPairedBenchmarks(argc, argv, {{"DigestOurs", "DigestMd5sum", 1.2}});
}
