// The graphics system's objects behind the interfaces of gs.h: the view with its camera and drawables, the device
// on a window, the model, and the registry of live views through which the manager tells them of a model or device
// that goes.
#pragma once

#include <vector>

#include "gs.h"

namespace pfgs {

class GsDevice;

class GsModel : public AcGsModel {};

class GsView : public AcGsView {
 public:
  GsView();
  ~GsView() override;
  GsView(const GsView&) = delete;
  GsView& operator=(const GsView&) = delete;

  void setViewport(const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight) override;
  void getViewport(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const override;
  void getViewport(AcGsDCRect& rect) const override;
  void setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& upVector, double fieldWidth,
               double fieldHeight, Projection projection = kParallel) override;
  AcGePoint3d position() const override { return mPosition; }
  AcGePoint3d target() const override { return mTarget; }
  AcGeVector3d upVector() const override { return mUp; }
  bool isPerspective() const override { return mProjection == kPerspective; }
  double fieldWidth() const override { return mFieldWidth; }
  double fieldHeight() const override { return mFieldHeight; }
  void setMode(RenderMode mode) override;
  RenderMode mode() const override { return mMode; }
  bool add(AcGiDrawable* drawable, AcGsModel* model) override;
  bool erase(AcGiDrawable* drawable) override;
  void eraseAll() override { mItems.clear(); }
  void invalidate() override { mValid = false; }
  bool isValid() const override { return mValid; }
  void update() override;
  void dolly(const AcGeVector3d& vector) override;
  void dolly(double x, double y, double z) override { dolly(AcGeVector3d(x, y, z)); }
  void roll(double angle) override;
  void orbit(double x, double y) override;
  void zoom(double factor) override;
  void pan(double x, double y) override { dolly(x, y, 0.0); }
  AcGeMatrix3d viewingMatrix() const override;
  AcGeMatrix3d projectionMatrix() const override;
  AcGeMatrix3d screenMatrix() const override;
  AcGeMatrix3d worldToDeviceMatrix() const override;
  AcGsDevice* getDevice() const override;

  // Paints what the view shows into its viewport of the device context (y down, device height given).
  void paint(HDC dc, int deviceHeight);
  void setDevice(GsDevice* device) { mDevice = device; }
  GsDevice* device() const { return mDevice; }
  // The model goes: what was added with it is no longer shown.
  void forgetModel(const AcGsModel* model);

 private:
  // A database-resident drawable is kept by id, any other by pointer.
  struct Item {
    AcDbObjectId id;
    AcGiDrawable* drawable;
    const AcGsModel* model;
  };

  void axes(AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const;
  // Pixels per world unit.
  double scale() const;
  void viewportPixels(double& left, double& bottom, double& width, double& height) const;
  bool holds(const Item& item, const AcGiDrawable* drawable) const;

  AcGePoint3d mPosition{0, 0, 1};
  AcGePoint3d mTarget{0, 0, 0};
  AcGeVector3d mUp{0, 1, 0};
  double mFieldWidth = 1.0;
  double mFieldHeight = 1.0;
  Projection mProjection = kParallel;
  RenderMode mMode = k2DOptimized;
  AcGePoint2d mLowerLeft{0, 0};
  AcGePoint2d mUpperRight{1, 1};
  bool mValid = false;
  std::vector<Item> mItems;
  GsDevice* mDevice = nullptr;
};

class GsDevice : public AcGsDevice {
 public:
  explicit GsDevice(HWND window);
  ~GsDevice() override;
  GsDevice(const GsDevice&) = delete;
  GsDevice& operator=(const GsDevice&) = delete;

  bool add(AcGsView* view) override;
  bool erase(AcGsView* view) override;
  void eraseAll() override;
  void invalidate() override { mValid = false; }
  bool isValid() const override { return mValid; }
  void update(AcGsDCRect* updatedRect = nullptr) override;
  void onSize(int width, int height) override;
  bool setBackgroundColor(AcGsColor color) override;
  AcGsColor getBackgroundColor() override { return mBackground; }

  int width() const { return mWidth; }
  int height() const { return mHeight; }

 private:
  HWND mWindow;
  int mWidth = 0;
  int mHeight = 0;
  bool mValid = false;
  AcGsColor mBackground{0, 0, 0, 0};
  std::vector<GsView*> mViews;
};

// The views alive in the process.
std::vector<GsView*>& liveViews();

}  // namespace pfgs
