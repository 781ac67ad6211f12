// Point lists read from text, the bounds of points and of selection sets, and the view zoomed to them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <acedads.h>
#include <dbents.h>
#include <dbsymtb.h>

#include "BlockHelpers.h"

namespace {

constexpr double kZoomMargin = 1.2;  // the view is this much larger than the window asked for

// One item "x,y,z" of a point list; false when it has fewer than two commas.
bool ParsePointItem(const CString& item, AcGePoint3d& point) {
  const int first = item.Find(',');
  const int second = first < 0 ? -1 : item.Find(',', first + 1);
  if (second < 0) return false;
  point.set(atof(item.Left(first)), atof(item.Mid(first + 1, second - first - 1)), atof(item.Mid(second + 1)));
  return true;
}

struct ClosedEntity {
  void operator()(AcDbEntity* entity) const { entity->close(); }
};

// The geometric extents of a member of the set; false when it cannot be named, opened or measured.
bool MemberExtents(const ads_name set, Adesk::Int32 index, AcDbExtents& extents) {
  ads_name member;
  if (acedSSName(set, index, member) != RTNORM) return false;
  std::unique_ptr<AcDbEntity, ClosedEntity> entity(OpenEntityByName(member));
  return entity != nullptr && entity->getGeomExtents(extents) == Acad::eOk;
}

}  // namespace

int ParsePointList(AcGePoint3dArray& out, const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  CString rest(text);
  rest.TrimRight(';');
  rest += ';';
  for (;;) {
    const int end = rest.Find(';');
    AcGePoint3d point;
    if (end <= 0 || !ParsePointItem(rest.Left(end), point)) return 0;
    out.append(point);
    rest = rest.Mid(end + 1);
    if (rest.IsEmpty() || rest.Find(';') < 0) return 1;
  }
}

int GetPointsBounds(AcGePoint3dArray points, AcGePoint3d& lower, AcGePoint3d& upper, float minSize, float factor) {
  if (points.isEmpty()) return 0;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 1; i < points.length(); ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  // Half of the scaled extents each way: with factor 1 the window is the extents themselves, so that a view zoomed
  // to it shows every point (halving once more would leave the outer points out of the view).
  const double halfX = std::max<double>(minSize, factor * (maxX - minX)) / 2;
  const double halfY = std::max<double>(minSize, factor * (maxY - minY)) / 2;
  const double centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
  lower.set(centreX - halfX, centreY - halfY, 0.0);
  upper.set(centreX + halfX, centreY + halfY, 0.0);
  return 1;
}

int GetTextPointsBounds(const char* text, AcGePoint3d& lower, AcGePoint3d& upper, float minSize, float factor) {
  AcGePoint3dArray points;
  if (!ParsePointList(points, text)) return 0;
  return GetPointsBounds(points, lower, upper, minSize, factor);
}

int ZoomToPoints(AcGePoint3dArray points) {
  AcGePoint3d lower, upper;
  if (!GetPointsBounds(points, lower, upper, 0.0f, 1.0f)) return 0;
  return ZoomWindow(lower, upper);
}

int ZoomWindow(AcGePoint3d p1, AcGePoint3d p2) {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2));
  view.setWidth(std::fabs(p2.x - p1.x) * kZoomMargin);
  view.setHeight(std::fabs(p2.y - p1.y) * kZoomMargin);
  return acedSetCurrentView(&view, nullptr) == Acad::eOk ? 1 : 0;
}

int GetSelectionExtents(const ads_name set, AcGePoint3d& lower, AcGePoint3d& upper) {
  Adesk::Int32 length = 0;
  if (acedSSLength(set, &length) != RTNORM || length == 0) return 0;
  AcDbExtents first;
  if (!MemberExtents(set, 0, first)) return 0;
  AcGePoint3d low = first.minPoint(), high = first.maxPoint();
  for (Adesk::Int32 i = 1; i < length; ++i) {
    AcDbExtents extents;
    if (!MemberExtents(set, i, extents)) return 0;
    low.x = std::min(low.x, extents.minPoint().x);
    low.y = std::min(low.y, extents.minPoint().y);
    high.x = std::max(high.x, extents.maxPoint().x);
    high.y = std::max(high.y, extents.maxPoint().y);
  }
  lower = low;
  upper = high;
  return 1;
}

int ZoomToSelection(const ads_name set) {
  AcGePoint3d lower, upper;
  if (!GetSelectionExtents(set, lower, upper)) return 0;
  return ZoomWindow(lower, upper);
}
