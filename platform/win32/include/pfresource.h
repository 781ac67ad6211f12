// A module's resources: tables written in C++ beside the code that uses them, registered at static initialisation
// under the module's handle, and looked up by LoadString, LoadMenu, the dialog manager, LoadBitmap/LoadIcon...
// Each resource type has its own id space: dialog 100, string 100 and bitmap 100 are three resources.
//
//   static const PfResourceTable kResources = {
//       {{IDD_ABOUT, "关于", DS_MODALFRAME | WS_CAPTION, 0, 0, 0, 200, 80, "宋体", 9,
//         {{"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON, 0, 140, 60, 50, 14}}}},       // dialogs
//       {{IDS_TITLE, "Tessaly"}},                                                   // strings
//       {{RT_BITMAP, IDB_LOGO, PfEmbedded(kImages, "logo.bmp")}},                  // binary resources
//       {{IDR_POPUP, {{MF_POPUP, 0, "编辑"}, {MF_STRING | MF_END, ID_COPY, "复制"}}}}};  // menus
//   PF_RESOURCES(kResources);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pfmodule.h"
#include "windows.h"

// A resource id: an integer (MAKEINTRESOURCE) or a name; names compare without regard to case, as on Windows.
class PF_API PfResourceId {
 public:
  PfResourceId() = default;
  PfResourceId(int id) : number_(static_cast<WORD>(id)) {}
  PfResourceId(LPCSTR idOrName);
  bool IsNumber() const { return name_.empty(); }
  WORD Number() const { return number_; }
  const std::string& Name() const { return name_; }
  bool Matches(LPCSTR idOrName) const;
  std::string Describe() const;  // "#100" or the name, for the log

 private:
  WORD number_ = 0;
  std::string name_;
};

// One control of a dialog template. Coordinates are dialog units.
struct PfDialogItemTemplate {
  std::string className{};  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "SysListView32", or a registered class
  std::string text{};       // GBK
  int id = 0;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added by the dialog manager, as the resource compiler does
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct PfDialogTemplate {
  PfResourceId id{};
  std::string caption{};  // GBK
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string fontName{};  // GBK ("宋体", "MS Shell Dlg"); empty when the template has no DS_SETFONT font
  WORD pointSize = 0;
  std::vector<PfDialogItemTemplate> items{};
  PfResourceId menu{};      // no menu when it is the number 0
  std::string className{};  // empty for the dialog class
};

struct PfStringResource {
  UINT id = 0;
  std::string text{};  // GBK
};

// Bytes in the module image (an embedded file, see valmo_embed_files), never copied.
struct PfBytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// A resource kept as the bytes of its file: RT_BITMAP (.bmp), RT_ICON (.ico), RT_CURSOR (.cur), RT_RCDATA or a
// named type.
struct PfBinaryResource {
  PfResourceId type{};
  PfResourceId id{};
  PfBytes bytes{};
};

// A menu template in the order of a resource script: an MF_POPUP item opens a sub-menu whose items follow it; the
// last item of each level carries MF_END. Other flags (MF_SEPARATOR, MF_GRAYED, MF_CHECKED...) are the item's.
struct PfMenuItemTemplate {
  UINT flags = 0;
  UINT id = 0;
  std::string text{};  // GBK
};

struct PfMenuTemplate {
  PfResourceId id{};
  std::vector<PfMenuItemTemplate> items{};
};

struct PfResourceTable {
  std::vector<PfDialogTemplate> dialogs{};
  std::vector<PfStringResource> strings{};
  std::vector<PfBinaryResource> binaries{};
  std::vector<PfMenuTemplate> menus{};
};

// Adds a table to the module's resources (a module may register several: one per dialog file, say). The table
// must live as long as the module (a static object). A later table's resource hides an earlier one's of the same
// type and id.
PF_API void PfRegisterResources(HINSTANCE module, const PfResourceTable* table);
// Forgets the module's tables (a module being unloaded).
PF_API void PfUnregisterResources(HINSTANCE module);

// Registers a table of the module this line is compiled into, at static initialisation.
#define PF_RESOURCES(table) PF_RESOURCES_AT(table, __LINE__)
#define PF_RESOURCES_AT(table, line) PF_RESOURCES_JOIN(table, line)
#define PF_RESOURCES_JOIN(table, line)                                                                         \
  static const bool pfResourcesRegistered##line = (PfRegisterResources(PfThisModuleHandle(), &(table)), true); \
  static_assert(sizeof(pfResourcesRegistered##line) == 1, "")

// Look-ups in one module's tables; null when the module has no such resource. A null module means the process's
// main program, as for LoadString(NULL, ...).
PF_API const PfDialogTemplate* PfFindDialogTemplate(HINSTANCE module, LPCSTR idOrName);
// Every dialog template of the module's tables, in registration order (for checks over all of a module's dialogs).
PF_API std::vector<const PfDialogTemplate*> PfListDialogTemplates(HINSTANCE module);
PF_API const PfStringResource* PfFindResourceString(HINSTANCE module, UINT id);
PF_API const PfBinaryResource* PfFindResourceBytes(HINSTANCE module, LPCSTR type, LPCSTR idOrName);
PF_API const PfMenuTemplate* PfFindMenuTemplate(HINSTANCE module, LPCSTR idOrName);

// --- Files embedded at build time (valmo_embed_files in cmake/Valmo.cmake) ---
// valmo_embed_files(target VAR file...) compiles into the target an array `const PfEmbeddedFile VAR[]`, ended by
// an entry with a null name, with one entry per file named by its file name ("logo.bmp").
struct PfEmbeddedFile {
  const char* name;
  const unsigned char* data;
  size_t size;
};
#define PF_DECLARE_EMBEDDED(var) extern const PfEmbeddedFile var[]

// The bytes of the embedded file of that name (compared without regard to case); empty (null data) when absent.
PF_API PfBytes PfEmbedded(const PfEmbeddedFile* files, const char* name);
