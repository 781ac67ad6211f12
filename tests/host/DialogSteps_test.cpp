// acad.exe running scripts with dialog steps on the dialogs of a probe plug-in: typing, Tab and the edit's
// EN_KILLFOCUS, picking, checking, the keep-focus query when the command line reads on or the cursor reaches the
// drawing view, mouse moves that the plug-in's window-message watcher sees, steps kept for nested modal dialogs,
// pictures of a dialog, the close box, and failing steps that are reported while the script goes on.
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

class DialogSteps : public ::testing::Test {
 protected:
  // Runs acad.exe with the dialog probe as its only plug-in; the output is what the command line showed (UTF-8).
  std::string run(const std::string& scriptGbk) { return RunProbeScript(dir, VALMO_DIALOG_PROBE, scriptGbk, &status); }

  // The white pixels of a rectangle of a picture.
  int whitePixels(const std::string& png, const std::string& rect) {
    std::istringstream stats(
        RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(png) + " " + rect));
    std::string word;
    while (stats >> word)
      if (word == "white" && stats >> word) return std::atoi(word.c_str());
    return -1;
  }

  TempDir dir;
  int status = -1;
};

TEST_F(DialogSteps, ModelessDialogTakesKeysPicksAndKeepsTheFocusWhileTheMouseWasOverIt) {
  const std::string out =
      run("PROBEDLG\n"
          "> dialog 探针对话框\n"
          "> type 101 12a3\n"
          "> key Tab\n"
          "PROBEFOCUS\n"
          "> type 102 \"你 好\"\n"
          "> png " +
          dir.WindowsFile("before.png") +
          "\n"
          "> mouse\n"
          "PROBEFOCUS\n"
          "> select 103 \"乙 二\"\n"
          "> check 104\n"
          "> check 乙方\n"
          "> png \"" +
          dir.WindowsFile("after.png") +
          "\"\n"
          "PROBEPOINT ~10,10 5,5\n"
          "PROBEFOCUS\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out,
                          {// digits only in 101; Tab moves on and 101 tells it lost the focus
                           "[101 lost the focus: 123]",
                           // the command line reads on: the dialog, not under the mouse, lets the focus go
                           "[asked to keep the focus: lets it go]", "[102 lost the focus: ]", "[focus: drawing view]",
                           // the mouse moves over the dialog through the loop: the watcher sees it, the focus stays
                           "[watcher: mouse over the dialog]", "[asked to keep the focus: keeps it]",
                           "[focus: dialog control 102]", "[choice 1]", "[104 clicked: 1]", "[106 clicked: 1]",
                           // the cursor sample reaches the view through the loop: the watcher sees it, and the
                           // view takes the focus back
                           "[watcher: mouse over the view at", "[asked to keep the focus: lets it go]",
                           "[102 lost the focus: 你 好]", "[point 5,5]", "[focus: drawing view]"}))
      << out;
  // The check box was drawn unchecked, then checked: its mark darkens it.
  const std::string checkBox = "10,94,24,110";
  EXPECT_GT(whitePixels("before.png", checkBox), whitePixels("after.png", checkBox) + 10);
  EXPECT_NE(dir.Read("platform.log").find("keep-focus: the mouse moved over the drawing view: dialog #3001"),
            std::string::npos);
}

TEST_F(DialogSteps, StepsKeptForModalDialogsRunInsideThemNestedAsWell) {
  const std::string out =
      run("> on #3002\n"
          ">   type 201 \"模 态\"\n"
          ">   on 嵌套探针\n"
          ">     type 301 嵌套文字\n"
          ">     click IDOK\n"
          ">   end\n"
          ">   click 嵌套\n"
          ">   click IDOK\n"
          "> end\n"
          "> on #3002\n"
          ">   type 201 留下\n"
          "> end\n"
          "PROBEMODAL\n"
          "PROBEMODAL\n"
          "PROBEMODAL\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out, {"[3003 holds 嵌套文字]", "[nested ended 1]", "[3002 holds 模 态]", "[modal ended 1]",
                                // the second block leaves its dialog open: it is cancelled, and the script goes on
                                "The dialog #3002 is still open after its steps: it is cancelled.", "[modal ended 2]",
                                // no steps are left for the third opening: nothing answers it
                                "[modal ended 2]"}))
      << out;
}

TEST_F(DialogSteps, APickFromInsideAModalDialogTakesTheScriptsNextItems) {
  const std::string out =
      run("> on #3002\n"
          ">   click 拾取\n"
          ">   type 201 之后\n"
          ">   click IDOK\n"
          "> end\n"
          "PROBEMODAL\n"
          "3,4\n"
          "PROBEPOINT\n"
          "5,6\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(TextInOrder(out, {"[3002 hidden while picking]", "Pick: ", "[picked 3,4]", "[3002 shown again]",
                                "[3002 holds 之后]", "[modal ended 1]", "[point 5,6]"}))
      << out;
}

TEST_F(DialogSteps, FailingStepsAreReportedAndTheScriptGoesOn) {
  struct Case {
    const char* step;
    const char* reason;
  };
  const Case cases[] = {
      {"> type 555 x", "the dialog has no control 555"},
      {"> type 104 x", "the control 104 takes no typing"},
      {"> select 103 #3", "entry #3 is out of range (the list holds 3)"},
      {"> select 103 丁", "the list holds no entry \"丁\""},
      {"> check 107", "the control 107 is no check box or radio button"},
      {"> uncheck 105", "a radio button is unchecked by checking another of its group"},
      {"> key F13", "there is no key F13"},
      {"> press 101", "there is no step \"press\""},
      {"> type 101", "\"type\" takes 2 words after it"},
      {"> type 101 \"open", "a text in quotes has no closing quote"},
      {"> end", "no \"> on\" block is open"},
      {"> wait soon", "the time soon is no number of milliseconds"},
      {"> wait", "\"wait\" takes 1 words after it"},
      {"> dialog #999", "no dialog #999 is open"},
      {"> check 甲方", "no dialog was chosen (\"> dialog\")"},
  };
  std::string script = "PROBEDLG\n> dialog #3001\n> check 甲方\n";
  for (const Case& c : cases) script += std::string(c.step) + "\n";
  script +=
      "> on #3003\n"
      ">   close\n"
      "PROBEFOCUS\n"
      "> end\n"
      "> on #3002\n"
      ">   click 嵌套\n"
      ">   click IDOK\n"
      "> end\n"
      "PROBEMODAL\n"
      "> on #3002\n"
      ">   click IDOK\n";  // no "> end" before the script ends
  const std::string out = run(script);
  EXPECT_EQ(status, 0);
  for (const Case& c : cases)
    EXPECT_TRUE(TextInOrder(out, {std::string("Dialog step failed: ") + c.reason + ": " + c.step})) << c.step;
  EXPECT_TRUE(
      TextInOrder(out, {"Dialog step failed: a \"> on\" block holds dialog steps only; the line is passed over",
                        // the nested dialog has no close box: its steps fail and it is cancelled
                        "Dialog step failed: the dialog has no close box: > close",
                        "The dialog #3003 is still open after its steps: it is cancelled.", "[nested ended 2]",
                        "[modal ended 1]", "Dialog step failed: the block has no \"> end\"; it is kept as it stands"}))
      << out;
  // The command line inside the block was passed over, not run.
  EXPECT_EQ(out.find("[focus:"), std::string::npos) << out;
}

TEST_F(DialogSteps, TheCloseBoxClosesTheModelessDialogAndTheViewTakesTheFocus) {
  const std::string out =
      run("PROBEDLG\n"
          "> dialog 探针对话框\n"
          "> type 102 abc\n"
          "> mouse 102\n"
          "> close\n"
          "PROBEFOCUS\n"
          "> close\n");
  EXPECT_TRUE(TextInOrder(out, {"[watcher: mouse over the dialog]", "[close box]", "[102 lost the focus: abc]",
                                "[focus: drawing view]", "Dialog step failed: the dialog is no longer open: > close"}))
      << out;
  // Hidden, the dialog is not asked whether it keeps the focus.
  EXPECT_EQ(out.find("[asked to keep the focus"), std::string::npos) << out;
}

TEST_F(DialogSteps, ACursorSampleAtTheCommandPromptMovesTheMouseOverTheViewWithoutACommand) {
  const std::string out =
      run("PROBEDLG\n"
          "> dialog #3001\n"
          "> type 101 5\n"
          "> mouse\n"
          "PROBEFOCUS\n"
          "~10,10\n"
          "PROBEFOCUS\n");
  EXPECT_TRUE(TextInOrder(
      out, {"[asked to keep the focus: keeps it]", "[focus: dialog control 101]", "[watcher: mouse over the view at",
            "[asked to keep the focus: lets it go]", "[101 lost the focus: 5]", "[focus: drawing view]"}))
      << out;
  EXPECT_EQ(out.find("Unknown command"), std::string::npos) << out;
}

}  // namespace
