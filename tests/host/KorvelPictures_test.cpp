// End to end in the host with Sabrin, Korvel and a probe, on a copy of the installation and the demo floor plan:
// a block picker over the plan's blocks and 30 generated ones is paged, clicked and held with the right button;
// a JPEG and an icon are loaded into the picture holder, drawn into the dialog and saved; a folder of 20 pictures
// is converted; closing the drawing closes the picker's dialog and the host ends well. The printed names are
// checked against ezdxf's reading of the plan, the files with PIL, the dialog through its pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

// Writes the pictures of the test: photo.jpg (120 x 80, four coloured quadrants), icon.ico (16 and 32 pixels) and
// in\P00.jpg .. in\P19.jpg of sizes 20 + i by 10 + i.
const char kMakePictures[] = R"(
import sys
from PIL import Image
folder = sys.argv[1]
def quadrants(w, h):
    image = Image.new('RGB', (w, h))
    for y in range(h):
        for x in range(w):
            top, left = y < h // 2, x < w // 2
            image.putpixel((x, y), (255, 0, 0) if top and left else (0, 255, 0) if top else (0, 0, 255) if left else (255, 255, 0))
    return image
quadrants(120, 80).save(folder + '/photo.jpg', quality=95)
quadrants(32, 32).save(folder + '/icon.ico', sizes=[(16, 16), (32, 32)])
import os
os.makedirs(folder + '/in', exist_ok=True)
os.makedirs(folder + '/out', exist_ok=True)
for i in range(20):
    quadrants(20 + i, 10 + i).save(folder + '/in/P%02d.jpg' % i)
)";

// "FORMAT WxH" of each file as PIL reads it, one line each; "missing" for a file that is not there.
const char kReadPictures[] = R"(
import sys, os
from PIL import Image
for path in sys.argv[1:]:
    if not os.path.exists(path):
        print('missing'); continue
    i = Image.open(path); print('%s %dx%d' % (i.format, i.size[0], i.size[1]))
)";

// The named block definitions of a DXF file in table order, one a line, as ezdxf reads them.
const char kBlockNames[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for record in doc.block_records:
    if '*' not in record.dxf.name: print(record.dxf.name)
)";

// A picture's pixels: the count of pixels near a colour inside a box (x0 y0 x1 y1).
const char kCountColour[] = R"(
import sys
from PIL import Image
i = Image.open(sys.argv[1]).convert('RGB')
x0, y0, x1, y1, r, g, b = map(int, sys.argv[2:9])
n = 0
for y in range(y0, min(y1, i.size[1])):
    for x in range(x0, min(x1, i.size[0])):
        p = i.getpixel((x, y))
        n += abs(p[0] - r) < 40 and abs(p[1] - g) < 40 and abs(p[2] - b) < 40
print(n)
)";

std::string python(const char* program, const std::string& arguments) {
  TempDir scripts;
  scripts.Write("p.py", program);
  return RunShell("/usr/bin/python3 " + scripts.HostFile("p.py") + " " + arguments);
}

class KorvelPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("floorplan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_PICTURES_PROBE + "\n");
    python(kMakePictures, dir.HostPath());
  }
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }
  void run(std::string script) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
      script.replace(at, 1, dir.WindowsPath() + "\\");
    out = install.RunHost(PfGbkToUtf8(script), dir.WindowsFile("floorplan.dxf"), &status);
  }
  int count(const std::string& png, const char* box, const char* colour) {
    return std::atoi(python(kCountColour, dir.HostFile(png) + " " + box + " " + colour).c_str());
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(KorvelPictures, APickerPagesClicksAndEnlargesBlocksPicturesAreDrawnAndSavedAndTheDrawingClosesIt) {
  run("PICKERGEN\n"
      "PICKER\n"
      "> dialog 图块选择\n"
      "> png @page0.png\n"
      "PICKERPAGE\n"
      "> dialog 图块选择\n"
      "> mclick left 3 10,10\n"
      "> mdown right 5 10,10\n"
      "> png @enlarged.png\n"
      "> mup right 4 10,10\n"
      "> png @page1.png\n"
      "PICTURES @\n"
      "> dialog 图块选择\n"
      "> png @pictures.png\n"
      "PICTURECONVERT @\n"
      "CLOSE\n");
  ASSERT_EQ(0, status);
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "Dialog step failed"));
  // Kept beside the test program for looking at.
  const std::string kept = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/KorvelPictures_";
  for (const char* png : {"page0.png", "enlarged.png", "page1.png", "pictures.png"})
    std::filesystem::copy_file(dir.HostFile(png), kept + png, std::filesystem::copy_options::overwrite_existing);

  // The picker offers the plan's named blocks and the 30 generated ones, 25 a page.
  std::vector<std::string> names = outputLines(python(kBlockNames, dir.HostFile("floorplan.dxf")));
  while (!names.empty() && names.back().empty()) names.pop_back();
  for (int i = 1; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "GEN%02d", i);
    names.push_back(name);
  }
  const int pages = int(names.size() + 24) / 25;
  ASSERT_GE(names.size(), 29u);
  EXPECT_TRUE(contains(out, "[picker] blocks " + std::to_string(names.size()) + " pages " + std::to_string(pages)));
  EXPECT_TRUE(contains(out, "[picker] page 1 turned 1"));
  // The click on the fourth cell of the second page chose block 28; the right button, held on the sixth cell and
  // released over the fifth, chose nothing.
  EXPECT_EQ(std::vector<std::string>{"[picker] BtnList " + names[28]}, outputLinesWith(out, "[picker] BtnList"));

  // The enlarged preview covers the picker while the button is held (one preview's border in place of 25).
  const char kPickerBox[] = "10 30 270 270";
  const int gridLines = count("page1.png", kPickerBox, "255 255 255");
  EXPECT_LT(count("enlarged.png", kPickerBox, "255 255 255"), gridLines / 2);

  // The photo drawn upright in the dialog: red above, blue below; the icon beside it.
  EXPECT_GT(count("pictures.png", "303 40 360 60", "255 0 0"), 500);
  EXPECT_GT(count("pictures.png", "303 80 360 100", "0 0 255"), 500);
  EXPECT_TRUE(contains(out, "[pictures] photo 1 3175x2117 icon 1 847x847"));
  EXPECT_TRUE(contains(out, "[pictures] saved 1 1"));
  EXPECT_EQ("BMP 120x80\nICO 32x32\n",
            python(kReadPictures, dir.HostFile("photo.bmp") + " " + dir.HostFile("icon.bmp")));

  // One converted file per picture, each with its source's size.
  EXPECT_TRUE(contains(out, "[pictures] converted 1"));
  std::string files, expected;
  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "out/P%02d.bmp", i);
    files += " " + dir.HostFile(name);
    expected += "BMP " + std::to_string(20 + i) + "x" + std::to_string(10 + i) + "\n";
  }
  EXPECT_EQ(expected, python(kReadPictures, files));

  // Closing the drawing destroyed the picker's dialog, before the plug-ins were unloaded.
  const size_t closed = out.find("[picker] the dialog is destroyed");
  ASSERT_NE(std::string::npos, closed);
  EXPECT_LT(out.find("The drawing is closed."), std::string::npos);
  EXPECT_LT(closed, out.find("The drawing is closed."));
}

}  // namespace
