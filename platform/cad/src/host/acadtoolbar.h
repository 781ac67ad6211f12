// The host's toolbars as automation objects: a toolbar of a menu group with its buttons and separators, and the
// collection of a group's toolbars. The window that shows a toolbar is in toolbarwindow.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "acad16.h"
#include "host/automation.h"

class ToolbarWindow;

namespace pfauto {

class Toolbar;

class ToolbarItem : public DispatchObject<IAcadToolbarItem, IID_IAcadToolbarItem> {
 public:
  ToolbarItem(AcToolbarItemType type, std::string name, std::string help, std::string macro);

  STDMETHODIMP get_Name(BSTR* pName) override;
  STDMETHODIMP get_HelpString(BSTR* pHelp) override;
  STDMETHODIMP get_Macro(BSTR* pMacro) override;
  STDMETHODIMP get_Type(AcToolbarItemType* pType) override;
  STDMETHODIMP SetBitmaps(BSTR SmallIconName, BSTR LargeIconName) override;

  AcToolbarItemType type() const { return mType; }
  const std::string& name() const { return mName; }
  const std::string& helpString() const { return mHelp; }
  const std::string& macro() const { return mMacro; }
  const std::string& smallBitmap() const { return mSmallPath; }
  const std::string& largeBitmap() const { return mLargePath; }
  HICON smallIcon() const { return mSmall; }
  // The toolbar showing the item, told when it is added or its toolbar goes (null).
  void setToolbar(Toolbar* toolbar) { mToolbar = toolbar; }

 private:
  ~ToolbarItem() override;
  AcToolbarItemType mType;
  std::string mName, mHelp, mMacro;
  std::string mSmallPath, mLargePath;
  HICON mSmall = nullptr, mLarge = nullptr;
  Toolbar* mToolbar = nullptr;
};

class Toolbars;

// Where a toolbar shows: docked at a side of the frame (after the toolbars docked there before it) or floating.
struct ToolbarPlace {
  AcToolbarDockStatus side = acToolbarFloating;
  int top = 0, left = 0, rows = 1;  // while floating
};

class Toolbar : public DispatchObject<IAcadToolbar, IID_IAcadToolbar> {
 public:
  Toolbar(Toolbars* owner, std::string name);

  STDMETHODIMP Item(VARIANT Index, IAcadToolbarItem** pItem) override;
  STDMETHODIMP get_Count(LONG* pCount) override;
  STDMETHODIMP get_Name(BSTR* pName) override;
  STDMETHODIMP AddToolbarButton(VARIANT Index, BSTR Name, BSTR HelpString, BSTR Macro, VARIANT FlyoutButton,
                                IAcadToolbarItem** pItem) override;
  STDMETHODIMP AddSeparator(VARIANT Index, IAcadToolbarItem** pItem) override;
  STDMETHODIMP Dock(AcToolbarDockStatus Side) override;
  STDMETHODIMP Float(int Top, int Left, int NumberFloatRows) override;
  STDMETHODIMP Delete() override;

  const std::string& name() const { return mName; }
  const std::vector<ToolbarItem*>& items() const { return mItems; }
  const ToolbarPlace& place() const { return mPlace; }
  HWND window() const;
  // The items' rectangles in the window's client area.
  std::vector<RECT> itemRects() const;
  // Takes the toolbar out of its group: its window goes and its items leave it (what Delete does).
  void remove();
  // The window shows the items as they are now.
  void itemsChanged();

 private:
  ~Toolbar() override;
  bool alive() const { return mOwner != nullptr; }
  HRESULT insert(const VARIANT& index, ToolbarItem* item, IAcadToolbarItem** pItem);
  Toolbars* mOwner;
  std::string mName;
  std::vector<ToolbarItem*> mItems;  // one reference each
  ToolbarPlace mPlace;
  std::unique_ptr<ToolbarWindow> mWindow;
};

// A menu group's toolbars, in the order they were added; each holds one reference.
class Toolbars : public DispatchObject<IAcadToolbars, IID_IAcadToolbars> {
 public:
  Toolbars() = default;

  STDMETHODIMP Item(VARIANT Index, IAcadToolbar** pItem) override;
  STDMETHODIMP get_Count(LONG* pCount) override;
  STDMETHODIMP Add(BSTR ToolbarName, IAcadToolbar** pToolbar) override;

  const std::vector<Toolbar*>& list() const { return mList; }
  // A toolbar was deleted: the collection lets it go.
  void detach(Toolbar* toolbar);
  // Deletes every toolbar (the host ends).
  void removeAll();

 private:
  ~Toolbars() override;
  std::vector<Toolbar*> mList;
};

// The toolbars of the host's menu group "ACAD" (made on first use).
Toolbars& hostToolbars();

}  // namespace pfauto
