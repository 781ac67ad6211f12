// The layout dialogs' test fixture.
#include "LayoutDlgTestSupport.h"

#include <cstring>
#include <filesystem>

#include <accmd.h>
#include <aced.h>
#include <acedads.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfcommandline.h>

#include "CodeTables.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoModuleRes.h"

namespace {

const char kSettingsFile[] = "sysconfig.ini";
const char kGroup[] = "LAYOUTDLGTEST";
const char kCommand[] = "LAYOUTPLACE";

std::function<void()> g_during;
int g_pointStatus = 0;
bool g_pointGiven = false;

// A registered command takes no arguments, so RunPlacement passes the work in through g_during and
// reads the outcome from g_pointStatus. The work runs before the prompt, so a cancel it posts is
// already waiting when acedGetPoint starts.
void placementCommand() {
  if (g_during) g_during();
  ads_point point;
  g_pointStatus = acedGetPoint(nullptr, "\n指定插入点: ", point);
}

// The designer answers the point prompt once.
bool answerPoint(std::string& chunk) {
  // One answer per run: later reads get false until RunPlacement clears the flag.
  if (g_pointGiven) return false;
  g_pointGiven = true;
  chunk = "1,1\n";
  return true;
}

}  // namespace

void LayoutDialogTest::SetUp() {
  DialogTest::SetUp();
  acedGetAcadDwgView();  // the host's windows stand before the dialogs open, as in the host
  savedIniPath = g_CGloableVar.iniPath;
  savedBreakLine = g_CGloableVar.breakLine;
  savedCurBlkName = g_strCurBlkName;
  g_CGloableVar.iniPath = dir.WindowsFile(kSettingsFile).c_str();
  g_CGloableVar.breakLine = 0;
  g_strCurBlkName.Empty();
  g_bMouseOverDlg = 0;
  g_LayerMgrMap.RemoveAll();
  g_LeaderSetMap.RemoveAll();
}

void LayoutDialogTest::TearDown() {
  g_LayerMgrMap.RemoveAll();
  g_LeaderSetMap.RemoveAll();
  g_bMouseOverDlg = 0;
  g_strCurBlkName = savedCurBlkName;
  g_CGloableVar.breakLine = savedBreakLine;
  g_CGloableVar.iniPath = savedIniPath;
  DialogTest::TearDown();
}

void LayoutDialogTest::WriteSettings(const std::string& content) { dir.Write(kSettingsFile, content); }

std::string LayoutDialogTest::Settings() const {
  // A missing file and an empty one both read as an empty string.
  return dir.Exists(kSettingsFile) ? dir.Read(kSettingsFile) : std::string();
}

std::string LayoutDialogTest::Setting(const char* section, const char* key) const {
  // A longer value is cut to 255 characters and the terminator.
  char text[256] = "";
  ::GetPrivateProfileString(section, key, "<none>", text, sizeof text, g_CGloableVar.iniPath);
  return text;
}

void LayoutDialogTest::Open(CAcUiDialog& dlg, int templateId) {
  // Must stand before Create, which looks the template up in the current resources; it lasts until
  // Open returns.
  CValmoModuleRes resources;
  ASSERT_TRUE(dlg.Create(templateId, nullptr));
  dlg.ShowWindow(SW_SHOWNORMAL);
}

HWND LayoutDialogTest::PfItem(HWND hDlg, int id) { return PfAutoFindControl(hDlg, id); }

void LayoutDialogTest::AddWireType(const char* name, const char* type, const char* width, const char* colour,
                                   const char* dim, const char* layer) {
  tagTwDevSet* record = new tagTwDevSet;
  std::strcpy(record->Name, name);
  std::strcpy(record->Type, type);
  std::strcpy(record->Wid, width);
  std::strcpy(record->Col, colour);
  std::strcpy(record->DevDimId, dim);
  std::strcpy(record->ByLayer, layer);
  // The name is both a field and the key, so a second call with the same name points the entry at
  // the new record.
  g_LeaderSetMap.SetAt(name, record);
}

void LayoutDialogTest::AddLayerRow(long id, const char* name, const char* isLoad) {
  tagTwLayerMgr* record = new tagTwLayerMgr;
  record->id = int(id);
  std::strcpy(record->layName, name);
  std::strcpy(record->isLoad, isLoad);
  g_LayerMgrMap.SetAt(id, record);
}

LayoutDialogTest::CommandRun LayoutDialogTest::RunPlacement(const std::function<void()>& during) {
  g_during = during;
  // 0 is neither RTNORM nor RTCAN, so a pointStatus of 0 means the command never got an answer
  // from acedGetPoint.
  g_pointStatus = 0;
  g_pointGiven = false;
  acedRegCmds->addCommand(kGroup, kCommand, kCommand, ACRX_CMD_MODAL, placementCommand);
  PfCommandLineSetReader(answerPoint);
  CommandRun run;
  run.result = PfRunCommand(kCommand);
  run.pointStatus = g_pointStatus;
  // What the command left typed reaches the next prompt.
  PfCommandLineStep();
  // The reader stays in place until the step above is done, so a prompt reached there can still
  // call answerPoint.
  PfCommandLineSetReader(nullptr);
  acedRegCmds->removeGroup(kGroup);
  // The stored function may hold references to the caller's locals, as a lambda with [&] does, so
  // it must not outlive this call.
  g_during = nullptr;
  return run;
}

void LayoutDialogTest::SavePicture(HWND hWnd, const std::string& name) {
  // Resolving the running program's own link makes the folder independent of the working
  // directory.
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_TRUE(PfSaveWindowPng(hWnd, (folder + "/" + name + ".png").c_str()));
}
