// The host's toolbars as automation objects: items with their images, toolbars that insert items at an index and
// show in a window of the frame, and the menu group's collection of toolbars.
#include "host/acadtoolbar.h"

#include <algorithm>

#include "aced.h"
#include "afxwin.h"
#include "host/toolbarwindow.h"

namespace pfauto {

namespace {

// Keeps the host's toolbars and their items and mirrors them in windows. Toolbars::Add makes a
// Toolbar, whose constructor opens its window; the toolbar makes items and passes them to insert,
// which stores them and has the window refreshed through itemsChanged. Back pointers from item to
// toolbar and from toolbar to collection are not counted and become null on removal. A toolbar
// whose mOwner is null counts as deleted and refuses its toolbar calls. Each list holds one
// reference per element, and handOut adds another for the caller.
const int kSmallImage = 16, kLargeImage = 32;
// Where a new toolbar floats until it is docked or floated elsewhere (screen pixels).
const int kNewToolbarTop = 100, kNewToolbarLeft = 100;

// An icon or bitmap file as an icon of that size; null when it cannot be read (the platform log says why).
HICON loadImage(const std::string& path, int size) {
  // LoadImageA must be told the kind of image in advance, so the file is tried as an icon first
  // and as a bitmap second.
  if (HANDLE icon = ::LoadImageA(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE))
    return static_cast<HICON>(icon);
  HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, size, size, LR_LOADFROMFILE));
  if (bitmap == nullptr) return nullptr;
  ICONINFO info{TRUE, 0, 0, bitmap, bitmap};
  // CreateIconIndirect copies the bitmap, so the loaded one still belongs to this function and is
  // deleted whether or not an icon was made.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(bitmap);
  return icon;
}

// Gives the caller a reference of its own, which it must release. The out pointer is not tested
// here, so callers refuse null first.
template <class T>
HRESULT handOut(T* object, T** out) {
  object->AddRef();
  *out = object;
  return S_OK;
}

// The position an index VARIANT names in a list of count elements; -1 when it names none.
template <class List, class NameOf>
int positionOf(const VARIANT& index, const List& list, NameOf nameOf) {
  IndexArg arg;
  if (!readIndex(index, arg)) return -1;
  // Numbers count from 0: in a list of three, 0 to 2 are found, while 3 and -1 give -1.
  if (arg.isNumber) return arg.number >= 0 && size_t(arg.number) < list.size() ? int(arg.number) : -1;
  // The first match in list order wins. Item names may repeat within a toolbar; toolbar names
  // cannot, because Toolbars::Add refuses duplicates.
  for (size_t i = 0; i < list.size(); ++i)
    if (sameName(nameOf(list[i]), arg.name)) return int(i);
  return -1;
}

}  // namespace

// --- Items ---

ToolbarItem::ToolbarItem(AcToolbarItemType type, std::string name, std::string help, std::string macro)
    : mType(type), mName(std::move(name)), mHelp(std::move(help)), mMacro(std::move(macro)) {}

ToolbarItem::~ToolbarItem() {
  if (mSmall != nullptr) ::DestroyIcon(mSmall);
  if (mLarge != nullptr) ::DestroyIcon(mLarge);
}

STDMETHODIMP ToolbarItem::get_Name(BSTR* pName) { return putText(mName, pName); }
STDMETHODIMP ToolbarItem::get_HelpString(BSTR* pHelp) { return putText(mHelp, pHelp); }
STDMETHODIMP ToolbarItem::get_Macro(BSTR* pMacro) { return putText(mMacro, pMacro); }

STDMETHODIMP ToolbarItem::get_Type(AcToolbarItemType* pType) {
  if (pType == nullptr) return E_POINTER;
  *pType = mType;
  return S_OK;
}

// Replaces both images or neither: the new icons are loaded before the old ones are destroyed, so
// a failure leaves the button as it was. Both paths are required, as an empty one counts as an
// image that failed to load.
STDMETHODIMP ToolbarItem::SetBitmaps(BSTR SmallIconName, BSTR LargeIconName) {
  if (mType != acToolbarButton) return E_FAIL;
  const std::string smallPath = ansiOf(SmallIconName), largePath = ansiOf(LargeIconName);
  HICON small = smallPath.empty() ? nullptr : loadImage(smallPath, kSmallImage);
  HICON large = largePath.empty() ? nullptr : loadImage(largePath, kLargeImage);
  if (small == nullptr || large == nullptr) {
    PfLog("SetBitmaps: the button %s keeps its images: %s cannot be loaded", mName.c_str(),
          (small == nullptr ? smallPath : largePath).c_str());
    if (small != nullptr) ::DestroyIcon(small);
    if (large != nullptr) ::DestroyIcon(large);
    return E_INVALIDARG;
  }
  if (mSmall != nullptr) ::DestroyIcon(mSmall);
  if (mLarge != nullptr) ::DestroyIcon(mLarge);
  mSmall = small;
  mLarge = large;
  mSmallPath = smallPath;
  mLargePath = largePath;
  // A caller's reference can keep an item alive after its toolbar is gone; mToolbar is then null
  // and there is no window to refresh.
  if (mToolbar != nullptr) mToolbar->itemsChanged();
  return S_OK;
}

// --- Toolbars ---

Toolbar::Toolbar(Toolbars* owner, std::string name)
    : mOwner(owner), mName(std::move(name)), mWindow(new ToolbarWindow(*this)) {
  // The window receives a reference to this toolbar while the members are being initialised.
  // mWindow is declared last in the class so that the name, items and place exist by then.
  mPlace.top = kNewToolbarTop;
  mPlace.left = kNewToolbarLeft;
  if (!mWindow->create(acedGetAcadFrame(), mName.c_str()))
    PfLog("Toolbars: the toolbar %s has no window", mName.c_str());
  mWindow->floatAt(POINT{mPlace.left, mPlace.top}, mPlace.rows);
}

Toolbar::~Toolbar() { remove(); }

HWND Toolbar::window() const { return mWindow ? mWindow->m_hWnd : nullptr; }

std::vector<RECT> Toolbar::itemRects() const { return mWindow ? mWindow->itemRects() : std::vector<RECT>(); }

void Toolbar::itemsChanged() {
  if (mWindow) mWindow->refresh();
}

// Can run twice without harm: Delete calls it, and the destructor calls it again on an empty
// toolbar. It does not take the toolbar off the collection's list, so for a listed toolbar use
// Delete; otherwise Toolbars::removeAll would meet an entry whose Delete fails and never finish.
void Toolbar::remove() {
  if (mWindow) {
    mWindow->DestroyWindow();
    mWindow.reset();
  }
  for (ToolbarItem* item : mItems) {
    // The back pointer is cleared before the release because the item may live on in a caller's
    // hands, and a later SetBitmaps would otherwise reach a toolbar that no longer exists.
    item->setToolbar(nullptr);
    item->Release();
  }
  mItems.clear();
  mOwner = nullptr;
}

STDMETHODIMP Toolbar::Item(VARIANT Index, IAcadToolbarItem** pItem) {
  if (pItem == nullptr) return E_POINTER;
  *pItem = nullptr;
  if (!alive()) return E_FAIL;
  const int at = positionOf(Index, mItems, [](ToolbarItem* item) { return item->name(); });
  return at < 0 ? E_INVALIDARG : handOut<IAcadToolbarItem>(mItems[size_t(at)], pItem);
}

STDMETHODIMP Toolbar::get_Count(LONG* pCount) {
  if (pCount == nullptr) return E_POINTER;
  if (!alive()) return E_FAIL;
  *pCount = LONG(mItems.size());
  return S_OK;
}

STDMETHODIMP Toolbar::get_Name(BSTR* pName) { return alive() ? putText(mName, pName) : E_FAIL; }

// Takes over the item's initial reference: it is released when the index is refused and otherwise
// becomes the list's. The index must be a number, and one past the end is allowed: with three
// items, 0 inserts in front, 3 appends and 4 is refused.
HRESULT Toolbar::insert(const VARIANT& index, ToolbarItem* item, IAcadToolbarItem** pItem) {
  IndexArg arg;
  if (!readIndex(index, arg) || !arg.isNumber || arg.number < 0 || size_t(arg.number) > mItems.size()) {
    item->Release();
    return E_INVALIDARG;
  }
  mItems.insert(mItems.begin() + arg.number, item);
  item->setToolbar(this);
  itemsChanged();
  return handOut<IAcadToolbarItem>(item, pItem);
}

STDMETHODIMP Toolbar::AddToolbarButton(VARIANT Index, BSTR Name, BSTR HelpString, BSTR Macro, VARIANT FlyoutButton,
                                       IAcadToolbarItem** pItem) {
  if (pItem == nullptr) return E_POINTER;
  *pItem = nullptr;
  if (!alive()) return E_FAIL;
  VARIANT flyout;
  VariantInit(&flyout);
  // An omitted optional argument arrives as VT_ERROR, so that and VT_EMPTY mean no flyout, as does
  // a value that cannot be converted to a boolean. The converted VT_BOOL owns no memory and needs
  // no VariantClear.
  const bool asked = FlyoutButton.vt != VT_EMPTY && FlyoutButton.vt != VT_ERROR &&
                     SUCCEEDED(VariantChangeType(&flyout, &FlyoutButton, 0, VT_BOOL)) && flyout.boolVal != 0;
  if (asked) {
    PfLog("AddToolbarButton: flyout buttons are not made by this host");
    return E_NOTIMPL;
  }
  return insert(Index, new ToolbarItem(acToolbarButton, ansiOf(Name), ansiOf(HelpString), ansiOf(Macro)), pItem);
}

STDMETHODIMP Toolbar::AddSeparator(VARIANT Index, IAcadToolbarItem** pItem) {
  if (pItem == nullptr) return E_POINTER;
  *pItem = nullptr;
  if (!alive()) return E_FAIL;
  return insert(Index, new ToolbarItem(acToolbarSeparator, "", "", ""), pItem);
}

STDMETHODIMP Toolbar::Dock(AcToolbarDockStatus Side) {
  if (!alive()) return E_FAIL;
  static const UINT kDockBars[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
  // Side is used directly as an index into kDockBars, so the table must keep the order of the enum
  // values, and acToolbarFloating has to be refused here.
  if (Side < acToolbarDockTop || Side > acToolbarDockRight) return E_INVALIDARG;
  // No test of mWindow is needed: it is set in the constructor and reset only in remove, which
  // also clears the mOwner that alive looks at.
  mWindow->dock(kDockBars[Side]);
  mPlace.side = Side;
  return S_OK;
}

STDMETHODIMP Toolbar::Float(int Top, int Left, int NumberFloatRows) {
  if (!alive()) return E_FAIL;
  if (NumberFloatRows < 1) return E_INVALIDARG;
  mPlace = ToolbarPlace{acToolbarFloating, Top, Left, NumberFloatRows};
  mWindow->floatAt(POINT{Left, Top}, NumberFloatRows);
  return S_OK;
}

STDMETHODIMP Toolbar::Delete() {
  if (!alive()) return E_FAIL;
  // remove clears mOwner, so the collection is remembered first for the detach call.
  Toolbars* owner = mOwner;
  remove();
  owner->detach(this);  // may release the last reference: nothing of this object is touched after it
  return S_OK;
}

// --- The collection ---

Toolbars::~Toolbars() { removeAll(); }

STDMETHODIMP Toolbars::Item(VARIANT Index, IAcadToolbar** pItem) {
  if (pItem == nullptr) return E_POINTER;
  *pItem = nullptr;
  const int at = positionOf(Index, mList, [](Toolbar* toolbar) { return toolbar->name(); });
  return at < 0 ? E_INVALIDARG : handOut<IAcadToolbar>(mList[size_t(at)], pItem);
}

STDMETHODIMP Toolbars::get_Count(LONG* pCount) {
  if (pCount == nullptr) return E_POINTER;
  *pCount = LONG(mList.size());
  return S_OK;
}

STDMETHODIMP Toolbars::Add(BSTR ToolbarName, IAcadToolbar** pToolbar) {
  if (pToolbar == nullptr) return E_POINTER;
  *pToolbar = nullptr;
  const std::string name = ansiOf(ToolbarName);
  if (name.empty()) return E_INVALIDARG;
  for (Toolbar* toolbar : mList)
    if (sameName(toolbar->name(), name)) return E_INVALIDARG;
  Toolbar* toolbar = new Toolbar(this, name);
  // The list keeps the reference the toolbar was created with; handOut then adds the caller's.
  mList.push_back(toolbar);
  return handOut<IAcadToolbar>(toolbar, pToolbar);
}

void Toolbars::detach(Toolbar* toolbar) {
  const auto found = std::find(mList.begin(), mList.end(), toolbar);
  if (found == mList.end()) return;
  // The entry goes before the release, so the list never holds a pointer to a destroyed toolbar.
  mList.erase(found);
  toolbar->Release();
}

// Each Delete comes back through detach and shortens the list by one, which is what ends the loop.
// No iterator is held across the call, since detach erases from the same vector.
void Toolbars::removeAll() {
  while (!mList.empty()) mList.back()->Delete();
}

}  // namespace pfauto
