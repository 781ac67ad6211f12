// Property values and their labels: the label a value draws with its defaults or a stored style, one label per
// value however often it is drawn, and attribute labels on the device block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acutads.h>
#include <dbmtext.h>
#include <dbobjptr.h>

#include <pfdbaccess.h>
#include "DrawingTest.h"
#include "FontMod.h"
#include "ValmoPropVal.h"
#include "ValmoPub.h"
#include "ValmoTxtStyle.h"

namespace {

// Works on the drawing that DrawingTest provides as db and adds the two layers the labels are
// placed on. The helpers read back what a draw has left in that drawing.
class ValmoPropValTest : public DrawingTest {
 protected:
  void SetUp() override {
    // Must come first, because AddLayer opens the layer table of db. An entity can be put on a
    // named layer only once that layer exists.
    DrawingTest::SetUp();
    AddLayer(CValmoPropVal::kDefTextLayer);
    AddLayer("标注");
  }

  // A failed ASSERT leaves this helper but not the test that called it.
  void AddLayer(const char* name) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(Acad::eOk, db->getLayerTable(table, AcDb::kForWrite));
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    // Once added, the record belongs to the table and must be closed, not deleted. Closing the
    // table as well lets the code under test open it.
    table->add(layer);
    layer->close();
    table->close();
  }

  // The entities of model space, by class name.
  std::string ModelSpace() {
    std::string text;
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    // The iterator passes over erased entities, so the result shows what is really left. A point
    // followed by a label gives "AcDbPoint AcDbText" and an empty space gives "", which lets one
    // comparison check kind, number and order.
    for (; !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
      text += std::string(text.empty() ? "" : " ") + ent->isA()->name();
      ent->close();
    }
    delete it;
    return text;
  }

  static std::string LayerOf(const AcDbEntity* ent) {
    // The name is a fresh copy that the caller has to release, hence the acutDelString after it
    // has been taken over.
    char* name = ent->layer();
    std::string text = name ? name : "";
    acutDelString(name);
    return text;
  }

  static AcDbObjectId IdOf(const CString& handle) {
    AcDbObjectId id;
    CValmoPub::HandleStrToObjectId(handle, id);
    return id;
  }

  // A value is not shown unless told so, and then drawing it makes no label. Tests that need a
  // label start from here.
  static CValmoPropValPtr Shown(const char* text) {
    CValmoPropValPtr value(new CValmoPropVal);
    value->setPropVal(text);
    value->setIsShow(1);
    return value;
  }
};

TEST_F(ValmoPropValTest, AValueDrawsItsLabelWithTheDefaults) {
  CValmoPropValPtr value = Shown("六类双绞线");
  const AcDbObjectId id = value->drawPropValText();
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(id, IdOf(value->getTextHandle())) << "the value names its label";
  // Opening as AcDbText succeeds only for single-line text, so the status check also proves that
  // this is the default kind.
  AcDbObjectPointer<AcDbText> text(id, AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, text.openStatus());
  EXPECT_STREQ("六类双绞线", text->textStringConst());
  EXPECT_DOUBLE_EQ(3.0, text->height());
  EXPECT_DOUBLE_EQ(1.0, text->widthFactor()) << "a label drawn from the defaults is not squeezed to nothing";
  EXPECT_DOUBLE_EQ(0.0, text->rotation());
  // Colour index 256 means "by layer" in AutoCAD, so the label takes the colour of its layer.
  EXPECT_EQ(256, text->colorIndex());
  EXPECT_EQ(CValmoPropVal::kDefTextLayer, LayerOf(text.object()));
  EXPECT_TRUE(text->position().isEqualTo(AcGePoint3d::kOrigin));
}

TEST_F(ValmoPropValTest, AValueNotShownDrawsNothing) {
  // The show flag is deliberately left at its default, which the checks prove to be off.
  CValmoPropValPtr value(new CValmoPropVal);
  value->setPropVal("hidden");
  EXPECT_TRUE(value->drawPropValText().isNull());
  EXPECT_EQ("", ModelSpace());
  // No label was drawn, so there is nothing to move and the result is 0; after a successful draw
  // the call returns 1.
  EXPECT_EQ(0, value->adjustTextPos());
}

TEST_F(ValmoPropValTest, MultiLineLabelsFollowTheAttachmentCode) {
  const struct {
    // The code given as the last argument of setTextProp. 1 is centre and 2 is right, while 0 and
    // the unknown 7 both fall back to left; the attachment stays at the top in all four cases.
    int code;
    AcDbMText::AttachmentPoint expected;
  } cases[] = {
      {1, AcDbMText::kTopCenter}, {2, AcDbMText::kTopRight}, {0, AcDbMText::kTopLeft}, {7, AcDbMText::kTopLeft}};
  for (const auto& c : cases) {
    CValmoPropValPtr value = Shown("多行");
    value->setIsSingleText(0);
    value->setTextProp(AcGePoint3d(5, 6, 0), 0, 0, 2.5, 1.0, 0.0, 0.0, 3, "标注", AcDbObjectId::kNull, c.code);
    AcDbObjectPointer<AcDbMText> text(value->drawPropValText(), AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, text.openStatus()) << c.code;
    EXPECT_EQ(c.expected, text->attachment()) << c.code;
    EXPECT_DOUBLE_EQ(2.5, text->textHeight());
    EXPECT_EQ(3, text->colorIndex());
    EXPECT_EQ("标注", LayerOf(text.object()));
  }
}

TEST_F(ValmoPropValTest, DrawingAgainUpdatesTheLabelInsteadOfAddingOne) {
  CValmoPropValPtr value = Shown("old");
  const AcDbObjectId first = value->drawPropValText();
  // Kept as a copy, so that the comparison after the second draw is with the handle from the
  // first.
  const CString handle = value->getTextHandle();
  value->setPropVal("new");
  value->setTextProp(AcGePoint3d(10, 20, 0), 0, 0, 5.0, 0.8, 0.5, 0.0, 1, "标注", AcDbObjectId::kNull, 1);
  EXPECT_EQ(first, value->drawPropValText());
  EXPECT_EQ(handle, value->getTextHandle());
  // One entity after two draws: the existing label was changed, not joined by a second one.
  EXPECT_EQ("AcDbText", ModelSpace());
  {
    // The inner block closes the label again. Held open for reading, it could not be changed by
    // the draw that follows.
    AcDbObjectPointer<AcDbText> text(first, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, text.openStatus());
    EXPECT_STREQ("new", text->textStringConst());
    EXPECT_TRUE(text->position().isEqualTo(AcGePoint3d(10, 20, 0)));
    EXPECT_DOUBLE_EQ(5.0, text->height());
    EXPECT_DOUBLE_EQ(0.8, text->widthFactor());
    EXPECT_EQ("标注", LayerOf(text.object()));
  }
  value->setIsSingleText(0);
  // AcDbText and AcDbMText are different classes, so the object itself is exchanged while id and
  // handle stay the same. Anything that stored the handle still finds the label.
  EXPECT_EQ(first, value->drawPropValText()) << "the label turns multi-line under the same handle";
  EXPECT_EQ("AcDbMText", ModelSpace());
  EXPECT_EQ(1, value->adjustTextPos());
}

TEST_F(ValmoPropValTest, AHandleOfSomethingElseGetsANewLabel) {
  CValmoPropValPtr value = Shown("v");
  const AcDbObjectId point = AddPoint();
  CString pointHandle;
  CValmoPub::ObjectIdToHandleStr(point, pointHandle);
  // The handle is valid but names a point. The draw has to leave that entity alone and add a label
  // of its own.
  value->setTextHandle(pointHandle);
  const AcDbObjectId id = value->drawPropValText();
  EXPECT_NE(point, id);
  EXPECT_EQ("AcDbPoint AcDbText", ModelSpace());
  // This handle leads to no entity, so the link to the label just drawn is lost. That label stays
  // in the drawing and a second one is added.
  value->setTextHandle("FFFFF");
  EXPECT_NE(id, value->drawPropValText());
  EXPECT_EQ("AcDbPoint AcDbText AcDbText", ModelSpace());
}

TEST_F(ValmoPropValTest, AStoredStyleSetsTheLookButNotTheFlags) {
  struFontMod style;
  style.pt = AcGePoint3d(100, 200, 0);
  style.dHeight = 350;
  style.dWidFactor = 0.7;
  style.dRotation = 1.5;
  style.iColor = 5;
  style.iHorMode = 1;
  // The stored vertical code is not AcDb's own number: 2 becomes kTextTop here, whereas AcDb uses
  // 2 for the middle and 3 for the top.
  style.iVerMode = 2;
  style.strLayer = "标注";
  style.strStyle = "标签字体";
  style.strValue = "楼层一";
  style.bIsShow = 1;
  style.bIsBlkAtt = 1;
  style.bIsSingleText = 0;
  AcDbObjectId before;
  // Makes sure the text style is missing beforehand; otherwise finding it later would not show
  // that setTextProp created it.
  ASSERT_EQ(0, CValmoTxtStyle::getTextStyle(style.strStyle, before));

  CValmoPropValPtr value(new CValmoPropVal);
  value->setTextProp(style);
  EXPECT_STREQ("楼层一", value->getPropVal());
  EXPECT_EQ(0, value->getIsShow()) << "a stored style alone draws nothing at placement";
  EXPECT_EQ(0, value->getIsAttribProp());
  EXPECT_EQ(1, value->getIsSingleText());
  EXPECT_TRUE(value->drawPropValText().isNull());

  AcDbObjectId created;
  ASSERT_EQ(1, CValmoTxtStyle::getTextStyle(style.strStyle, created)) << "the missing text style is made";
  CString font, bigFont;
  double size = 0, xScale = 0;
  CValmoTxtStyle::GetTextStyleValue(style.strStyle, font, bigFont, size, xScale, db);
  EXPECT_STREQ(CValmoPropVal::kNewStyleFont, font);

  value->setIsShow(1);
  AcDbObjectPointer<AcDbText> text(value->drawPropValText(), AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, text.openStatus());
  EXPECT_EQ(created, text->textStyle());
  EXPECT_DOUBLE_EQ(350, text->height());
  EXPECT_DOUBLE_EQ(0.7, text->widthFactor());
  EXPECT_DOUBLE_EQ(1.5, text->rotation());
  EXPECT_EQ(5, text->colorIndex());
  EXPECT_EQ(AcDb::kTextCenter, text->horizontalMode());
  EXPECT_EQ(AcDb::kTextTop, text->verticalMode());
  // Text that is not left-aligned on the baseline is placed by its alignment point. Its position
  // then depends on the extent of the text, so the stored point is checked here.
  EXPECT_TRUE(text->alignmentPoint().isEqualTo(AcGePoint3d(100, 200, 0)));
  EXPECT_EQ("标注", LayerOf(text.object()));
}

TEST_F(ValmoPropValTest, AnExistingTextStyleIsTakenAsItIs) {
  const AcDbObjectId existing = CValmoTxtStyle::CreateTextStyle("已有", "simplex", "");
  ASSERT_FALSE(existing.isNull());
  struFontMod style;
  style.strStyle = "已有";
  style.strLayer = "标注";
  style.strValue = "v";
  CValmoPropValPtr value(new CValmoPropVal);
  value->setTextProp(style);
  value->setIsShow(1);
  AcDbObjectPointer<AcDbText> text(value->drawPropValText(), AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, text.openStatus());
  EXPECT_EQ(existing, text->textStyle());
  CString font, bigFont;
  double size = 0, xScale = 0;
  CValmoTxtStyle::GetTextStyleValue("已有", font, bigFont, size, xScale, db);
  // The style must keep the font it was created with. kNewStyleFont is meant for styles that
  // setTextProp has to make itself.
  EXPECT_STREQ("simplex", font);
}

TEST_F(ValmoPropValTest, AttributeLabelsGoOnTheDeviceBlock) {
  AcDbObjectId record;
  {
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName("设备");
    ASSERT_EQ(Acad::eOk, table->add(record, block));
    block->close();
  }
  AcDbObjectId ref;
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    auto* reference = new AcDbBlockReference(AcGePoint3d(50, 50, 0), record);
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(ref, reference));
    reference->close();
  }
  CString refHandle;
  CValmoPub::ObjectIdToHandleStr(ref, refHandle);
  CValmoPropValPtr value = Shown("AP-01");
  value->setIsAttribProp(1);
  // For an attribute label the text handle names the block reference and not the label. Drawing
  // therefore returns the id of the reference and leaves the handle as it was.
  value->setTextHandle(refHandle);
  value->setTextProp(AcGePoint3d(60, 40, 0), 0, 0, 4.0, 1.0, 0.0, 0.0, 256, "标注", AcDbObjectId::kNull, 1);
  EXPECT_EQ(ref, value->drawPropValText());
  EXPECT_EQ(refHandle, value->getTextHandle());
  // Attributes belong to their block reference and are not listed in model space, so the reference
  // is the one entity there.
  EXPECT_EQ("AcDbBlockReference", ModelSpace()) << "no free text";

  AcDbObjectPointer<AcDbBlockReference> reference(ref, AcDb::kForRead);
  AcDbObjectIterator* it = reference->attributeIterator();
  ASSERT_FALSE(it->done());
  AcDbObjectPointer<AcDbAttribute> attribute(it->objectId(), AcDb::kForRead);
  EXPECT_STREQ("AP-01", attribute->textStringConst());
  EXPECT_DOUBLE_EQ(4.0, attribute->height());
  EXPECT_TRUE(attribute->position().isEqualTo(AcGePoint3d(60, 40, 0)));
  delete it;

  value->setTextHandle("FFFFF");
  EXPECT_TRUE(value->drawPropValText().isNull()) << "a handle that names no block reference";
}

TEST_F(ValmoPropValTest, AnAttributeTaggedByItsPropertyIsReplacedWhenDrawnAgain) {
  AcDbObjectId record;
  {
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName("设备");
    ASSERT_EQ(Acad::eOk, table->add(record, block));
    block->close();
  }
  AcDbObjectId ref;
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    auto* reference = new AcDbBlockReference(AcGePoint3d(50, 50, 0), record);
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(ref, reference));
    reference->close();
  }
  CString refHandle;
  CValmoPub::ObjectIdToHandleStr(ref, refHandle);
  for (const char* text : {"一层", "地下一层"}) {
    // Each pass uses a new value object, so nothing is remembered from the first draw. The second
    // can find the old attribute only through the block reference and the tag.
    CValmoPropValPtr value = Shown(text);
    value->setIsAttribProp(1);
    value->setTextHandle(refHandle);
    value->setAttribTag("楼层");
    value->setTextProp(AcGePoint3d(60, 40, 0), 0, 0, 4.0, 1.0, 0.0, 0.0, 256, "标注", AcDbObjectId::kNull, 1);
    EXPECT_EQ(ref, value->drawPropValText());
  }
  std::vector<std::string> attributes;
  {
    AcDbObjectPointer<AcDbBlockReference> reference(ref, AcDb::kForRead);
    AcDbObjectIterator* it = reference->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbObjectPointer<AcDbAttribute> attribute(it->objectId(), AcDb::kForRead);
      // Written as tag=text. Had the second draw added an attribute instead of replacing one, the
      // list would have two entries.
      attributes.push_back(std::string(attribute->tagConst()) + "=" + attribute->textStringConst());
    }
    delete it;
  }
  EXPECT_EQ(std::vector<std::string>{"楼层=地下一层"}, attributes);
  AcDbBlockTableRecordPointer block(record, AcDb::kForRead);
  // The tag and text live on this one reference. A definition in the block would concern the other
  // references to it as well.
  EXPECT_FALSE(block->hasAttributeDefinitions()) << "the block every reference shares is left alone";
}

}  // namespace
