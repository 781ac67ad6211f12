// The dynamic linker in process: a plug-in is initialised once however often it is loaded, stays while locked and
// is unloaded with its unload message once it is unlocked.
#include <gtest/gtest.h>

#include <string>

#include "TextSearch.h"
#include "accmd.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfpath.h"
#include "rxdlinkr.h"
#include "windows.h"

namespace {

TEST(DynamicLinker, InitialisesAModuleOnceAndUnloadsItOnlyWhenUnlocked) {
  PfEditorStartCapture();
  const std::string probe = PfWindowsPath(VALMO_PROBE);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(probe.c_str(), false));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(probe.c_str(), false));
  EXPECT_EQ(1u, occurrences(PfEditorTakeCapture(), "[probe loaded]"));
  EXPECT_EQ(1u, PfHostAccess::loadedModules(acrxDynamicLinker).size());
  EXPECT_NE(nullptr, acedRegCmds->lookupGlobalCmd("picklayer"));
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked("HostProbe.arx"));  // it unlocked itself

  HMODULE module = ::GetModuleHandleA("HostProbe.arx");
  ASSERT_NE(nullptr, module);
  ASSERT_TRUE(acrxDynamicLinker->lockApplication(module));
  EXPECT_FALSE(acrxDynamicLinker->unloadModule("hostprobe.arx", false));
  EXPECT_EQ(0u, occurrences(PfEditorTakeCapture(), "[probe unloaded]"));
  ASSERT_TRUE(acrxDynamicLinker->unlockApplication(module));
  EXPECT_TRUE(acrxDynamicLinker->unloadModule("hostprobe.arx", false));
  EXPECT_EQ(1u, occurrences(PfEditorTakeCapture(), "[probe unloaded]"));
  EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd("picklayer"));
  EXPECT_TRUE(PfHostAccess::loadedModules(acrxDynamicLinker).empty());
  EXPECT_FALSE(acrxDynamicLinker->unloadModule("hostprobe.arx", false));
  EXPECT_FALSE(acrxDynamicLinker->loadModule("Z:\\nonexistent\\Nothing.arx", false));
  PfEditorStopCapture();
}

}  // namespace
