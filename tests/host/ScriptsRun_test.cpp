// ./scripts/run as a designer uses it, at a pseudo-terminal and with other input, on the build under test (not built
// again) and a user folder, registry and runtime folder of the test's own. What a run changes (the design database,
// the settings, the drawings) stays in the user folder: the build's stage is never written, the build's tools take
// what a run adds, saved work is never overwritten, and ending with unsaved changes asks first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

const std::string kProgram = VALMO_PROGRAM_DIR;
const std::string kBuild = kProgram + "/../..";
const std::string kRun = VALMO_TEST_SOURCE_DIR "/../scripts/run";

class ScriptsRun : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string environment() const {
    return "env -u PLATFORM_LOG_FILE VALMO_RUN_BUILT=1 VALMO_BUILD_DIR=" + kBuild +
           " VALMO_HOME=" + dir.HostFile("home") + " PLATFORM_REGISTRY_FILE=" + dir.HostFile("registry") +
           " PLATFORM_RUNTIME_DIR=" + dir.HostFile("runtime") + " ";
  }

  // A session at a terminal: the steps (see pty_session.py) typed into ./scripts/run with the arguments.
  std::string atTerminal(const std::string& steps, const std::string& arguments = "") {
    dir.Write("steps", PfGbkToUtf8(steps));
    out = RunShell("cd " + dir.HostPath() + " && /usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/pty_session.py " +
                       dir.HostFile("steps") + " -- " + environment() + kRun + " " + arguments,
                   &status);
    return out;
  }

  // A run with the text as its input (not a terminal).
  std::string piped(const std::string& input, const std::string& arguments = "") {
    dir.Write("input", PfGbkToUtf8(input));
    out = RunShell(
        "cd " + dir.HostPath() + " && " + environment() + kRun + " " + arguments + " < " + dir.HostFile("input"),
        &status);
    return out;
  }

  std::string home(const std::string& relative) const { return dir.HostFile("home/" + relative); }

  // The drawing's LINE entities as "x0,y0 x1,y1" lines, read by ezdxf.
  std::string lines(const std::string& drawing) const {
    return pfRunPython(dir,
                       "import sys, ezdxf\n"
                       "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                       "    print('%g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n",
                       drawing);
  }

  TempDir dir;
  std::string out;
  int status = -1;
};

// The designer places a socket with a database command, cancels, draws a wire with pmbx and ends: Korvel writes the
// wire type DEFAULT back into the design database at unload. That is the user's database; the build's stays as it
// was built, and the build's palette step, given a catalogue with a kind that has no symbol, notes it and goes on.
TEST_F(ScriptsRun, ARunChangesTheUsersDatabaseAndNeverWhatTheBuildReads) {
  const std::string staged = ReadWholeFile(kProgram + "/support/TwDb.mdb");
  ASSERT_FALSE(staged.empty());
  atTerminal(
      "expect Command: \n"
      "type rybz\n"
      "expect Command: \n"
      "type xxcz1\n"
      "pause 1\n"
      "type 4000,12000\n"
      "pause 1\n"
      "type <ESC>\n"
      "expect Command: \n"
      "type pmbx\n"
      "pause 1\n"
      "type 3000,3000\n"
      "pause 0.5\n"
      "type 3700,12000\n"
      "pause 0.5\n"
      "type \n"
      "expect 指定起点\n"
      "eof\n"
      "expect Save changes to\n"
      "eof\n");
  EXPECT_EQ(status, 0);
  // The platform's log lines go to the log file. The wire's catalogue entry (the wire type taken into the catalogue)
  // has no property table, and placing it asks for none.
  for (const char* logged : {"OutputDebugString", "Microsoft.Jet", "keep-focus", "dialog #"})
    EXPECT_FALSE(contains(out, logged)) << logged;
  const std::string log = ReadWholeFile(home("platform.log"));
  EXPECT_FALSE(log.empty());
  EXPECT_FALSE(contains(log, "no such table")) << log;
  EXPECT_FALSE(contains(log, "DB_E_NOTABLE")) << log;
  EXPECT_EQ(ReadWholeFile(kProgram + "/support/TwDb.mdb"), staged) << "the stage's database was written";
  const std::string users = home("Program/support/TwDb.mdb");
  EXPECT_EQ(SqlDump(users, "SELECT count(*) FROM InDoorDevTbl WHERE ProName = 'DEFAULT'"), "1");

  // The palette step on a catalogue that holds the run's wire type: a note and no picture for it, the others drawn.
  int built = -1;
  const std::string tool = RunShell(std::string(VALMO_SUPPORTBUILD) + " paletteimages " + users + " " + kProgram +
                                        "/support/Template " + dir.HostFile("PaletteImage"),
                                    &built);
  EXPECT_EQ(built, 0) << tool;
  EXPECT_TRUE(contains(tool, "no template symbol draws the device kind DEFAULT")) << tool;
  EXPECT_TRUE(dir.Exists(PfGbkToUtf8("PaletteImage/交换机/接入交换机.bmp")));
  EXPECT_EQ(RunShell("find " + dir.HostFile("PaletteImage") + " -name 'DEFAULT*'"), "");
}

// Saved work stays: the user's floor plan is the demo plan only the first time, a drawing named on the command line
// opens where it is (a new one starts as a copy of the demo plan), and ending with unsaved changes asks first: No
// keeps the file, Cancel goes on, Yes saves; without an answer (piped input) the file is kept as it was.
TEST_F(ScriptsRun, SavedWorkStaysAndEndingWithUnsavedChangesAsksFirst) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string plan = home("drawings/floorplan.dxf");
  atTerminal(
      "expect Command: \n"
      "type LINE 0,0 100,100\n"
      "type \n"
      "expect Command: \n"
      "type QSAVE\n"
      "expect Command: \n"
      "eof\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains(out, "a copy of the demo floor plan")) << out;
  EXPECT_FALSE(contains(out, "Save changes to")) << out;
  EXPECT_TRUE(contains(lines(plan), "0,0 100,100\n"));

  atTerminal(
      "expect Command: \n"
      "type LINE 0,0 200,0\n"
      "type \n"
      "expect Command: \n"
      "eof\n"
      "expect Save changes to\n"
      "type No\n");
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(contains(out, "a copy of the demo floor plan")) << out;
  EXPECT_TRUE(contains(out, "floorplan.dxf? [Yes/No/Cancel]")) << out;
  EXPECT_TRUE(contains(lines(plan), "0,0 100,100\n"));
  EXPECT_FALSE(contains(lines(plan), "0,0 200,0\n"));

  atTerminal(
      "expect Command: \n"
      "type LINE 0,0 300,0\n"
      "type \n"
      "expect Command: \n"
      "eof\n"
      "expect Save changes to\n"
      "type Cancel\n"
      "expect Command: \n"
      "type CIRCLE 0,0 50\n"
      "expect Command: \n"
      "type QUIT\n"
      "expect Save changes to\n"
      "type Yes\n",
      "my-plan.dxf");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains(out, "my-plan.dxf, a copy of the demo floor plan")) << out;
  EXPECT_TRUE(contains(lines(dir.HostFile("my-plan.dxf")), "0,0 300,0\n"));

  const std::string before = ReadWholeFile(dir.HostFile("my-plan.dxf"));
  piped("LINE 0,0 400,0\n\n", "my-plan.dxf");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains(out, "No answer: the drawing is kept as it was saved last.")) << out;
  EXPECT_EQ(ReadWholeFile(dir.HostFile("my-plan.dxf")), before);
}

// The README's first session, typed at the terminal as it is written there: the commands listed and one described,
// a picture of the plan, a 2 x 3 array of switches wired along its rows, two outlets, a wire from a switch's port to
// an outlet's port checked with xd, the outlet moved (the wire's end follows), a switch numbered in its property
// dialog, the system diagram, saved; the next session on the saved drawing finds the work there.
TEST_F(ScriptsRun, TheReadmesFirstSessionDoesTheMainJobAndTheNextSessionFindsIt) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string steps = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR
                                     "/host/readme_session.py " VALMO_TEST_SOURCE_DIR "/../README.md");
  ASSERT_TRUE(contains(steps, "type pmbx")) << steps;
  atTerminal(PfUtf8ToGbk(steps));
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(contains(out, "BlkPalette  ")) << out;
  EXPECT_TRUE(contains(out, PfGbkToUtf8("jxbz (group CusCmdGroup): 矩形布置"))) << out;
  EXPECT_FALSE(contains(out, "Unknown command")) << out;
  EXPECT_FALSE(contains(out, "Dialog step failed")) << out;
  EXPECT_FALSE(contains(out, "[Yes/No/Cancel] <Yes>")) << out;
  // xd shows both ends of the wire linked: each port lists a device's handle.
  EXPECT_TRUE(contains(out, "(1001 . \"PortLinkDevices\")")) << out;
  for (const char* picture : {"drawings/plan.png", "drawings/plan-wired.png"})
    EXPECT_TRUE(dir.Exists("home/" + std::string(picture))) << picture;

  const std::string plan = home("drawings/floorplan.dxf");
  const std::string facts = "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/session_facts.py " + plan;
  const std::string saved = RunShell(facts);
  const std::string kRowWire = PfGbkToUtf8("linked at both ends: 接入交换机 接入交换机");
  EXPECT_EQ(
      outputLines(saved),
      (std::vector<std::string>{
          PfGbkToUtf8("plan 单口信息插座 at 4000,11000"), PfGbkToUtf8("plan 双口信息插座 at 14000,12000"),
          PfGbkToUtf8("plan 接入交换机 at 22666.7,2250 22666.7,4750 25000,2250 25000,4750 27333.3,2250 "
                      "27333.3,4750"),
          "plan wire 23266.7,2216.7 to 24400,2250, " + kRowWire, "plan wire 25600,2216.7 to 26733.3,2250, " + kRowWire,
          "plan wire 23266.7,4716.7 to 24400,4750, " + kRowWire, "plan wire 25600,4716.7 to 26733.3,4750, " + kRowWire,
          // The outlet's wire, its end on the input port of the outlet where it moved.
          PfGbkToUtf8("plan wire 23266.7,4783.3 to 3700,11000, linked at both ends: 单口信息插座 接入交换机"),
          "diagram blocks 7", "diagram wires 5", PfGbkToUtf8("numbered 接入交换机")}))
      << saved;

  atTerminal(
      "expect Command: \n"
      "type ZOOM E\n"
      "expect Command: \n"
      "eof\n");
  EXPECT_FALSE(contains(out, "[Yes/No/Cancel] <Yes>")) << out;
  EXPECT_EQ(RunShell(facts), saved);
}

// Without a terminal and without a drawing, ./scripts/run runs the demo of the main job: a wired array, two
// outlets, a wire linked at both ends that follows its moved outlet, a property edited in its dialog, the system
// diagram beside the plan, saved with its picture.
TEST_F(ScriptsRun, TheDemoPlacesWiresEditsAndDerivesTheSystemDiagram) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  piped("");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains(out, "Done: open " + home("demo/floorplan-demo.png"))) << out;
  const std::vector<std::string> facts = outputLines(
      RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/demo_facts.py " + home("demo/floorplan-demo.dxf")));
  // The array's four wires and the outlet's; the diagram holds both rows and the outlet.
  const std::string kLinked = "plan wire linked at both ends, from an output to an input";
  EXPECT_EQ(facts,
            (std::vector<std::string>{
                PfGbkToUtf8("plan devices 单口信息插座 双口信息插座 接入交换机 接入交换机 接入交换机 接入交换机 "
                            "接入交换机 接入交换机"),
                "diagram blocks 7", kLinked, kLinked, kLinked, kLinked, kLinked, PfGbkToUtf8("numbered 接入交换机")}));
  // The picture shows the plan and, right of it, the diagram: lit pixels in both.
  const std::vector<std::string> picture =
      outputLines(RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " +
                           home("demo/floorplan-demo.png") + " 0,0,780,616 800,400,954,500"));
  ASSERT_EQ(picture.size(), 3u);
  EXPECT_EQ(picture[0], "size 954 616");
  int white = 0, red = 0, other = 0;
  for (size_t i = 1; i < 3; ++i) {
    ASSERT_EQ(std::sscanf(picture[i].c_str(), "%*s white %d red %d other %d", &white, &red, &other), 3);
    EXPECT_GT(white, 100) << picture[i];
  }
}

// HELP says what every command of the system does, in the list and one by one, and an unknown command points to
// HELP.
TEST_F(ScriptsRun, HelpSaysWhatEveryCommandDoesAndAnUnknownCommandPointsToIt) {
  dir.Write("plan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
  const std::vector<std::string> commands = {"makeBlkBmp", "makeCmdDb", "insTK", "drawBlk", "yxdb",  "yxjb",
                                             "yqdb",       "yqjb",      "tcgl",  "delAtt",  "test",  "sjpxj",
                                             "bjdx",       "xxcz1",     "xxcz2", "wxap",    "wlsxj", "rybz"};
  std::string input = "HELP\n";
  for (const std::string& command : commands) input += "HELP " + command + "\n";
  piped(input + "nosuch\n", dir.HostFile("plan.dxf"));
  EXPECT_EQ(status, 0) << out;
  const size_t listed = out.find("Commands by group");
  ASSERT_NE(listed, std::string::npos) << out;
  const std::string list = out.substr(listed, out.find("\nCommand: ", listed) - listed);
  for (const std::string& command : commands) {
    EXPECT_EQ(outputLinesWith(list, "  " + command + "  ").size(), 1u)
        << command << " is listed without what it does:\n"
        << list;
  }
  EXPECT_EQ(occurrences(out, "Its prompts say what it asks."), 0u) << out;
  EXPECT_TRUE(contains(out, PfGbkToUtf8("opens the dialog 任意布置"))) << out;
  EXPECT_TRUE(contains(out, "an empty line asks again, Esc ends")) << out;
  EXPECT_TRUE(contains(out, "Unknown command \"NOSUCH\".  HELP lists the commands.")) << out;
  EXPECT_FALSE(contains(out, "F1")) << out;
}

// The curve and wall layouts do what their HELP says: yqdb takes the wall distance in plot millimetres, added to half
// the symbol's height and multiplied by the scale (5 at 1:100: 800 from the wall for the 600-high outlet); yxdb asks
// a count and places one device, half its height from the curve. The prompts are those HELP quotes.
TEST_F(ScriptsRun, TheCurveAndWallLayoutsDoWhatHelpSays) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  dir.Write("plan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
  piped(
      "HELP yqdb\nHELP yxdb\nyqdb\nxxcz1\n10000,3000\n5\n12000,3000\n\x1b\nyxdb\nxxcz1\n20000,3000\n3\n21000,"
      "3000\n\x1b\nQSAVE\n",
      dir.HostFile("plan.dxf"));
  EXPECT_EQ(status, 0) << out;
  for (const char* prompt :
       {"请拾取布置设备的直线、弧线、圆<退出>", "请给出欲布置的设备离墙的距离{使用设备垂直该墙[R]}<0>",
        "请给出欲布置的设备数量 {垂直该线段[R]}<2>"})
    EXPECT_GE(occurrences(out, PfGbkToUtf8(prompt)), 2u) << "HELP quotes it and the command asks it: " << prompt;
  EXPECT_TRUE(contains(out, "a distance of 5 puts the device 500 farther from the wall")) << out;
  EXPECT_TRUE(contains(out, "it places one device")) << out;
  const std::string placed =
      RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/session_facts.py " + dir.HostFile("plan.dxf"));
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(outputLines(placed)[0], PfGbkToUtf8("plan 单口信息插座 at 10800,3000 20300,3000")) << placed;
}

// While one session of the system runs, the launcher only brings its window to the front: a second run, the demo
// or at a terminal, says that a session is running, which process it is, and that it must end first.
TEST_F(ScriptsRun, ARunWhileAnotherSessionRunsSaysWhichSessionAndThatItMustEndFirst) {
  dir.Write("first.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
  dir.Write("steps", "eof\n");
  // The first session reads its commands from a pipe held open until the others have run.
  dir.Write(
      "sessions.sh",
      "set -u\n"
      "mkfifo first.in\n"
      "(" +
          environment() + kRun +
          " first.dxf < first.in > first.out 2>&1; echo \"first $?\") &\n"
          "exec 3> first.in\n"
          "for i in $(seq 600); do grep -q 'Command:' first.out && break; sleep 0.2; done\n"
          "for p in /proc/[0-9]*; do [ \"$p/exe\" -ef home/Program/acad.exe ] && echo \"host ${p#/proc/}\"; done\n"
          "" +
          environment() + kRun +
          " < /dev/null > demo.out 2>&1; echo \"demo $?\"\n"
          "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/pty_session.py steps -- " +
          environment() + kRun +
          " > terminal.out 2>&1; echo \"terminal $?\"\n"
          "exec 3>&-\n"
          "wait\n");
  out = RunShell("cd " + dir.HostPath() + " && /bin/bash sessions.sh", &status);
  const std::vector<std::string> hosts = outputLinesWith(out, "host ");
  ASSERT_EQ(hosts.size(), 1u) << out;
  const std::string process = "process " + hosts[0].substr(5);
  EXPECT_TRUE(contains(out, "first 0")) << out;
  EXPECT_TRUE(contains(out, "demo 1")) << out;
  EXPECT_TRUE(contains(out, "terminal 1")) << out;
  for (const char* run : {"demo.out", "terminal.out"}) {
    const std::string said = dir.Read(run);
    EXPECT_TRUE(contains(said, "Another session of the system is running")) << run << ": " << said;
    EXPECT_TRUE(contains(said, process)) << run << ": " << said;
    EXPECT_TRUE(contains(said, "end it first")) << run << ": " << said;
    EXPECT_FALSE(contains(said, "The demo did not save its drawing")) << run << ": " << said;
  }
}

// A picture of model space does not depend on the bars docked at the frame: once the block palette docks (and
// narrows the drawing window) PNGOUT still gives the same view at the same size.
TEST_F(ScriptsRun, APictureOfModelSpaceStaysTheSameWhenThePaletteDocks) {
  dir.Write("plan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
  piped(
      "ZOOM E\nPNGOUT " + dir.WindowsFile("before.png") + "\nBlkPalette\nPNGOUT " + dir.WindowsFile("after.png") + "\n",
      dir.HostFile("plan.dxf"));
  EXPECT_EQ(status, 0);
  const std::string before = ReadWholeFile(dir.HostFile("before.png"));
  ASSERT_FALSE(before.empty()) << out;
  EXPECT_TRUE(ReadWholeFile(dir.HostFile("after.png")) == before) << "the picture changed when the palette docked";
}

}  // namespace
