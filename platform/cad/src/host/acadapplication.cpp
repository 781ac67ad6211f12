// The host's application object (acedGetAcadWinApp) and its automation: IAcadApplication with the menu groups, of
// which the host's own group "ACAD" holds the toolbars.
#include <algorithm>
#include <string>

#include "acad16.h"
#include "aced.h"
#include "afxwin.h"
#include "host/acadtoolbar.h"
#include "host/automation.h"
#include "pfhosttoolbars.h"

namespace pfauto {

namespace {

const char kHostMenuGroup[] = "ACAD";

class MenuGroups;

class MenuGroup : public DispatchObject<IAcadMenuGroup, IID_IAcadMenuGroup> {
 public:
  MenuGroup(std::string name, Toolbars* toolbars) : mName(std::move(name)), mToolbars(toolbars) {}
  STDMETHODIMP get_Name(BSTR* pName) override { return putText(mName, pName); }
  STDMETHODIMP get_Toolbars(IAcadToolbars** pToolbars) override {
    if (pToolbars == nullptr) return E_POINTER;
    *pToolbars = nullptr;
    if (mOwner == nullptr) return E_FAIL;
    mToolbars->AddRef();
    *pToolbars = mToolbars;
    return S_OK;
  }
  STDMETHODIMP Unload() override;
  const std::string& name() const { return mName; }
  void loadInto(MenuGroups* owner) { mOwner = owner; }

 private:
  ~MenuGroup() override { mToolbars->Release(); }
  std::string mName;
  Toolbars* mToolbars;           // one reference
  MenuGroups* mOwner = nullptr;  // the groups that hold this one; none once unloaded
};

class MenuGroups : public DispatchObject<IAcadMenuGroups, IID_IAcadMenuGroups> {
 public:
  explicit MenuGroups(MenuGroup* host) : mGroups{host} { host->loadInto(this); }
  STDMETHODIMP Item(VARIANT Index, IAcadMenuGroup** pItem) override {
    if (pItem == nullptr) return E_POINTER;
    *pItem = nullptr;
    IndexArg arg;
    if (!readIndex(Index, arg)) return E_INVALIDARG;
    for (size_t i = 0; i < mGroups.size(); ++i) {
      if (arg.isNumber ? arg.number != LONG(i) : !sameName(arg.name, mGroups[i]->name())) continue;
      mGroups[i]->AddRef();
      *pItem = mGroups[i];
      return S_OK;
    }
    return E_INVALIDARG;
  }
  STDMETHODIMP get_Count(LONG* pCount) override {
    if (pCount == nullptr) return E_POINTER;
    *pCount = LONG(mGroups.size());
    return S_OK;
  }
  // The group leaves the list and lets go of its toolbars, which the frame no longer shows.
  void unload(MenuGroup* group, Toolbars* toolbars) {
    auto it = std::find(mGroups.begin(), mGroups.end(), group);
    if (it == mGroups.end()) return;
    mGroups.erase(it);
    toolbars->removeAll();
    group->loadInto(nullptr);
    group->Release();
  }

 private:
  ~MenuGroups() override {
    for (MenuGroup* group : mGroups) {
      group->loadInto(nullptr);
      group->Release();
    }
  }
  std::vector<MenuGroup*> mGroups;  // one reference each
};

STDMETHODIMP MenuGroup::Unload() {
  if (mOwner == nullptr) return E_FAIL;
  mOwner->unload(this, mToolbars);
  return S_OK;
}

class Application : public DispatchObject<IAcadApplication, IID_IAcadApplication> {
 public:
  explicit Application(MenuGroups* groups) : mGroups(groups) {}
  STDMETHODIMP get_MenuGroups(IAcadMenuGroups** pMenuGroups) override {
    if (pMenuGroups == nullptr) return E_POINTER;
    mGroups->AddRef();
    *pMenuGroups = mGroups;
    return S_OK;
  }

 private:
  ~Application() override { mGroups->Release(); }
  MenuGroups* mGroups;  // one reference
};

// The host's application: its automation object is the application above. It lends plug-ins no module state:
// AfxGetApp in a plug-in answers as it did before the host had this object.
class HostApp : public CWinApp {
 public:
  HostApp() : CWinApp("AutoCAD") {
    AFX_MODULE_STATE* state = AfxModuleStateOf(m_hInstance);
    if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
    mToolbars = new Toolbars;
    mToolbars->AddRef();  // kept here for the host's own look-ups
    Application* application = new Application(new MenuGroups(new MenuGroup(kHostMenuGroup, mToolbars)));
    EnableAutomation(application);
    application->Release();
  }
  ~HostApp() override {
    mToolbars->removeAll();
    mToolbars->Release();
  }
  Toolbars& toolbars() { return *mToolbars; }

 private:
  Toolbars* mToolbars;
};

HostApp& hostApp() {
  static HostApp app;
  return app;
}

}  // namespace

Toolbars& hostToolbars() { return hostApp().toolbars(); }

}  // namespace pfauto

CWinApp* acedGetAcadWinApp() { return &pfauto::hostApp(); }

std::vector<PfToolbarInfo> PfHostToolbars() {
  std::vector<PfToolbarInfo> infos;
  for (const pfauto::Toolbar* toolbar : pfauto::hostToolbars().list()) {
    PfToolbarInfo info;
    info.name = toolbar->name();
    info.window = toolbar->window();
    info.side = toolbar->place().side;
    info.top = toolbar->place().top;
    info.left = toolbar->place().left;
    info.rows = toolbar->place().rows;
    const std::vector<RECT> rects = toolbar->itemRects();
    for (size_t i = 0; i < toolbar->items().size(); ++i) {
      const pfauto::ToolbarItem* item = toolbar->items()[i];
      info.items.push_back(PfToolbarItemInfo{item->type() == acToolbarSeparator, item->name(), item->helpString(),
                                             item->macro(), item->smallBitmap(), item->largeBitmap(),
                                             i < rects.size() ? rects[i] : RECT{}});
    }
    infos.push_back(std::move(info));
  }
  return infos;
}

void PfDeleteHostToolbars() { pfauto::hostToolbars().removeAll(); }
