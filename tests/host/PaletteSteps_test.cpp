// acad.exe running scripts with palette steps on a probe plug-in's palette set: docking at the frame's left edge
// and the frame's layout around it, tabs and thumbnails picked by name, hovering, pictures of the set and of the
// whole frame, and text that a thumbnail click sends to the frame being taken before the script's next line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ProbeHost.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextInOrder.h"
#include "pftext.h"

namespace {

class PaletteSteps : public ::testing::Test {
 protected:
  // Runs acad.exe with the palette probe as its only plug-in; the output is what the command line showed (UTF-8).
  std::string run(const std::string& scriptGbk) { return RunProbeScript(dir, VALMO_PALETTE_PROBE, scriptGbk, &status); }

  // The count of one kind of pixel ("white", "red", "other": lit, neither) in a rectangle of a picture.
  int pixels(const std::string& png, const std::string& rect, const std::string& kind) {
    std::istringstream stats(
        RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(png) + " " + rect));
    std::string word;
    while (stats >> word)
      if (word == kind && stats >> word) return std::atoi(word.c_str());
    return -1;
  }

  TempDir dir;
  int status = -1;
};

TEST_F(PaletteSteps, DockedSetTakesTheLeftEdgeAndTheDrawingGetsTheRest) {
  const std::string out =
      run("PROBEPAL\n"
          "> framepng " +
          dir.WindowsFile("docked.png") +
          "\n"
          "> palette 探针面板\n"
          "> png " +
          dir.WindowsFile("set.png") +
          "\n"
          "PROBEHIDE\n"
          "> framepng " +
          dir.WindowsFile("hidden.png") + "\n");
  EXPECT_EQ(status, 0);
  // Each tab has the set's width when it is made, before it is added; the set floats until it is docked.
  EXPECT_TRUE(TextInOrder(out, {"[甲组 made 2", "[乙组 made 2", "[floating 1]", "[docked 1, drawing window from x 270]",
                                "[hidden, drawing window from x 0]"}));
  EXPECT_EQ(out.find("Dialog step failed"), std::string::npos) << out;
  // The docked set: its title strip and tabs at the frame's left; the drawing (black) beside it.
  EXPECT_GT(pixels("docked.png", "0,0,270,40", "white"), 20);
  EXPECT_GT(pixels("docked.png", "0,0,270,40", "other"), 2000);
  EXPECT_EQ(pixels("docked.png", "300,100,700,400", "other"), 0);
  EXPECT_EQ(pixels("hidden.png", "0,100,270,400", "other"), 0);
  // The set alone: title text in white on its strip, the tabs in grey.
  EXPECT_GT(pixels("set.png", "0,0,270,18", "white"), 20);
  EXPECT_GT(pixels("set.png", "0,18,270,36", "other"), 500);
}

// The first tab's thumbnails send their text as WM_COPYDATA to the frame, the second's by sendStringToExecute.
TEST_F(PaletteSteps, TabsAndThumbnailsArePickedByNameAndTheClickSendsItsTextBeforeTheNextLine) {
  const std::string out =
      run("PROBEPAL\n"
          "> palette 探针面板\n"
          "> hover 接入交换机\n"
          "> thumb 接入交换机\n"
          "PROBENEXT\n"
          "> tab 乙组\n"
          "> thumb #1\n"
          "PROBENEXT\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(
      TextInOrder(out, {"[tab 甲组 active]", "[hover 接入交换机]", "[clicked 接入交换机]", "[said, answered 1 \"\"]",
                        "[next]", "[tab 乙组 active]", "[clicked B2]", "[said, answered 1 \"\"]", "[next]"}));
  EXPECT_EQ(out.find("Dialog step failed"), std::string::npos) << out;
}

TEST_F(PaletteSteps, ClickWhileACommandWaitsCancelsItAndRunsTheSentCommandBeforeTheScriptGoesOn) {
  const std::string out =
      run("PROBEPAL\n"
          "PROBEWAIT\n"
          "> palette 探针面板\n"
          "> thumb A2\n"
          "PROBENEXT\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out, {"Wait: ", "[clicked A2]", "[wait cancelled]", "[said, answered 1 \"\"]", "[next]"}));
  EXPECT_EQ(out.find("waited for"), std::string::npos) << out;
}

TEST_F(PaletteSteps, StepsThatCannotBeDoneAreReportedAndTheScriptGoesOn) {
  const struct {
    const char* step;
    const char* reason;
  } cases[] = {
      {"> tab 甲组", "no palette set was chosen"},
      {"> palette 无此面板", "no palette set 无此面板 exists"},
      {"> palette 探针面板\n> tab 丙组", "the palette set has no tab 丙组"},
      {"> palette 探针面板\n> tab 乙组\n> thumb A1", "the tab 乙组 shows no thumbnail A1"},
      {"> palette 探针面板\n> thumb #9", "the tab 乙组 shows no thumbnail #9"},
  };
  std::string script = "PROBEPAL\n";
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    script += std::string(c.step) + "\nPROBENEXT\n";
    expected.push_back(std::string("Dialog step failed: ") + c.reason);
    expected.push_back("[next]");
  }
  const std::string out = run(script);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out, expected));
  EXPECT_EQ(out.find("[clicked"), std::string::npos) << out;
}

// Palette thumbnails decode their pictures with GDI+, which the host starts for its plug-ins.
TEST_F(PaletteSteps, APlugInDecodesImagesWithTheHostsGdiplus) {
  // A 2 by 1 bitmap of 24 bits: a 54-byte header, then one row of two pixels padded to 8 bytes.
  const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,  0,   0,   0,   2, 0, 0,
                               0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0, 8, 0,   0,   0,   0,   0, 0, 0,
                               0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0, 0, 255, 255, 255, 255, 0, 0};
  dir.Write("dot.bmp", std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
  const std::string out = run("PROBEIMAGE " + dir.WindowsFile("dot.bmp") + "\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out, {"[image status 0, 2 by 1]"}));
}

}  // namespace
