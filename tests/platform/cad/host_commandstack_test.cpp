// The command stack: registration by group, look-up without regard to case, search order and removal.
#include <gtest/gtest.h>

#include "HostCommands.h"
#include "accmd.h"
#include "acedads.h"
#include "pfcommandline.h"

namespace {

// Exercises the command stack that acedRegCmds points to: the tests register first and second
// under two test groups, look commands up by name, and run some of them through PfRunCommand. The
// functions leave their trace in calls, where first adds 1 and second adds 10, so the total shows
// which of them ran. The stack is shared by the tests, so the fixture zeroes the count before each
// one and removes both groups after it.
int calls = 0;
void first() { ++calls; }
void second() { calls += 10; }

class CommandStackTest : public ::testing::Test {
 protected:
  void SetUp() override { calls = 0; }
  void TearDown() override {
    // The results are ignored because a test may never have registered a group or may have removed
    // it already, and removeGroup then returns eKeyNotFound.
    stack->removeGroup("TESTGROUP");
    stack->removeGroup("OTHERGROUP");
  }
  AcEdCommandStack* stack = acedRegCmds;
};

TEST_F(CommandStackTest, TheSystemRegistryHoldsTheStackWithTheHostsCommands) {
  ASSERT_NE(nullptr, stack);
  // Asserted rather than expected, since the next line dereferences the result of a look-up.
  ASSERT_NE(nullptr, stack->lookupGlobalCmd("line"));
  EXPECT_STREQ("LINE", stack->lookupGlobalCmd("Line")->globalName());
  EXPECT_STREQ("ACAD_MAIN", stack->lookupGlobalCmd("ERASE")->groupName());
}

TEST_F(CommandStackTest, CommandsAreFoundByEitherNameWithoutRegardToCase) {
  AcEdCommand* made = nullptr;
  ASSERT_EQ(Acad::eOk, stack->addCommand("TESTGROUP", "drawBlk", "huaKuai", ACRX_CMD_TRANSPARENT, first, nullptr, -1,
                                         nullptr, &made));
  EXPECT_EQ(made, stack->lookupGlobalCmd("DRAWBLK"));
  EXPECT_EQ(made, stack->lookupLocalCmd("huakuai"));
  // The local name is no key for the global look-up; the two names differ here so that the
  // look-ups can be told apart.
  EXPECT_EQ(nullptr, stack->lookupGlobalCmd("huakuai"));
  EXPECT_EQ(ACRX_CMD_TRANSPARENT, made->commandFlags());
  EXPECT_EQ(-1, made->functionCode());
  EXPECT_EQ(RTNORM, PfRunCommand("HuaKuai"));  // typed by its local name, the registered function runs
  EXPECT_EQ(1, calls);
}

TEST_F(CommandStackTest, RefusesDuplicatesAndMalformedNames) {
  ASSERT_EQ(Acad::eOk, stack->addCommand("TESTGROUP", "rybz", "rybz", 0, first));
  // Group and global name differ from the first registration only in case, and the new local name
  // does not prevent the clash.
  EXPECT_EQ(Acad::eDuplicateKey, stack->addCommand("testgroup", "RYBZ", "other", 0, second));
  // Each of these four calls spoils one argument: an empty global name, a blank inside it, a null
  // function, a null group.
  EXPECT_EQ(Acad::eInvalidInput, stack->addCommand("TESTGROUP", "", "x", 0, first));
  EXPECT_EQ(Acad::eInvalidInput, stack->addCommand("TESTGROUP", "two words", "x", 0, first));
  EXPECT_EQ(Acad::eInvalidInput, stack->addCommand("TESTGROUP", "nofunc", "nofunc", 0, nullptr));
  EXPECT_EQ(Acad::eInvalidInput, stack->addCommand(nullptr, "x", "x", 0, first));
  // The same name in another group is allowed; the newest group is searched first.
  ASSERT_EQ(Acad::eOk, stack->addCommand("OTHERGROUP", "rybz", "rybz", 0, second));
  EXPECT_STREQ("OTHERGROUP", stack->lookupGlobalCmd("rybz")->groupName());
  EXPECT_EQ(RTNORM, PfRunCommand("rybz"));
  EXPECT_EQ(10, calls) << "the newest group's function runs";
  ASSERT_EQ(Acad::eOk, stack->popGroupToTop("TESTGROUP"));
  EXPECT_STREQ("TESTGROUP", stack->lookupGlobalCmd("rybz")->groupName());
  EXPECT_EQ(RTNORM, PfRunCommand("rybz"));
  // The earlier 10 plus 1 from first; second running again would give 20.
  EXPECT_EQ(11, calls) << "after popGroupToTop the first group's function runs";
  EXPECT_EQ(Acad::eKeyNotFound, stack->popGroupToTop("NOSUCHGROUP"));
}

TEST_F(CommandStackTest, RemovingAGroupRemovesItsCommandsOnly) {
  ASSERT_EQ(Acad::eOk, stack->addCommand("TESTGROUP", "pmbx", "pmbx", 0, first));
  ASSERT_EQ(Acad::eOk, stack->addCommand("TESTGROUP", "sxjb", "sxjb", 0, first));
  ASSERT_EQ(Acad::eOk, stack->addCommand("OTHERGROUP", "ldjb", "ldjb", 0, second));
  ASSERT_EQ(Acad::eOk, stack->removeCmd("TESTGROUP", "PMBX"));
  EXPECT_EQ(nullptr, stack->lookupGlobalCmd("pmbx"));
  EXPECT_EQ(Acad::eKeyNotFound, stack->removeCmd("TESTGROUP", "pmbx"));
  // The group still holds sxjb, so there is something left to remove.
  ASSERT_EQ(Acad::eOk, stack->removeGroup("testgroup"));
  EXPECT_EQ(nullptr, stack->lookupGlobalCmd("sxjb"));
  EXPECT_NE(nullptr, stack->lookupGlobalCmd("ldjb"));
  EXPECT_EQ(Acad::eKeyNotFound, stack->removeGroup("TESTGROUP"));  // a second removal is harmless
}

}  // namespace
