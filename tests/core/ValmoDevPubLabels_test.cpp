// Label styles and label properties: the stored form of a style and its reading, the label properties a device
// takes from its symbol's styles (group labels included) and a wire from model space's, the drawing of the last
// value of a label property, and the group of a device's label texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dbdict.h>
#include <dbents.h>
#include <dbgroup.h>
#include <dbpl.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>

#include "CodeTableTestSupport.h"
#include "DrawingTest.h"
#include "FontMod.h"
#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoGrp.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// A style whose every field differs from the defaults.
struFontMod SampleStyle() {
  // The z of pt stays 0 because the stored form has items for x and y only, and the reading test
  // compares the whole point. The reals all differ from each other, and so do the three integers,
  // so a read that takes two items of one kind in the wrong order shows up as a wrong field.
  struFontMod mod;
  mod.pt.set(12.5, -3.25, 0);
  mod.dWidFactor = 0.7;
  mod.dHeight = 250;
  mod.dRotation = 0.5;
  mod.dWidth = 2;
  mod.iColor = 3;
  mod.iHorMode = 1;
  mod.iVerMode = 2;
  mod.strValue = "48";
  mod.bIsBlkAtt = 0;
  mod.bIsShow = 1;
  mod.bIsSingleText = 0;
  mod.strLayer = "TWText";
  mod.strStyle = "中文";
  return mod;
}

// Tests write styles on block records or on model space, build a CValmoDevPub on a device or wire,
// and look at its properties or at the texts it draws. The helpers here supply the symbols, the
// wires and the list of drawn texts.
class LabelTest : public CommandLineDrawingTest {
 protected:
  // Looks for the block in the drawing first and loads it only when it is missing, so a second
  // symbol of the same name shares the first one's record and the styles written there. The symbol
  // is inserted unturned at a factor of 100 on each axis.
  AcDbObjectId Place(const char* name, AcGePoint3d at) {
    AcDbObjectId record;
    if (!CValmoBlk::GetBlockId(name, record, db)) {
      CString current;
      record = CValmoBlk::loadBlk(current, name, 0);
    }
    EXPECT_FALSE(record.isNull());
    return CValmoBlk::InsertBlockReference(record, at, 0, AcGeScale3d(100, 100, 100), 0, 0);
  }
  // Only x and y of the two points are used, as the vertices are 2D. The new polyline is handed to
  // AddEntityToModelSpace and is not closed or deleted here.
  AcDbObjectId Wire(AcGePoint3d from, AcGePoint3d to) {
    AcDbPolyline* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(from.x, from.y));
    pline->addVertexAt(1, AcGePoint2d(to.x, to.y));
    return CValmoEnt::AddEntityToModelSpace(pline, 1);
  }
  // The values of the single-line and multi-line texts of model space.
  std::vector<std::string> Texts() {
    // The texts come in the order GetAllEnt lists the entities. One that cannot be opened is
    // skipped, so a missing text shows up as a wrong count or list in the calling test.
    std::vector<std::string> texts;
    const AcArray<AcDbObjectId> ids = CValmoBlk::GetAllEnt(PfDbAccess::modelSpaceId(db));
    for (int i = 0; i < ids.length(); ++i) {
      AcDbEntity* pEnt = nullptr;
      if (acdbOpenObject(pEnt, ids[i], AcDb::kForRead) != Acad::eOk) continue;
      char* text = nullptr;
      // No entity is both an AcDbText and an AcDbMText, so at most one of the two casts succeeds
      // and text receives at most one allocated string. It is copied into the vector before
      // acutDelString releases it.
      if (AcDbText* pText = AcDbText::cast(pEnt)) text = pText->textString();
      if (AcDbMText* pMText = AcDbMText::cast(pEnt)) text = pMText->contents();
      if (text) texts.push_back(text);
      acutDelString(text);
      pEnt->close();
    }
    return texts;
  }
  // A shown value of the text.
  static CValmoPropValPtr Shown(const char* text) {
    // The show flag is set here because the tests that draw need values marked as shown; values
    // read from a symbol's styles come with the flag clear.
    CValmoPropValPtr value(new CValmoPropVal);
    value->setPropVal(text);
    value->setIsShow(1);
    return value;
  }
};

// --- Stored styles ---

TEST_F(LabelTest, StyleIsStoredAsSixteenItemsAndReadBack) {
  // The style goes on the block record, which all references of the symbol share, and not on the
  // placed reference.
  const AcDbObjectId record = BlockRecordOf(Place("单口信息插座", AcGePoint3d(0, 0, 0)));
  // The application name gets the prefix once more in front of a name that already has it, while
  // the first 1000 item keeps the property name exactly as passed.
  ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(record, "DevProp-状态", SampleStyle()));
  // After the 1001 name come the sixteen items: property name, value, x, y, three flags as T or F,
  // width factor, height, rotation, width, colour, horizontal mode, vertical mode, layer and text
  // style.
  EXPECT_EQ(
      "1001:DevProp-DevProp-状态 1000:DevProp-状态 1000:48 1040:12.500000 1040:-3.250000 1000:F 1000:T 1000:F "
      "1040:0.700000 1040:250.000000 1040:0.500000 1040:2.000000 1070:3 1070:1 1070:2 1000:TWText 1000:中文",
      XDataText(record, "DevProp-DevProp-状态"));

  CString name = "devprop-DEVPROP-状态";  // the application's name in any case
  struFontMod read;
  // The name argument works both ways: it selects the application to read, and the call then
  // replaces it with the property name stored in the first item.
  ASSERT_EQ(1, CValmoDevPub::getDevPropModFromXData(record, name, read));
  EXPECT_EQ("DevProp-状态", std::string(name)) << "the stored property name, prefixed once";
  const struFontMod expected = SampleStyle();
  EXPECT_EQ(expected.pt, read.pt);
  // The reals are compared exactly: they must come back as they were set, not rounded to the six
  // decimals of the text above.
  EXPECT_EQ(expected.dWidFactor, read.dWidFactor);
  EXPECT_EQ(expected.dHeight, read.dHeight);
  EXPECT_EQ(expected.dRotation, read.dRotation);
  EXPECT_EQ(expected.dWidth, read.dWidth);
  EXPECT_EQ(expected.iColor, read.iColor);
  EXPECT_EQ(expected.iHorMode, read.iHorMode);
  EXPECT_EQ(expected.iVerMode, read.iVerMode);
  EXPECT_EQ(expected.strValue, read.strValue);
  EXPECT_EQ(0, read.bIsBlkAtt);
  EXPECT_EQ(1, read.bIsShow);
  EXPECT_EQ(0, read.bIsSingleText);
  EXPECT_EQ(expected.strLayer, read.strLayer);
  EXPECT_EQ(expected.strStyle, read.strStyle);
}

// Items as a hand-made chain: (1001 app) then the sixteen, of which `drop` last are left out.
Acad::ErrorStatus WriteItems(AcDbObjectId id, const char* app, const char* flag, int drop) {
  // One flag text fills all three flag items, and the stored property name is the same whatever
  // application is given. With the 1001 item the full chain has 17 nodes.
  resbuf* chain = acutBuildList(1001, app, 1000, "DevProp-类型", 1000, "v", 1040, 1.0, 1040, 2.0, 1000, flag, 1000,
                                flag, 1000, flag, 1040, 0.8, 1040, 300.0, 1040, 0.0, 1040, 1.0, 1070, 7, 1070, 0, 1070,
                                0, 1000, "图层", 1000, "样式", 0);
  int length = 0;
  for (resbuf* rb = chain; rb; rb = rb->rbnext) ++length;
  resbuf* last = chain;
  // Stops on the last node to keep. With drop 1 the loop takes 15 steps from the first node to the
  // 16th, so only the text style is cut off; with drop 0 it ends on the 17th and nothing follows
  // it.
  for (int i = 1; i < length - drop; ++i) last = last->rbnext;
  acutRelRb(last->rbnext);
  // The link still points at the released nodes, so it has to be cleared before the chain is
  // handed on.
  last->rbnext = nullptr;
  return CValmoXData::SetXData(id, chain);
}

TEST_F(LabelTest, FlagsOtherThanTReadClear) {
  const AcDbObjectId record = BlockRecordOf(Place("单口信息插座", AcGePoint3d(0, 0, 0)));
  // A lower-case t, another letter and an empty text are each tried; none of them may count as
  // set.
  for (const char* flag : {"t", "X", ""}) {
    ASSERT_EQ(Acad::eOk, WriteItems(record, "DevProp-甲", flag, 0));
    // Built anew for each flag, since a successful read overwrites it with the stored property
    // name.
    CString name = "DevProp-甲";
    struFontMod read;
    // All three flags start set, so a read that merely left them alone would fail the checks
    // below.
    read.bIsSingleText = read.bIsShow = read.bIsBlkAtt = 1;
    ASSERT_EQ(1, CValmoDevPub::getDevPropModFromXData(record, name, read)) << flag;
    EXPECT_EQ(0, read.bIsBlkAtt) << flag;
    EXPECT_EQ(0, read.bIsShow) << flag;
    EXPECT_EQ(0, read.bIsSingleText) << flag;
  }
}

TEST_F(LabelTest, StyleMissingItsLastItemIsRefusedAfterFillingTheOthers) {
  const AcDbObjectId record = BlockRecordOf(Place("单口信息插座", AcGePoint3d(0, 0, 0)));
  // Dropping one item removes the text style, the sixteenth; the fifteen before it are complete.
  ASSERT_EQ(Acad::eOk, WriteItems(record, "DevProp-乙", "T", 1));
  CString name = "DevProp-乙";
  struFontMod read;
  EXPECT_EQ(0, CValmoDevPub::getDevPropModFromXData(record, name, read));
  EXPECT_EQ("图层", std::string(read.strLayer)) << "read before the missing item";
  EXPECT_EQ(300.0, read.dHeight);
  // read was freshly constructed, so the untouched field must still hold the default of
  // struFontMod.
  EXPECT_EQ(struFontMod().strStyle, read.strStyle) << "the missing item leaves its field";

  // An application that is not there gives the same result 0 as an incomplete one.
  CString absent = "DevProp-无";
  EXPECT_EQ(0, CValmoDevPub::getDevPropModFromXData(record, absent, read));
}

TEST_F(LabelTest, AFailedWriteIsReported) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  struFontMod mod = SampleStyle();
  // 300 bytes exceed the 255 that an extended-data string of code 1000 can hold.
  mod.strValue = std::string(300, 'v').c_str();  // more than an extended-data text holds
  EXPECT_EQ(0, CValmoDevPub::setDevPropModXData(outlet, "DevProp-备注", mod));
  // The refused write must leave nothing behind under the application, not even a partial chain.
  EXPECT_EQ("", XDataText(outlet, "DevProp-DevProp-备注"));
  EXPECT_EQ(0, CValmoDevPub::setDevPropModXData(AcDbObjectId::kNull, "DevProp-备注", SampleStyle()));
}

// --- Label properties from the styles ---

TEST_F(LabelTest, DeviceTakesALabelPropertyPerStyleOfItsSymbol) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId record = BlockRecordOf(outlet);
  // This object is built and asked before any style exists. The later checks use a new one, so its
  // properties come only from the styles written in between.
  CValmoDevPub bare(outlet, 0);
  EXPECT_EQ(0, bare.addDefProp(outlet)) << "a symbol without styles";
  EXPECT_EQ(2, bare.m_propDef.getPropCount()) << "only the handle and the moving code";

  struFontMod first = SampleStyle(), second = SampleStyle();
  second.strValue = "网络中心机房";
  // The y of 750 is checked unchanged further down: neither the insertion point nor the factor of
  // 100 of the reference is applied to it.
  second.pt.set(0, 750, 0);
  ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(record, "DevProp-端口数", first));
  ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(record, "DevProp-安装位置", second));
  CValmoDevPub dev(outlet, 0);
  ASSERT_EQ(1, dev.addDefProp(outlet));
  CValmoPropValArray values;
  // getProp has two forms: this one gives the value objects with place and show flag, the one
  // below only the text.
  ASSERT_EQ(1, dev.m_propDef.getProp("DevProp-安装位置", values));
  ASSERT_EQ(1, values.GetSize());
  EXPECT_EQ("网络中心机房", std::string(values[0]->getPropVal()));
  EXPECT_EQ(AcGePoint3d(0, 750, 0), values[0]->getTextPos()) << "a block's styles keep their places";
  EXPECT_EQ(0, values[0]->getIsShow()) << "styles read at placement are not drawn by themselves";
  CString value;
  ASSERT_EQ(1, dev.m_propDef.getProp("DevProp-端口数", value));
  EXPECT_EQ("48", std::string(value));
}

TEST_F(LabelTest, GroupStylesGiveOneEmptyPropertyEachUnlessTheDeviceCarriesTheGroup) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId record = BlockRecordOf(outlet);
  // Each group is an application on the record with the prefix "DevPropGroup-", and it becomes a
  // property under that full name.
  ASSERT_EQ(1, CValmoXData::SetXdata(record, "DevPropGroup-编号", "DevProp-甲"));
  ASSERT_EQ(1, CValmoXData::SetXdata(record, "DevPropGroup-位置", "DevProp-乙"));
  CValmoDevPub dev(outlet, 0);
  ASSERT_EQ(1, dev.addDefProp(outlet)) << "group styles alone count as styles";
  // Starts with a text, so that the empty result proves the call has written to it.
  CString value = "unread";
  ASSERT_EQ(1, dev.m_propDef.getProp("DevPropGroup-编号", value));
  EXPECT_EQ("", std::string(value));
  EXPECT_EQ(1, dev.m_propDef.getProp("DevPropGroup-位置", value));

  // A device carrying its group lists the styles whose values make the group's text.
  ASSERT_EQ(Acad::eOk, WriteItems(record, "DevProp-甲", "T", 0));
  // The chain goes on the placed device itself, while the style it names lies on the block record
  // with the value "v". Listed twice, it contributes "v" twice, which gives "vv".
  resbuf* chain = acutBuildList(1001, "DevPropGroup-编号", 1000, "DevProp-甲", 1000, "DevProp-甲", 0);
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(outlet, chain));
  CValmoDevPub carrier(outlet, 0);
  ASSERT_EQ(1, carrier.addDefProp(outlet));
  ASSERT_EQ(1, carrier.m_propDef.getProp("DevPropGroup-编号", value));
  EXPECT_EQ("vv", std::string(value)) << "each listed style once, in order";
}

TEST_F(LabelTest, WireLabelsStandRelativeToTheWire) {
  // The wire is 1000 long and runs along x, so the two parts of the label's place can be told
  // apart in the result.
  const AcDbObjectId wire = Wire(AcGePoint3d(100, 100, 0), AcGePoint3d(1100, 100, 0));
  CValmoDevPub bare(wire, 0);
  EXPECT_EQ(0, bare.addDefProp(wire)) << "model space has no wire styles yet";
  EXPECT_EQ(2, bare.m_propDef.getPropCount());

  // One segment along, 40 to the left of the wire's first segment.
  struFontMod style = SampleStyle();
  style.pt.set(1, 40, 0);
  // Wire styles are kept on the model space record, where those of a device are on its symbol's
  // record.
  ASSERT_EQ(1, CValmoDevPub::setDevPropModXData(PfDbAccess::modelSpaceId(db), "DevProp-线型", style));
  CValmoDevPub dev(wire, 0);
  ASSERT_EQ(1, dev.addDefProp(wire));
  CValmoPropValArray values;
  ASSERT_EQ(1, dev.m_propDef.getProp("DevProp-线型", values));
  // The x of the style counts segments and the y counts drawing units: 100 + 1 * 1000 gives 1100,
  // and 100 + 40 gives 140.
  const AcGePoint3d at = values[0]->getTextPos();
  EXPECT_NEAR(1100, at.x, 1e-6);
  EXPECT_NEAR(140, at.y, 1e-6);
  EXPECT_EQ("", PfEditorTakeCapture());

  // A wire without a first segment of some length cannot place it.
  const AcDbObjectId dot = Wire(AcGePoint3d(5, 5, 0), AcGePoint3d(5, 5, 0));
  CValmoDevPub stub(dot, 0);
  // The property is still added and the call still succeeds; only the place falls back to the
  // origin, and the command line reports it.
  ASSERT_EQ(1, stub.addDefProp(dot));
  ASSERT_EQ(1, stub.m_propDef.getProp("DevProp-线型", values));
  EXPECT_EQ(AcGePoint3d(0, 0, 0), values[0]->getTextPos());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"\n比例坐标转换错误！"));
}

// --- Drawing and grouping labels ---

TEST_F(LabelTest, ShowDrawsTheLastValueOfEachLabelProperty) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  CValmoDevPub dev(outlet, 0);
  CValmoPropValArray label, plain;
  // Both values are marked as shown, so their order alone decides that the second one is drawn.
  label.Add(Shown("第一"));
  label.Add(Shown("第二"));
  plain.Add(Shown("不是标注"));
  ASSERT_EQ(1, dev.m_propDef.setProp("DevProp-状态", label, 0));
  // The same name without the "DevProp-" prefix is an ordinary property, and its shown value must
  // not appear in the drawing.
  ASSERT_EQ(1, dev.m_propDef.setProp("状态", plain, 0));
  EXPECT_EQ(1, dev.showDefProp(outlet));
  EXPECT_EQ(std::vector<std::string>{"第二"}, Texts());
}

TEST_F(LabelTest, DeviceTextsAreGroupedUnderTheDevicesHandle) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  CValmoDevPub dev(outlet, 0);
  CValmoPropValArray values;
  values.Add(Shown("甲"));
  values.Add(Shown("乙"));
  ASSERT_EQ(1, dev.m_propDef.setProp("DevProp-状态", values, 0));
  CValmoPortDefPtr port(new CValmoPortDef);
  CValmoPropValArray portValues;
  portValues.Add(Shown("端口"));
  port->m_propDef.setProp("PortName", portValues, 0);
  dev.setOnePort("port_0", port);
  dev.setOnePort("port_1", port);  // the same port twice: its text is grouped once
  // Unlike showDefProp, this draws both values of the property. With the port's one text that
  // makes the three texts counted below.
  ASSERT_EQ(1, dev.drawDevPropText("DevProp-状态", 1));
  ASSERT_EQ(1, port->drawPortText("PortName", 1));
  ASSERT_EQ(3u, Texts().size());

  // The texts must be drawn by now, since the group collects the entities already made for the
  // device and its port.
  ASSERT_EQ(1, dev.makeDevTextGroup());
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForRead));
  AcDbObjectId group;
  const Acad::ErrorStatus found = groups->getAt(HandleText(outlet), group);
  // Closed before the result is asserted, because a failing ASSERT returns from the test and would
  // leave the dictionary open.
  groups->close();
  ASSERT_EQ(Acad::eOk, found);
  EXPECT_EQ(3, CValmoGrp::GetGroupAllEnt(group).length());
  AcDbGroup* pGroup = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pGroup, group, AcDb::kForRead));
  char* description = pGroup->description();
  // EXPECT and not ASSERT, so that a wrong description still reaches the release of the string and
  // the close of the group.
  EXPECT_STREQ("Valmo", description);
  acutDelString(description);
  pGroup->close();
}

}  // namespace
