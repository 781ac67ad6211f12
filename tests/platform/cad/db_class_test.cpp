// Run-time classes: the host's entity classes by name and kind, and classes that plug-ins register.
#include "acutads.h"
#include "db_fixture.h"
#include "dbdict.h"
#include "dbelipse.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbspline.h"
#include "dbxrecrd.h"
#include "pfrxclass.h"
#include "rxregsvc.h"

namespace {

// Exercises the run-time class system and the properties that entities share. The first tests
// compare built-in classes with their expected names, DXF names and base classes, and create
// objects from descriptors. PlugInObject then goes through registration, cloning by its own filing
// methods, and removal; its descriptor is shared static state, so both tests that register it also
// remove it. The last test sets properties on a line in a database and copies them to a loose
// circle.
TEST(RxClasses, EntityClassNamesAndKinds) {
  const struct {
    // Held by a raw pointer that the loop deletes after its last check.
    AcRxObject* object;
    const char* name;
    const char* dxfName;
    // A base class that must accept the object, not always its direct parent.
    AcRxClass* kindOf;
  } cases[] = {
      {new AcDbLine, "AcDbLine", "LINE", AcDbCurve::desc()},
      {new AcDbCircle, "AcDbCircle", "CIRCLE", AcDbCurve::desc()},
      {new AcDbArc, "AcDbArc", "ARC", AcDbCurve::desc()},
      {new AcDbEllipse, "AcDbEllipse", "ELLIPSE", AcDbCurve::desc()},
      {new AcDbPolyline, "AcDbPolyline", "LWPOLYLINE", AcDbCurve::desc()},
      {new AcDb2dPolyline, "AcDb2dPolyline", "POLYLINE", AcDbCurve::desc()},
      {new AcDb3dPolyline, "AcDb3dPolyline", "POLYLINE", AcDbCurve::desc()},
      {new AcDbPoint, "AcDbPoint", "POINT", AcDbEntity::desc()},
      {new AcDbText, "AcDbText", "TEXT", AcDbEntity::desc()},
      {new AcDbAttributeDefinition, "AcDbAttributeDefinition", "ATTDEF", AcDbText::desc()},
      {new AcDbAttribute, "AcDbAttribute", "ATTRIB", AcDbText::desc()},
      {new AcDbBlockReference, "AcDbBlockReference", "INSERT", AcDbEntity::desc()},
      {new AcDbSolid, "AcDbSolid", "SOLID", AcDbEntity::desc()},
      {new AcDbShape, "AcDbShape", "SHAPE", AcDbEntity::desc()},
      {new AcDbRotatedDimension, "AcDbRotatedDimension", "DIMENSION", AcDbDimension::desc()},
      {new AcDbMText, "AcDbMText", "MTEXT", AcDbEntity::desc()},
      {new AcDbSpline, "AcDbSpline", "SPLINE", AcDbCurve::desc()},
      {new AcDbHatch, "AcDbHatch", "HATCH", AcDbEntity::desc()},
      {new AcDbDictionary, "AcDbDictionary", "DICTIONARY", AcDbObject::desc()},
      {new AcDbXrecord, "AcDbXrecord", "XRECORD", AcDbObject::desc()},
      {new AcDbGroup, "AcDbGroup", "GROUP", AcDbObject::desc()},
      {new AcDbLayerTableRecord, "AcDbLayerTableRecord", "LAYER", AcDbSymbolTableRecord::desc()},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.name, c.object->isA()->name());
    EXPECT_STREQ(c.dxfName, c.object->isA()->dxfName()) << c.name;
    EXPECT_TRUE(c.object->isKindOf(c.kindOf)) << c.name;
    EXPECT_TRUE(c.object->isKindOf(AcRxObject::desc())) << c.name;
    // Compares descriptor addresses: the class an object reports must be the very one registered
    // under its name.
    EXPECT_EQ(c.object->isA(), pfLookupRxClass(c.name));
    delete c.object;
  }
  AcDbLine line;
  EXPECT_FALSE(line.isKindOf(AcDbArc::desc()));
  // A cast to an unrelated class gives null, while a cast to a base class gives the same object
  // back.
  EXPECT_EQ(nullptr, AcDbArc::cast(&line));
  EXPECT_EQ(&line, AcDbCurve::cast(&line));
  EXPECT_TRUE(acrxClassDictionary->has("AcDbBlockReference"));
}

TEST(RxClasses, CreateByClassMakesAnObjectOfIt) {
  AcRxObject* made = AcDbCircle::desc()->create();
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(AcDbCircle::desc(), made->isA());
  delete made;
  EXPECT_EQ(nullptr, AcDbCurve::desc()->create()) << "abstract";
}

}  // namespace

// A class of a plug-in, registered and removed at run time, filing its own fields.
class PlugInObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(PlugInObject);
  int value = 0;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    AcDbObject::dwgOutFields(filer);
    // The base class files its part first, and dwgInFields must read in the same order or the
    // values shift.
    filer->writeInt32(value);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    AcDbObject::dwgInFields(filer);
    // Starts at 0, so value becomes 0 if readInt32 stores nothing.
    Adesk::Int32 read = 0;
    filer->readInt32(&read);
    value = read;
    return filer->filerStatus();
  }
};

// Supplies the members declared in the class; the last two arguments become the DXF name and the
// application name, which the next test reads back.
ACRX_DXF_DEFINE_MEMBERS(PlugInObject, AcDbObject, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, PLUGINOBJECT, persreac)

namespace {

TEST(RxClasses, PlugInClassesRegisterFileAndGo) {
  PlugInObject::rxInit();
  // Links newly registered classes to their parents, so it has to run before myParent is asked.
  acrxBuildClassHierarchy();
  ASSERT_NE(nullptr, PlugInObject::desc());
  EXPECT_STREQ("PlugInObject", PlugInObject::desc()->name());
  EXPECT_STREQ("PLUGINOBJECT", PlugInObject::desc()->dxfName());
  EXPECT_STREQ("persreac", PlugInObject::desc()->appName());
  EXPECT_EQ(AcDbObject::desc(), PlugInObject::desc()->myParent());
  PlugInObject::rxInit();  // again: the same class, nothing happens

  PlugInObject original;
  original.value = 42;
  // The clone is written by dwgOutFields and read by dwgInFields, so 42 arrives only if the two
  // agree.
  AcRxObject* copy = original.clone();
  ASSERT_NE(nullptr, PlugInObject::cast(copy)) << "cloned through its own filing";
  EXPECT_EQ(42, PlugInObject::cast(copy)->value);
  delete copy;

  // Removal also resets the class's own descriptor pointer to null, which lets a later rxInit
  // register it afresh.
  EXPECT_TRUE(deleteAcRxClass(PlugInObject::desc()));
  EXPECT_EQ(nullptr, pfLookupRxClass("PlugInObject"));
  EXPECT_EQ(nullptr, PlugInObject::desc());
}

TEST(RxClassesDeathTest, ClashingClassNameAborts) {
  PlugInObject::rxInit();
  AcRxClass* registered = PlugInObject::desc();
  // The block runs in a child process, so clearing gpDesc there leaves this process's registration
  // in place, and it can still be removed below.
  EXPECT_DEATH(
      {
        PlugInObject::gpDesc = nullptr;  // another module's class of the same name
        pfRegisterRxClass(&PlugInObject::gpDesc, "PlugInObject", "AcDbObject", 0, 0, 0, nullptr, nullptr, nullptr);
      },
      "Class mismatch");
  deleteAcRxClass(registered);
}

class Properties : public DbTest {};

TEST_F(Properties, CommonPropertiesOfEntities) {
  const AcDbObjectId layer = addLayer("L2");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  line->setDatabaseDefaults(db);
  EXPECT_EQ(Acad::eKeyNotFound, line->setLayer("NONE"));
  // Layer names match without regard to case: "l2" finds "L2", while the unknown name above is
  // refused.
  EXPECT_EQ(Acad::eOk, line->setLayer("l2"));
  EXPECT_EQ(layer, line->layerId());
  EXPECT_EQ(Acad::eOk, line->setColorIndex(3));
  // Indexes end at 256, which means by layer. The refused 257 leaves colour 3 in place, as the
  // circle's copy shows.
  EXPECT_EQ(Acad::eInvalidInput, line->setColorIndex(257));
  EXPECT_EQ(Acad::eOk, line->setLinetype("Continuous"));
  EXPECT_EQ(Acad::eOk, line->setLinetypeScale(2.0));
  EXPECT_EQ(Acad::eOk, line->setLineWeight(AcDb::kLnWt050));
  EXPECT_EQ(Acad::eOk, line->setVisibility(AcDb::kInvisible));
  const AcDbObjectId id = add(line);

  auto* circle = new AcDbCircle;
  AcDbLine* source = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(source, id, AcDb::kForRead));
  // The circle belongs to no database, yet takes the layer, colour, linetype, linetype scale, line
  // weight and visibility of the line.
  EXPECT_EQ(Acad::eOk, circle->setPropertiesFrom(source));
  source->close();
  EXPECT_EQ(layer, circle->layerId());
  EXPECT_EQ(3, circle->colorIndex());
  EXPECT_EQ(db->continuousLinetype(), circle->linetypeId());
  EXPECT_EQ(2.0, circle->linetypeScale());
  EXPECT_EQ(AcDb::kLnWt050, circle->lineWeight());
  EXPECT_EQ(AcDb::kInvisible, circle->visibility());
  // layer() hands over an allocated string that the caller must free with acutDelString.
  char* name = circle->layer();
  EXPECT_STREQ("L2", name);
  acutDelString(name);
  AcCmColor trueColor;
  trueColor.setRGB(10, 20, 30);
  circle->setColor(trueColor);
  EXPECT_TRUE(circle->color().isByColor());
  EXPECT_EQ(20, circle->color().green());
  delete circle;

  AcCmColor byLayer;
  EXPECT_TRUE(byLayer.isByLayer());
  EXPECT_EQ(256, byLayer.colorIndex());
  // The result is ordered 0x00RRGGBB, unlike a COLORREF, which keeps red in the lowest byte.
  EXPECT_EQ(0x00FF0000u, AcCmEntityColor::lookUpRGB(1));
  EXPECT_EQ(0x00FF7F7Fu, AcCmEntityColor::lookUpRGB(11));
  // (0, 0, 250) is not pure blue, so the lookup has to settle on the nearest index, 5.
  EXPECT_EQ(5, AcCmEntityColor::lookUpACI(0, 0, 250));
}

}  // namespace
