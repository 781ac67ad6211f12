// The block palette set: made once by the core's glue, a tab per image folder, docked at the frame's left.
#include "TwPaletteSet.h"

#include <aced.h>

#include "TwPalette.h"
#include "ValmoPub.h"

namespace {

// Builds a dockable window with one tab for each subfolder of an image root. The window is made
// first, because each tab is created as its child; then the root is walked and each subfolder
// becomes a filled tab; docking, showing and opacity come last. A root that does not exist or has
// no subfolders still gives a set that is shown, only without tabs. The set owns its tabs and
// deletes them before its own window goes.
const CSize kMinimumSize(100, 100);
const CSize kMaximumSize(400, 400);

bool isTabFolder(const WIN32_FIND_DATA& found) {
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  // The search also reports the folder itself and its parent as directories; without this test
  // each would get a tab.
  const CString name = found.cFileName;
  return name != "." && name != "..";
}

// Closes a folder search when it goes out of scope.
class CFolderSearch {
 public:
  // The first entry is already read once this returns, so a caller uses Entry() before its first
  // Next(), hence the do-while in CreateBlockPalettes.
  explicit CFolderSearch(const CString& mask) : m_hFind(::FindFirstFile(mask, &m_found)) {}
  ~CFolderSearch() {
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  }
  CFolderSearch(const CFolderSearch&) = delete;
  CFolderSearch& operator=(const CFolderSearch&) = delete;
  bool Found() const { return m_hFind != INVALID_HANDLE_VALUE; }
  bool Next() { return ::FindNextFile(m_hFind, &m_found) != FALSE; }
  const WIN32_FIND_DATA& Entry() const { return m_found; }

 private:
  WIN32_FIND_DATA m_found;
  HANDLE m_hFind;
};

}  // namespace

IMPLEMENT_DYNCREATE(CTwPaletteSet, CAdUiPaletteSet)

BEGIN_MESSAGE_MAP(CTwPaletteSet, CAdUiPaletteSet)
ON_WM_SIZE()
END_MESSAGE_MAP()

CTwPaletteSet::CTwPaletteSet() : CAdUiPaletteSet(0) {}

// The set owns its tabs: each leaves the set when it is deleted.
CTwPaletteSet::~CTwPaletteSet() {
  // Index 0 is asked for anew on each pass because a removal shortens the list.
  while (GetPaletteCount() > 0) {
    CAdUiPalette* pPalette = GetPalette(0);
    RemovePalette(pPalette);
    delete pPalette;
  }
  DestroyWindow();
}

int CTwPaletteSet::CreateBlockPalettes() {
  const CString root = CValmoPub::GetModulePath(AfxGetInstanceHandle()) + VALMO_PALETTE_IMAGE_DIR;
  return CreateBlockPalettes(root);
}

int CTwPaletteSet::CreateBlockPalettes(const CString& imageRoot) {
  const CRect rect(0, 0, VALMO_PALETTE_WIDTH, VALMO_PALETTE_HEIGHT);
  if (!Create(VALMO_PALETTE_TITLE, VALMO_PALETTE_WINDOW_STYLE, rect, acedGetAcadFrame(), VALMO_PALETTE_SET_STYLE))
    return 0;
  CFolderSearch search(imageRoot + "\\*.*");
  if (search.Found()) {
    do {
      if (isTabFolder(search.Entry()))
        AddImagePalette(search.Entry().cFileName, imageRoot + "\\" + search.Entry().cFileName);
    } while (search.Next());
  }
  EnableDocking(VALMO_DOCK_ANY_SIDE);
  RestoreControlBar(VALMO_LEFT_DOCKBAR_ID, NULL);
  CFrameWnd* pFrame = acedGetAcadFrame();
  if (pFrame != NULL) pFrame->ShowControlBar(this, TRUE, FALSE);
  if (GetOpacity() != VALMO_PALETTE_OPACITY) SetOpacity(VALMO_PALETTE_OPACITY);
  return 1;
}

void CTwPaletteSet::AddImagePalette(CString name, CString folder) {
  CTwPalette* pPalette = new CTwPalette;
  // A tab whose window cannot be made is dropped, and the caller's walk goes on with the next
  // folder.
  if (!pPalette->Create(WS_CHILD | WS_VISIBLE, name, this, VALMO_PALETTE_TAB_STYLE)) {
    delete pPalette;
    return;
  }
  // The list must be loaded first: CreateThumbnails makes one thumbnail per path found there.
  pPalette->LoadFileList(folder);
  pPalette->CreateThumbnails();
  AddPalette(pPalette);
}

CSize CTwPaletteSet::GetMinimumSize() { return kMinimumSize; }

CSize CTwPaletteSet::GetMaximumSize() { return kMaximumSize; }

void CTwPaletteSet::OnSize(UINT nType, int cx, int cy) { CAdUiPaletteSet::OnSize(nType, cx, cy); }
