// acad.exe flashing a device of the demo plan through Korvel's exported RadianceEnts, with the script's wait steps
// letting the timer run: pictures taken mid-flash show the device left out between ticks, and
// once the flash is over the picture and the saved drawing are exactly as before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProbeHost.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"

namespace {

struct PictureStats {
  int white = -1, red = -1, other = -1;
  int lit() const { return white + red + other; }
};

class KorvelFlash : public ::testing::Test {
 protected:
  PictureStats Stats(const std::string& png) {
    std::istringstream in(RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(png) +
                                   " 0,0,4000,4000"));
    PictureStats stats;
    std::string word;
    while (in >> word) {
      if (word == "white") in >> stats.white;
      if (word == "red") in >> stats.red;
      if (word == "other") in >> stats.other;
    }
    return stats;
  }
  std::string Read(const std::string& file) {
    std::ifstream in(dir.HostFile(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The ENTITIES section of a saved drawing.
  std::string Entities(const std::string& file) {
    const std::string text = Read(file);
    const size_t start = text.find("ENTITIES");
    const size_t end = text.find("ENDSEC", start);
    return start == std::string::npos ? std::string() : text.substr(start, end - start);
  }

  TempDir dir;
  int status = -1;
};

TEST_F(KorvelFlash, ADeviceBlinksInTheTimeGivenAndIsThenExactlyAsBefore) {
  dir.Write("plan.dxf", [] {
    std::ifstream in(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }());
  // A first flash zooms to the socket and ends: the picture and drawing "before" show that view.
  std::string script =
      "PROBEFLASH 4A 300\n"
      "> wait 1200\n"
      "PROBEFLASHING\n"
      "PNGOUT " +
      dir.WindowsFile("before.png") +
      "\n"
      "SAVEAS " +
      dir.WindowsFile("before.dxf") +
      "\n"
      "PROBEFLASH 4A 2000\n";
  const int kMid = 8;
  for (int i = 0; i < kMid; ++i)
    script += "PNGOUT " + dir.WindowsFile("mid" + std::to_string(i) + ".png") + "\n> wait 60\n";
  // The flash outlasts the pictures taken during it even on a busy machine, where each picture takes longer.
  script += "> wait 2500\nPROBEFLASHING\nPNGOUT " + dir.WindowsFile("after.png") + "\nSAVEAS " +
            dir.WindowsFile("after.dxf") + "\n";
  const std::string out = RunProbeScript(dir, VALMO_FLASH_PROBE, script, &status, dir.WindowsFile("plan.dxf"));
  ASSERT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Flash 1.")) << out;
  EXPECT_TRUE(contains(out, "Flash 2.")) << out;
  EXPECT_EQ(2u, occurrences(out, "Flashing: 0.")) << out;

  const PictureStats before = Stats("before.png");
  ASSERT_GT(before.lit(), 0);
  // The socket's lines lie on layer 0 inside its block and take the red of the reference's layer, whatever the
  // reference's own colour: what blinks is the socket itself, left out between ticks and shown again.
  ASSERT_GT(before.red, 0);
  bool sawLeftOut = false;
  for (int i = 0; i < kMid; ++i) {
    const PictureStats mid = Stats("mid" + std::to_string(i) + ".png");
    sawLeftOut |= mid.red == 0;
  }
  EXPECT_TRUE(sawLeftOut) << "the device left out between ticks";
  EXPECT_TRUE(Read("before.png") == Read("after.png")) << "the picture after the flash is the one before it";
  const std::string entities = Entities("before.dxf");
  ASSERT_FALSE(entities.empty());
  EXPECT_EQ(entities, Entities("after.dxf")) << "the drawing is as it was";
}

}  // namespace
