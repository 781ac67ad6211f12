// CTwValmoCusEntity's layouts: rectangle, two points, fan, arc and along a curve. Each reads the open dialog of
// its mode and computes into locals first, so that a refused layout (a spacing not above 0, too many devices,
// three points that make no arc) leaves the previous preview as it was.
#include "TwValmoCusEntity.h"

#include <cmath>

#include <acedads.h>
#include <dbcurve.h>
#include "DlgHxjb.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgSxbz.h"
#include "Geo.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoBlk.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"

namespace {

const double kDegToRad = 0.017453292222222222;
const double kTiny = 1e-10;
const double kPi = 3.14159265358979323846;
// Both bounds and the added half turn lie a hair above the exact quarter, three-quarter and half
// turn. A quarter turn is therefore left alone while three quarters are flipped, which gives a
// curve running straight up and one running straight down the same block rotation.
const double kFlipFrom = 1.57079632729485;
const double kFlipTo = 4.7123889818845495;
const double kHalfTurn = 3.1415926545897;

// A circle through three points in the XY plane (at the first point's z); false when they lie on one line.
struct ArcCircle {
  AcGePoint3d centre;
  double radius = 0.0;
  bool ccw = true;  // start, middle, end run counter-clockwise
};

bool circleThrough(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, ArcCircle& circle) {
  const double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
  // Works relative to p1: d is twice the cross product of the two chords and vanishes when they
  // are parallel. Its limit grows with the square of the size, so tiny and huge arcs are judged
  // alike. For (0,0), (1,1), (2,0), d is -4, the centre (1,0) and the radius 1.
  const double d = 2 * (ax * by - ay * bx);
  const double size = std::fmax(std::fabs(ax) + std::fabs(ay), std::fabs(bx) + std::fabs(by));
  if (!(size > kTiny) || std::fabs(d) <= kTiny * size * size) return false;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  const double ux = (by * a2 - ay * b2) / d, uy = (ax * b2 - bx * a2) / d;
  circle.centre = AcGePoint3d(p1.x + ux, p1.y + uy, p1.z);
  circle.radius = std::hypot(ux, uy);
  circle.ccw = CGeo::ClockWise(p1, p2, p3) != 0;
  return std::isfinite(circle.radius) && circle.radius > kTiny;
}

// Brings the angle into the range from 0 to a full turn, so that two of them differ by no more
// than one turn and sweepBetween has little to add.
double angleOf(const AcGePoint3d& centre, const AcGePoint3d& p) {
  const double a = std::atan2(p.y - centre.y, p.x - centre.x);
  return a < 0 ? a + 2 * kPi : a;
}

// How far along the circle from a to b, the way the arc runs.
double sweepBetween(const ArcCircle& circle, const AcGePoint3d& a, const AcGePoint3d& b) {
  // Counter-clockwise from 350 to 10 degrees gives -340, raised by a turn to 20; for a clockwise
  // arc the subtraction is reversed. Equal points give 0, not a full circle.
  double sweep = circle.ccw ? angleOf(circle.centre, b) - angleOf(circle.centre, a)
                            : angleOf(circle.centre, a) - angleOf(circle.centre, b);
  while (sweep < 0) sweep += 2 * kPi;
  return sweep;
}

AcGePoint3d pointAlong(const ArcCircle& circle, const AcGePoint3d& from, double length) {
  // Length over radius is the angle in radians, taken negative on a clockwise arc; the radius has
  // to come from a successful circleThrough, which keeps it above 0.
  const double angle = angleOf(circle.centre, from) + (circle.ccw ? 1 : -1) * length / circle.radius;
  return AcGePoint3d(circle.centre.x + circle.radius * std::cos(angle),
                     circle.centre.y + circle.radius * std::sin(angle), from.z);
}

AcGeVector3d flatDirection(const AcGePoint3d& from, const AcGePoint3d& to) {
  AcGeVector3d dir(to.x - from.x, to.y - from.y, 0);
  if (dir.length() > kTiny) dir.normalize();
  return dir;
}

// Where the lines p + a u and q + b v meet (in XY); false when they are parallel.
bool meet(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q, const AcGeVector3d& v, AcGePoint3d& at) {
  const double det = u.x * v.y - u.y * v.x;
  const double scale = u.length() * v.length();
  // The determinant is weighed against both lengths, so only the angle between the lines decides.
  // A direction of zero length also gives false.
  if (!(scale > 0) || std::fabs(det) <= kTiny * scale) return false;
  const double a = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / det;
  at = AcGePoint3d(p.x + a * u.x, p.y + a * u.y, 0);
  return true;
}

AcGeVector3d turned(const AcGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return AcGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// The devices of the fan's rows: the first row's count, less the decrease in each further row (rows counted
// already within the bound).
double fanDevices(int nRows, int nPerRow, int nDecrease, int bDecrease) {
  // Counted in double so that large dialog values cannot overflow an int. 3 rows of 5 with a
  // decrease of 2 give 5 + 3 + 1 = 9; a row that falls to 0 or below adds nothing.
  double total = 0, n = nPerRow;
  for (int k = 0; k < nRows; ++k, n -= bDecrease ? nDecrease : 0)
    if (n > 0) total += n;
  return total;
}

}  // namespace

void CTwValmoCusEntity::readRotation(int nChoice) {
  static const double kRotations[] = {0, 1.5707963, 3.1415926, 4.7123889};
  if (nChoice >= 0 && nChoice < 4) m_dRotation = kRotations[nChoice];
}

void CTwValmoCusEntity::readSideFactor(int nChoice) {
  static const double kFactors[] = {0.5, 0, 0.25};
  if (nChoice < 0 || nChoice > 2) return;
  m_nBlkSide = nChoice;
  m_dSideFactor = kFactors[nChoice];
}

// The spacing alert, once for each value the designer gives; the layout is refused.
int CTwValmoCusEntity::refuseSpacing() {
  // The remembered value starts as NaN, which equals nothing, so the first refusal alerts; while
  // the drag goes on with the same spacing, no further alert comes.
  if (!(m_dBlkDis == m_dAlertedDis)) acedAlert("块与块的间距必须大于0!");
  m_dAlertedDis = m_dBlkDis;
  return 0;
}

// The alert for a layout of more devices than allowed, once for each value that gave it; the layout is refused.
int CTwValmoCusEntity::refuseTooMany(double dKey) {
  if (!(dKey == m_dAlertedCount)) acedAlert("一次布置的设备不能超过10000个!");
  m_dAlertedCount = dKey;
  return 0;
}

AcArray<AcGePoint3d> CTwValmoCusEntity::calEvenPoints(int nCount, double, double dFactor, AcGePoint3d pt1,
                                                      AcGePoint3d pt2) {
  const double d = pt1.distanceTo(pt2);
  const int m = nCount - 1;
  const double k = 2 * dFactor + m;
  // The length is shared by nCount - 1 gaps and two end margins of dFactor gaps each. 3 devices
  // over 12 with factor 0.5 make k = 3 and spacing 4, so they stand at 2, 6 and 10. One device
  // with factor 0 makes k = 0 and goes to the middle.
  if (k == 0) {
    m_dBlkDis = 0;
    m_dSideDis = d / 2;
  } else {
    m_dBlkDis = d / k;
    m_dSideDis = dFactor * m_dBlkDis;
  }
  const AcGeVector3d dir = flatDirection(pt1, pt2);
  AcArray<AcGePoint3d> pts;
  AcGePoint3d pt = pt1;
  if (m_dSideDis != 0) CValmoPub::movePoint3d(dir, m_dSideDis, pt);
  pts.append(pt);
  for (int i = 0; i < m; ++i) {
    CValmoPub::movePoint3d(dir, m_dBlkDis, pt);
    pts.append(pt);
  }
  return pts;
}

AcArray<AcGePoint3d> CTwValmoCusEntity::calInteriorPoints(AcGeVector3d vecDir, int nCount, AcGePoint3d ptFrom,
                                                          AcGePoint3d ptTo) {
  AcArray<AcGePoint3d> pts;
  if (nCount < 1) return pts;
  // One gap more than points keeps both ends free: 3 points over a length of 8 fall at 2, 4 and 6.
  const double step = ptFrom.distanceTo(ptTo) / (nCount + 1);
  for (int i = 1; i <= nCount; ++i) {
    AcGePoint3d pt = ptFrom;
    CValmoPub::movePoint3d(vecDir, step * i, pt);
    pts.append(pt);
  }
  return pts;
}

// Count and spacing along a length; 0 refuses the layout (nothing is changed).
int CTwValmoCusEntity::calBlkSpacing(double dLength) {
  if (m_bBlkNum == 0) {
    if (!(m_dBlkDis > 0)) return refuseSpacing();
    // An accepted spacing clears the memory, so the same bad value is alerted again if it comes
    // back.
    m_dAlertedDis = std::numeric_limits<double>::quiet_NaN();
    const double count = std::trunc(dLength / m_dBlkDis);
    // Tested while still a double, because a tiny spacing gives a count that an int could not
    // hold.
    if (!(count <= TW_CUSENTITY_MAX_DEVICES)) return refuseTooMany(m_dBlkDis);
    m_nBlkNum = int(count);
    m_dSideDis = (dLength - m_dBlkDis * m_nBlkNum) / 2;
    return 1;
  }
  if (m_nBlkNum < 1) return 0;
  if (m_nBlkNum > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(m_nBlkNum);
  const double k = (m_nBlkNum - 1) + 2 * m_dSideFactor;
  if (k > kTiny) {
    m_dBlkDis = dLength / k;
    m_dSideDis = m_dSideFactor * m_dBlkDis;
  } else {
    m_dBlkDis = 0;
    m_dSideDis = dLength / 2;
  }
  return 1;
}

AcArray<AcGePoint3d> CTwValmoCusEntity::calRectCorners(double dAngle) const {
  AcArray<AcGePoint3d> corners;
  const AcGePoint3d& s = m_ptStart;
  const AcGePoint3d& e = m_ptEnd;
  if (dAngle == 0) {
    // The callers count on this order: first the corner above or below the start, then the one
    // beside it. Start (0,0) and end (4,6) give (0,6) and (4,0).
    corners.append(AcGePoint3d(s.x, e.y, 0));
    corners.append(AcGePoint3d(e.x, s.y, 0));
    return corners;
  }
  // The corners are where a turned side through the start meets one through the end. When start
  // and end share an x or a y, one side has no length, meet fails and the list stays empty, which
  // callers must test.
  const AcGeVector3d u = turned(AcGeVector3d(0, e.y - s.y, 0), dAngle);
  const AcGeVector3d v = turned(AcGeVector3d(e.x - s.x, 0, 0), dAngle);
  AcGePoint3d c2, c4;
  if (meet(s, u, e, v, c2) && meet(e, -u, s, v, c4)) {
    corners.append(c2);
    corners.append(c4);
  }
  return corners;
}

// The outline's lines from pStarts[i] to pEnds[i], made the first time and moved after; 0 for a broken outline.
int CTwValmoCusEntity::moveOutline(const AcGePoint3d* pStarts, const AcGePoint3d* pEnds, int nLines) {
  if (m_aryLines.length() == 0) {
    for (int i = 0; i < nLines; ++i) m_aryLines.append(new AcDbLine(pStarts[i], pEnds[i]));
    return 1;
  }
  // The first call fixes the number of lines, 4 for the rectangle and 2 for the fan and the arc,
  // so one entity cannot change between these shapes.
  if (m_aryLines.length() != nLines) return 0;
  for (int i = 0; i < nLines; ++i) {
    m_aryLines[i]->setStartPoint(pStarts[i]);
    m_aryLines[i]->setEndPoint(pEnds[i]);
  }
  return 1;
}

int CTwValmoCusEntity::calRectLayout(AcGePoint3d ptCursor) {
  CDlgJxbz* pDlg = g_pDlgJxbz;
  if (pDlg == NULL) return 0;
  // Multiplied as double, since two large dialog values could overflow an int before the bound is
  // tested.
  const double devices = double(pDlg->m_nRowNum) * pDlg->m_nColNum;
  if (devices > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(devices);
  m_nRowNum = pDlg->m_nRowNum;
  m_nColNum = pDlg->m_nColNum;
  m_dRowAngle = pDlg->m_dRowAngle * kDegToRad;
  readRotation(int(pDlg->m_dBlkRot));
  readSideFactor(pDlg->m_nBlkSideDis);
  // Has to precede calRectCorners, which reads m_ptEnd. The rows, columns, angle and end factor
  // stored above are also what calRectPositions works from afterwards.
  m_ptEnd = ptCursor;
  AcArray<AcGePoint3d> corners = calRectCorners(m_dRowAngle);
  const AcGePoint3d c2 = corners.length() >= 2 ? corners[0] : AcGePoint3d::kOrigin;
  const AcGePoint3d c4 = corners.length() >= 2 ? corners[1] : AcGePoint3d::kOrigin;
  const AcGePoint3d starts[4] = {m_ptStart, c2, m_ptEnd, c4};
  const AcGePoint3d ends[4] = {c2, m_ptEnd, c4, m_ptStart};
  return moveOutline(starts, ends, 4);
}

// Column by column: position i * rows + j is column i (from s towards c4), row j (from the edge s-c4).
int CTwValmoCusEntity::calRectPositions() {
  AcArray<AcGePoint3d> corners = calRectCorners(m_dRowAngle);
  if (corners.length() < 2) return 0;
  if (double(m_nRowNum) * m_nColNum > TW_CUSENTITY_MAX_DEVICES) return 0;
  // edgeA and edgeB mark the same columns on two opposite sides, and each column is filled between
  // its pair. Start (0,0), end (4,6), 2 columns, 3 rows, factor 0.5 and no angle give columns at x
  // 1 and 3 with devices at y 1, 3 and 5: first (1,1), (1,3), (1,5), then (3,1), (3,3), (3,5).
  AcArray<AcGePoint3d> edgeA = calEvenPoints(m_nColNum, m_dRowAngle, m_dSideFactor, m_ptStart, corners[1]);
  AcArray<AcGePoint3d> edgeB = calEvenPoints(m_nColNum, m_dRowAngle, m_dSideFactor, corners[0], m_ptEnd);
  if (edgeA.length() != edgeB.length()) return 0;
  AcArray<AcGePoint3d> pts;
  for (int i = 0; i < edgeA.length(); ++i)
    pts.append(calEvenPoints(m_nRowNum, m_dRowAngle, m_dSideFactor, edgeA[i], edgeB[i]));
  m_aryPts = pts;
  return 1;
}

int CTwValmoCusEntity::calJumperPoints(AcGePoint3d ptCursor, AcArray<AcGePoint3d>& pts, int bPreview) {
  CDlgJxbz* pDlg = g_pDlgJxbz;
  if (pDlg == NULL) return 0;
  const int r = pDlg->m_nRowNum, c = pDlg->m_nColNum;
  // Both lists have to be filled first, through getPlacementPositions and getPreviewPositions;
  // until then there is no jumper.
  if (r < 1 || c < 1 || m_aryInsPts.length() < r * c || m_aryViewPts.length() < r * c) return 0;
  const AcArray<AcGePoint3d>& near = bPreview ? m_aryViewPts : m_aryInsPts;
  const AcArray<AcGePoint3d>& far = bPreview ? m_aryInsPts : m_aryViewPts;
  const int n = bPreview ? c : r;
  if (n < 2) return 0;
  const double pitch =
      std::fabs((bPreview ? near.first().x : near.first().y) - (bPreview ? near.last().x : near.last().y)) / (n - 1);
  const double at = bPreview ? ptCursor.y : ptCursor.x;
  for (int i = 0; i < n; ++i) {
    const double coordinate = bPreview ? near[i].y : near[i].x;
    if (std::fabs(coordinate - at) <= pitch / 2) {
      pts.append(near[i]);
      pts.append(far[far.length() - n + i]);
      return 1;
    }
  }
  // None near: the end entries nearer the cursor.
  const bool first = ptCursor.distanceTo(near.first()) <= ptCursor.distanceTo(near.last());
  pts.append(first ? near.first() : near.last());
  pts.append(first ? far.first() : far.last());
  return 1;
}

int CTwValmoCusEntity::calTwoPointLayout() {
  CDlgLdjb* pDlg = g_pDlgLdjb;
  if (pDlg == NULL) return 0;
  m_bBlkNum = pDlg->m_bBlkNum;
  m_nBlkNum = pDlg->m_nBlkNum;
  m_dBlkDis = pDlg->m_dBlkDis;
  readSideFactor(pDlg->m_nBlkSide);
  readRotation(pDlg->m_nBlkRot);
  if (calBlkSpacing(m_ptStart.distanceTo(m_ptEnd)) == 0) return 0;
  const AcGeVector3d dir = flatDirection(m_ptStart, m_ptEnd);
  AcArray<AcGePoint3d> pts;
  AcGePoint3d pt = m_ptStart;
  if (m_dSideDis >= kTiny) CValmoPub::movePoint3d(dir, m_dSideDis, pt);
  pts.append(pt);
  for (int i = 1; i < m_nBlkNum; ++i) {
    if (m_dBlkDis > kTiny) CValmoPub::movePoint3d(dir, m_dBlkDis, pt);
    pts.append(pt);
  }
  m_aryPts = pts;
  return 1;
}

int CTwValmoCusEntity::calTwoPointLayoutAt(AcGePoint3d ptStart, AcGePoint3d ptEnd) {
  CDlgSxbz* pDlg = g_pDlgSxbz;
  if (pDlg == NULL) return 0;
  if (pDlg->m_nBlkNumPerRow > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(pDlg->m_nBlkNumPerRow);
  readSideFactor(pDlg->m_nBlkSide);
  m_aryPts = calEvenPoints(pDlg->m_nBlkNumPerRow, 0, m_dSideFactor, ptStart, ptEnd);
  m_dSideDis = m_dSideFactor;
  return 1;
}

AcDbArc* CTwValmoCusEntity::makeArc(AcGePoint3d pt1, AcGePoint3d pt2, AcGePoint3d pt3) {
  ArcCircle circle;
  if (!circleThrough(pt1, pt2, pt3, circle)) return NULL;
  double a0 = angleOf(circle.centre, pt1), a1 = angleOf(circle.centre, pt3);
  // AcDbArc runs counter-clockwise from its start angle to its end angle; without the swap a
  // clockwise pick would draw the other part of the circle.
  if (!circle.ccw) std::swap(a0, a1);
  return new AcDbArc(circle.centre, circle.radius, a0, a1);
}

int CTwValmoCusEntity::calFanLayout(AcGePoint3d ptCursor) {
  CDlgSxbz* pDlg = g_pDlgSxbz;
  if (pDlg == NULL || pDlg->m_nRowNum < 1) return 0;
  const int rows = pDlg->m_nRowNum, perRow = pDlg->m_nBlkNumPerRow;
  const int decrease = pDlg->m_nMinsPerRow, bDecrease = pDlg->m_bMinsPerRow;
  if (rows > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(rows);
  const double devices = fanDevices(rows, perRow, decrease, bDecrease);
  if (devices > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(devices);
  ArcCircle outer;
  if (!circleThrough(m_ptStart, m_ptArc, m_ptEnd, outer)) return 0;
  const AcGePoint3d& c = outer.centre;
  // The cursor's height above or below the centre, cut to whole units, becomes the inner radius:
  // 12.7 gives 12.
  const double d = std::fabs(std::trunc(ptCursor.y - c.y));
  // Beyond the outer arc nothing is recomputed; the call still counts as done and the last preview
  // stays.
  if (outer.radius < d) return 1;
  // The rows, strictly between the inner and the outer arc, from the start, the arc point and the end.
  const AcGePoint3d outerPts[3] = {m_ptStart, m_ptArc, m_ptEnd};
  AcGePoint3d innerPts[3];
  AcArray<AcGePoint3d> radial[3];
  for (int i = 0; i < 3; ++i) {
    innerPts[i] = c;
    const AcGeVector3d toward = outerPts[i] - c;
    CValmoPub::movePoint3d(toward, d, innerPts[i]);
    // Row 0 lies nearest the inner arc. An inner radius of 10 and an outer one of 40 with 2 rows
    // put them at 20 and 30.
    radial[i] = calInteriorPoints(toward, rows, innerPts[i], outerPts[i]);
  }
  if (radial[0].length() != radial[1].length() || radial[1].length() != radial[2].length()) return 0;

  m_nRowNum = rows;
  m_nBlkNumPerRow = perRow;
  m_nMinsPerRow = decrease;
  m_bMinsPerRow = bDecrease;
  readSideFactor(pDlg->m_nBlkSide);
  readRotation(pDlg->m_nBlkRot);
  // The row arcs are made anew for each cursor position, since their number follows the rows; the
  // returns above come first so that a refused layout keeps its arcs.
  deleteExtraArcs();
  if (m_pArc == NULL) m_pArc = makeArc(m_ptStart, m_ptArc, m_ptEnd);
  AcDbArc* pInner = makeArc(innerPts[0], innerPts[1], innerPts[2]);
  if (pInner != NULL) m_aryArcs.append(pInner);
  const AcGePoint3d starts[2] = {m_ptStart, m_ptEnd};
  // With an inner radius of 0 the three inner points fall together and make no arc; the two sides
  // then run to the centre.
  const AcGePoint3d ends[2] = {pInner != NULL ? innerPts[0] : c, pInner != NULL ? innerPts[2] : c};
  moveOutline(starts, ends, 2);

  AcArray<AcGePoint3d> pts;
  double n = perRow;
  for (int k = 0; k < rows; ++k, n -= bDecrease ? decrease : 0) {
    const AcGePoint3d& a = radial[0][k];
    const AcGePoint3d& b = radial[2][k];
    ArcCircle row;
    AcDbArc* pRow = makeArc(a, radial[1][k], b);
    if (pRow == NULL || !circleThrough(a, radial[1][k], b, row)) {
      delete pRow;
      continue;
    }
    m_aryArcs.append(pRow);
    // Set again for each row, because calBlkSpacing can change it and refreshBlkRefs sets it to
    // the total. The spacing is worked out for perRow devices even in a shortened row, which fills
    // only its first n places.
    m_nBlkNum = perRow;
    if (calBlkSpacing(row.radius * sweepBetween(row, a, b)) == 0) continue;
    for (int j = 0; j < n; ++j) pts.append(pointAlong(row, a, j * m_dBlkDis + m_dSideDis));
  }
  m_aryPts = pts;
  refreshBlkRefs();
  return 1;
}

int CTwValmoCusEntity::calArcLayout(AcGePoint3d ptCursor) {
  CDlgHxjb* pDlg = g_pDlgHxjb;
  if (pDlg == NULL) return 0;
  ArcCircle circle;
  // The cursor is the arc's middle point, so dragging it bends the arc between fixed ends. In line
  // with them it makes no arc, and the return comes before a member is touched.
  if (!circleThrough(m_ptStart, ptCursor, m_ptEnd, circle)) return 0;
  m_nBlkNum = pDlg->m_nBlkNum;
  m_dBlkDis = pDlg->m_dBlkDis;
  m_bBlkNum = pDlg->m_bBlkNum;
  readSideFactor(pDlg->m_nBlkSide);
  readRotation(int(pDlg->m_dBlkRot));
  const double length = circle.radius * sweepBetween(circle, m_ptStart, m_ptEnd);
  if (calBlkSpacing(length) == 0) return 0;

  double a0 = angleOf(circle.centre, m_ptStart), a1 = angleOf(circle.centre, m_ptEnd);
  if (!circle.ccw) std::swap(a0, a1);
  if (m_pArc == NULL) {
    m_pArc = new AcDbArc(circle.centre, circle.radius, a0, a1);
  } else {
    m_pArc->setCenter(circle.centre);
    m_pArc->setRadius(circle.radius);
    m_pArc->setStartAngle(a0);
    m_pArc->setEndAngle(a1);
  }
  const AcGePoint3d starts[2] = {m_ptStart, m_ptEnd};
  const AcGePoint3d ends[2] = {circle.centre, circle.centre};
  moveOutline(starts, ends, 2);
  AcArray<AcGePoint3d> pts;
  for (int i = 0; i < m_nBlkNum; ++i) pts.append(pointAlong(circle, m_ptStart, i * m_dBlkDis + m_dSideDis));
  m_aryPts = pts;
  refreshBlkRefs();
  return 1;
}

int CTwValmoCusEntity::calSingleOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick) {
  return calOnCurve(pCurve, ptPick, false);
}

int CTwValmoCusEntity::calEvenOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick) {
  return calOnCurve(pCurve, ptPick, true);
}

// The devices beside the curve, on both sides of it at half the block's height and the wall distance, turned
// along it; side 1 becomes the layout.
int CTwValmoCusEntity::calOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick, bool bEven) {
  if (pCurve == NULL) return 0;
  if (bEven && m_nBlkNum > TW_CUSENTITY_MAX_DEVICES) return refuseTooMany(m_nBlkNum);
  AcGePoint3d ptOn;
  AcGeVector3d tangent;
  if (pCurve->getClosestPointTo(ptPick, ptOn) != Acad::eOk || pCurve->getFirstDeriv(ptOn, tangent) != Acad::eOk)
    return 0;
  const AcGeVector3d side = m_bVertical ? tangent : tangent.perpVector();
  AcArray<AcDbObjectId> ids = CValmoBlk::getObjIdInBlk(m_idBlk, 1);
  AcGePoint3d ptMin, ptMax;
  if (ids.length() == 0 || !CValmoEnt::GetEntsExtents(ids, ptMin, ptMax)) return 0;
  // Whole units only: a block 7 high gives 3. With a wall distance of 5 and a scale of 100 the
  // offset below is (3 + 5) * 100 = 800.
  const int h = std::abs(int(ptMax.y - ptMin.y)) / 2;
  const double s = g_CGloableVar.scaleProduct();
  const double offset = (h + m_dWallDis) * s;

  AcArray<double> params;
  double t0 = 0, t1 = 0;
  if (!bEven) {
    if (pCurve->getParamAtPoint(ptOn, t0) != Acad::eOk) return 0;
    params.append(t0);
  } else {
    if (m_nBlkNum < 1 || pCurve->getStartParam(t0) != Acad::eOk || pCurve->getEndParam(t1) != Acad::eOk) return 0;
    // A closed curve's end is its start: the devices share the whole loop.
    const double step =
        pCurve->isClosed() ? (t1 - t0) / m_nBlkNum : (m_nBlkNum == 1 ? (t1 - t0) / 2 : (t1 - t0) / (m_nBlkNum - 1));
    // An open curve from parameter 0 to 8 takes 5 devices at 0, 2, 4, 6 and 8; a closed one takes
    // 4 at 0, 2, 4 and 6. The steps are equal in the parameter, not necessarily in length.
    for (int i = 0; i < m_nBlkNum; ++i) params.append(t0 + i * step);
  }
  AcArray<AcGePoint3d> pts1, pts0;
  AcArray<double> rot1, rot0;
  for (int i = 0; i < params.length(); ++i) {
    AcGePoint3d p;
    AcGeVector3d t;
    if (pCurve->getPointAtParam(params[i], p) != Acad::eOk || pCurve->getFirstDeriv(params[i], t) != Acad::eOk)
      return 0;
    // Measured from the tangent to the X axis, so the block's rotation is -a. A curve running left
    // has half a turn here; the flip makes it about a full turn, and the block is not drawn upside
    // down.
    double a = t.angleTo(AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    if (kFlipFrom < a && a < kFlipTo) a += kHalfTurn;
    AcGePoint3d p1 = p, p0 = p;
    if (!m_bVertical) {
      const AcGeVector3d n = t.perpVector();
      CValmoPub::movePoint3d(n, offset, p1);
      CValmoPub::movePoint3d(-n, offset, p0);
    }
    pts1.append(p1);
    rot1.append(-a);
    pts0.append(p0);
    rot0.append(-a);
  }
  // Stored only after the loop has computed each device, so a failure there keeps the former
  // sides. The references do not move until refreshBlkRefs runs.
  m_vecSide = side;
  m_scale = AcGeScale3d(s, s, 1.0);
  m_aryPts1 = pts1;
  m_aryPts0 = pts0;
  m_aryRot1 = rot1;
  m_aryRot0 = rot0;
  if (m_aryPts1.length() != m_aryRot1.length() || m_aryPts0.length() != m_aryRot0.length()) return 0;
  m_aryPts = m_aryPts1;
  m_aryRot = m_aryRot1;
  return 1;
}
