// The editor alone: with no host registered into it (this program never plays the host), it runs the commands that
// plug-ins register and knows none of the host's own, neither by name nor as a point typed at the prompt.
#include <gtest/gtest.h>

#include <string>

#include "accmd.h"
#include "acedads.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"

namespace {

int calls = 0;
void pluginCommand() { ++calls; }

class EditorWithoutHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = 0;
    PfEditorClearInput();
    PfCommandLineSetReader(nullptr);
    PfEditorStartCapture();
    ASSERT_EQ(Acad::eOk, acedRegCmds->addCommand("PLUGIN", "rybz", "ruoyong", 0, pluginCommand));
  }
  void TearDown() override {
    acedRegCmds->removeGroup("PLUGIN");
    PfEditorStopCapture();
    PfEditorClearInput();
  }
};

TEST_F(EditorWithoutHostTest, RunsAPluginsCommandByEitherName) {
  EXPECT_EQ(RTNORM, PfRunCommand("RYBZ"));
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, "ruoyong", 0));
  PfCommandLineType("rybz\n\n");  // typed, then repeated by Enter
  while (PfCommandLineStep()) {
  }
  EXPECT_EQ(4, calls);
}

TEST_F(EditorWithoutHostTest, KnowsNoHostCommand) {
  for (const char* name : {"LINE", "ERASE", "PEDIT", "ZOOM", "SAVE", "GRIP_STRETCH"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(name));
    EXPECT_EQ(RTERROR, PfRunCommand(name));
    EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Unknown command \"" + std::string(name) + "\"."));
  }
  EXPECT_EQ(0, calls);
}

TEST_F(EditorWithoutHostTest, APointAtThePromptIsTakenAsACommandName) {
  PfCommandLineType("5,5\n");  // the host would start an implied window here
  while (PfCommandLineStep()) {
  }
  const std::string shown = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, shown.find("Unknown command \"5,5\".")) << shown;
  EXPECT_EQ(std::string::npos, shown.find("opposite corner")) << shown;
}

}  // namespace
