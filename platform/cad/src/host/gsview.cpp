// AcGsView: the camera and the drawables of a view, its matrices and its painting. A view paints as the drawing
// window does: each drawable's worldDraw recorded into shapes, mapped to pixels through the camera.
#include <algorithm>
#include <cmath>

#include "dbmain.h"
#include "gsobjects.h"
#include "pflog.h"
#include "viewshapes.h"

namespace pfgs {

// Keeps a camera and a list of drawables, and turns world coordinates into device pixels for
// painting. The camera's position, target and up vector give its axes; the matrices and the camera
// moves are built on these, while the field size and viewport give the scale. The device calls
// paint, which records each drawable's shapes and maps them through the combined matrix. Views
// register themselves in a process-wide list while they live, so that a destroyed model can be
// dropped from them.
std::vector<GsView*>& liveViews() {
  static auto* views = new std::vector<GsView*>;
  return *views;
}

GsView::GsView() { liveViews().push_back(this); }

GsView::~GsView() {
  if (mDevice != nullptr) mDevice->erase(this);
  auto& views = liveViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void GsView::setViewport(const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight) {
  mLowerLeft = lowerLeft;
  mUpperRight = upperRight;
  mValid = false;
}

void GsView::getViewport(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const {
  lowerLeft = mLowerLeft;
  upperRight = mUpperRight;
}

// The viewport is stored as fractions of the device. On an 800 by 600 device, (0.5, 0) to (1, 1)
// gives left 400, bottom 0, width 400 and height 600; without a device all four are 0.
void GsView::viewportPixels(double& left, double& bottom, double& width, double& height) const {
  const double w = mDevice != nullptr ? mDevice->width() : 0.0;
  const double h = mDevice != nullptr ? mDevice->height() : 0.0;
  left = mLowerLeft.x * w;
  bottom = mLowerLeft.y * h;
  width = (mUpperRight.x - mLowerLeft.x) * w;
  height = (mUpperRight.y - mLowerLeft.y) * h;
}

// The pixels covered, both corners inside.
void GsView::getViewport(AcGsDCRect& rect) const {
  double left, bottom, width, height;
  viewportPixels(left, bottom, width, height);
  rect.m_min = AcGsDCPoint{LONG(std::lround(left)), LONG(std::lround(bottom))};
  // The 1 taken off makes the corner the last pixel covered: left 400 and width 400 end at 799.
  rect.m_max = AcGsDCPoint{LONG(std::lround(left + width)) - 1, LONG(std::lround(bottom + height)) - 1};
}

void GsView::setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& upVector,
                     double fieldWidth, double fieldHeight, Projection projection) {
  if (projection == kPerspective) PfLog("AcGsView: perspective projection is drawn as parallel\n");
  mPosition = position;
  mTarget = target;
  mUp = upVector;
  mFieldWidth = fieldWidth;
  mFieldHeight = fieldHeight;
  mProjection = projection;
  mValid = false;
}

void GsView::setMode(RenderMode mode) {
  if (mode != k2DOptimized && mode != kWireframe) PfLog("AcGsView: render mode %d is drawn as wireframe\n", int(mode));
  mMode = mode;
  mValid = false;
}

bool GsView::holds(const Item& item, const AcGiDrawable* drawable) const {
  // Items kept by id have a null drawable, so a null argument would match them here; add and erase
  // turn null away first.
  if (item.drawable == drawable) return true;
  const auto* object = AcDbObject::cast(drawable);
  return object != nullptr && !item.id.isNull() && item.id == object->objectId();
}

// A database object is kept by its id and opened afresh for each painting, so its pointer need not
// stay valid. Other drawables are kept by pointer and must live until they are erased from the
// view or their model goes. A drawable already held is refused, even with another model.
bool GsView::add(AcGiDrawable* drawable, AcGsModel* model) {
  if (drawable == nullptr || model == nullptr) return false;
  for (const Item& item : mItems)
    if (holds(item, drawable)) return false;
  const auto* object = AcDbObject::cast(drawable);
  if (object != nullptr && !object->objectId().isNull())
    mItems.push_back({object->objectId(), nullptr, model});
  else
    mItems.push_back({AcDbObjectId(), drawable, model});
  mValid = false;
  return true;
}

bool GsView::erase(AcGiDrawable* drawable) {
  if (drawable == nullptr) return false;
  for (auto it = mItems.begin(); it != mItems.end(); ++it)
    if (holds(*it, drawable)) {
      mItems.erase(it);
      mValid = false;
      return true;
    }
  return false;
}

void GsView::forgetModel(const AcGsModel* model) {
  mItems.erase(std::remove_if(mItems.begin(), mItems.end(), [model](const Item& item) { return item.model == model; }),
               mItems.end());
  mValid = false;
}

void GsView::update() {
  if (mDevice != nullptr) mDevice->update();
}

AcGsDevice* GsView::getDevice() const { return mDevice; }

// The camera's axes: x to the right, y up, z from the target towards the position.
void GsView::axes(AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const {
  z = mPosition - mTarget;
  // A camera sitting on its target looks along world Z. An up vector parallel to the view
  // direction gives no right-hand axis, so the next step takes some perpendicular one instead.
  z = z.isZeroLength() ? AcGeVector3d::kZAxis : z.normal();
  x = mUp.crossProduct(z);
  x = x.isZeroLength() ? z.perpVector().normal() : x.normal();
  // Already of unit length, because z and x are perpendicular unit vectors. This also squares up a
  // mUp that was not perpendicular to the view.
  y = z.crossProduct(x);
}

void GsView::dolly(const AcGeVector3d& vector) {
  AcGeVector3d x, y, z;
  axes(x, y, z);
  // The vector is read in camera axes; moving position and target alike keeps the view's direction
  // and distance.
  const AcGeVector3d move = x * vector.x + y * vector.y + z * vector.z;
  mPosition += move;
  mTarget += move;
  mValid = false;
}

void GsView::roll(double angle) {
  AcGeVector3d x, y, z;
  axes(x, y, z);
  // The up vector turns by the negative angle, so the picture appears to turn counter-clockwise
  // for a positive one.
  mUp = y.rotateBy(-angle, z);
  mValid = false;
}

void GsView::orbit(double xAngle, double yAngle) {
  AcGeVector3d x, y, z;
  axes(x, y, z);
  mPosition.rotateBy(xAngle, y, mTarget);
  // The right-hand axis follows the first turn, so that the second one is about the camera's new x
  // axis. The target stays fixed and the distance to it is kept.
  x.rotateBy(xAngle, y);
  mPosition.rotateBy(yAngle, x, mTarget);
  mUp = y.rotateBy(yAngle, x);
  mValid = false;
}

void GsView::zoom(double factor) {
  // Written as a negated comparison so that NaN is refused too. A factor of 2 halves the field and
  // so doubles the scale.
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  mFieldWidth /= factor;
  mFieldHeight /= factor;
  mValid = false;
}

// The smaller ratio wins, so the whole field fits: a field of 400 by 200 in 800 by 600 pixels
// gives min(2, 3) = 2. Anything unusable, such as the 0 of a view without a device, becomes 1,
// which keeps 1 / scale() finite in paint.
double GsView::scale() const {
  double left, bottom, width, height;
  viewportPixels(left, bottom, width, height);
  const bool wide = mFieldWidth > 0.0 && std::isfinite(mFieldWidth);
  const bool high = mFieldHeight > 0.0 && std::isfinite(mFieldHeight);
  double s = 1.0;
  if (wide && high)
    s = std::min(width / mFieldWidth, height / mFieldHeight);
  else if (wide)
    s = width / mFieldWidth;
  else if (high)
    s = height / mFieldHeight;
  return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

AcGeMatrix3d GsView::viewingMatrix() const {
  AcGeVector3d x, y, z;
  axes(x, y, z);
  AcGeMatrix3d toWorld;
  // The frame maps camera coordinates to world ones with the target as origin; its inverse
  // therefore takes the target to (0, 0, 0).
  toWorld.setCoordSystem(mTarget, x, y, z);
  return toWorld.inverse();
}

AcGeMatrix3d GsView::projectionMatrix() const { return AcGeMatrix3d().setToScaling(scale()); }

AcGeMatrix3d GsView::screenMatrix() const {
  double left, bottom, width, height;
  viewportPixels(left, bottom, width, height);
  return AcGeMatrix3d().setToTranslation(AcGeVector3d(left + width / 2, bottom + height / 2, 0.0));
}

// The rightmost factor acts first: into camera axes, then scaled, then moved to the viewport's
// centre. In a full 800 by 600 viewport the target lands on (400, 300).
AcGeMatrix3d GsView::worldToDeviceMatrix() const { return screenMatrix() * projectionMatrix() * viewingMatrix(); }

void GsView::paint(HDC dc, int deviceHeight) {
  mValid = true;
  double left, bottom, width, height;
  viewportPixels(left, bottom, width, height);
  if (!(width > 0.0) || !(height > 0.0)) return;
  const RECT area{LONG(std::lround(left)), LONG(std::lround(deviceHeight - bottom - height)),
                  LONG(std::lround(left + width)), LONG(std::lround(deviceHeight - bottom))};
  // Device pixels count up from the bottom, the device context's down from the top.
  const AcGeMatrix3d toDevice = worldToDeviceMatrix();
  double map[2][4];
  for (int j = 0; j < 4; ++j) {
    map[0][j] = toDevice(0, j);
    // Negating the row and adding the height below turns y over: 100 up from the bottom of a 600
    // pixel device becomes 600 - 100 = 500 down. The depth row is left out, so the order of adding
    // decides what covers what.
    map[1][j] = -toDevice(1, j);
  }
  map[1][3] += deviceHeight;
  std::vector<pfview::Shape> shapes;
  pfview::ShapeRecorder recorder(shapes, 1.0 / scale(), false);
  for (const Item& item : mItems) {
    // The recorder fills this same vector for each item; without the clearing, earlier shapes
    // would be painted again.
    shapes.clear();
    if (item.drawable != nullptr) {
      item.drawable->worldDraw(&recorder);
    } else {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, item.id, AcDb::kForRead) != Acad::eOk) continue;
      object->worldDraw(&recorder);
      object->close();
    }
    pfview::paintShapes(dc, area, shapes, map);
  }
}

}  // namespace pfgs
