// Tests of the entity kind names and words, entity codes, display attributes, line weight texts, layer lists
// and true colours as Windows colours.
#include <gtest/gtest.h>

#include <dbelipse.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbspline.h>
#include "EntityDrawingTest.h"
#include "ValmoPub.h"

namespace {

// Checks CValmoPub's translations between kind numbers, kind words, class names, codes and display
// values. Conversions that need no database are plain tests; those that read entities or layers
// use the EntityKindsInDrawing fixture, which adds them to a drawing first. Most tests walk a
// table of cases and preset the output with a marker, so that an untouched output shows. An
// entity's code is carried by its thickness or, for a block reference, by the block's name, which
// is why the fixture's helpers take just those values.
TEST(EntityKinds, KindNumbersGiveSelectionAndClassNames) {
  struct Case {
    int kind;
    const char* selection;
    const char* className;
  };
  // Kinds 5 and 6 share the selection name POLYLINE and differ only in class name, so the
  // selection name alone cannot lead back to a kind. Numbers outside the range, here 13 and -1,
  // empty both strings.
  const Case cases[] = {
      {0, "POINT", "AcDbPoint"},
      {1, "LINE", "AcDbLine"},
      {4, "LWPOLYLINE", "AcDbPolyline"},
      {5, "POLYLINE", "AcDb2dPolyline"},
      {6, "POLYLINE", "AcDb3dPolyline"},
      {8, "MTEXT", "AcDbMText"},
      {11, "TRACE", "AcDbTrace"},
      {12, "BLOCK REFERENCE", "AcDbBlockReference"},
      {13, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    CString selection = "old", className = "old";
    CValmoPub::ChangeIntTypeToSelString(c.kind, selection);
    CValmoPub::ChangeIntTypeToCString(c.kind, className);
    EXPECT_STREQ(c.selection, selection) << c.kind;
    EXPECT_STREQ(c.className, className) << c.kind;
  }
}

TEST(EntityKinds, LineWeightsAsText) {
  struct Case {
    int weight;
    const char* text;
  };
  // Positive values are hundredths of a millimetre, so 53 reads "0.53 mm". Only defined weights
  // get a text: 54 lies between two of them, 212 is beyond the largest and -4 is below the three
  // special values.
  const Case cases[] = {{0, "0.00 mm"},   {5, "0.05 mm"},      {53, "0.53 mm"},   {106, "1.06 mm"},
                        {211, "2.11 mm"}, {54, "*Unknown*"},   {-4, "*Unknown*"}, {-1, "ByLayer"},
                        {-2, "ByBlock"},  {-3, "ByLwDefault"}, {212, "*Unknown*"}};
  for (const Case& c : cases) {
    CString text;
    CValmoPub::lineWeightTypeToStr(static_cast<AcDb::LineWeight>(c.weight), text);
    EXPECT_STREQ(c.text, text) << c.weight;
  }
}

TEST(EntityKinds, KindWordsGiveClassNames) {
  struct Case {
    const char* word;
    const char* className;
  };
  // Two words, 线 and 面, lead to the same class, so the mapping cannot be reversed. The word must
  // match exactly: one trailing space gives an empty name.
  const Case cases[] = {{"点", "AcDbPoint"},  {"线", "AcDbLine"},    {"面", "AcDbLine"}, {"块", "AcDbBlockReference"},
                        {"注记", "AcDbText"}, {"填充", "AcDbHatch"}, {"空", ""},         {"线 ", ""}};
  for (const Case& c : cases) EXPECT_STREQ(c.className, CValmoPub::GetEntNameByClassName(c.word)) << c.className;
}

TEST(EntityKinds, TrueColoursBecomeWindowsColours) {
  struct Case {
    AcCmEntityColor color;
    unsigned long colorRef;
  };
  AcCmEntityColor red;
  red.setColorIndex(1);
  // A Windows colour holds red in the lowest byte, so (255, 128, 0) is 255 + 128 * 256 = 33023.
  const Case cases[] = {
      {AcCmEntityColor(255, 128, 0), 33023},  // red in the lowest byte, green in the next
      {AcCmEntityColor(1, 2, 3), 0x030201},  {AcCmEntityColor(0, 0, 255), 0xFF0000},
      {AcCmEntityColor(0, 0, 0), 0},         {red, 0x0000FF},  // a colour index answers its palette colour
  };
  for (const Case& c : cases) {
    // A start value other than 0 is needed for black, whose right answer is 0.
    unsigned long colorRef = 12345;
    CValmoPub::turnAcDmColorToCOLORREF(c.color, colorRef);
    EXPECT_EQ(c.colorRef, colorRef);
  }
}

class EntityKindsInDrawing : public EntityDrawingTest {
 protected:
  // The block's name matters to callers: the code tests read it as the entity's code.
  AcDbObjectId AddBlockReference(const char* blockName) {
    const AcDbObjectId block = DefineBlock(blockName);
    AddTo(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    return Add(new AcDbBlockReference(AcGePoint3d(5, 5, 0), block));
  }

  // The thickness is what the code tests read back as the circle's code.
  AcDbObjectId AddCircle(double thickness) {
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    circle->setThickness(thickness);
    return Add(circle);
  }

  AcDbObjectId AddLine(double thickness) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setThickness(thickness);
    return Add(line);
  }
};

TEST_F(EntityKindsInDrawing, EntitiesGiveTheirKindWords) {
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 1, 0));
  fit.append(AcGePoint3d(2, 0, 0));
  struct Case {
    AcDbObjectId id;
    const char* word;
    const char* className;
  };
  // Line, ellipse and spline share one word while GetEntType keeps them apart. A solid and a null
  // id also share a word, but only the null id has an empty class name.
  const Case cases[] = {
      {Add(new AcDbPoint(AcGePoint3d(0, 0, 0))), "点", "AcDbPoint"},
      {AddLine(0), "线", "AcDbLine"},
      {Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5)), "线",
       "AcDbEllipse"},
      {Add(new AcDbSpline(fit)), "线", "AcDbSpline"},
      {Add(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "v", "TAG", "p")), "注记", "AcDbAttributeDefinition"},
      {Add(new AcDbMText), "注记", "AcDbMText"},
      {AddBlockReference("DEV"), "块", "AcDbBlockReference"},
      {Add(new AcDbHatch), "填充", "AcDbHatch"},
      {Add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0))), "空", "AcDbSolid"},
      {AcDbObjectId::kNull, "空", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.word, CValmoPub::GetEntClassName(c.id)) << c.className;
    EXPECT_STREQ(c.className, CValmoPub::GetEntType(c.id));
  }
  // The cast selects the overload taking an entity pointer; a bare nullptr would not say which one
  // is meant.
  EXPECT_STREQ("", CValmoPub::GetEntType(static_cast<const AcDbEntity*>(nullptr)));
}

TEST_F(EntityKindsInDrawing, CodesComeFromThicknessRoundedOrFromTheBlockName) {
  struct Case {
    AcDbObjectId id;
    int kind;
    long code;
    bool hasCode;
    const char* what;
  };
  // The result is false just when the code comes out as -1. Hence a thickness of -0.7, which
  // rounds to -1, counts as no code, while a circle asked for as a line gives 0 and true.
  const Case cases[] = {
      {AddCircle(2.5), 3, 3, true, "circle 2.5 as a circle"},
      {AddCircle(2.5), 1, 0, true, "circle as a line: not of that class"},
      {AddCircle(2.5), 6, -1, false, "a kind without codes"},
      {AddCircle(2.5), 13, -1, false, "no kind"},
      {AddCircle(-2.5), 3, -3, true, "negative thickness rounds away from zero"},
      {AddCircle(-2.4), 3, -2, true, "negative thickness rounds to the nearest"},
      {AddLine(-0.7), 1, -1, false, "a code of -1 reads as none"},
      {AddLine(7.49), 1, 7, true, "line"},
      {Add(new AcDbText(AcGePoint3d(0, 0, 0), "t")), 7, 0, true, "text without thickness"},
      {AddBlockReference("1203"), 12, 1203, true, "block named by its code"},
      {AddBlockReference("DEV2"), 12, 0, true, "block whose name is no number"},
      {AcDbObjectId::kNull, 3, -1, false, "an entity that cannot be opened"},
  };
  for (const Case& c : cases) {
    // The marker 99 shows that the code is written even on failure, as with the null id, which
    // gives -1.
    long code = 99;
    EXPECT_EQ(c.hasCode, CValmoPub::GetEntCode(c.id, c.kind, code)) << c.what;
    EXPECT_EQ(c.code, code) << c.what;
  }
}

TEST_F(EntityKindsInDrawing, CodeTextsComeFromThicknessOrTheBlockName) {
  AcGePoint3dArray corners;
  corners.append(AcGePoint3d(0, 0, 0));
  corners.append(AcGePoint3d(1, 0, 0));
  auto* polyline = new AcDb2dPolyline(AcDb::k2dSimplePoly, corners);
  // Unlike GetEntCode, the text form does not round: -1.25 comes back as "-1.250000" with six
  // decimals.
  polyline->setThickness(-1.25);
  struct Case {
    AcDbObjectId id;
    const char* text;
    bool hasCode;
  };
  const Case cases[] = {
      {AddLine(3), "3.000000", true},
      {Add(polyline), "-1.250000", true},
      {Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5)), "-1", false},
      {AddBlockReference("1203"), "1203", true},
      {AcDbObjectId::kNull, "untouched", false},
  };
  for (const Case& c : cases) {
    // An entity that opens but has no thickness, such as the ellipse, gets "-1"; an id that cannot
    // be opened leaves the text as it was.
    CString text = "untouched";
    EXPECT_EQ(c.hasCode, CValmoPub::GetEntbutBlockCode(c.id, text)) << c.text;
    EXPECT_STREQ(c.text, text);
  }
}

TEST_F(EntityKindsInDrawing, AttributesTakeByLayerValuesFromTheLayer) {
  // The linetype must exist before the layer that refers to it by name.
  AddLinetype("DASHED");
  AddLayer("WIRES", 3, "DASHED");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // Sets layer, colour and other properties from the database, so it has to come before the calls
  // that give the line its own values.
  line->setDatabaseDefaults(db);
  line->setLayer("WIRES");
  line->setThickness(4);
  line->setLineWeight(AcDb::kLnWt035);
  const AcDbObjectId lineId = Add(line);
  auto* text = new AcDbText(AcGePoint3d(0, 0, 0), "t");
  text->setDatabaseDefaults(db);
  text->setLayer("WIRES");
  // The text's own colour 2 must win over the layer's 3, while its linetype still comes from the
  // layer.
  text->setColorIndex(2);
  const AcDbObjectId textId = Add(text);
  auto* polyline = new AcDbPolyline;
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(5, 0));
  // The polyline is the one case with a real width; entities without one report -1 for both ends.
  polyline->setConstantWidth(0.5);
  const AcDbObjectId polylineId = Add(polyline);

  struct Case {
    AcDbObjectId id;
    const char* className;
    long code;
    const char* layer;
    const char* linetype;
    int lineWeight;
    double width;
    int color;
  };
  // Colour and linetype are resolved through the layer, but line weight is not: the text reports
  // -1, the ByLayer value itself. The line's 35 is its own weight, 0.35 mm.
  const Case cases[] = {
      {lineId, "AcDbLine", 4, "WIRES", "DASHED", 35, -1.0, 3},
      // not a curve: the widths are set all the same
      {textId, "AcDbText", 0, "WIRES", "DASHED", -1, -1.0, 2},
      {polylineId, "AcDbPolyline", 0, "0", "Continuous", -1, 0.5, 7},
  };
  for (const Case& c : cases) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, c.id, AcDb::kForRead));
    ENT_ATTRIBUTE attribute;
    // The marker 77 shows that both widths are written even for an entity that has none.
    attribute.dStartWidth = attribute.dEndWidth = 77.0;
    CValmoPub::getEntAttribute(entity, attribute);
    entity->close();
    EXPECT_STREQ(c.className, attribute.strClassName);
    EXPECT_EQ(c.code, attribute.lCode) << c.className;
    EXPECT_STREQ(c.layer, attribute.strLayer);
    EXPECT_STREQ(c.linetype, attribute.strLineType) << c.className;
    EXPECT_EQ(c.lineWeight, attribute.iLineWeight) << c.className;
    EXPECT_EQ(c.width, attribute.dStartWidth) << c.className;
    EXPECT_EQ(c.width, attribute.dEndWidth) << c.className;
    EXPECT_EQ(c.color, attribute.iColorIndex) << c.className;
  }
}

TEST_F(EntityKindsInDrawing, LayersAreListedWithTheirIds) {
  const AcDbObjectId wires = AddLayer("WIRES");
  // The erased layer lies between two live ones, so a listing that included it would shift the ids
  // and names checked below.
  const AcDbObjectId erased = AddLayer("GONE");
  AcDbObject* gone = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(gone, erased, AcDb::kForWrite));
  gone->erase();
  gone->close();
  const AcDbObjectId devices = AddLayer("设备");
  AcArray<AcDbObjectId> ids;
  ids.append(AcDbObjectId::kNull);  // emptied
  CStringArray names;
  names.Add("kept");  // appended to
  CValmoPub::GetAllLayersName(ids, names);
  ASSERT_EQ(3, ids.length());
  // The names array already held one entry, so the name at index i + 1 belongs to the id at index
  // i: names[2] and ids[1] are both WIRES.
  ASSERT_EQ(4, names.GetSize());
  EXPECT_STREQ("kept", names[0]);
  EXPECT_STREQ("0", names[1]);
  EXPECT_STREQ("WIRES", names[2]);
  EXPECT_STREQ("设备", names[3]);
  EXPECT_EQ(wires, ids[1]);
  EXPECT_EQ(devices, ids[2]);
}

TEST_F(EntityKindsInDrawing, LayerLinetypeIsNamed) {
  AddLinetype("DASHED");
  AddLayer("WIRES", 1, "DASHED");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // The line is given a layer but no linetype of its own, so the name found must come from the
  // layer.
  line->setLayer("WIRES");
  const AcDbObjectId id = Add(line);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, id, AcDb::kForRead));
  CString name;
  CValmoPub::getEntLayerLineStyle(entity, name);
  entity->close();
  EXPECT_STREQ("DASHED", name);
}

}  // namespace
