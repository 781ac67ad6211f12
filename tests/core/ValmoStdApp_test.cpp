// Korvel's start-up and unload in process, on a copy of the design database that another module named first: the
// tables come from that database and are read again by a second start-up, the wire types go back to it while COM
// is still up, COM is released only when start-up took it, and the grid's window class lives from start-up to
// unload.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <aced.h>
#include <objbase.h>
#include <rxdlinkr.h>
#include <rxregsvc.h>
#include <windows.h>

#include <aduiTabExtension.h>

#include <pfeditoraccess.h>
#include "CodeTables.h"
#include "DlgAcTabChildOptios.h"
#include "DocMngRea.h"
#include "DrawingTest.h"
#include "GlobleReac.h"
#include "GridCtrl.h"
#include "PaletteGlue.h"
#include "TempDir.h"
#include "TwValmoCusEntity.h"
#include "ValmoDataBase.h"
#include "ValmoLayerOpr.h"
#include "ValmoStdApp.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

namespace {

class ValmoStdAppTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    std::filesystem::copy_file(VALMO_PROGRAM_DIR "/support/TwDb.mdb", dir.HostFile("TwDb.mdb"));
    setDataBasePara(dir.WindowsFile("TwDb.mdb").c_str());
    korvel = ::GetModuleHandle("Korvel.arx");
    ASSERT_NE(nullptr, korvel);
  }

  AcRx::AppRetCode send(AcRx::AppMsgCode msg) { return acrxEntryPoint(msg, korvel); }

  // The first value of a statement on the copy, as text; empty when there is none.
  std::string scalar(const std::string& sql) {
    sqlite3* copy = nullptr;
    std::string value;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(dir.HostFile("TwDb.mdb").c_str(), &copy) == SQLITE_OK &&
        sqlite3_prepare_v2(copy, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(copy);
    return value;
  }

  void addWireType(const char* name) {
    tagTwDevSet* record = new tagTwDevSet;
    std::snprintf(record->Name, sizeof record->Name, "%s", name);
    std::snprintf(record->Wid, sizeof record->Wid, "%s", "0.6");
    g_LeaderSetMap.SetAt(record->Name, record);
  }

  TempDir dir;
  HINSTANCE korvel = nullptr;
};

TEST_F(ValmoStdAppTest, KeepsTheNamedDatabaseAndReadsItAgainAtASecondStartUp) {
  ASSERT_EQ("", scalar("INSERT INTO DevSet (Name, Wid) VALUES ('copy-only', '1')"));
  const std::string named = (LPCSTR)CValmoDataBase::m_csDatabase;
  const int rows = std::stoi(scalar("SELECT COUNT(*) FROM DevSet"));
  for (int startUp = 1; startUp <= 2; ++startUp) {
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
    EXPECT_EQ(named, (LPCSTR)CValmoDataBase::m_csDatabase);
    EXPECT_EQ(rows, g_LeaderSetMap.GetCount()) << "start-up " << startUp;
    EXPECT_EQ(std::stoi(scalar("SELECT COUNT(*) FROM layerMgr")), g_LayerMgrMap.GetCount()) << startUp;
    EXPECT_TRUE(CValmoLayerOpr::CheckLayerExist("TW-数据线", db)) << startUp;
    EXPECT_FALSE(CValmoLayerOpr::CheckLayerExist("TW-房间", db)) << startUp;
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
  }
}

// The thread's COM before start-up (an initialisation of the test's own, or none), whether the test releases its own
// after unload, and what CoInitializeEx with that model answers then: S_OK when nothing is left, S_FALSE when an
// initialisation still holds.
struct ComCase {
  const char* name;
  bool ownBefore;
  DWORD model;
  bool releaseOwn;
  HRESULT probe;
};

class ComBalance : public ValmoStdAppTest, public ::testing::WithParamInterface<ComCase> {};

TEST_P(ComBalance, UnloadSavesTheWireTypesThenReleasesOnlyWhatStartUpTook) {
  const ComCase& c = GetParam();
  if (c.ownBefore) {
    ASSERT_EQ(S_OK, CoInitializeEx(NULL, c.model));
  }
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
  addWireType("unload-wire");
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
  EXPECT_EQ("0.6", scalar("SELECT Wid FROM DevSet WHERE Name = 'unload-wire'"));
  if (c.ownBefore && c.releaseOwn) CoUninitialize();
  EXPECT_EQ(c.probe, CoInitializeEx(NULL, c.model));
  CoUninitialize();
  if (c.ownBefore && !c.releaseOwn) CoUninitialize();
}

// Start-up's CoInitialize succeeds alone (S_OK) and beside the test's own of the same model (S_FALSE), and each is
// released; beside one of the other model it fails, and the test's own initialisation stays.
INSTANTIATE_TEST_SUITE_P(Models, ComBalance,
                         ::testing::Values(ComCase{"Alone", false, COINIT_APARTMENTTHREADED, false, S_OK},
                                           ComCase{"SameModel", true, COINIT_APARTMENTTHREADED, true, S_OK},
                                           ComCase{"OtherModel", true, COINIT_MULTITHREADED, false, S_FALSE}),
                         [](const ::testing::TestParamInfo<ComCase>& info) { return std::string(info.param.name); });

TEST_F(ValmoStdAppTest, TheGridWindowClassLivesFromStartUpToUnload) {
  WNDCLASS wc{};
  EXPECT_FALSE(::GetClassInfo(korvel, TW_GRIDCTRL_CLASSNAME, &wc));
  for (int startUp = 1; startUp <= 2; ++startUp) {
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
    ASSERT_TRUE(::GetClassInfo(korvel, TW_GRIDCTRL_CLASSNAME, &wc)) << startUp;
    EXPECT_EQ(korvel, wc.hInstance);
    EXPECT_EQ(UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), wc.style);
    EXPECT_EQ(&::DefWindowProc, wc.lpfnWndProc);
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), wc.hCursor);
    EXPECT_EQ((HBRUSH)(COLOR_3DFACE + 1), wc.hbrBackground);
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
    EXPECT_FALSE(::GetClassInfo(korvel, TW_GRIDCTRL_CLASSNAME, &wc)) << startUp;
  }
}

// The keep-focus handshake's hooks are on the host's message loop from start-up to unload: registering them again
// is refused while Korvel has them, and removing them is refused once Korvel has removed them.
TEST_F(ValmoStdAppTest, HooksTheHostsMessageLoopFromStartUpToUnload) {
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
  EXPECT_FALSE(acedRegisterFilterWinMsg(filterWinMsgHook));
  EXPECT_FALSE(acedRegisterWatchWinMsg(watchWinMsgHook));
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
  EXPECT_FALSE(acedRemoveFilterWinMsg(filterWinMsgHook));
  EXPECT_FALSE(acedRemoveWatchWinMsg(watchWinMsgHook));
}

// The editor reactor and its run-time class live from start-up to unload, and a second start-up makes them again.
TEST_F(ValmoStdAppTest, TheEditorReactorIsAttachedFromStartUpToUnload) {
  const auto attached = [](const AcEditorReactor* reactor) {
    return PfEditorAccess::hasReactor(acedEditor, reactor) ? 1 : 0;
  };
  for (int startUp = 1; startUp <= 2; ++startUp) {
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
    ASSERT_NE(nullptr, g_pGlobleReac) << startUp;
    EXPECT_TRUE(g_pGlobleReac->isAttachedToEditor());
    EXPECT_EQ(1, attached(g_pGlobleReac));
    AcRxClass* cls = static_cast<AcRxClass*>(acrxClassDictionary->at("CGlobleReac"));
    ASSERT_NE(nullptr, cls);
    EXPECT_EQ(cls, g_pGlobleReac->isA());
    EXPECT_TRUE(cls->isDerivedFrom(AcEditorReactor::desc()));
    // The class makes a reactor that attaches itself, as the one of start-up did.
    AcRxObject* made = cls->create();
    CGlobleReac* other = CGlobleReac::cast(made);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(1, attached(other));
    delete made;
    EXPECT_EQ(0, attached(other));
    const CGlobleReac* reactor = g_pGlobleReac;
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
    EXPECT_EQ(nullptr, g_pGlobleReac);
    EXPECT_EQ(0, attached(reactor));
    EXPECT_EQ(nullptr, acrxClassDictionary->at("CGlobleReac"));
  }
}

// The layout preview's class is registered at start-up under its names and removed at unload.
TEST_F(ValmoStdAppTest, ThePreviewEntityClassLivesFromStartUpToUnload) {
  for (int startUp = 1; startUp <= 2; ++startUp) {
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
    auto* registered = static_cast<AcRxClass*>(acrxClassDictionary->at("CTwValmoCusEntity"));
    ASSERT_NE(nullptr, registered) << startUp;
    EXPECT_STREQ("TwValmoCusEntity", registered->dxfName());
    EXPECT_STREQ("TwLayoutPreview", registered->appName());
    EXPECT_EQ(AcDbEntity::desc(), registered->myParent());
    AcRxObject* made = registered->create();
    EXPECT_NE(nullptr, CTwValmoCusEntity::cast(made));
    delete made;
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
    EXPECT_FALSE(acrxClassDictionary->has("CTwValmoCusEntity")) << startUp;
  }
}

// The block pickers' document reactor is made with the module; its run-time class joins the host's class tree from
// start-up to unload.
TEST_F(ValmoStdAppTest, TheDocumentReactorsClassLivesFromStartUpToUnload) {
  for (int startUp = 1; startUp <= 2; ++startUp) {
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
    auto* registered = static_cast<AcRxClass*>(acrxClassDictionary->at("CDocMngRea"));
    ASSERT_NE(nullptr, registered) << startUp;
    EXPECT_EQ(registered, CDocMngRea::desc());
    EXPECT_EQ(registered, g_DocMngRea.isA());
    EXPECT_STREQ("CDocMngRea", g_DocMngRea.isA()->name());
    EXPECT_EQ(AcApDocManagerReactor::desc(), registered->myParent());
    EXPECT_TRUE(g_DocMngRea.isKindOf(AcApDocManagerReactor::desc()));
    ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
    EXPECT_FALSE(acrxClassDictionary->has("CDocMngRea")) << startUp;
  }
}

// The host's tab extension manager as Korvel meets it: the dialog's name, and the tabs added.
class OptionsTabManager : public CAdUiTabExtensionManager {
 public:
  explicit OptionsTabManager(const char* name) : name(name) {}
  CString GetDialogName() const override { return name; }
  int AddTab(HINSTANCE hInstResource, UINT resId, LPCSTR pszTabName, CAdUiTabChildDialog* pDialog) override {
    resources = hInstResource;
    template_ = resId;
    label = pszTabName;
    page = pDialog;
    return ++tabs;
  }
  CTabCtrl* GetTabControl() const override { return nullptr; }
  CWnd* GetParent() const override { return nullptr; }

  const char* name;
  HINSTANCE resources = nullptr;
  UINT template_ = 0;
  std::string label;
  CAdUiTabChildDialog* page = nullptr;
  int tabs = 0;
};

TEST_F(ValmoStdAppTest, TheOptionsTabJoinsOnlyTheOptionsDialogAndLivesWhileItIsOpen) {
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kInitAppMsg));
  const struct {
    const char* dialog;
    int tabs;
  } cases[] = {{"OptionsDialog", 1}, {"optionsdialog", 1}, {"OptionsDialogX", 0}, {"", 0}};
  for (const auto& c : cases) {
    OptionsTabManager manager(c.dialog);
    ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitDialogMsg, &manager));
    EXPECT_EQ(c.tabs, manager.tabs) << c.dialog;
    if (c.tabs > 0) {
      EXPECT_EQ(korvel, manager.resources);
      EXPECT_EQ(205u, manager.template_);
      EXPECT_EQ("电气设定", manager.label);
      EXPECT_NE(nullptr, dynamic_cast<CDlgAcTabChildOptios*>(manager.page)) << c.dialog;
      EXPECT_EQ(manager.page, g_pOptionsTab);
    }
    ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kEndDialogMsg, &manager));
    EXPECT_EQ(nullptr, g_pOptionsTab) << "deleted when the dialog ends";
  }
  ASSERT_EQ(AcRx::kRetOK, send(AcRx::kUnloadAppMsg));
}

}  // namespace
