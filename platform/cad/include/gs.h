// The graphics system (AcGs): a device paints into a window the views added to it; a view shows the drawables
// added to it through a camera (target, position, up vector, field, projection). A database-resident drawable is
// kept by id and opened for each painting, any other by pointer until it is erased from the view. Views paint
// through each drawable's worldDraw, as the drawing window does. The manager is the host's; the class factory makes
// and deletes views.
#pragma once

#include "acgi.h"
#include "gemat3d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec3d.h"
#include "windef.h"

class AcGsDevice;
class AcGsModel;
struct AcGsClientViewInfo;

struct AcGsColor {
  unsigned char m_red;
  unsigned char m_green;
  unsigned char m_blue;
  unsigned char m_filler;
};

struct AcGsDCPoint {
  LONG x;
  LONG y;
};

// A rectangle in device pixels, from the lower left corner.
struct AcGsDCRect {
  AcGsDCPoint m_min;
  AcGsDCPoint m_max;
};

// Holds what the drawables added with it make up; the views name it when drawables are added.
class PF_API AcGsModel {
 public:
  virtual ~AcGsModel() = default;
};

class PF_API AcGsView {
 public:
  enum Projection { kParallel, kPerspective };
  // Only the wireframe modes (k2DOptimized, kWireframe) are drawn as such; the others are drawn as wireframe too,
  // and the platform log says so.
  enum RenderMode {
    kBoundingBox = -1,
    k2DOptimized = 0,
    kWireframe,
    kHiddenLine,
    kFlatShaded,
    kGouraudShaded,
    kFlatShadedWithWireframe,
    kGouraudShadedWithWireframe
  };

  virtual ~AcGsView() = default;

  // The part of the device the view covers, as fractions of its width and height from the lower left corner
  // (initially all of it), or in device pixels.
  virtual void setViewport(const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight) = 0;
  virtual void getViewport(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const = 0;
  virtual void getViewport(AcGsDCRect& rect) const = 0;

  // The camera. The field (world units) is fitted into the viewport whole, keeping its proportions; a field size
  // that is not positive takes the other's, and with neither one world unit shows as one pixel.
  virtual void setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel) = 0;
  virtual AcGePoint3d position() const = 0;
  virtual AcGePoint3d target() const = 0;
  virtual AcGeVector3d upVector() const = 0;
  virtual bool isPerspective() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;

  virtual void setMode(RenderMode mode) = 0;
  virtual RenderMode mode() const = 0;

  // False for a null drawable or model, or one already shown.
  virtual bool add(AcGiDrawable* drawable, AcGsModel* model) = 0;
  // False when the drawable is not shown.
  virtual bool erase(AcGiDrawable* drawable) = 0;
  virtual void eraseAll() = 0;

  // Marks the view for painting; update paints it into its device's window now.
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  virtual void update() = 0;

  // Camera moves, as the host's views make them: dolly moves position and target by a vector of the camera's own
  // axes (x right, y up, z towards the viewer); roll turns the picture counter-clockwise by the angle (the up vector
  // turns the other way about the line of sight); orbit turns the position about the target, first by x about the
  // camera's up axis, then by y about its x axis (right-handed); zoom divides the field by the factor; pan is dolly
  // in x and y.
  virtual void dolly(const AcGeVector3d& vector) = 0;
  virtual void dolly(double x, double y, double z) = 0;
  virtual void roll(double angle) = 0;
  virtual void orbit(double x, double y) = 0;
  virtual void zoom(double factor) = 0;
  virtual void pan(double x, double y) = 0;

  // World to camera coordinates (the target at the origin), the projection's scaling of the field into the
  // viewport, the viewport's placement on the device, and their product: world points to device pixels counted
  // from the lower left corner of the device, the target at the viewport's centre.
  virtual AcGeMatrix3d viewingMatrix() const = 0;
  virtual AcGeMatrix3d projectionMatrix() const = 0;
  virtual AcGeMatrix3d screenMatrix() const = 0;
  virtual AcGeMatrix3d worldToDeviceMatrix() const = 0;

  virtual AcGsDevice* getDevice() const = 0;
};

// Paints its views into a window of the size it was last told, over its background colour (black until set).
class PF_API AcGsDevice {
 public:
  virtual ~AcGsDevice() = default;

  // A view belongs to at most one device. False for a null view or one added already.
  virtual bool add(AcGsView* view) = 0;
  virtual bool erase(AcGsView* view) = 0;
  virtual void eraseAll() = 0;
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  // Paints the background and every view into the window now.
  virtual void update(AcGsDCRect* updatedRect = nullptr) = 0;
  virtual void onSize(int width, int height) = 0;
  virtual bool setBackgroundColor(AcGsColor color) = 0;
  virtual AcGsColor getBackgroundColor() = 0;
};

class PF_API AcGsClassFactory {
 public:
  virtual ~AcGsClassFactory() = default;
  // A new view that no device holds yet; the client view information is not taken (null only).
  virtual AcGsView* createView(const AcGsClientViewInfo* info = nullptr, bool enableLayerVisibilityPerView = false) = 0;
  // Deletes the view, first taking it from its device.
  virtual void deleteView(AcGsView* view) = 0;
};

// The host's graphics system: devices on windows, models, and the factory of views.
class PF_API AcGsManager {
 public:
  virtual ~AcGsManager() = default;
  virtual AcGsModel* createAutoCADModel() = 0;
  // A device painting into the window; null for a window that does not exist.
  virtual AcGsDevice* createAutoCADDevice(HWND window) = 0;
  // Views still shown with the model lose what they show of it.
  virtual void destroyAutoCADModel(AcGsModel* model) = 0;
  // The device's views are left without a device.
  virtual void destroyAutoCADDevice(AcGsDevice* device) = 0;
  virtual AcGsClassFactory* getGSClassFactory() = 0;
};
