// CLauncherApp::InitInstance in the test program, one case after another (the events are named for the whole
// runtime folder): the system already running, another launcher waiting under its splash screen, and no AutoCAD
// found. It always answers FALSE, so that the program ends.
#include <gtest/gtest.h>

#include <pfautomation.h>

#include <string>
#include <vector>

#include "LauncherApp.h"
#include "ScopedRegistryFile.h"

namespace {

const char kInitSysPathKey[] = "Software\\Valmo\\Tw\\ForAutoCAD\\V1.00";

std::vector<std::string> InitMessages() {
  std::vector<std::string> shown;
  for (const PfRequest& request : PfAutomationRequests()) shown.push_back(request.kind + " " + request.text);
  return shown;
}

}  // namespace

TEST(LauncherInit, EndsAtOnceWhenTheSystemRunsOrAnotherLauncherWaits) {
  ScopedRegistryFile registry;
  PfAutomationReset();
  CLauncherApp app;
  {
    SCOPED_TRACE("the running marker exists");
    HANDLE marker = ::CreateEvent(NULL, TRUE, FALSE, FERROW_RUNNING_MARKER);
    EXPECT_FALSE(app.InitInstance());
    ::CloseHandle(marker);
    EXPECT_EQ(nullptr, ::OpenEvent(SYNCHRONIZE, FALSE, FERROW_RUNNING_MARKER));  // the launcher let go of it
    EXPECT_EQ(nullptr, ::OpenEvent(SYNCHRONIZE, FALSE, FERROW_STARTUP_EVENT));
  }
  {
    SCOPED_TRACE("another launcher holds the start-up event");
    HANDLE startup = ::CreateEvent(NULL, TRUE, FALSE, FERROW_STARTUP_EVENT);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(nullptr, g_hStartupEvent);
    ::CloseHandle(startup);
    EXPECT_EQ(nullptr, ::OpenEvent(SYNCHRONIZE, FALSE, FERROW_STARTUP_EVENT));
  }
  // Neither launched anything nor said a word.
  EXPECT_EQ("<none>", registry.Text(HKEY_LOCAL_MACHINE, kInitSysPathKey, "SYSPATH"));
  EXPECT_TRUE(InitMessages().empty());
  {
    SCOPED_TRACE("no AutoCAD found");
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ((std::vector<std::string>{std::string(PF_ASK_MESSAGEBOX) + " 不能找到AutoCAD的安装路径！"}),
              InitMessages());
    EXPECT_NE("<none>", registry.Text(HKEY_LOCAL_MACHINE, kInitSysPathKey, "SYSPATH"));
    EXPECT_EQ(nullptr, ::OpenEvent(SYNCHRONIZE, FALSE, FERROW_RUNNING_MARKER));
  }
}
