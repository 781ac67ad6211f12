// Menus: items by command and by position (through sub-menus), their states, menus from templates, menu bars that
// change the client area, and pop-up menus answered by the automation queue.
#include <gtest/gtest.h>

#include <string>

#include "WindowTestSupport.h"
#include "pfautomation.h"
#include "pfresource.h"
#include "windows.h"

using namespace wintest;

namespace {

enum { ID_OPEN = 100, ID_SAVE, ID_COPY, ID_PASTE, ID_ZOOM, IDR_MAIN = 300, IDR_POPUP };

// Flags decide whether item is a command or a position. The text comes back with its '&' marks,
// cut to 63 bytes.
std::string MenuString(HMENU menu, UINT item, UINT flags) {
  char text[64];
  GetMenuString(menu, item, text, sizeof text, flags);
  return text;
}

TEST(Menus, ItemsByCommandAndPositionWithStates) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, ID_OPEN, "打开(&O)"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, ID_SAVE, "保存(&S)"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "文件(&F)"));
  ASSERT_TRUE(InsertMenu(file, ID_SAVE, MF_BYCOMMAND | MF_STRING, ID_COPY, "复制"));  // before 保存
  EXPECT_EQ(GetMenuItemCount(file), 4);
  // The sub-menu now holds ID_OPEN, the separator, ID_COPY and ID_SAVE, in that order.
  EXPECT_EQ(GetMenuItemID(file, 2), (UINT)ID_COPY);
  EXPECT_EQ(GetMenuItemID(bar, 0), (UINT)-1);  // a sub-menu has no command
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  // By command, the search goes into sub-menus.
  EXPECT_EQ(MenuString(bar, ID_OPEN, MF_BYCOMMAND), "打开(&O)");
  EXPECT_EQ(MenuString(bar, 0, MF_BYPOSITION), "文件(&F)");
  EXPECT_EQ(GetMenuState(bar, ID_SAVE, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
  // For an item that opens a sub-menu, the low byte holds the flags and the next byte the count.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 4u);  // a sub-menu's item count
  // CheckMenuItem and EnableMenuItem return the state before the call, so each expected value is
  // what the preceding step left. An unknown command gives -1.
  EXPECT_EQ(CheckMenuItem(bar, ID_OPEN, MF_BYCOMMAND | MF_CHECKED), (DWORD)MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, ID_OPEN, MF_BYCOMMAND | MF_UNCHECKED), (DWORD)MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(bar, ID_SAVE, MF_BYCOMMAND | MF_ENABLED), (BOOL)MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(bar, 999, MF_BYCOMMAND), -1);
  // Replaces command and text in place. The item stays at position 2 and moves to 1 only when the
  // separator before it is deleted.
  ASSERT_TRUE(ModifyMenu(file, ID_COPY, MF_BYCOMMAND | MF_STRING, ID_PASTE, "粘贴"));
  EXPECT_EQ(MenuString(file, ID_PASTE, MF_BYCOMMAND), "粘贴");
  ASSERT_TRUE(DeleteMenu(file, 1, MF_BYPOSITION));  // the separator
  EXPECT_EQ(GetMenuItemID(file, 1), (UINT)ID_PASTE);
  EXPECT_FALSE(RemoveMenu(file, 999, MF_BYCOMMAND));
  // InsertMenuItem by command finds the item inside the sub-menu and inserts before it.
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  // The mask names the fields that count; the others in the structure are ignored.
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
  info.wID = ID_ZOOM;
  info.fState = MFS_CHECKED;
  info.dwTypeData = const_cast<char*>("缩放");
  ASSERT_TRUE(InsertMenuItem(bar, ID_PASTE, FALSE, &info));
  EXPECT_EQ(GetMenuItemID(file, 1), (UINT)ID_ZOOM);
  EXPECT_EQ(GetMenuItemID(file, 2), (UINT)ID_PASTE);
  char text[16];
  MENUITEMINFO read{};
  read.cbSize = sizeof read;
  read.fMask = MIIM_STRING | MIIM_STATE;
  read.dwTypeData = text;
  // Goes in as the buffer size and comes back as the text length without the terminator: two GBK
  // characters of two bytes each give 4.
  read.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfo(bar, ID_ZOOM, FALSE, &read));
  EXPECT_STREQ(text, "缩放");
  EXPECT_EQ(read.cch, 4u);
  EXPECT_TRUE(read.fState & MFS_CHECKED);
  DeleteMenu(file, ID_ZOOM, MF_BYCOMMAND);
  // RemoveMenu leaves the sub-menu alive; DestroyMenu of the bar takes it along otherwise.
  ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(file));
  // The bar no longer holds the sub-menu, so each of the two needs its own DestroyMenu.
  ASSERT_TRUE(DestroyMenu(bar));
  ASSERT_TRUE(DestroyMenu(file));
  EXPECT_FALSE(IsMenu(file));
}

// Each menu is a flat list in depth-first order. An MF_POPUP entry is followed by the items of its
// sub-menu, up to the one marked MF_END; the list then goes on one level up. MF_END on a popup
// entry marks it as the last of its own level. So 编辑 takes three items, 视图 is the last entry of
// the bar, and ID_ZOOM is the single item inside it.
const PfResourceTable kMenus = {{},
                                {},
                                {},
                                {{IDR_MAIN,
                                  {{MF_POPUP, 0, "编辑(&E)"},
                                   {MF_STRING, ID_COPY, "复制(&C)\tCtrl+C"},
                                   {MF_SEPARATOR, 0, ""},
                                   {MF_STRING | MF_GRAYED | MF_END, ID_PASTE, "粘贴(&P)"},
                                   {MF_POPUP | MF_END, 0, "视图(&V)"},
                                   {MF_STRING | MF_CHECKED | MF_END, ID_ZOOM, "缩放"}}},
                                 {IDR_POPUP, {{MF_STRING, ID_OPEN, "打开"}, {MF_STRING | MF_END, ID_SAVE, "保存"}}}}};
PF_RESOURCES(kMenus);

TEST(Menus, LoadedFromTheModulesTemplate) {
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAIN));
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  HMENU edit = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(edit), 3);
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
  // Asked of the bar, though both items lie in sub-menus: the lookup by command descends into
  // them.
  EXPECT_TRUE(GetMenuState(menu, ID_PASTE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, ID_ZOOM, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(MenuString(menu, 1, MF_BYPOSITION), "视图(&V)");
  DestroyMenu(menu);
  EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(999)), nullptr);
}

TEST(Menus, MenuBarShrinksTheClientArea) {
  RecordingClass();
  Window w(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  RECT before, after;
  GetClientRect(w, &before);
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAIN));
  ASSERT_TRUE(SetMenu(w, menu));
  EXPECT_EQ(GetMenu(w), menu);
  GetClientRect(w, &after);
  // The window keeps its outer size, so the bar's height comes off the client area.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  RECT adjusted = after;
  // The reverse calculation: growing the client area by the frame, the caption and one menu row
  // must give back the window's 200 pixels. The top edge turns negative, so the height is compared
  // and not the bottom edge.
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 200);
}

TEST(Menus, PopupChoiceComesFromTheAutomationQueue) {
  RecordingClass();
  Window owner(WS_POPUP, 0, 0, 10, 10, nullptr, "owner");
  // The first sub-menu of the template: ID_COPY, a separator and the grayed ID_PASTE.
  HMENU popup = GetSubMenu(LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAIN)), 0);
  // The queue and the record of requests outlive a single test, hence a reset at both ends.
  PfAutomationReset();
  // By text (without '&' and the accelerator), by id, a grayed item (no choice), and nothing queued.
  PfAutomationPush("popupmenu", "", "复制");
  // With TPM_RETURNCMD the result is the chosen command itself, and 0 means that nothing was
  // chosen.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), ID_COPY);
  PfAutomationPush("popupmenu", "owner", std::to_string(ID_COPY));
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), ID_COPY);
  PfAutomationPush("popupmenu", "", "粘贴");
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  // Without TPM_RETURNCMD the command is posted to the owner, after WM_INITMENUPOPUP let it update the items.
  Log().clear();
  DrainQueue();
  PfAutomationPush("popupmenu", "", "复制");
  // Here the result only tells success; the command has to be read from the message.
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(Messages({WM_INITMENUPOPUP}, owner), (std::vector<UINT>{WM_INITMENUPOPUP}));
  MSG msg;
  // Takes the message from the queue instead of dispatching it, which shows that it was posted and
  // not sent. The low word of wParam carries the command.
  ASSERT_TRUE(PeekMessage(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), ID_COPY);
  std::vector<PfRequest> record = PfAutomationRequests();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record.back().kind, "popupmenu");
  // The recorded choices leave out the separator but keep the grayed item, with the '&' marks and
  // the accelerator text removed. They are the same texts that the pushed answers use.
  EXPECT_EQ(record.back().choices, (std::vector<std::string>{"复制", "粘贴"}));
  PfAutomationReset();
}

}  // namespace
