// Menus: menu bars and pop-up menus with their items (commands, separators, sub-menus; checked, grayed, default),
// menus from resource templates, the window's system menu, and TrackPopupMenu without a screen: the command chosen
// comes from the automation queue (kind "popupmenu"), else none is chosen.
#include "windowtable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "kernel/settingsstore.h"
#include "pfautomation.h"
#include "pflog.h"
#include "pfresource.h"

using namespace pfwin;

namespace {

// The flags a caller passes in one word are kept apart here as type and state; StateOf joins them
// again. A non-null `subMenu` is what makes an item a sub-menu throughout this code.
struct MenuItem {
  UINT type = MFT_STRING;  // MFT_* (separator, bitmap, owner-draw, breaks, radio check)
  UINT state = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
  // Command id; for a sub-menu added with MF_POPUP it is the sub-menu's handle value instead.
  UINT id = 0;
  HMENU subMenu = nullptr;
  std::string text;
  // The program's own value: the last argument of AppendMenu and its relatives for an owner-drawn
  // item, or dwItemData.
  ULONG_PTR data = 0;
  HBITMAP bitmap = nullptr;
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

// FillItem sorts the caller's flags with these two masks. Bits in neither, such as MF_POPUP and
// MF_BYPOSITION, say how to read the call and are not stored.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeFlags = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK |
                            MF_RIGHTJUSTIFY | MFT_RIGHTORDER;

struct MenuTable {
  std::unordered_map<uintptr_t, std::shared_ptr<Menu>> menus;
  // Handle value for the next menu. It only grows, by 4 each time (0x00A00010, then 0x00A00014),
  // so a destroyed menu's handle does not come to mean a newer menu.
  uintptr_t next = 0x00A00010;
};

// The functions that reach into the table hold TableMutex while they do so.
MenuTable& Menus() {
  static auto* table = new MenuTable;
  return *table;
}

HMENU NewMenu(bool popup) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  MenuTable& table = Menus();
  auto menu = std::make_shared<Menu>();
  menu->popup = popup;
  uintptr_t value = table.next;
  table.next += 4;
  table.menus[value] = menu;
  return reinterpret_cast<HMENU>(value);
}

// A failed lookup sets ERROR_INVALID_MENU_HANDLE, which callers rely on instead of setting it
// themselves. The returned pointer shares ownership, so the menu outlives its removal from the
// table for as long as the caller holds it.
std::shared_ptr<Menu> FindMenu(HMENU hMenu) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  auto it = Menus().menus.find(reinterpret_cast<uintptr_t>(hMenu));
  if (it != Menus().menus.end()) return it->second;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

// An item by position, or by command searched through the sub-menus too, as Windows searches.
MenuItem* Locate(HMENU hMenu, UINT item, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr) {
  // The result points into the menu's item vector, so it must not be used after an insertion or
  // removal in that menu. `owner` and `index` are written only on success.
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return nullptr;
  // A position counts in this menu alone; sub-menus are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = hMenu;
    if (index) *index = item;
    return &menu->items[item];
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& candidate = menu->items[i];
    if (candidate.subMenu) {
      // Depth first: the contents of a sub-menu are tried before the sub-menu itself and before
      // later items, so with duplicate ids the first in that order wins.
      if (MenuItem* inner = Locate(candidate.subMenu, item, flags, owner, index)) return inner;
      // A sub-menu has no command of its own and is found by its handle value, the form in which
      // MF_POPUP passes it.
      if (reinterpret_cast<UINT_PTR>(candidate.subMenu) != item) continue;
    } else if (candidate.id != item || (candidate.type & MF_SEPARATOR)) {
      continue;
    }
    if (owner) *owner = hMenu;
    if (index) *index = i;
    return &candidate;
  }
  return nullptr;
}

// Expects a fresh item, since `data` and `bitmap` are not reset here. False means that MF_POPUP
// named a menu that does not exist, with the last error set by FindMenu.
bool FillItem(MenuItem& item, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  item.type = flags & kTypeFlags;
  item.state = flags & kStateFlags;
  item.subMenu = nullptr;
  item.text.clear();
  if (flags & MF_POPUP) {
    if (!FindMenu(reinterpret_cast<HMENU>(idNewItem))) return false;
    item.subMenu = reinterpret_cast<HMENU>(idNewItem);
    item.id = static_cast<UINT>(idNewItem);
  } else {
    item.id = static_cast<UINT>(idNewItem);
  }
  // The last argument is a bitmap handle, an owner-draw value or a text depending on the flags, so
  // it may be read as a string only when the other meanings are ruled out.
  if (flags & MF_BITMAP) {
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    item.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (!(flags & MF_SEPARATOR) && newItem) {
    item.text = newItem;
  }
  return true;
}

BOOL Insert(HMENU hMenu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem, bool append) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return FALSE;
  MenuItem item;
  // The item is built before the menu is touched, so a bad sub-menu handle leaves the menu
  // unchanged.
  if (!FillItem(item, flags, idNewItem, newItem)) return FALSE;
  if (append) {
    menu->items.push_back(item);
    return TRUE;
  }
  HMENU owner = hMenu;
  size_t index = 0;
  if (position == static_cast<UINT>(-1) && (flags & MF_BYPOSITION)) {
    menu->items.push_back(item);
    return TRUE;
  }
  // A command may be found inside a sub-menu; `owner` then names that sub-menu, and the new item
  // goes in front of the match there rather than into hMenu.
  if (!Locate(hMenu, position, flags, &owner, &index)) {
    if (flags & MF_BYPOSITION) {  // past the end appends, as Windows does
      menu->items.push_back(item);
      return TRUE;
    }
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  std::shared_ptr<Menu> target = FindMenu(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), item);
  return TRUE;
}

BOOL Remove(HMENU hMenu, UINT position, UINT flags, bool destroySubMenu) {
  HMENU owner = nullptr;
  size_t index = 0;
  MenuItem* item = Locate(hMenu, position, flags, &owner, &index);
  if (!item) {
    // For an invalid menu handle FindMenu has already set the fitting error, which must not be
    // replaced by "item not found".
    if (FindMenu(hMenu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // Copied out first, because erasing the item below leaves `item` dangling.
  HMENU sub = item->subMenu;
  std::shared_ptr<Menu> menu = FindMenu(owner);
  menu->items.erase(menu->items.begin() + static_cast<long>(index));
  if (destroySubMenu && sub) DestroyMenu(sub);
  return TRUE;
}

UINT StateOf(const MenuItem& item) {
  UINT state = item.state | item.type;
  if (item.subMenu) {
    std::shared_ptr<Menu> sub = FindMenu(item.subMenu);
    // The item count of a sub-menu goes into the bits from 8 up, as GetMenuState reports it: a
    // plain sub-menu with 3 items gives 0x300 | MF_POPUP = 0x310.
    state |= MF_POPUP | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU hMenu) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  // Asks the table directly instead of through FindMenu, so testing a dead handle leaves the last
  // error alone.
  return Menus().menus.count(reinterpret_cast<uintptr_t>(hMenu)) ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU hMenu) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> guard(TableMutex());
    // The handle goes before the sub-menus are visited, so a menu reached again from below is no
    // longer found and the recursion ends. `menu` keeps the items alive for the loop.
    Menus().menus.erase(reinterpret_cast<uintptr_t>(hMenu));
  }
  for (const MenuItem& item : menu->items) {
    if (item.subMenu) DestroyMenu(item.subMenu);
  }
  return TRUE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return Insert(hMenu, 0, uFlags, uIDNewItem, lpNewItem, true);
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return Insert(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem, false);
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuItem* item = Locate(hMnu, uPosition, uFlags);
  if (!item) {
    if (FindMenu(hMnu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  HMENU oldSub = item->subMenu;
  // Filled separately, so a failure leaves the old item as it was. What the new flags do not
  // supply, such as an earlier bitmap or data value, is dropped with the old item.
  MenuItem replacement;
  if (!FillItem(replacement, uFlags & ~MF_BYPOSITION, uIDNewItem, lpNewItem)) return FALSE;
  *item = replacement;
  if (oldSub && oldSub != replacement.subMenu) DestroyMenu(oldSub);  // ModifyMenu destroys the replaced sub-menu
  return TRUE;
}

// A sub-menu taken out this way keeps its handle and can be attached elsewhere; DeleteMenu
// destroys it along with the item.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return Remove(hMenu, uPosition, uFlags, false); }

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return Remove(hMenu, uPosition, uFlags, true); }

int GetMenuItemCount(HMENU hMenu) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  // The result -1 stands for a bad handle, a position out of range and, below, an item that opens
  // a sub-menu.
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  return item.subMenu ? static_cast<UINT>(-1) : item.id;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  MenuItem* item = Locate(hMenu, uIDItem, flags);
  // Emptied before the lookup is judged, so the caller has a terminated string even when the item
  // does not exist.
  if (lpString && cchMax > 0) lpString[0] = '\0';
  if (!item) return 0;
  // Without a buffer the full length is returned, not counting the terminator, so a caller can
  // size one.
  if (!lpString) return static_cast<int>(item->text.size());
  if (cchMax <= 0) return 0;
  // cchMax includes the terminator: "Copy" with cchMax 3 is stored as "Co" and 2 is returned.
  int length = std::min<int>(static_cast<int>(item->text.size()), cchMax - 1);
  std::memcpy(lpString, item->text.data(), static_cast<size_t>(length));
  lpString[length] = '\0';
  return length;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuItem* item = Locate(hMenu, uId, uFlags);
  return item ? StateOf(*item) : static_cast<UINT>(-1);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  // uCheck serves twice: its MF_BYPOSITION bit steers the search, and its MF_CHECKED bit is the
  // new state.
  MenuItem* item = Locate(hMenu, uIDCheckItem, uCheck);
  if (!item) return static_cast<DWORD>(-1);
  DWORD previous = item->state & MF_CHECKED;
  item->state = (item->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
  std::shared_ptr<Menu> menu = FindMenu(hmenu);
  if (!menu) return FALSE;
  bool found = false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    // The range and `check` are positions or command ids, depending on the flags, and are looked
    // for in this menu only. With first 10, last 12 and check 11, item 11 gets the mark while 10
    // and 12 lose theirs.
    UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
    if (key < first || key > last || item.subMenu || (item.type & MF_SEPARATOR)) continue;
    bool chosen = key == check;
    found = found || chosen;
    item.state = chosen ? (item.state | MF_CHECKED) : (item.state & ~MF_CHECKED);
    // The bullet style is set on the chosen item and stays when the mark later moves on, since
    // unchecking changes the state alone.
    if (chosen) item.type |= MFT_RADIOCHECK;
  }
  return found ? TRUE : FALSE;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuItem* item = Locate(hMenu, uIDEnableItem, uEnable);
  // The result -1 tells a missing item from 0, which means that the item was enabled before.
  if (!item) return -1;
  BOOL previous = static_cast<BOOL>(item->state & (MF_GRAYED | MF_DISABLED));
  item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return FALSE;
  // Clearing the flag everywhere first keeps the menu to a single default item; an item number of
  // -1 asks for this step alone.
  for (MenuItem& item : menu->items) item.state &= ~MF_DEFAULT;
  if (uItem == static_cast<UINT>(-1)) return TRUE;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    if ((fByPos && i == uItem) || (!fByPos && menu->items[i].id == uItem)) {
      menu->items[i].state |= MF_DEFAULT;
      return TRUE;
    }
  }
  return FALSE;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
  (void)gmdiFlags;
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return static_cast<UINT>(-1);
  for (size_t i = 0; i < menu->items.size(); ++i) {
    // Looks at this menu's own items and does not follow a default that is itself a sub-menu.
    if (menu->items[i].state & MF_DEFAULT) return fByPos ? static_cast<UINT>(i) : menu->items[i].id;
  }
  return static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  return menu->items[static_cast<size_t>(nPos)].subMenu;
}

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii) {
  MenuItem* found = Locate(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!found || !lpmii) return FALSE;
  UINT mask = lpmii->fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) lpmii->fType = found->type;
  if (mask & MIIM_STATE) {
    // Either bit counts as inactive and is reported as MFS_GRAYED, which contains both, so a
    // caller sees one form whichever flag was used.
    bool inactive = found->state & (MF_GRAYED | MF_DISABLED);
    lpmii->fState = (found->state & ~(MF_GRAYED | MF_DISABLED)) | (inactive ? MFS_GRAYED : 0);
  }
  if (mask & MIIM_ID) lpmii->wID = found->id;
  if (mask & MIIM_SUBMENU) lpmii->hSubMenu = found->subMenu;
  if (mask & MIIM_DATA) lpmii->dwItemData = found->data;
  if (mask & MIIM_BITMAP) lpmii->hbmpItem = found->bitmap;
  if (mask & (MIIM_STRING | MIIM_TYPE)) {
    UINT length = static_cast<UINT>(found->text.size());
    if (lpmii->dwTypeData && lpmii->cch > 0) {
      UINT copied = std::min(length, lpmii->cch - 1);
      std::memcpy(lpmii->dwTypeData, found->text.data(), copied);
      lpmii->dwTypeData[copied] = '\0';
    }
    // On input cch is the buffer size, on output the full text length even if the copy was cut:
    // "Copy" with cch 3 yields "Co" and cch 4. A null dwTypeData therefore just asks for the
    // length.
    lpmii->cch = length;
  }
  return TRUE;
}

namespace {

// Changes just the fields named in fMask. SetMenuItemInfo thus keeps the rest of an existing item,
// and InsertMenuItem keeps the defaults of a fresh one.
void ApplyInfo(MenuItem& item, const MENUITEMINFOA& info) {
  UINT mask = info.fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) item.type = info.fType;
  if (mask & MIIM_STATE) item.state = info.fState;
  if (mask & MIIM_ID) item.id = info.wID;
  if (mask & MIIM_SUBMENU) item.subMenu = info.hSubMenu;
  if (mask & MIIM_DATA) item.data = info.dwItemData;
  if (mask & MIIM_BITMAP) item.bitmap = info.hbmpItem;
  // Under the older MIIM_TYPE, dwTypeData is a text only if the type is neither separator nor
  // bitmap, so fType decides whether it may be read as one.
  if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(info.fType & (MFT_SEPARATOR | MFT_BITMAP)))) {
    item.text = info.dwTypeData ? info.dwTypeData : "";
  }
}

}  // namespace

BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii) {
  MenuItem* found = Locate(hmenu, item, fByPositon ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!found || !lpmii) return FALSE;
  ApplyInfo(*found, *lpmii);
  return TRUE;
}

// Inserts before the item named (in whichever sub-menu holds it); a position past the end appends.
BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmii) {
  std::shared_ptr<Menu> menu = FindMenu(hmenu);
  if (!menu || !lpmii) return FALSE;
  MenuItem fresh;
  ApplyInfo(fresh, *lpmii);
  HMENU owner = hmenu;
  size_t index = menu->items.size();
  // On success `owner` and `index` describe the match, possibly in a nested menu, and the new item
  // takes its place there, moving the match back by one.
  if (!Locate(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner, &index)) {
    if (!fByPosition) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    owner = hmenu;
    index = menu->items.size();
  }
  std::shared_ptr<Menu> target = FindMenu(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), fresh);
  return TRUE;
}

// --- Menus of windows ---

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // Child windows carry no menu bar, and GetMenu and DestroyWindowMenus likewise do not treat
  // their `menu` field as a menu. A null hMenu is accepted and removes the bar.
  if ((window->style & WS_CHILD) || (hMenu && !FindMenu(hMenu))) {
    SetLastError((window->style & WS_CHILD) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // A menu that was attached before is not destroyed and stays with the program; the one attached
  // when DestroyWindowMenus runs goes with the window.
  window->menu = hMenu;
  // The client area changes with the menu bar.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  return window && !(window->style & WS_CHILD) ? window->menu : nullptr;
}

BOOL DrawMenuBar(HWND hWnd) {
  if (!FindOrFail(hWnd)) return FALSE;
  // Marks the window invalid without RDW_UPDATENOW, so the painting is left for later.
  RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return TRUE;
}

namespace {

// Grays the commands that the window's present style rules out. A maximised window with a minimise
// box has Restore, Minimise and Close enabled, while Move, Size and Maximise are gray.
void BuildSystemMenu(const Window& window, HMENU menu) {
  DWORD style = window.style;
  bool minimised = style & WS_MINIMIZE, maximised = style & WS_MAXIMIZE;
  auto grayIf = [](bool gray) { return gray ? MF_GRAYED : MF_ENABLED; };
  AppendMenuA(menu, MF_STRING | grayIf(!minimised && !maximised), SC_RESTORE, "还原(&R)");
  AppendMenuA(menu, MF_STRING | grayIf(maximised), SC_MOVE, "移动(&M)");
  AppendMenuA(menu, MF_STRING | grayIf(maximised || !(style & WS_THICKFRAME)), SC_SIZE, "大小(&S)");
  AppendMenuA(menu, MF_STRING | grayIf(minimised || !(style & WS_MINIMIZEBOX)), SC_MINIMIZE, "最小化(&N)");
  AppendMenuA(menu, MF_STRING | grayIf(maximised || !(style & WS_MAXIMIZEBOX)), SC_MAXIMIZE, "最大化(&X)");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "关闭(&C)\tAlt+F4");
}

}  // namespace

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return nullptr;
  // Reverting throws away the window's copy, with whatever the program changed in it, and returns
  // null; the next plain call builds a new one.
  if (bRevert) {
    if (window->systemMenu) DestroyMenu(window->systemMenu);
    window->systemMenu = nullptr;
    return nullptr;
  }
  // The program may have destroyed the menu through its handle, so a stored value is checked
  // against the table before it is handed out again.
  if (!window->systemMenu || !FindMenu(window->systemMenu)) {
    window->systemMenu = CreatePopupMenu();
    BuildSystemMenu(*window, window->systemMenu);
  }
  return window->systemMenu;
}

namespace pfwin {

void DestroyWindowMenus(Window& window) {
  // IsMenu passes over handles the program has destroyed itself. It also keeps a menu from being
  // destroyed twice should both fields name the same one.
  if (window.systemMenu && IsMenu(window.systemMenu)) DestroyMenu(window.systemMenu);
  if (window.menu && !(window.style & WS_CHILD) && IsMenu(window.menu)) DestroyMenu(window.menu);
  window.systemMenu = nullptr;
  window.menu = nullptr;
}

}  // namespace pfwin

// --- Menus from templates ---

namespace {

// Builds the items of one level from the template, starting at `at`; returns past the level's last item.
size_t BuildLevel(HMENU menu, const std::vector<PfMenuItemTemplate>& items, size_t at) {
  while (at < items.size()) {
    const PfMenuItemTemplate& item = items[at++];
    // MF_END only marks the last item of a level in the template. It has the same value as
    // MF_HILITE, so if it were left in, the last item would be stored as highlighted.
    UINT flags = item.flags & ~(MF_END | MF_POPUP);
    if (item.flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      // The items of a sub-menu follow it directly in the flat list. For File (pop-up), Open, Exit
      // (end), Help (end), the nested call starts at 1 and returns 3, and this level goes on with
      // Help.
      at = BuildLevel(sub, items, at);
      AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
    } else if (item.flags & MF_SEPARATOR) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, flags, item.id, item.text.c_str());
    }
    // Tested after the branch above, so a sub-menu that ends its level has had its own items
    // consumed first.
    if (item.flags & MF_END) break;
  }
  return at;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
  const PfMenuTemplate* menuTemplate = PfFindMenuTemplate(hInstance, lpMenuName);
  if (!menuTemplate) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // A new menu is built on each call, so changes the program makes to one do not show in the next.
  HMENU menu = CreateMenu();
  BuildLevel(menu, menuTemplate->items, 0);
  return menu;
}

// --- Pop-up menus without a screen ---

namespace {

// An item's text as a user reads it: without the accelerator text after a tab, without a trailing "(&C)" as
// Chinese menus write their access keys, and without the '&' of an access key.
std::string PlainText(const std::string& text) {
  // The tab part is cut first, since the "(&C)" check below looks at the end of the text:
  // "关闭(&C)\tAlt+F4" becomes "关闭(&C)" and then "关闭".
  std::string shown = text.substr(0, text.find('\t'));
  if (shown.size() >= 4 && shown.compare(shown.size() - 4, 2, "(&") == 0 && shown.back() == ')') {
    shown.erase(shown.size() - 4);
  }
  std::string plain;
  for (size_t i = 0; i < shown.size();) {
    // Steps by whole GBK characters, so a double-byte character is copied in one piece and only a
    // single-byte '&' is taken as a mark.
    size_t length = pfstore::GbkCharLength(shown, i);
    if (length == 1 && shown[i] == '&') {
      bool doubled = i + 1 < shown.size() && shown[i + 1] == '&';  // "&&" is a literal '&'
      if (doubled) plain += '&';
      i += doubled ? 2 : 1;
      continue;
    }
    plain.append(shown, i, length);
    i += length;
  }
  return plain;
}

// One selectable command of a pop-up menu, with the sub-menus flattened into `path`.
struct Choice {
  UINT id;
  std::string path;  // "编辑>复制"
  bool enabled;
};

void CollectChoices(HMENU hMenu, const std::string& prefix, std::vector<Choice>& out) {
  std::shared_ptr<Menu> menu = FindMenu(hMenu);
  if (!menu) return;
  for (const MenuItem& item : menu->items) {
    if (item.type & MF_SEPARATOR) continue;
    std::string path = prefix + PlainText(item.text);
    if (item.subMenu) {
      CollectChoices(item.subMenu, path + ">", out);
    } else {
      // Inactive items are listed as well, marked as not enabled, so that an answer naming one is
      // recognised and then turned down. A sub-menu contributes its items but is no choice itself.
      out.push_back(Choice{item.id, path, !(item.state & (MF_GRAYED | MF_DISABLED))});
    }
  }
}

// The answer is a command id or an item's text ("复制", or "编辑>复制" through a sub-menu), without its '&'.
const Choice* MatchChoice(const std::vector<Choice>& choices, const std::string& answer) {
  // An answer made of digits alone is taken as a command id and is not tried as a text afterwards.
  if (!answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos) {
    UINT id = static_cast<UINT>(std::strtoul(answer.c_str(), nullptr, 10));
    for (const Choice& choice : choices) {
      if (choice.id == id) return &choice;
    }
    return nullptr;
  }
  // The answer is cleaned the same way as the paths were, so "复制(&C)" finds "复制". If several
  // sub-menus hold that text, the first in menu order wins; the full path tells them apart.
  std::string wanted = PlainText(answer);
  for (const Choice& choice : choices) {
    size_t cut = choice.path.rfind('>');
    std::string last = cut == std::string::npos ? choice.path : choice.path.substr(cut + 1);
    if (choice.path == wanted || last == wanted) return &choice;
  }
  return nullptr;
}

// The request's key is the owner window's title.
UINT ChooseFromAutomation(HMENU hMenu, HWND owner) {
  std::vector<Choice> choices;
  CollectChoices(hMenu, "", choices);
  PfRequest request;
  request.kind = "popupmenu";
  char title[256] = "";
  GetWindowTextA(owner, title, sizeof title);
  request.key = title;
  for (const Choice& choice : choices) request.choices.push_back(choice.path);
  if (!PfAutomationAsk(request)) {
    PfLog("TrackPopupMenu: no choice was given; the menu closed without a command");
    return 0;
  }
  const Choice* chosen = MatchChoice(choices, request.answer);
  // Returning 0 here and above means that no command was chosen, the same as a user closing the
  // menu.
  if (!chosen || !chosen->enabled) {
    PfLog("TrackPopupMenu: \"%s\" is not an enabled item of the menu", request.answer.c_str());
    return 0;
  }
  PfLog("TrackPopupMenu: chose \"%s\"", chosen->path.c_str());
  return chosen->id;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
  (void)x;
  (void)y;
  (void)lptpm;
  if (!FindMenu(hMenu)) return FALSE;
  if (!FindOrFail(hwnd)) return FALSE;
  bool notify = !(uFlags & TPM_NONOTIFY);
  // Sent before the choices are collected, because programs check, gray or fill their items in
  // answer to WM_INITMENUPOPUP, and the choice must be made from the result.
  if (notify) {
    SendMessageA(hwnd, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
  }
  UINT command = ChooseFromAutomation(hMenu, hwnd);
  if (notify) {
    SendMessageA(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    SendMessageA(hwnd, WM_EXITMENULOOP, TRUE, 0);
  }
  // With TPM_RETURNCMD the id itself is the result, 0 for none, and no WM_COMMAND is posted.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (!command) return FALSE;
  // Posted rather than sent, so the command is handled from the message queue and not inside this
  // call.
  if (notify) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
  (void)nReserved;
  (void)prcRect;
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}
