// The host's graphics-system manager: devices on windows, models, the factory of views; and the device's painting
// of its views over its background.
#include <algorithm>
#include <memory>

#include "aced.h"
#include "acgs.h"
#include "dbapserv.h"
#include "gsobjects.h"

namespace pfgs {

// Keeps the devices that paint views into windows, and hands out the models, devices and views
// themselves. A device lists its views without owning them, and each view points back at its
// device, so both sides are changed together. Changes to size, background or views mark the device
// invalid, and update repaints the whole window. A model is taken out of the live views before it
// is deleted.
GsDevice::GsDevice(HWND window) : mWindow(window) {
  RECT client{0, 0, 0, 0};
  ::GetClientRect(window, &client);
  mWidth = client.right - client.left;
  mHeight = client.bottom - client.top;
}

// Views may outlive the device, so their back pointers are cleared; a view's destructor would
// otherwise call into a destroyed device.
GsDevice::~GsDevice() { eraseAll(); }

bool GsDevice::add(AcGsView* view) {
  auto* own = dynamic_cast<GsView*>(view);
  if (own == nullptr || own->device() == this) return false;
  // A view belongs to one device at a time. The old device's erase clears the view's pointer, so
  // it must run before setDevice.
  if (own->device() != nullptr) own->device()->erase(own);
  own->setDevice(this);
  mViews.push_back(own);
  mValid = false;
  return true;
}

bool GsDevice::erase(AcGsView* view) {
  auto it = std::find(mViews.begin(), mViews.end(), view);
  if (it == mViews.end()) return false;
  (*it)->setDevice(nullptr);
  mViews.erase(it);
  mValid = false;
  return true;
}

void GsDevice::eraseAll() {
  for (GsView* view : mViews) view->setDevice(nullptr);
  mViews.clear();
  mValid = false;
}

void GsDevice::onSize(int width, int height) {
  mWidth = std::max(width, 0);
  // Negative sizes become 0, which leaves the views no area to paint.
  mHeight = std::max(height, 0);
  mValid = false;
}

bool GsDevice::setBackgroundColor(AcGsColor color) {
  mBackground = color;
  mValid = false;
  return true;
}

void GsDevice::update(AcGsDCRect*) {
  if (!::IsWindow(mWindow)) return;
  HDC dc = ::GetDC(mWindow);
  if (dc == nullptr) return;
  const RECT all{0, 0, mWidth, mHeight};
  HBRUSH background = ::CreateSolidBrush(RGB(mBackground.m_red, mBackground.m_green, mBackground.m_blue));
  ::FillRect(dc, &all, background);
  ::DeleteObject(background);
  // Views paint over the background in the order they were added, so a later one covers an earlier
  // one where they overlap.
  for (GsView* view : mViews) view->paint(dc, mHeight);
  ::ReleaseDC(mWindow, dc);
  mValid = true;
}

namespace {

class GsClassFactory : public AcGsClassFactory {
 public:
  AcGsView* createView(const AcGsClientViewInfo* info, bool) override {
    if (info != nullptr) return nullptr;  // client view information is not taken
    return new GsView;
  }
  void deleteView(AcGsView* view) override { delete view; }
};

class GsManager : public AcGsManager {
 public:
  AcGsModel* createAutoCADModel() override { return new GsModel; }
  AcGsDevice* createAutoCADDevice(HWND window) override { return ::IsWindow(window) ? new GsDevice(window) : nullptr; }
  void destroyAutoCADModel(AcGsModel* model) override {
    if (model == nullptr) return;
    // Views without a device are reached too, since their items also hold the model's pointer.
    for (GsView* view : liveViews()) view->forgetModel(model);
    delete model;
  }
  void destroyAutoCADDevice(AcGsDevice* device) override { delete device; }
  AcGsClassFactory* getGSClassFactory() override { return &mFactory; }

 private:
  GsClassFactory mFactory;
};

}  // namespace

}  // namespace pfgs

AcGsManager* acgsGetGsManager(CView* pView) {
  static pfgs::GsManager manager;
  // Null stands for the current drawing view; a different view gets no manager.
  if (pView != nullptr && pView != acedGetAcadDwgView()) return nullptr;
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return nullptr;
  return &manager;
}
