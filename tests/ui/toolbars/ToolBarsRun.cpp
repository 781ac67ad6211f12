// A program of the toolbar tests, run from a copy of the installation so that Korvel, loaded from beside it, reads
// that copy's database and icons. Each argument is a step:
//   make          a builder builds the toolbars (as the command plug-in's load does)
//   clean         a new builder removes them (as its unload does)
//   add NAME      another application adds an empty toolbar NAME to the menu group
//   unloadmenu    the host's menu group is unloaded (the user's MENUUNLOAD), so there is none to build in
//   sql TEXT      runs the statement on the database beside the program (the database changes between loads)
//   list          prints the menu group's toolbars: name, place and items (kind, name, macro, icon file)
//   png FOLDER    writes the frame, and each floating toolbar, as PNG files into FOLDER (host path)
#include <cstdio>
#include <cstring>
#include <string>

#include <acad16.h>
#include <aced.h>
#include <afxwin.h>
#include <objbase.h>
#include <oleauto.h>
#include <pfcapture.h>
#include <pfhosttoolbars.h>

#include "ToolBars.h"
#include "ValmoDataBase.h"

namespace {

std::string toolBarsRunPlace(const PfToolbarInfo& toolbar) {
  static const char* const kSides[] = {"top", "bottom", "left", "right"};
  if (toolbar.side >= 0 && toolbar.side <= 3) return kSides[toolbar.side];
  return "floating " + std::to_string(toolbar.top) + "," + std::to_string(toolbar.left) + " rows " +
         std::to_string(toolbar.rows);
}

// The file name of a Windows path, so that the listing does not depend on where the copy lies.
std::string toolBarsRunFileName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void toolBarsRunList() {
  for (const PfToolbarInfo& toolbar : PfHostToolbars()) {
    std::printf("toolbar %s: %s\n", toolbar.name.c_str(), toolBarsRunPlace(toolbar).c_str());
    for (const PfToolbarItemInfo& item : toolbar.items) {
      if (item.separator) {
        std::printf("  --\n");
        continue;
      }
      std::printf("  %s|%s|%s|%s|%s\n", item.name.c_str(), item.helpString.c_str(), item.macro.c_str(),
                  toolBarsRunFileName(item.smallBitmap).c_str(), toolBarsRunFileName(item.largeBitmap).c_str());
    }
  }
  std::printf("end\n");
}

bool toolBarsRunAdd(const char* name) {
  IAcadApplication* acad = NULL;
  if (FAILED(acedGetAcadWinApp()->GetIDispatch(FALSE)->QueryInterface(IID_IAcadApplication, (void**)&acad)))
    return false;
  IAcadMenuGroups* groups = NULL;
  IAcadMenuGroup* group = NULL;
  IAcadToolbars* toolbars = NULL;
  IAcadToolbar* toolbar = NULL;
  VARIANT first;
  VariantInit(&first);
  first.vt = VT_I4;
  first.lVal = 0;
  WCHAR text[64] = {};
  MultiByteToWideChar(CP_ACP, 0, name, -1, text, 63);
  BSTR bstr = SysAllocString(text);
  const bool added = SUCCEEDED(acad->get_MenuGroups(&groups)) && SUCCEEDED(groups->Item(first, &group)) &&
                     SUCCEEDED(group->get_Toolbars(&toolbars)) && SUCCEEDED(toolbars->Add(bstr, &toolbar));
  SysFreeString(bstr);
  for (IUnknown* held : {(IUnknown*)toolbar, (IUnknown*)toolbars, (IUnknown*)group, (IUnknown*)groups, (IUnknown*)acad})
    if (held) held->Release();
  return added;
}

bool toolBarsRunUnloadMenu() {
  IAcadApplication* acad = NULL;
  if (FAILED(acedGetAcadWinApp()->GetIDispatch(FALSE)->QueryInterface(IID_IAcadApplication, (void**)&acad)))
    return false;
  IAcadMenuGroups* groups = NULL;
  IAcadMenuGroup* group = NULL;
  VARIANT first;
  VariantInit(&first);
  first.vt = VT_I4;
  first.lVal = 0;
  const bool unloaded = SUCCEEDED(acad->get_MenuGroups(&groups)) && SUCCEEDED(groups->Item(first, &group)) &&
                        SUCCEEDED(group->Unload()) && FAILED(group->Unload());
  for (IUnknown* held : {(IUnknown*)group, (IUnknown*)groups, (IUnknown*)acad})
    if (held) held->Release();
  return unloaded;
}

bool toolBarsRunSql(const char* sql) {
  char program[MAX_PATH] = "";
  GetModuleFileName(NULL, program, MAX_PATH);
  CString path(program);
  setDataBasePara(path.Left(path.ReverseFind('\\') + 1) + "support\\TwDb.mdb");
  CValmoDataBase* db = CValmoDataBase::GetDatabaseAccessor();
  const bool done = db && SUCCEEDED(db->m_db.ExecuteCommand(sql));
  delete db;
  return done;
}

bool toolBarsRunPng(const std::string& folder) {
  bool written = PfSaveWindowPng(acedGetAcadFrame()->GetSafeHwnd(), (folder + "/frame.png").c_str());
  int floating = 0;
  for (const PfToolbarInfo& toolbar : PfHostToolbars()) {
    if (toolbar.side != acToolbarFloating) continue;
    const std::string file = folder + "/floating" + std::to_string(++floating) + ".png";
    written = PfSaveWindowPng(toolbar.window, file.c_str()) && written;
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitialize(NULL);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "make") == 0) {
      CToolBars builder;
      builder.makeToolBars();
    } else if (std::strcmp(argv[i], "clean") == 0) {
      CToolBars builder;
      builder.CleanToolbars();
    } else if (std::strcmp(argv[i], "add") == 0 && i + 1 < argc) {
      if (!toolBarsRunAdd(argv[++i])) status = 2;
    } else if (std::strcmp(argv[i], "unloadmenu") == 0) {
      if (!toolBarsRunUnloadMenu()) status = 8;
    } else if (std::strcmp(argv[i], "sql") == 0 && i + 1 < argc) {
      if (!toolBarsRunSql(argv[++i])) status = 4;
    } else if (std::strcmp(argv[i], "list") == 0) {
      toolBarsRunList();
    } else if (std::strcmp(argv[i], "png") == 0 && i + 1 < argc) {
      if (!toolBarsRunPng(argv[++i])) status = 3;
    } else {
      std::fprintf(stderr, "unknown step %s\n", argv[i]);
      return 1;
    }
    std::fflush(stdout);
  }
  PfDeleteHostToolbars();
  CoUninitialize();
  return status;
}
