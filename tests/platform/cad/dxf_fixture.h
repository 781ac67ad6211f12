// Drawings for the DXF tests: one with every entity kind, tables, groups, dictionaries and extended data of every
// group kind; ezdxf reads and writes them independently (Ezdxf.h).
#pragma once

#include <string>

#include "Ezdxf.h"
#include "TempDir.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbdict.h"
#include "dbelipse.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbspline.h"
#include "dbxrecrd.h"

// Fills the inherited database with a varied drawing whose values are picked to expose rounding,
// encoding and truncation in a save or load. A test calls buildDrawing() first; it runs the
// helpers in an order they depend on, since the extended data needs the registered application and
// the line, and the group needs the line and the circle. The ids stored on the way let tests
// reopen objects later. A failed ASSERT in a helper ends only that helper, and buildDrawing()
// carries on.
class DxfTest : public DbTest {
 protected:
  // A drawing with one of each kind; the ids are kept for comparison.
  void buildDrawing() {
    // The application name must be registered before setXData() attaches data under it.
    regApp("VALMO");
    layerId = addLayer("电缆");
    {
      AcDbLayerTableRecord* layer = nullptr;
      ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, layerId, AcDb::kForWrite));
      layer->setIsLocked(true);
      layer->setIsOff(true);
      layer->setIsPlottable(false);
      AcCmColor red;
      red.setColorIndex(1);
      layer->setColor(red);
      layer->setLineWeight(AcDb::kLnWt035);
      layer->close();
    }
    addLinetype();
    // 0.1 and 1/3 have no exact binary form, and 1e-9 beside 123456.789 spans the magnitudes, so
    // output with a fixed number of decimals would lose digits.
    lineId = add(new AcDbLine(AcGePoint3d(0.1, 1.0 / 3.0, 0), AcGePoint3d(1e-9, 123456.789, 2)));
    circleId = add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.5));
    arcId = add(new AcDbArc(AcGePoint3d(1, 2, 0), 3, 0.5, 2.0));
    add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5));
    auto* text = new AcDbText(AcGePoint3d(1, 1, 0), "配线架 A1", AcDbObjectId::kNull, 2.5, 0.3);
    textId = add(text);
    auto* mtext = new AcDbMText;
    mtext->setLocation(AcGePoint3d(3, 3, 0));
    mtext->setContents("多行\\P文字");
    add(mtext);
    auto* pline = new AcDbPolyline;
    // A bulge is the tangent of a quarter of the arc's angle: 0.5 gives 4 * atan(0.5), about 106
    // degrees, rising 0.5 * 5 = 2.5 from the 10 unit chord.
    pline->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    pline->addVertexAt(1, AcGePoint2d(10, 0));
    pline->addVertexAt(2, AcGePoint2d(10, 5));
    add(pline);
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(1, 1, 1));
    pts.append(AcGePoint3d(2, 0, 3));
    add(new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
    AcGePoint3dArray flat;
    flat.append(AcGePoint3d(0, 0, 0));
    flat.append(AcGePoint3d(3, 1, 0));
    flat.append(AcGePoint3d(6, 0, 0));
    add(new AcDb2dPolyline(AcDb::k2dSimplePoly, flat, 0.5, true));
    add(new AcDbShape(AcGePoint3d(2, 3, 0), 1.5, 0.25));
    // Splines keep their control points in a file (fit data is not read back).
    auto* spline = new AcDbSpline;
    AcGeDoubleArray knots, weights;
    // Degree 2 with the three points of pts needs 3 + 2 + 1 = 6 knots. Repeating the end knots
    // three times makes the curve start and end on its outer control points. The weights stay
    // empty because the spline is not rational.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
    spline->setNurbsData(2, false, false, false, pts, knots, weights);
    add(spline);
    add(new AcDbPoint(AcGePoint3d(7, 8, 9)));
    // A solid's corners run in a zigzag, the last two swapped against a walk round the outline, so
    // these four fill a unit square.
    add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    auto* hatch = new AcDbHatch;
    hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
    AcGePoint2dArray loop;
    loop.append(AcGePoint2d(0, 0));
    loop.append(AcGePoint2d(4, 0));
    loop.append(AcGePoint2d(4, 4));
    // One bulge for each loop vertex; zeros make the triangle's edges straight.
    AcGeDoubleArray bulges;
    bulges.append(0);
    bulges.append(0);
    bulges.append(0);
    hatch->appendLoop(AcDbHatch::kExternal, loop, bulges);
    add(hatch);
    addBlockAndInsert();
    setXData(lineId);
    addGroupAndXrecord();
  }

  void addLinetype() {
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(Acad::eOk, db->getLinetypeTable(table, AcDb::kForWrite));
    auto* dashed = new AcDbLinetypeTableRecord;
    dashed->setName("DASHED");
    dashed->setComments("__ __");
    // The count comes first, as the lengths below are set by index. A positive length is a dash
    // and a negative one a gap, so the pattern is 0.5 + 0.25 = 0.75 long.
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 0.5);
    dashed->setDashLengthAt(1, -0.25);
    dashed->setPatternLength(0.75);
    ASSERT_EQ(Acad::eOk, table->add(dashed));
    dashed->close();
    table->close();
  }

  void addBlockAndInsert() {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(Acad::eOk, db->getBlockTable(blocks, AcDb::kForWrite));
    auto* block = new AcDbBlockTableRecord;
    block->setName("插座");
    // The record joins the table before it gets entities, which must be appended to a record
    // already in the database.
    ASSERT_EQ(Acad::eOk, blocks->add(blockId, block));
    blocks->close();
    block->appendAcDbEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0, -2, 0), "默认", "编号", "输入编号");
    block->appendAcDbEntity(attdef);
    attdef->close();
    block->close();
    auto* insert = new AcDbBlockReference(AcGePoint3d(20, 30, 0), blockId);
    insert->setRotation(0.25);
    insertId = add(insert);
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(ref, insertId, AcDb::kForWrite));
    // Carries the same tag as the block's attribute definition; readers look the value "S-01" up
    // by that tag.
    auto* attribute = new AcDbAttribute(AcGePoint3d(20, 28, 0), "S-01", "编号");
    ref->appendAttribute(attribute);
    attribute->close();
    ref->close();
  }

  void setXData(AcDbObjectId id) {
    const double pt[3] = {1.5, -2.25, 1.0 / 7.0};
    // The zero byte in front shows whether the length is used rather than a terminator, and 0xFF
    // whether high bytes survive.
    char bytes[] = {0, 1, 127, char(0xFF)};
    ads_binary chunk{4, bytes};
    // The list alternates group code and value and ends with 0. The 1002 braces must balance.
    // 32767 is the largest value a 16-bit 1070 group holds, and -2000000000 needs the 32 bits of a
    // 1071.
    resbuf* xdata = acutBuildList(1001, "VALMO", 1000, "端口 1", 1002, "{", 1003, "0", 1004, &chunk, 1005, "1F", 1010,
                                  pt, 1011, pt, 1012, pt, 1013, pt, 1040, 0.1, 1041, 2.5, 1042, 1e-300, 1070, 32767,
                                  1071, int32_t(-2000000000), 1002, "}", 0);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, obj->setXData(xdata));
    obj->close();
    acutRelRb(xdata);
  }

  void addGroupAndXrecord() {
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForWrite));
    auto* group = new AcDbGroup("线缆组");
    // Entering the group in the dictionary gives it its id before members are appended.
    ASSERT_EQ(Acad::eOk, groups->setAt("CABLES", group, groupId));
    group->append(lineId);
    group->append(circleId);
    group->close();
    groups->close();
    AcDbDictionary* root = nullptr;
    ASSERT_EQ(Acad::eOk, db->getNamedObjectsDictionary(root, AcDb::kForWrite));
    auto* xrec = new AcDbXrecord;
    // Codes choose the value types: 1 a string, 40 a real, 70 a 16-bit integer. The chain stays
    // this method's own and is released after use.
    resbuf* data = acutBuildList(1, "记录", 40, 3.25, 70, 7, 0);
    xrec->setFromRbChain(*data);
    acutRelRb(data);
    ASSERT_EQ(Acad::eOk, root->setAt("VALMO_DATA", xrec, xrecordId));
    xrec->close();
    root->close();
  }

  AcDbObjectId layerId, lineId, circleId, arcId, textId, blockId, insertId, groupId, xrecordId;
};
