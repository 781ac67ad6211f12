// The editor's shortcut menus and the Options dialog's extension tabs, through which plug-ins join the host's own
// user interface.
#pragma once

#include "dbidar.h"
#include "rxclass.h"

// One application's part of a shortcut menu. When the user right-clicks the drawing, the host asks each context
// that applies for its menu (getMenuContext answers a pointer to an HMENU whose items are shown), tells it before
// the menu shows (OnUpdateMenu) and hands the command id of a chosen item back to the context that gave it.
class PF_API AcEdUIContext : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdUIContext);
  ~AcEdUIContext() override;

  // The class and ids are those of the selected objects the menu is for (none for the default menu).
  virtual void* getMenuContext(const AcRxClass* pClass, const AcDbObjectIdArray& ids) = 0;
  virtual void onCommand(Adesk::UInt32 cmdIndex) = 0;
  virtual void OnUpdateMenu();
};

// The default menu shows with nothing selected; an object menu when the pickfirst set holds objects of its class
// (or of a class derived from it). Adding a context twice keeps it once; false for a null context or class.
// Removing answers false when the context was not added (for that class).
PF_API bool acedAddDefaultContextMenu(AcEdUIContext* pContext, const void* appId, const char* appName = nullptr);
PF_API bool acedRemoveDefaultContextMenu(AcEdUIContext* pContext);
PF_API bool acedAddObjectContextMenu(AcRxClass* pClass, AcEdUIContext* pContext, const void* appId);
PF_API bool acedRemoveObjectContextMenu(AcRxClass* pClass, AcEdUIContext* pContext);

// The application (its module's file name) wants a part in the tabbed dialog of that name: each time the host
// opens the dialog it sends the application, while loaded, kInitDialogMsg with the dialog's tab extension manager
// (CAdUiTabExtensionManager*), and kEndDialogMsg with the same manager when the dialog ends. A second registration
// of the same pair changes nothing. The host's dialog with extension tabs is "OptionsDialog" (command OPTIONS).
PF_API bool acedRegisterExtendedTab(const char* szAppName, const char* szDialogName);
