// CValmoEntOpr: points on curves, gaps cut out of lines, polylines and arcs, intersections, points ordered along
// a curve and line measures, each checked against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>

#include "DrawingTest.h"
#include "PiConstant.h"
#include "ValmoEntOpr.h"

namespace {

class EntOpr : public DrawingTest {
 protected:
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    space->close();
    return id;
  }
  AcDbObjectId Line(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  struct V {
    double x, y, bulge, w0, w1;
  };
  AcDbObjectId Pline(const std::vector<V>& vertices, bool closed = false) {
    auto* pline = new AcDbPolyline;
    for (size_t i = 0; i < vertices.size(); ++i) {
      const V& v = vertices[i];
      pline->addVertexAt(unsigned(i), AcGePoint2d(v.x, v.y), v.bulge, v.w0, v.w1);
    }
    pline->setClosed(closed);
    return Add(pline);
  }
  AcDbObjectId Arc(double radius, double start, double end) {
    return Add(new AcDbArc(AcGePoint3d(0, 0, 0), radius, start, end));
  }
  // An arc about the origin whose normal is -Z: its own X axis is the world's -X, so its angles run clockwise
  // from there as seen from above.
  AcDbObjectId BackArc(double radius, double start, double end) {
    return Add(new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), radius, start, end));
  }
  // The world point of a -Z arc about the origin at its own angle.
  static AcGePoint3d OnBackCircle(double radius, double angle) {
    return AcGePoint3d(-radius * std::cos(angle), radius * std::sin(angle), 0);
  }
  // The arc's length, radius times sweep, worked out from its stored angles.
  static double ArcLength(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbArc> arc(id, AcDb::kForRead);
    if (arc.openStatus() != Acad::eOk) return -1.0;
    double sweep = std::fmod(arc->endAngle() - arc->startAngle(), 2 * kPi);
    if (sweep <= 0) sweep += 2 * kPi;
    return arc->radius() * sweep;
  }
  // The length of a polyline of straight segments, summed from its vertices (the closing one when closed).
  static double ChordLength(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbPolyline> pline(id, AcDb::kForRead);
    if (pline.openStatus() != Acad::eOk) return -1.0;
    double length = 0;
    const unsigned int n = pline->numVerts(), segments = pline->isClosed() ? n : n - 1;
    for (unsigned int i = 0; i < segments; ++i) {
      AcGePoint2d a, b;
      pline->getPointAt(i, a);
      pline->getPointAt((i + 1) % n, b);
      length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
  }
  AcDbObjectId Circle(double x, double y, double radius) {
    return Add(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, radius));
  }

  // The polyline's vertices as "x,y b sw-ew" texts, rounded to 1e-6; "closed" at the end when closed.
  static std::string PlineText(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbPolyline> pline(id, AcDb::kForRead);
    if (pline.openStatus() != Acad::eOk) return "unopened";
    std::string text;
    char buffer[160];
    for (unsigned int i = 0; i < pline->numVerts(); ++i) {
      AcGePoint2d p;
      double bulge = 0, w0 = 0, w1 = 0;
      pline->getPointAt(i, p);
      pline->getBulgeAt(i, bulge);
      pline->getWidthsAt(i, w0, w1);
      std::snprintf(buffer, sizeof buffer, "%s%g,%g b%g w%g-%g", i ? " | " : "", R(p.x), R(p.y), R(bulge), R(w0),
                    R(w1));
      text += buffer;
    }
    return text + (pline->isClosed() ? " closed" : "");
  }
  static std::string LineText(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbLine> line(id, AcDb::kForRead);
    if (line.openStatus() != Acad::eOk) return "unopened";
    return PointText(line->startPoint()) + "-" + PointText(line->endPoint());
  }
  static std::string ArcText(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbArc> arc(id, AcDb::kForRead);
    if (arc.openStatus() != Acad::eOk) return "unopened";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g..%g", R(arc->startAngle()), R(arc->endAngle()));
    return buffer;
  }
  static std::string PointText(const AcGePoint3d& p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%g,%g)", R(p.x), R(p.y));
    return buffer;
  }
  // The points sorted by x, then y, as texts: for results whose order is the library's.
  static std::string SortedText(AcGePoint3dArray points) {
    std::vector<AcGePoint3d> list(points.begin(), points.end());
    std::sort(list.begin(), list.end(),
              [](const AcGePoint3d& a, const AcGePoint3d& b) { return R(a.x) != R(b.x) ? a.x < b.x : a.y < b.y; });
    std::string text;
    for (const AcGePoint3d& p : list) text += PointText(p);
    return text;
  }
  static double R(double v) {
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;
  }
  static AcGePoint3d P(double x, double y) { return AcGePoint3d(x, y, 0); }
  static AcGePoint3d OnCircle(double radius, double angle) {
    return AcGePoint3d(radius * std::cos(angle), radius * std::sin(angle), 0);
  }
};

TEST_F(EntOpr, PointsOnCurvesAndNotOnTheirExtensions) {
  const AcDbObjectId line = Line(0, 0, 10, 0);
  const AcDbObjectId chain = Pline({{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, {20, 0, 0, 0, 0}});
  const AcDbObjectId square = Pline({{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}, {0, 10, 0, 0, 0}}, true);
  const AcDbObjectId arc = Arc(10, 0, kPi / 2);
  const AcDbObjectId circle = Circle(0, 0, 5);
  const AcDbObjectId text = Add(new AcDbText(P(0, 0), "t"));
  const struct {
    AcGePoint3d point;
    AcDbObjectId id;
    int on;
  } cases[] = {
      {P(5, 0), line, 1},
      {P(12, 0), line, 0} /* the extension */,
      {P(-1, 0), line, 0},
      {P(15, -5), chain, 1} /* the middle of the bulged segment */,
      {P(15, 0), chain, 0} /* its chord */,
      {P(0, 5), square, 1} /* the closing segment */,
      {P(5, 5), square, 0},
      {OnCircle(10, kPi / 4), arc, 1},
      {OnCircle(10, kPi), arc, 0} /* on the circle, not the arc */,
      {P(0, -5), circle, 1},
      {P(0, 0), text, 0},
      {P(0, 0), AcDbObjectId::kNull, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.on, CValmoEntOpr::PtInLine(c.point, c.id)) << PointText(c.point);
}

TEST_F(EntOpr, BreakLineSplitsTrimsOrRefuses) {
  struct Case {
    AcGePoint3d p1, p2;
    const char* existing;
    const char* piece;  // null: no new piece
  };
  const Case cases[] = {
      {P(3, 0), P(6, 0), "(0,0)-(3,0)", "(6,0)-(10,0)"},
      {P(6, 0), P(3, 0), "(0,0)-(3,0)", "(6,0)-(10,0)"},
      {P(0, 0), P(4, 0), "(4,0)-(10,0)", nullptr},
      {P(7, 0), P(10, 0), "(0,0)-(7,0)", nullptr},
      {P(10, 0), P(0, 0), "(0,0)-(10,0)", nullptr} /* the whole line */,
      {P(5, 0), P(12, 0), "(0,0)-(10,0)", nullptr} /* a point on the extension */,
      {P(5, 0), P(5, 3), "(0,0)-(10,0)", nullptr},
  };
  for (const Case& c : cases) {
    const AcDbObjectId line = Line(0, 0, 10, 0);
    {
      AcDbObjectPointer<AcDbLine> open(line, AcDb::kForWrite);
      AcCmColor blue;
      blue.setRGB(0, 0, 255);
      open->setColor(blue);
    }
    const AcDbObjectId piece = CValmoEntOpr::BreakLine(line, c.p1, c.p2);
    EXPECT_EQ(c.existing, LineText(line)) << PointText(c.p1) << PointText(c.p2);
    if (c.piece == nullptr) {
      EXPECT_TRUE(piece.isNull());
      continue;
    }
    EXPECT_EQ(c.piece, LineText(piece));
    AcDbObjectPointer<AcDbLine> open(piece, AcDb::kForRead);
    EXPECT_TRUE(open->color().isByColor()) << "the piece keeps the true colour";
    EXPECT_EQ(255, open->color().blue());
  }
}

TEST_F(EntOpr, BreakPLineKeepsVerticesBulgesAndWidthsOutsideTheGap) {
  // (0,0) -> (10,0) widths 1-1; (10,0) -> (10,10) widths 2-4; (10,10) -> (20,10) a half circle below its chord.
  const std::vector<V> path = {{0, 0, 0, 1, 1}, {10, 0, 0, 2, 4}, {10, 10, 1, 1, 1}, {20, 10, 0, 0, 0}};
  const double quarterBulge = std::tan(kPi / 8);  // a quarter circle
  char qb[32];
  std::snprintf(qb, sizeof qb, "%g", R(quarterBulge));
  const std::string arcCut = std::string("0,0 b0 w1-1 | 10,0 b0 w2-4 | 10,10 b") + qb + " w1-1 | 15,5 b0 w0-0";
  struct Case {
    AcGePoint3d p1, p2;
    std::string existing;
    std::string piece;  // empty: no new piece
  };
  const Case cases[] = {
      // A gap inside the second segment: the widths at a quarter and three quarters of 2..4.
      {P(10, 7.5), P(10, 2.5), "0,0 b0 w1-1 | 10,0 b0 w2-2.5 | 10,2.5 b0 w0-0",
       "10,7.5 b0 w3.5-4 | 10,10 b1 w1-1 | 20,10 b0 w0-0"},
      // From the first segment into the bulged one: the half circle's second half stays as a quarter circle.
      {P(5, 0), P(15, 5), "0,0 b0 w1-1 | 5,0 b0 w0-0", std::string("15,5 b") + qb + " w1-1 | 20,10 b0 w0-0"},
      // The end of the polyline: trimmed.
      {P(15, 5), P(20, 10), arcCut, ""},
      // The whole polyline: unchanged.
      {P(0, 0), P(20, 10), "0,0 b0 w1-1 | 10,0 b0 w2-4 | 10,10 b1 w1-1 | 20,10 b0 w0-0", ""},
      // Not on it: unchanged.
      {P(5, 0), P(15, 10), "0,0 b0 w1-1 | 10,0 b0 w2-4 | 10,10 b1 w1-1 | 20,10 b0 w0-0", ""},
  };
  for (const Case& c : cases) {
    const AcDbObjectId pline = Pline(path);
    const AcDbObjectId piece = CValmoEntOpr::BreakPLine(pline, c.p1, c.p2);
    EXPECT_EQ(c.existing, PlineText(pline)) << PointText(c.p1) << PointText(c.p2);
    if (c.piece.empty())
      EXPECT_TRUE(piece.isNull());
    else
      EXPECT_EQ(c.piece, PlineText(piece));
  }
  // A closed polyline opens at the gap, running on from its far end round to its near end.
  const AcDbObjectId square = Pline({{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}, {0, 10, 0, 0, 0}}, true);
  EXPECT_TRUE(CValmoEntOpr::BreakPLine(square, P(5, 0), P(10, 5)).isNull());
  EXPECT_EQ("10,5 b0 w0-0 | 10,10 b0 w0-0 | 0,10 b0 w0-0 | 0,0 b0 w0-0 | 5,0 b0 w0-0", PlineText(square));
}

TEST_F(EntOpr, BreakPLineOnAClosedPolylineRemovesFromTheFirstPointToTheSecondInItsDirection) {
  // A closed 10 x 10 square drawn counter-clockwise from (0,0), perimeter 40.
  struct Case {
    AcGePoint3d p1, p2;
    double kept;
    const char* from;  // the first vertex of what is kept
  };
  const Case cases[] = {
      {P(0, 5), P(0, 0), 35, "0,0"} /* up to vertex 0 */,
      {P(0, 5), P(0, 0.0001), 35.0001, "0,0.0001"} /* just short of it: hardly any different */,
      {P(0, 0), P(0, 5), 5, "0,5"} /* from vertex 0 round the long way */,
      {P(0, 3), P(2, 0), 35, "2,0"} /* across vertex 0 */,
      {P(2, 0), P(0, 3), 5, "0,3"} /* the other way round, across no vertex 0 */,
      {P(5, 0), P(10, 5), 30, "10,5"},
      {P(10, 5), P(5, 0), 10, "5,0"} /* round the long way, across vertex 0 */,
  };
  for (const Case& c : cases) {
    const AcDbObjectId square = Pline({{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}, {0, 10, 0, 0, 0}}, true);
    EXPECT_TRUE(CValmoEntOpr::BreakPLine(square, c.p1, c.p2).isNull()) << "a closed polyline gives no second piece";
    const std::string text = PlineText(square);
    SCOPED_TRACE(PointText(c.p1) + PointText(c.p2) + ": " + text);
    EXPECT_NEAR(c.kept, ChordLength(square), 1e-9);
    EXPECT_EQ(0u, text.rfind(c.from, 0));
    EXPECT_EQ(std::string::npos, text.find("closed"));
  }
}

TEST_F(EntOpr, BreakArcMeasuresAnglesInTheArcsOwnPlaneAndAcrossAWholeTurn) {
  const double third = kPi / 6, sixth = kPi / 3, quarter = kPi / 2, eighth = kPi / 4;
  struct Case {
    bool back;  // normal -Z
    AcGePoint3d p1, p2;
    double kept, piece;  // lengths; piece 0: no new arc
  };
  const Case cases[] = {
      // A quarter arc (length 15.708) broken at its own 30 and 60 degrees: two pieces of 5.236.
      {true, OnBackCircle(10, third), OnBackCircle(10, sixth), 10 * third, 10 * third},
      {true, OnBackCircle(10, sixth), OnBackCircle(10, third), 10 * third, 10 * third},
      // Trimmed at its own start point.
      {true, OnBackCircle(10, 0), OnBackCircle(10, sixth), 10 * third, 0},
      // A start point worked out as a whole turn: trimmed to 45..90 degrees, nothing drawn twice.
      {false, P(10 * std::cos(2 * kPi), 10 * std::sin(2 * kPi)), OnCircle(10, eighth), 10 * eighth, 0},
      {false, OnCircle(10, eighth), P(10 * std::cos(2 * kPi), 10 * std::sin(2 * kPi)), 10 * eighth, 0},
      {true, OnBackCircle(10, 2 * kPi), OnBackCircle(10, eighth), 10 * eighth, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PointText(c.p1) + PointText(c.p2));
    const AcDbObjectId arc = c.back ? BackArc(10, 0, quarter) : Arc(10, 0, quarter);
    const AcDbObjectId piece = CValmoEntOpr::BreakArc(arc, c.p1, c.p2);
    EXPECT_NEAR(c.kept, ArcLength(arc), 1e-6);
    if (c.piece == 0) {
      EXPECT_TRUE(piece.isNull());
      continue;
    }
    EXPECT_NEAR(c.piece, ArcLength(piece), 1e-6);
    AcDbObjectPointer<AcDbArc> open(piece, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, open.openStatus());
    AcGePoint3d start, end;
    open->getStartPoint(start);
    open->getEndPoint(end);
    EXPECT_EQ(PointText(OnBackCircle(10, sixth)), PointText(start)) << "the piece starts at the later point";
    EXPECT_EQ(PointText(OnBackCircle(10, quarter)), PointText(end)) << "and ends where the arc ended";
  }
}

TEST_F(EntOpr, IntersectionsFollowBulgedSegmentsAndArcsOfEitherNormal) {
  // (0,0) -> (10,0) with bulge 1: the half circle of radius 5 below its chord, (5,-5) at its middle.
  const AcDbObjectId bulged = Pline({{0, 0, 1, 0, 0}, {10, 0, 0, 0, 0}});
  // The upper left quarter of the circle of radius 10, drawn about -Z from its own 0 to 90 degrees.
  const AcDbObjectId upperLeft = BackArc(10, 0, kPi / 2);
  const double x = 10 * std::cos(kPi / 6);  // 8.660254
  char left[64];
  std::snprintf(left, sizeof left, "(%g,5)", R(-x));
  const struct {
    AcDbObjectId curve, line;
    std::string points;
  } cases[] = {
      {bulged, Line(5, -10, 5, 10), "(5,-5)"} /* not the chord's (5,0) */,
      {bulged, Line(-10, -5, 20, -5), "(5,-5)"} /* the tangent */,
      {bulged, Line(-10, 1, 20, 1), ""} /* above the arc, across no chord */,
      {upperLeft, Line(-20, 5, 20, 5), left} /* not its mirror image (8.66,5) */,
  };
  for (const auto& c : cases) {
    AcDbObjectIdArray others;
    others.append(c.line);
    const AcGePoint3dArray fromBase = CValmoEntOpr::GetIntersectWith(c.curve, others);
    EXPECT_EQ(c.points, SortedText(fromBase)) << "base and others";
    EXPECT_EQ(c.points, SortedText(CValmoEntOpr::GetIntersectWith(c.curve, c.line, 0))) << "a pair";
    EXPECT_EQ(c.points, SortedText(CValmoEntOpr::GetIntersectWith(c.line, c.curve, 0))) << "a pair, swapped";
    for (const AcGePoint3d& p : fromBase) EXPECT_EQ(1, CValmoEntOpr::PtInLine(p, c.curve)) << PointText(p);
  }
  // The point found cuts the polyline there: the first quarter of the half circle stays (bulge tan(pi/8)).
  const AcDbObjectId cut = Pline({{0, 0, 1, 0, 0}, {10, 0, 0, 0, 0}});
  EXPECT_TRUE(CValmoEntOpr::BreakPLine(cut, P(5, -5), P(10, 0)).isNull());
  char kept[96];
  std::snprintf(kept, sizeof kept, "0,0 b%g w0-0 | 5,-5 b0 w0-0", R(std::tan(kPi / 8)));
  EXPECT_EQ(kept, PlineText(cut));
  // Extended, a bulged end segment is its full circle: the line x = 5 meets it at (5,5) as well.
  EXPECT_EQ("(5,-5)(5,5)", SortedText(CValmoEntOpr::GetIntersectWith(bulged, Line(5, -10, 5, 10), 1)));
}

TEST_F(EntOpr, BreakArcByAngles) {
  struct Case {
    double start, end, a1, a2;
    const char* existing;
    const char* piece;
  };
  char quarter[64], threeQuarters[64], pi[64];
  std::snprintf(quarter, sizeof quarter, "0..%g", R(kPi / 4));
  std::snprintf(threeQuarters, sizeof threeQuarters, "%g..%g", R(3 * kPi / 4), R(kPi));
  std::snprintf(pi, sizeof pi, "0..%g", R(kPi));
  char aboveStart[64], belowEnd[64];
  std::snprintf(aboveStart, sizeof aboveStart, "%g..%g", R(3 * kPi / 2), R(7 * kPi / 4));
  std::snprintf(belowEnd, sizeof belowEnd, "%g..%g", R(kPi / 4), R(kPi / 2));
  const Case cases[] = {
      {0, kPi, 3 * kPi / 4, kPi / 4, quarter, threeQuarters},
      {0, kPi, 0, kPi, pi, nullptr},
      // Through angle 0: the existing arc ends at the point above its start angle.
      {3 * kPi / 2, kPi / 2, kPi / 4, 7 * kPi / 4, aboveStart, belowEnd},
  };
  for (const Case& c : cases) {
    const AcDbObjectId arc = Arc(10, c.start, c.end);
    const AcDbObjectId piece = CValmoEntOpr::BreakArc(arc, OnCircle(10, c.a1), OnCircle(10, c.a2));
    EXPECT_EQ(c.existing, ArcText(arc));
    if (c.piece == nullptr)
      EXPECT_TRUE(piece.isNull());
    else
      EXPECT_EQ(c.piece, ArcText(piece));
  }
}

TEST_F(EntOpr, IntersectionsOfABaseWithOthers) {
  const AcDbObjectId base = Line(0, 0, 10, 0);
  AcDbObjectIdArray others;
  others.append(Circle(5, 0, 2));
  others.append(Line(2, -1, 2, 1));
  others.append(Line(20, -1, 20, 1));
  others.append(Pline({{8, -1, 0, 0, 0}, {9, 1, 0, 0, 0}, {9.5, -1, 0, 0, 0}}));
  others.append(AcDbObjectId::kNull);
  EXPECT_EQ("(2,0)(3,0)(7,0)(8.5,0)(9.25,0)", SortedText(CValmoEntOpr::GetIntersectWith(base, others)));
  // A circle is no base; an arc base meets the others as a bounded arc.
  EXPECT_EQ(0, CValmoEntOpr::GetIntersectWith(Circle(0, 0, 1), others).length());
  AcDbObjectIdArray crossing;
  crossing.append(Line(-20, 0, 20, 0));
  EXPECT_EQ("(10,0)", SortedText(CValmoEntOpr::GetIntersectWith(Arc(10, 0, kPi / 2), crossing)));
}

TEST_F(EntOpr, IntersectionsOfAPairByExtensionMode) {
  const AcDbObjectId segment = Line(0, 0, 10, 0), post = Line(12, -1, 12, 1);
  const AcDbObjectId quarter = Arc(5, 0, kPi / 2), axis = Line(-10, 0, 3, 0);
  const AcDbObjectId open = Pline({{0, 5, 0, 0, 0}, {4, 5, 0, 0, 0}});
  const struct {
    AcDbObjectId a, b;
    int mode;
    const char* points;
  } cases[] = {
      {segment, post, 0, ""},
      {segment, post, 1, "(12,0)"},
      {segment, post, 2, ""},
      {segment, post, 3, "(12,0)"},
      {post, segment, 2, "(12,0)"},
      {segment, post, 7, ""} /* an unknown mode counts as none */,
      {axis, quarter, 0, ""},
      {axis, quarter, 1, "(5,0)"},
      {axis, quarter, 3, "(-5,0)(5,0)"} /* the arc as its circle */,
      {open, post, 1, ""} /* the post does not reach the polyline's extension */,
      {open, post, 3, "(12,5)"} /* the polyline's end segment and the post extended */,
      {quarter, Circle(0, 0, 5), 0, ""} /* arc and circle: no pair */,
      {quarter, Arc(5, kPi / 4, kPi), 3, ""} /* one circle */,
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.points, SortedText(CValmoEntOpr::GetIntersectWith(c.a, c.b, c.mode))) << c.mode;
}

TEST_F(EntOpr, PointsSortedAlongTheCurveReadingItOnly) {
  const AcDbObjectId path = Pline({{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}});
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {P(10, 9), P(10, 3), P(7, 0), P(1, 0)}) points.append(p);
  // Another reader holds the curve open: sorting only reads it.
  AcDbObjectPointer<AcDbPolyline> reader(path, AcDb::kForRead);
  ASSERT_EQ(1, CValmoEntOpr::SortPtInCurve(points, path));
  EXPECT_EQ("(1,0)(7,0)(10,3)(10,9)", [&] {
    std::string t;
    for (const AcGePoint3d& p : points) t += PointText(p);
    return t;
  }());
  points.append(P(5, 5));
  const AcGePoint3dArray before = points;
  EXPECT_EQ(0, CValmoEntOpr::SortPtInCurve(points, path)) << "a point off the curve";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), points.begin()));
}

TEST_F(EntOpr, LineAnglesParallelsAndDistances) {
  const AcDbObjectId flat = Line(0, 0, 10, 0);
  const AcDbObjectId back = Line(0, 5, 10 * std::cos(3.1411), 5 + 10 * std::sin(3.1411));
  const AcDbObjectId tilted = Line(0, 0, 10 * std::cos(0.0011), 10 * std::sin(0.0011));
  const AcDbObjectId circle = Circle(0, 0, 1);
  EXPECT_EQ(1, CValmoEntOpr::IsParallel(flat, back));
  EXPECT_EQ(0, CValmoEntOpr::IsParallel(flat, tilted));
  EXPECT_DOUBLE_EQ(-1.0, CValmoEntOpr::GetLineAngle(circle));
  EXPECT_EQ(0, CValmoEntOpr::IsParallel(flat, circle));
  EXPECT_DOUBLE_EQ(-1.0, CValmoEntOpr::GetLineDis(flat, circle));
  EXPECT_NEAR(7.0, CValmoEntOpr::GetLineDis(flat, Line(-3, 7, 4, 7)), 1e-9);
  EXPECT_EQ("(3,0)", PointText(CValmoEntOpr::GetProjectPtInLine(P(3, 4), P(0, 0), P(10, 0))));
  EXPECT_EQ(AcDbLine::desc(), CValmoEntOpr::GetEntType(flat));
  EXPECT_EQ(nullptr, CValmoEntOpr::GetEntType(AcDbObjectId::kNull));
}

}  // namespace
