// The drawing window's shortcut menu: the applications' contexts (AcEdUIContext) give its items, the default ones
// with nothing selected, the object ones for the classes of the pickfirst set; a chosen item goes back to the
// context that gave it, under the command id it had there.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "aced.h"
#include "db/rxbuiltin.h"
#include "dbents.h"
#include "host/mouseedit.h"
#include "pflog.h"
#include "pfselection.h"

// Builds one popup menu out of the menus that registered contexts supply, shows it at the click
// and hands the choice back. Registration fills two lists, one for an empty selection and one
// keyed by class; a right-click turns the list that fits into requests, copies the answered menus
// under fresh ids, and looks the chosen id up to find its context and original id. The lists hold
// bare pointers, so a context has to be removed before it is destroyed.
PF_DEFINE_BUILTIN_NO_CONS(AcEdUIContext, AcRxObject)

AcEdUIContext::~AcEdUIContext() = default;

void AcEdUIContext::OnUpdateMenu() {}

namespace {

struct ObjectContext {
  AcRxClass* cls;
  AcEdUIContext* context;
};

// The list is allocated once and not freed, so a context can still be removed while static objects
// are being destroyed at exit.
std::vector<AcEdUIContext*>& defaultContexts() {
  static auto* contexts = new std::vector<AcEdUIContext*>;
  return *contexts;
}

std::vector<ObjectContext>& objectContexts() {
  static auto* contexts = new std::vector<ObjectContext>;
  return *contexts;
}

// The shown menu's items are numbered from here, so that no context's own ids meet.
const UINT kFirstMenuId = 1;

struct MenuItemOrigin {
  AcEdUIContext* context;
  UINT id;
};

// Copies the items of a context's menu into the shown one, numbering the commands anew.
void copyItems(HMENU from, HMENU to, AcEdUIContext* context, std::map<UINT, MenuItemOrigin>& origins) {
  const int count = ::GetMenuItemCount(from);
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    ::GetMenuStringA(from, UINT(i), text, sizeof text, MF_BYPOSITION);
    // For a submenu the high byte of the state holds its item count; the mask drops that and keeps
    // the flags AppendMenu is to get.
    const UINT state = ::GetMenuState(from, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (HMENU sub = ::GetSubMenu(from, i)) {
      // Submenus are rebuilt, not attached: DestroyMenu on the shown menu destroys its submenus
      // too, and would take the context's own with it.
      HMENU copy = ::CreatePopupMenu();
      copyItems(sub, copy, context, origins);
      ::AppendMenuA(to, MF_POPUP | state, reinterpret_cast<UINT_PTR>(copy), text);
      continue;
    }
    const UINT id = ::GetMenuItemID(from, i);
    if (id == 0 && text[0] == '\0') {
      ::AppendMenuA(to, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The map's size serves as the counter, shared by submenus and contexts: ids 5 and 9 of one
    // context become 1 and 2, and id 5 of the next becomes 3.
    const UINT shownId = kFirstMenuId + UINT(origins.size());
    origins[shownId] = MenuItemOrigin{context, id};
    ::AppendMenuA(to, MF_STRING | state, shownId, text);
  }
}

// The classes of the selected objects, each with its objects, in selection order.
std::vector<std::pair<AcRxClass*, AcDbObjectIdArray>> selectedClasses(const std::vector<AcDbObjectId>& ids) {
  std::vector<std::pair<AcRxClass*, AcDbObjectIdArray>> classes;
  for (const AcDbObjectId& id : ids) {
    AcDbObject* object = nullptr;
    // An object that can't be opened is left out; if none opens, the result is empty and no menu
    // is shown, not even the default one.
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) continue;
    AcRxClass* cls = object->isA();
    object->close();
    auto it = std::find_if(classes.begin(), classes.end(), [cls](const auto& entry) { return entry.first == cls; });
    if (it == classes.end()) it = classes.insert(classes.end(), {cls, AcDbObjectIdArray()});
    it->second.append(id);
  }
  return classes;
}

// Each context that applies, with the class and objects it is asked about.
struct Request {
  AcEdUIContext* context;
  const AcRxClass* cls;
  AcDbObjectIdArray ids;
};

// With a selection, a context is asked once for each pair of selected class and matching
// registration. Two lines and a circle, with one context registered for AcDbEntity, give two
// requests: one with both lines, one with the circle. The class passed on is the registered one,
// not the object's own.
std::vector<Request> requestsFor(const std::vector<AcDbObjectId>& pickfirst) {
  std::vector<Request> requests;
  if (pickfirst.empty()) {
    for (AcEdUIContext* context : defaultContexts()) requests.push_back(Request{context, nullptr, AcDbObjectIdArray()});
    return requests;
  }
  for (const auto& selected : selectedClasses(pickfirst))
    for (const ObjectContext& entry : objectContexts())
      if (selected.first->isDerivedFrom(entry.cls))
        requests.push_back(Request{entry.context, entry.cls, selected.second});
  return requests;
}

}  // namespace

void pfDrawingRightClick(HWND view, POINT client) {
  std::map<UINT, MenuItemOrigin> origins;
  HMENU shown = ::CreatePopupMenu();
  for (Request& request : requestsFor(pfPickfirst())) {
    auto* menu = static_cast<HMENU*>(request.context->getMenuContext(request.cls, request.ids));
    if (menu == nullptr || *menu == nullptr) continue;
    if (::GetMenuItemCount(shown) > 0) ::AppendMenuA(shown, MF_SEPARATOR, 0, nullptr);
    // The update has to come before the copying, since later changes to the context's menu would
    // not reach the copies shown.
    request.context->OnUpdateMenu();
    copyItems(*menu, shown, request.context, origins);
  }
  if (origins.empty()) {
    PfLog("right-click: no application gives a shortcut menu here");
    ::DestroyMenu(shown);
    return;
  }
  POINT screen = client;
  ::ClientToScreen(view, &screen);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed; numbering
  // starts at 1, so 0 finds no origin.
  const UINT chosen = UINT(
      ::TrackPopupMenu(shown, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0, view, nullptr));
  ::DestroyMenu(shown);
  const auto it = origins.find(chosen);
  if (it != origins.end()) it->second.context->onCommand(it->second.id);
}

bool acedAddDefaultContextMenu(AcEdUIContext* pContext, const void*, const char*) {
  if (pContext == nullptr) return false;
  auto& contexts = defaultContexts();
  // Adding a context again succeeds without a second entry, which would show its items twice.
  if (std::find(contexts.begin(), contexts.end(), pContext) == contexts.end()) contexts.push_back(pContext);
  return true;
}

bool acedRemoveDefaultContextMenu(AcEdUIContext* pContext) {
  auto& contexts = defaultContexts();
  const auto it = std::find(contexts.begin(), contexts.end(), pContext);
  if (it == contexts.end()) return false;
  contexts.erase(it);
  return true;
}

bool acedAddObjectContextMenu(AcRxClass* pClass, AcEdUIContext* pContext, const void*) {
  if (pClass == nullptr || pContext == nullptr) return false;
  auto& contexts = objectContexts();
  // The pair is what must be unique: one context may serve several classes, and one class several
  // contexts.
  const bool known = std::any_of(contexts.begin(), contexts.end(), [&](const ObjectContext& entry) {
    return entry.cls == pClass && entry.context == pContext;
  });
  if (!known) contexts.push_back(ObjectContext{pClass, pContext});
  return true;
}

bool acedRemoveObjectContextMenu(AcRxClass* pClass, AcEdUIContext* pContext) {
  auto& contexts = objectContexts();
  const auto it = std::find_if(contexts.begin(), contexts.end(), [&](const ObjectContext& entry) {
    return entry.cls == pClass && entry.context == pContext;
  });
  if (it == contexts.end()) return false;
  contexts.erase(it);
  return true;
}
