// Window classes: registration by name per module (CS_GLOBALCLASS classes for every module), look-up by name or
// atom, and the class data of GetClassLongPtr.
#include "windowtable.h"

#include <algorithm>

#include "kernel/settingsstore.h"

namespace pfwin {

namespace {

// Keeps the process's window classes in one list and answers the Windows class calls from it. Both
// RegisterClass forms end in Register, which checks the request and appends a WindowClass with a
// fresh atom; FindClass then picks a class for a module, and the class info calls go through it.
// The calls for class data start from a window instead and work on the class object it points to,
// so a change shows for other windows sharing that class. Registering, looking up and
// unregistering hold TableMutex while they walk the list.
struct ClassTable {
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
  static ClassTable* table = new ClassTable;
  return *table;
}

bool NamesClass(const WindowClass& cls, LPCSTR nameOrAtom) {
  // An atom arrives as a pointer whose value is a small number, so it must be recognised before
  // the argument is read as text.
  if (IS_INTRESOURCE(nameOrAtom)) return cls.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
  return pfstore::GbkEqualNoCase(cls.name, nameOrAtom);
}

ATOM Register(const WNDCLASSEXA& wc) {
  // The name has to be text: null, an empty string or an atom is refused, as are negative extra
  // sizes, which would become huge in the cast to size_t below.
  if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || !wc.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  ClassTable& table = Classes();
  bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (const auto& cls : table.classes) {
    // A name is taken when the same module holds it, or when the old and the new class are both
    // global. A module may thus have its own "Panel" beside another module's global "Panel", and
    // FindClass then gives it its own.
    if (NamesClass(*cls, wc.lpszClassName) && (cls->instance == wc.hInstance || (global && cls->global))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->atom = table.nextAtom++;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = wc.cbClsExtra;
  cls->wndExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // The menu comes as a number or a name in one pointer; FillClassInfo turns whichever was stored
  // back into that form.
  if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menuId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wc.lpszMenuName));
  } else if (wc.lpszMenuName) {
    cls->menuName = wc.lpszMenuName;
  }
  cls->global = global;
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  table.classes.push_back(cls);
  return cls->atom;
}

void FillClassInfo(const WindowClass& cls, WNDCLASSEXA& wc) {
  wc.style = cls.style;
  wc.lpfnWndProc = cls.proc;
  wc.cbClsExtra = cls.clsExtra;
  wc.cbWndExtra = cls.wndExtra;
  wc.hInstance = cls.instance;
  wc.hIcon = cls.icon;
  wc.hIconSm = cls.iconSmall;
  wc.hCursor = cls.cursor;
  wc.hbrBackground = cls.background;
  // The menu and class name pointers lead into the WindowClass's own strings, so they are valid
  // only while that object lives, and the caller must not free them.
  wc.lpszMenuName = cls.menuId ? MAKEINTRESOURCEA(cls.menuId) : (cls.menuName.empty() ? nullptr : cls.menuName.c_str());
  wc.lpszClassName = cls.name.c_str();
}

}  // namespace

// A module's own class first, then a global class, then (as a module of this platform may register a class that
// another module's code creates) any class of that name.
std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom, HINSTANCE instance) {
  if (!nameOrAtom) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  std::shared_ptr<WindowClass> global, any;
  for (const auto& cls : Classes().classes) {
    if (!NamesClass(*cls, nameOrAtom)) continue;
    // The module's own class ends the search at once; the other two candidates wait for the end of
    // the list, and the earliest registered of each kind is kept.
    if (cls->instance == instance) return cls;
    if (cls->global && !global) global = cls;
    if (!any) any = cls;
  }
  return global ? global : any;
}

}  // namespace pfwin

using namespace pfwin;

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA wc{sizeof(WNDCLASSEXA),       lpWndClass->style,        lpWndClass->lpfnWndProc,   lpWndClass->cbClsExtra,
                 lpWndClass->cbWndExtra,    lpWndClass->hInstance,    lpWndClass->hIcon,         lpWndClass->hCursor,
                 lpWndClass->hbrBackground, lpWndClass->lpszMenuName, lpWndClass->lpszClassName, nullptr};
  return Register(wc);
}

ATOM RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*lpwcx);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  auto& classes = Classes().classes;
  auto it = std::find_if(classes.begin(), classes.end(), [&](const std::shared_ptr<WindowClass>& cls) {
    return NamesClass(*cls, lpClassName) && (cls->instance == hInstance || cls->global);
  });
  if (it == classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows are compared by class object, not by name, since two modules can hold classes of one
  // name. The lock stays held from the search to the erase, which keeps the iterator valid.
  for (HWND hWnd : AllWindows()) {
    WindowPtr window = Find(hWnd);
    if (window && window->cls == *it) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  classes.erase(it);
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  std::shared_ptr<WindowClass> cls = FindClass(lpszClass, hInstance);
  if (!cls || !lpwcx) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillClassInfo(*cls, *lpwcx);
  return cls->atom;  // Windows answers the class atom
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  BOOL found = GetClassInfoExA(hInstance, lpClassName, &wc);
  // With a null lpWndClass the caller still gets the atom, and nothing is filled in.
  if (!found || !lpWndClass) return found;
  *lpWndClass = WNDCLASSA{wc.style, wc.lpfnWndProc, wc.cbClsExtra,    wc.cbWndExtra,   wc.hInstance,
                          wc.hIcon, wc.hCursor,     wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName};
  return found;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  std::string name;
  ForeignWindow foreign;
  if (WindowPtr window = Find(hWnd)) {
    name = window->cls->name;
  } else if (FindForeignWindow(hWnd, foreign)) {
    name = foreign.className;
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!lpClassName || nMaxCount <= 0) return 0;
  // One byte is kept for the terminator: "Button" with nMaxCount 4 gives "But" and the answer 3,
  // while nMaxCount 1 gives an empty string and 0.
  int length = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
  name.copy(lpClassName, static_cast<size_t>(length));
  lpClassName[length] = '\0';
  return length;
}

namespace {

// Gives the address of a field that can be both read and set, or null for other indexes. The casts
// need fields as wide as a pointer, so the style, a UINT, is handled by the callers.
ULONG_PTR* ClassField(WindowClass& cls, int index) {
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR*>(&cls.background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR*>(&cls.cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR*>(&cls.icon);
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR*>(&cls.iconSmall);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR*>(&cls.instance);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR*>(&cls.proc);
    default:
      break;
  }
  return nullptr;
}

}  // namespace

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  WindowClass& cls = *window->cls;
  if (ULONG_PTR* field = ClassField(cls, nIndex)) return *field;
  switch (nIndex) {
    case GCL_STYLE:
      return cls.style;
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(cls.wndExtra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(cls.clsExtra);
    case GCW_ATOM:
      return cls.atom;
    default:
      break;
  }
  // Indexes from 0 up are byte offsets into the extra bytes, and the whole value must fit: with 12
  // extra bytes and 8-byte values, offset 4 passes (4 + 8 = 12) and 5 fails. The bytewise copy
  // allows unaligned offsets.
  if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) <= cls.extra.size()) {
    ULONG_PTR value = 0;
    std::copy_n(cls.extra.data() + nIndex, sizeof value, reinterpret_cast<unsigned char*>(&value));
    return value;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  WindowClass& cls = *window->cls;
  ULONG_PTR old = 0;
  if (ULONG_PTR* field = ClassField(cls, nIndex)) {
    old = *field;
    *field = static_cast<ULONG_PTR>(dwNewLong);
    return old;
  }
  // The extra sizes and the atom can be read but not set: their negative indexes match nothing in
  // this function and end in ERROR_INVALID_INDEX.
  if (nIndex == GCL_STYLE) {
    old = cls.style;
    cls.style = static_cast<UINT>(dwNewLong);
    return old;
  }
  if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) <= cls.extra.size()) {
    std::copy_n(cls.extra.data() + nIndex, sizeof old, reinterpret_cast<unsigned char*>(&old));
    std::copy_n(reinterpret_cast<const unsigned char*>(&dwNewLong), sizeof dwNewLong, cls.extra.data() + nIndex);
    return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}
