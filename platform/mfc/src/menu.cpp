// CMenu: menus and the system menu through the handle map, loaded from the module's resource tables.
#include <afxwin.h>

#include "handlemap.h"

// Ties CMenu objects to HMENU handles through a map kept per thread. FromHandle gets its wrapper
// from that map, while Attach enters an object as the permanent one for its handle. Creating goes
// through Attach and destroying through Detach, so the map and m_hMenu change together.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

PfHandleMap<HMENU, CMenu>& MenuMap() {
  thread_local PfHandleMap<HMENU, CMenu> map(
      [](HMENU hMenu) {
        CMenu* pMenu = new CMenu;
        pMenu->m_hMenu = hMenu;
        return pMenu;
      },
      [](CMenu* pMenu) { pMenu->m_hMenu = NULL; });
  return map;
}

}  // namespace

CMenu::CMenu() : m_hMenu(NULL) {}

CMenu::~CMenu() {
  // A wrapper that is not the permanent entry for its handle leaves the menu alive when it is
  // deleted.
  if (m_hMenu != NULL && MenuMap().LookupPermanent(m_hMenu) == this) DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) { return MenuMap().FromHandle(hMenu); }
void PASCAL CMenu::DeleteTempMap() { MenuMap().DeleteTemp(); }
CMenu* AfxMenuFromHandle(HMENU hMenu) { return CMenu::FromHandle(hMenu); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == NULL || m_hMenu != NULL) return FALSE;
  m_hMenu = hMenu;
  MenuMap().SetPermanent(hMenu, this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu != NULL) MenuMap().RemoveHandle(hMenu);
  m_hMenu = NULL;
  return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == NULL) return FALSE;
  // Detach runs first, so the map has let go of the handle before it becomes invalid.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  int length = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
  if (length <= 0) {
    rString.Empty();
    return 0;
  }
  ::GetMenuString(m_hMenu, nIDItem, rString.GetBufferSetLength(length), length + 1, nFlags);
  rString.ReleaseBuffer();
  return rString.GetLength();
}
