// Opening the block palette over 1,000 images (10 folders of 100 square bitmaps): the palette set with its tabs,
// strips and thumbnails, each image decoded once, beside the decoding of the same images alone through GDI+. The
// program ends with the palette's time and its ratio to the decoding.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <acdocman.h>
#include <aced.h>
#include <dbapserv.h>
#include <gdiplus.h>
#include <pfhostaccess.h>
#include <pfpath.h>

#include "BitmapFileBytes.h"
#include "TempDir.h"
#include "TwPaletteSet.h"

namespace {

const int kFolders = 10;
const int kImagesPerFolder = 100;
const int kSide = 64;

// A square 24-bit bitmap with a diagonal, shaded by its number.
std::string Bitmap(int number) {
  return BitmapFileBytes(kSide, [number](int x, int y) { return RGB(y * 4, x * 4, x == y ? 255 : number % 200); });
}

struct Images {
  Images() {
    for (int f = 0; f < kFolders; ++f)
      for (int i = 0; i < kImagesPerFolder; ++i) {
        const std::string name = "f" + std::to_string(f) + "/DEV" + std::to_string(i) + ".bmp";
        dir.Write("PaletteImage/" + name, Bitmap(f * kImagesPerFolder + i));
        files.push_back(dir.WindowsFile("PaletteImage/" + name));
      }
  }
  TempDir dir;
  std::vector<std::string> files;  // Windows paths
};

Images& Shared() {
  static Images images;
  return images;
}

std::u16string Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::u16string wide(size_t(length > 0 ? length : 1), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
  wide.resize(wide.size() - 1);
  return wide;
}

// The reference: every image decoded once, as the thumbnails decode them.
void DecodeAlone(benchmark::State& state) {
  std::vector<std::u16string> paths;
  for (const std::string& file : Shared().files) paths.push_back(Wide(file));
  for (auto _ : state) {
    int decoded = 0;
    for (const std::u16string& path : paths) {
      std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(reinterpret_cast<const WCHAR*>(path.c_str())));
      if (image != nullptr && image->GetLastStatus() == Gdiplus::Ok) ++decoded;
    }
    if (decoded != int(paths.size())) state.SkipWithError("an image could not be decoded");
  }
  state.counters["images"] = double(paths.size());
}

void OpenPalette(benchmark::State& state) {
  const CString root = Shared().dir.WindowsFile("PaletteImage").c_str();
  for (auto _ : state) {
    std::unique_ptr<CTwPaletteSet> set(new CTwPaletteSet);
    if (set->CreateBlockPalettes(root) != 1 || set->GetPaletteCount() != kFolders) {
      state.SkipWithError("the palette was not made with a tab per folder");
      break;
    }
    state.PauseTiming();  // closing it is not timed
    set.reset();
    state.ResumeTiming();
  }
  state.counters["images"] = double(kFolders * kImagesPerFolder);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0 && !run.error_occurred && run.run_type == Run::RT_Iteration) {
        std::string name = run.benchmark_name();
        name = name.substr(0, name.find("/iterations"));
        mSeconds[name] = run.real_accumulated_time / double(run.iterations);
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto palette = mSeconds.find("Palette/open"), decode = mSeconds.find("Palette/decode");
    if (palette == mSeconds.end() || decode == mSeconds.end() || decode->second <= 0) return;
    std::printf("a palette of %d images opens in %.3f s; decoding them alone takes %.3f s; palette / decoding = %.2f\n",
                kFolders * kImagesPerFolder, palette->second, decode->second, palette->second / decode->second);
  }

 private:
  std::map<std::string, double> mSeconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);  // as the host starts it for the plug-ins
  AcDbDatabase* db = new AcDbDatabase;
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench-palette.dwg");
  acedGetAcadFrame();
  Shared();  // the images are written before any timing
  benchmark::RegisterBenchmark("Palette/decode", DecodeAlone)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::RegisterBenchmark("Palette/open", OpenPalette)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
