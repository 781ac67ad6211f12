// CPicture::batConvertImageToBmp over a folder of 1,000 small JPEG pictures, beside decoding and writing the same
// pictures with stb directly, file by file. The program ends with the ratio of the two (goal: within 2x).
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "PairedRatio.h"
#include "Picture.h"
#include "TempDir.h"

namespace {

// main builds one Pictures set, points g_pictures at it and runs both benchmarks on it. One
// iteration of either side goes over the whole set, so their times compare like for like: CPicture
// is given the folder and an extension, while the stb side walks the inputs and outputs lists.
// They write to separate folders, out and stb.
const int kPictures = 1000;
const int kSide = 48;

struct Pictures {
  Pictures() {
    std::vector<unsigned char> rgb(kSide * kSide * 3);
    for (int i = 0; i < kPictures; ++i) {
      for (int p = 0; p < kSide * kSide; ++p) {
        // Column and row ramps: pixel 50 (column 2, row 1) gets 10 and 5. With 48 pixels a side
        // the largest value is 47 * 5 = 235; a side above 52 would overflow the byte.
        rgb[p * 3] = (unsigned char)(p % kSide * 5);
        rgb[p * 3 + 1] = (unsigned char)(p / kSide * 5);
        rgb[p * 3 + 2] = (unsigned char)(i % 256);
      }
      const std::string name = "in/P" + std::to_string(i) + ".jpg";
      dir.MakeFolder("in");
      stbi_write_jpg(dir.HostFile(name).c_str(), kSide, kSide, 3, rgb.data(), 90);
      inputs.push_back(dir.HostFile(name));
      outputs.push_back(dir.HostFile("stb/P" + std::to_string(i) + ".bmp"));
    }
    dir.MakeFolder("stb");
    dir.MakeFolder("out");
  }
  TempDir dir;
  std::vector<std::string> inputs, outputs;  // host paths
};

// Borrowed from main's local object; both benchmarks use it without a check, so it must be set
// before they run.
Pictures* g_pictures = nullptr;

void ConvertWithPicture(benchmark::State& state) {
  CPicture picture;
  picture.m_strImageFolder = g_pictures->dir.WindowsFile("in").c_str();
  picture.m_strImageExt = "jpg";
  picture.m_strBmpPath = g_pictures->dir.WindowsFile("out").c_str();
  for (auto _ : state) {
    if (!picture.batConvertImageToBmp()) {
      state.SkipWithError("a picture was not converted");
      break;
    }
  }
  state.counters["pictures"] = kPictures;
}

void ConvertWithStb(benchmark::State& state) {
  for (auto _ : state) {
    for (size_t i = 0; i < g_pictures->inputs.size(); ++i) {
      int w = 0, h = 0, n = 0;
      // The last argument asks for three channels whatever the file holds, to match the 3 given to
      // the writer; n only receives the file's own count.
      unsigned char* pixels = stbi_load(g_pictures->inputs[i].c_str(), &w, &h, &n, 3);
      if (pixels == nullptr || !stbi_write_bmp(g_pictures->outputs[i].c_str(), w, h, 3, pixels)) {
        state.SkipWithError("stb could not convert a picture");
      }
      // Also reached after a failed load, where freeing null does nothing.
      stbi_image_free(pixels);
    }
  }
  state.counters["pictures"] = kPictures;
}

}  // namespace

int main(int argc, char** argv) {
  Pictures pictures;  // written before any timing
  g_pictures = &pictures;
  for (auto* b : {benchmark::RegisterBenchmark("PictureConvert/CPicture", ConvertWithPicture),
                  benchmark::RegisterBenchmark("PictureConvert/stb", ConvertWithStb)})
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(0.3);
  return RunPairedBenchmarks(argc, argv, {{"PictureConvert/CPicture", "PictureConvert/stb", 2.0}}, 7);
}
