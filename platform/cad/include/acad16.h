// The host's automation objects of the R16 type library that the system uses: the application, its menu groups,
// a group's toolbars and their items. Dual interfaces over IDispatch; every method answers an HRESULT, texts cross
// as BSTR (the ANSI code page 936 converted to UTF-16), counts and indexes as 32-bit LONG.
//
// Reference counting is COM's: an interface handed out carries one reference for the caller. A menu group owns its
// toolbars and a toolbar its items: they live until they are deleted or the host ends, whoever asked for them.
#pragma once

#include <objbase.h>

// {93BC4E71-AFE7-4AA7-BC07-F80ACDB672D5}
PF_DEFINE_GUID(IID_IAcadApplication, 0x93BC4E71, 0xAFE7, 0x4AA7, 0xBC, 0x07, 0xF8, 0x0A, 0xCD, 0xB6, 0x72, 0xD5);
// {3F32C7E8-ED30-4B38-BB2B-6B9A9B5EB6DB}
PF_DEFINE_GUID(IID_IAcadMenuGroups, 0x3F32C7E8, 0xED30, 0x4B38, 0xBB, 0x2B, 0x6B, 0x9A, 0x9B, 0x5E, 0xB6, 0xDB);
// {FD4137AA-288E-406C-894C-663BB0FCE209}
PF_DEFINE_GUID(IID_IAcadMenuGroup, 0xFD4137AA, 0x288E, 0x406C, 0x89, 0x4C, 0x66, 0x3B, 0xB0, 0xFC, 0xE2, 0x09);
// {F821628E-1864-49C6-BC7E-F8C18CB62541}
PF_DEFINE_GUID(IID_IAcadToolbars, 0xF821628E, 0x1864, 0x49C6, 0xBC, 0x7E, 0xF8, 0xC1, 0x8C, 0xB6, 0x25, 0x41);
// {E798FB84-CA64-4DD3-8479-67672EDCA793}
PF_DEFINE_GUID(IID_IAcadToolbar, 0xE798FB84, 0xCA64, 0x4DD3, 0x84, 0x79, 0x67, 0x67, 0x2E, 0xDC, 0xA7, 0x93);
// {1E5EA7C8-996F-480A-ADE0-4F43118588EA}
PF_DEFINE_GUID(IID_IAcadToolbarItem, 0x1E5EA7C8, 0x996F, 0x480A, 0xAD, 0xE0, 0x4F, 0x43, 0x11, 0x85, 0x88, 0xEA);

// The sides a toolbar docks at, as the type library numbers them.
enum AcToolbarDockStatus {
  acToolbarDockTop = 0,
  acToolbarDockBottom = 1,
  acToolbarDockLeft = 2,
  acToolbarDockRight = 3,
  acToolbarFloating = 4
};

// What a toolbar item is.
enum AcToolbarItemType { acToolbarButton = 0, acToolbarSeparator = 1, acToolbarControl = 2, acToolbarFlyout = 3 };

struct IAcadMenuGroups;
struct IAcadMenuGroup;
struct IAcadToolbars;
struct IAcadToolbar;
struct IAcadToolbarItem;

// The host's application object, asked for through the application's IDispatch (acedGetAcadWinApp()->GetIDispatch).
struct IAcadApplication : public IDispatch {
  STDMETHOD(get_MenuGroups)(IAcadMenuGroups** pMenuGroups) PURE;

 protected:
  ~IAcadApplication() = default;
};

// The loaded menu groups; the host's own is "ACAD".
struct IAcadMenuGroups : public IDispatch {
  // Index: a number from 0 to Count - 1 or a group's name (ignoring case); E_INVALIDARG otherwise.
  STDMETHOD(Item)(VARIANT Index, IAcadMenuGroup** pItem) PURE;
  STDMETHOD(get_Count)(LONG* pCount) PURE;

 protected:
  ~IAcadMenuGroups() = default;
};

struct IAcadMenuGroup : public IDispatch {
  STDMETHOD(get_Name)(BSTR* pName) PURE;
  STDMETHOD(get_Toolbars)(IAcadToolbars** pToolbars) PURE;
  // Takes the group out of the host's menu groups with its toolbars; E_FAIL when it is no longer loaded.
  STDMETHOD(Unload)() PURE;

 protected:
  ~IAcadMenuGroup() = default;
};

// A menu group's toolbars, in the order they were added.
struct IAcadToolbars : public IDispatch {
  // Index: a number from 0 to Count - 1 or a toolbar's name (ignoring case); E_INVALIDARG otherwise.
  STDMETHOD(Item)(VARIANT Index, IAcadToolbar** pItem) PURE;
  STDMETHOD(get_Count)(LONG* pCount) PURE;
  // A new empty toolbar, shown floating; E_INVALIDARG for an empty name or one the group holds (ignoring case).
  STDMETHOD(Add)(BSTR ToolbarName, IAcadToolbar** pToolbar) PURE;

 protected:
  ~IAcadToolbars() = default;
};

// A toolbar: a window of the host's frame, docked at an edge or floating, showing its items.
struct IAcadToolbar : public IDispatch {
  // Index: a number from 0 to Count - 1 or an item's name (ignoring case); E_INVALIDARG otherwise.
  STDMETHOD(Item)(VARIANT Index, IAcadToolbarItem** pItem) PURE;
  STDMETHOD(get_Count)(LONG* pCount) PURE;
  STDMETHOD(get_Name)(BSTR* pName) PURE;
  // Inserts a button before the item at Index, a number from 0 to Count (Count appends); E_INVALIDARG for another
  // index. Pressing the button types Macro on the command line. FlyoutButton: empty, missing or false (flyouts are
  // not made here: true answers E_NOTIMPL).
  STDMETHOD(AddToolbarButton)
  (VARIANT Index, BSTR Name, BSTR HelpString, BSTR Macro, VARIANT FlyoutButton, IAcadToolbarItem** pItem) PURE;
  // Inserts a separator at Index, as AddToolbarButton places a button.
  STDMETHOD(AddSeparator)(VARIANT Index, IAcadToolbarItem** pItem) PURE;
  // Docks the toolbar at that side of the frame (after the toolbars docked there); E_INVALIDARG for another value.
  STDMETHOD(Dock)(AcToolbarDockStatus Side) PURE;
  // Floats the toolbar with its top left corner at Top, Left (screen pixels) and its buttons in NumberFloatRows
  // rows (at least 1; E_INVALIDARG otherwise).
  STDMETHOD(Float)(int Top, int Left, int NumberFloatRows) PURE;
  // Removes the toolbar from its group and its window from the frame; the interface then answers only Release
  // (every other method E_FAIL).
  STDMETHOD(Delete)() PURE;

 protected:
  ~IAcadToolbar() = default;
};

// A button or separator of a toolbar.
struct IAcadToolbarItem : public IDispatch {
  STDMETHOD(get_Name)(BSTR* pName) PURE;
  STDMETHOD(get_HelpString)(BSTR* pHelp) PURE;
  STDMETHOD(get_Macro)(BSTR* pMacro) PURE;
  STDMETHOD(get_Type)(AcToolbarItemType* pType) PURE;
  // The button's small and large images from two icon or bitmap files (Windows paths); both files must load, else
  // E_INVALIDARG and the button keeps the images it had. A separator answers E_FAIL.
  STDMETHOD(SetBitmaps)(BSTR SmallIconName, BSTR LargeIconName) PURE;

 protected:
  ~IAcadToolbarItem() = default;
};
