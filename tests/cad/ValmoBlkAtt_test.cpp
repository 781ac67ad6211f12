// Block attributes: definitions by tag, attributes added, read, changed and removed, and label placement.
#include <gtest/gtest.h>

#include "DrawingTest.h"
#include "ValmoBlk.h"
#include "ValmoEnt.h"
#include "ValmoTxtStyle.h"

namespace {

// Runs the attribute helpers over one small symbol: before each test SetUp makes the block record,
// gives it two definitions and inserts a reference. Two levels have to be kept apart, the
// definitions on the record and the attributes on the reference, and several checks pass the id of
// the wrong level to see it refused. The order in SetUp matters, because the reference takes its
// attributes from the definitions the record has when it is inserted. Attribute texts are read
// back through GetAttText, so a change is judged by what a later reader gets.
class BlockAttributes : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A 10 x 4 symbol "标签" centred on its origin, with a definition "编号" and a constant one "型号".
    AcArray<AcDbEntity*> parts;
    AcDbPolyline* outline = new AcDbPolyline;
    outline->addVertexAt(0, AcGePoint2d(-5, -2));
    outline->addVertexAt(1, AcGePoint2d(5, -2));
    outline->addVertexAt(2, AcGePoint2d(5, 2));
    outline->addVertexAt(3, AcGePoint2d(-5, 2));
    outline->setClosed(true);
    parts.append(outline);
    record = CValmoBlk::makeABlock("标签", parts);
    blkAttDef number;
    number.strTag = "编号";
    number.strText = "A-01";
    // With this flag set the definition stands at ptPos; the first test reads (0, 3, 0) back.
    number.bUsePos = 1;
    number.ptPos.set(0, 3, 0);
    numberDef = CValmoBlk::defineBlockAttributesDef(record, number);
    blkAttDef model;
    model.strTag = "型号";
    model.bConstant = 1;
    CValmoBlk::defineBlockAttributesDef(record, model);
    // Inserted after both definitions, so the reference starts with two attributes, the constant
    // definition's among them. The counts in the tests build on that two.
    ref = CValmoBlk::InsertBlockReference(record, AcGePoint3d(20, 10, 0), 0, AcGeScale3d(1, 1, 1), 0, 0);
  }

  // Adds an attribute of the tag with the text to the reference, from the definition "编号".
  void AddAttribute(const char* tag, const char* text) {
    AcDbBlockReference* pRef = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, ref, AcDb::kForWrite));
    blkAttDef att;
    att.strTag = tag;
    att.strText = text;
    att.ptPos.set(20, 14, 0);
    // The definition "编号" serves as the pattern whatever the new tag is; tag, text and position
    // come from att. An EXPECT is used here so that a failure still reaches the close below.
    EXPECT_FALSE(CValmoBlk::addBlockWithAttributes(att, pRef, numberDef).isNull());
    pRef->close();
  }

  std::string Text(const char* tag) {
    CMapStringToString texts;
    CValmoBlk::GetAttText(ref, texts);
    CString text;
    // The marker keeps a tag the reference lacks apart from one whose text is empty.
    return texts.Lookup(tag, text) ? std::string(text) : std::string("<none>");
  }

  AcDbObjectId record, numberDef, ref;
};

TEST_F(BlockAttributes, DefinitionsAreFoundByTheirTag) {
  EXPECT_EQ(numberDef, CValmoBlk::judgeHasAttDefbyTagValue(record, "编号"));
  EXPECT_TRUE(CValmoBlk::judgeHasAttDefbyTagValue(record, "型号").isNull()) << "a constant one does not count";
  EXPECT_TRUE(CValmoBlk::judgeHasAttDefbyTagValue(record, "编").isNull()) << "tags compare exactly";
  AcDbAttributeDefinition* def = nullptr;
  // Takes the reference rather than the record, and hands the definition back open, so the test
  // has to close it.
  ASSERT_EQ(1, CValmoBlk::getAttDef(ref, "编号", def));
  EXPECT_STREQ("A-01", def->textStringConst());
  EXPECT_TRUE(def->position().isEqualTo(AcGePoint3d(0, 3, 0)));
  def->close();

  AcDbBlockTableRecord* pRecord = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pRecord, record, AcDb::kForWrite));
  blkAttDef floor;
  floor.strTag = "楼层";
  EXPECT_FALSE(CValmoBlk::defineBlockAttributesDef(pRecord, floor).isNull());
  EXPECT_TRUE(pRecord->isWriteEnabled()) << "the caller's record stays open";
  EXPECT_EQ(Acad::eOk, pRecord->close());
}

TEST_F(BlockAttributes, AttributesOfAReference) {
  CStringArray tags;
  CValmoBlk::GetAllTag(ref, tags);
  ASSERT_EQ(2, tags.GetSize()) << "one per definition of the record";
  EXPECT_EQ("A-01", Text("编号"));

  AddAttribute("楼层", "3F");
  AcArray<blkAttDef*> list;
  blkAttDef* again = nullptr;
  // Fills the null pointer with a new blkAttDef that the caller owns: the list holds bare
  // pointers, and the test deletes the object once the batch call is done.
  CValmoBlk::initAttValue(again, AcGePoint3d(), AcGePoint3d(), "楼层", "4F", 2.5, 1, 0, 0);
  list.append(again);
  // A tag that is already there is passed over, not reported: the result is eOk, the count stays
  // at three and "4F" does not replace "3F".
  EXPECT_EQ(Acad::eOk, CValmoBlk::batAddAttributesForBlock(ref, list, "编号"));
  EXPECT_EQ(3, CValmoBlk::GetAllAttrib(ref).length()) << "the reference has that tag already";
  EXPECT_EQ("3F", Text("楼层"));
  delete again;

  blkAttDef* first = nullptr;
  CValmoBlk::initAttValue(first, AcGePoint3d(), AcGePoint3d(), "房间", "101", 2.5, 1, 0, 0);
  AcArray<blkAttDef*> more;
  more.append(first);
  AcDbBlockTableRecord* busy = nullptr;
  // Holding the record open for write makes the helper's own open of it fail. After the close the
  // same list goes through, which takes the reference from three attributes to four.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(busy, record, AcDb::kForWrite));
  EXPECT_EQ(Acad::eWasOpenForWrite, CValmoBlk::batAddAttributesForBlock(ref, more, "编号"))
      << "a block that cannot be opened is a failure";
  busy->close();
  EXPECT_EQ(3, CValmoBlk::GetAllAttrib(ref).length());
  EXPECT_EQ(Acad::eOk, CValmoBlk::batAddAttributesForBlock(ref, more, "编号"));
  EXPECT_EQ("101", Text("房间"));
  EXPECT_EQ(Acad::eOk, CValmoBlk::batAddAttributesForBlock(ref, more, "型号"));
  EXPECT_EQ(4, CValmoBlk::GetAllAttrib(ref).length()) << "no definition of that tag, nothing added";
  delete first;

  CMapStringToString texts;
  texts.SetAt("编号", "B-07");
  ASSERT_EQ(1, CValmoBlk::SetAttText(ref, texts));
  EXPECT_EQ("B-07", Text("编号"));
  EXPECT_EQ("3F", Text("楼层")) << "a tag the map lacks keeps its text";
  CMapStringToString none;
  CValmoBlk::SetAttText(ref, none);
  EXPECT_EQ("B-07", Text("编号"));

  ASSERT_EQ(1, CValmoBlk::modifyBlkAttDefTextWidFactor(ref));
  // The second call is on purpose: a factor multiplied up on each call would no longer be 4 after
  // two of them.
  ASSERT_EQ(1, CValmoBlk::modifyBlkAttDefTextWidFactor(ref));
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(att, CValmoBlk::GetAllAttrib(ref)[0], AcDb::kForRead));
  EXPECT_EQ(AcDb::kTextFit, att->horizontalMode());
  EXPECT_DOUBLE_EQ(4.0, att->widthFactor());
  att->close();
  EXPECT_EQ(0, CValmoBlk::modifyBlkAttDefTextWidFactor(record)) << "not a reference";

  EXPECT_EQ(1, CValmoBlk::DelAllBlkRefAttrib(ref));
  EXPECT_EQ(0, CValmoBlk::GetAllAttrib(ref).length());
  // Works on the record, where the call above worked on the reference. Of outline and two
  // definitions only the outline is left, so the constant definition goes too.
  EXPECT_EQ(1, CValmoBlk::DelAllBlkRecAttrib(record));
  EXPECT_TRUE(CValmoBlk::judgeHasAttDefbyTagValue(record, "编号").isNull());
  EXPECT_EQ(1, CValmoBlk::GetAllEnt(record).length()) << "the outline stays";
}

TEST_F(BlockAttributes, DefinitionsByTagAndTextStyle) {
  // The tag is looked up before the text style, so a defined tag returns early and the style "中文"
  // is not created.
  EXPECT_EQ(numberDef, CValmoBlk::defineBlockAttributesDef(record, "编号", "中文")) << "the tag is defined already";
  AcDbObjectId style;
  ASSERT_EQ(0, CValmoTxtStyle::getTextStyle("中文", style)) << "nothing was made for a defined tag";

  // The record now holds two definitions of this tag, the constant one from SetUp and this one;
  // later lookups find the one that is not constant.
  const AcDbObjectId model = CValmoBlk::defineBlockAttributesDef(record, "型号", "中文");
  ASSERT_FALSE(model.isNull()) << "a constant definition of the tag does not count";
  ASSERT_EQ(1, CValmoTxtStyle::getTextStyle("中文", style)) << "the missing style is made";
  CString font, bigFont;
  double size = 0, xScale = 0;
  ASSERT_EQ(1, CValmoTxtStyle::GetTextStyleValue("中文", font, bigFont, size, xScale, db));
  EXPECT_EQ("宋体", font);
  AcDbAttributeDefinition* def = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(def, model, AcDb::kForRead));
  EXPECT_EQ(style, def->textStyle());
  EXPECT_DOUBLE_EQ(100.0, def->height());
  EXPECT_FALSE(def->isConstant());
  EXPECT_TRUE(def->position().isEqualTo(AcGePoint3d(0, 0, 0))) << "at the record's origin";
  def->close();
  EXPECT_EQ(model, CValmoBlk::defineBlockAttributesDef(record, "型号", "中文")) << "asked again, the same one";
  EXPECT_TRUE(CValmoBlk::defineBlockAttributesDef(ref, "编号", "中文").isNull()) << "a reference is no record";
}

TEST_F(BlockAttributes, EveryReferenceOfTheDrawingLosesItsAttributes) {
  // Makes the two references differ, three attributes against two, so that the clean-up has to
  // empty each of them whatever its count.
  AddAttribute("楼层", "3F");
  const AcDbObjectId second =
      CValmoBlk::InsertBlockReference(record, AcGePoint3d(40, 10, 0), 0, AcGeScale3d(1, 1, 1), 0, 0);
  ASSERT_EQ(2, CValmoBlk::GetAllAttrib(second).length());
  ASSERT_EQ(1, CValmoBlk::DelAllBlkRefAttribFromCurModelSpace());
  EXPECT_EQ(0, CValmoBlk::GetAllAttrib(ref).length());
  EXPECT_EQ(0, CValmoBlk::GetAllAttrib(second).length());
  EXPECT_FALSE(CValmoBlk::judgeHasAttDefbyTagValue(record, "编号").isNull()) << "the definitions stay";

  // With both references erased the helper has nothing to work on and answers 0 instead of 1.
  for (const AcDbObjectId& id : {ref, second}) {
    AcDbEntity* pRef = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, id, AcDb::kForWrite));
    pRef->erase();
    pRef->close();
  }
  EXPECT_EQ(0, CValmoBlk::DelAllBlkRefAttribFromCurModelSpace()) << "a drawing without references";
}

TEST_F(BlockAttributes, LabelsBesideTheSymbol) {
  AcGePoint3d pt(0, 0, 9);
  // The offsets 1 and 2 are measured from the outline's edges. With flags 0, 0 the label lands at
  // 25 + 1 and 8 - 2; with 1, 1 it lands at 15 - 1 and 12 + 2. The z of 9 passed in is kept both
  // times.
  ASSERT_EQ(1, CValmoBlk::makeAttPos(ref, 1, 2, pt, 0, 0));
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(26, 6, 9))) << "right of and below the outline (15..25, 8..12)";
  ASSERT_EQ(1, CValmoBlk::makeAttPos(ref, 1, 2, pt, 1, 1));
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(14, 14, 9)));
  EXPECT_EQ(0, CValmoBlk::makeAttPos(record, 1, 2, pt, 1, 1));

  double raw[3];
  CValmoBlk::FromAcgeToPoint2d(AcGePoint2d(1, 2), raw);
  // The array is not initialised, so the zero must have been written by the conversion from the 2D
  // point.
  EXPECT_EQ(0.0, raw[2]);
  AcGePoint3d back;
  CValmoBlk::FromPointToAcge(raw, back);
  EXPECT_TRUE(back.isEqualTo(AcGePoint3d(1, 2, 0)));
}

}  // namespace
