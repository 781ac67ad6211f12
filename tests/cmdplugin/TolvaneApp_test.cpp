// Sabrin's start-up and unload in-process, with no database beside the module (the test program's folder has
// none): the frame is titled and given icon 220, the fixed group is registered all the same, and unload takes
// every command away and releases COM only when start-up took it.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <objbase.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <accmd.h>
#include <aced.h>
#include <pfautomation.h>

#include "DbCommands.h"
#include "FixedCommands.h"
#include "SabrinResource.h"
#include "SabrinTestSupport.h"
#include "Shell.h"
#include "TempDir.h"
#include "TolvaneApp.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace tolvane_app_test {
namespace {

class TolvaneAppTest : public SabrinDrawingTest {
 protected:
  void SetUp() override {
    SabrinDrawingTest::SetUp();
    PfAutomationReset();
  }
  void TearDown() override {
    PfAutomationReset();
    SabrinDrawingTest::TearDown();
  }
  static std::string FrameTitle() {
    CString title;
    acedGetAcadFrame()->GetWindowText(title);
    return std::string(title);
  }
  // The width and height of the frame's big icon, 0 x 0 without one.
  static std::pair<int, int> FrameIconSize() {
    const HICON icon = acedGetAcadFrame()->GetIcon(TRUE);
    ICONINFO info = {};
    if (icon == NULL || !GetIconInfo(icon, &info)) return {0, 0};
    BITMAP bm = {};
    GetObject(info.hbmColor, sizeof bm, &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {int(bm.bmWidth), int(bm.bmHeight)};
  }
};

TEST_F(TolvaneAppTest, WithoutADatabaseTheFrameIsTitledAndTheFixedGroupRegistered) {
  acedGetAcadFrame()->SetWindowText("AutoCAD");
  CTolvaneApp app;
  EXPECT_EQ(AcRx::kRetOK, app.On_kInitAppMsg(PfThisModuleHandle()));
  EXPECT_EQ(VALMO_FRAME_TITLE, FrameTitle());
  EXPECT_EQ(std::make_pair(32, 32), FrameIconSize());
  ASSERT_NE(nullptr, acedRegCmds->lookupGlobalCmd("drawBlk"));
  EXPECT_STREQ(VALMO_FIXED_GROUP, acedRegCmds->lookupGlobalCmd("drawBlk")->groupName());
  EXPECT_NE(std::string::npos, Said().find("读取命令，块名时，连接数据出错!")) << Said();
  EXPECT_EQ(AcRx::kRetOK, app.On_kUnloadAppMsg(PfThisModuleHandle()));
  for (const FixedCmdEntry& entry : g_fixedCmdTable)
    EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(entry.name)) << entry.name;
  EXPECT_EQ(VALMO_FRAME_TITLE, FrameTitle()) << "the title stays after unload";
}

// Start-up's CoInitialize balanced by unload; refused (the thread chose the other model), nothing is released.
TEST_F(TolvaneAppTest, UnloadReleasesComOnlyWhenStartUpTookIt) {
  {
    CTolvaneApp app;
    app.On_kInitAppMsg(PfThisModuleHandle());
    app.On_kUnloadAppMsg(PfThisModuleHandle());
    EXPECT_EQ(S_OK, CoInitialize(NULL)) << "start-up's initialisation was released";
    CoUninitialize();
  }
  ASSERT_EQ(S_OK, CoInitializeEx(NULL, COINIT_MULTITHREADED));
  {
    CTolvaneApp app;
    app.On_kInitAppMsg(PfThisModuleHandle());
    app.On_kUnloadAppMsg(PfThisModuleHandle());
  }
  EXPECT_EQ(S_FALSE, CoInitializeEx(NULL, COINIT_MULTITHREADED)) << "the test's own initialisation was released";
  CoUninitialize();
  CoUninitialize();
}

// A launcher holding the start-up event sees it set by start-up; the running marker exists from start-up on, also
// after unload; started without a launcher, no start-up event remains.
TEST_F(TolvaneAppTest, StartUpSignalsTheLauncherAndLeavesTheRunningMarker) {
  const HANDLE launcher = CreateEvent(NULL, TRUE, FALSE, VALMO_STARTUP_EVENT);
  ASSERT_NE(nullptr, launcher);
  ASSERT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(launcher, 0));
  CTolvaneApp app;
  app.On_kInitAppMsg(PfThisModuleHandle());
  EXPECT_EQ(DWORD(WAIT_OBJECT_0), WaitForSingleObject(launcher, 0));
  CloseHandle(launcher);
  EXPECT_EQ(nullptr, OpenEvent(SYNCHRONIZE, FALSE, VALMO_STARTUP_EVENT)) << "the launcher's handle was the last";
  app.On_kUnloadAppMsg(PfThisModuleHandle());
  const HANDLE marker = OpenEvent(SYNCHRONIZE, FALSE, VALMO_RUNNING_EVENT);
  EXPECT_NE(nullptr, marker) << "the running marker outlives the unload";
  if (marker != nullptr) CloseHandle(marker);
}

// Cases of one program run side by side under ctest: each gets its own runtime folder (and so its own named
// events, such as the start-up event above), registry and log. The program is run again for two other cases, each
// telling through kEchoFile which runtime folder it was given.
constexpr char kEchoFile[] = "VALMO_TEST_ECHO_FILE";

TEST(TolvaneAppCases, EchoTheirRuntimeFolder) {
  const char* echo = std::getenv(kEchoFile);
  if (echo == nullptr) GTEST_SKIP() << "run by EachCaseHasARuntimeFolderOfItsOwn";
  std::ofstream(echo) << std::getenv("PLATFORM_RUNTIME_DIR");
}

TEST(TolvaneAppCases, EachCaseHasARuntimeFolderOfItsOwn) {
  TempDir dir;
  std::string folders[2];
  const char* cases[2] = {"TolvaneAppCases.EchoTheirRuntimeFolder", "TolvaneAppCases.EchoTheirRuntimeFolder:Other.*"};
  for (int i = 0; i < 2; ++i) {
    const std::string echo = dir.HostFile("echo" + std::to_string(i));
    int status = -1;
    const std::string said = RunShell(
        std::string("env -u PLATFORM_RUNTIME_DIR -u PLATFORM_REGISTRY_FILE -u PLATFORM_LOG_FILE ") + kEchoFile + "=" +
            echo + " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter='" + cases[i] + "'",
        &status);
    ASSERT_EQ(0, status) << said;
    std::ifstream(echo) >> folders[i];
    EXPECT_NE("", folders[i]);
  }
  EXPECT_NE(folders[0], folders[1]);
}

}  // namespace
}  // namespace tolvane_app_test
