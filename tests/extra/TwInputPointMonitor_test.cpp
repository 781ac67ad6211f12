// TwInputPointMonitor: the last cursor point, the entity under the cursor highlighted, device names in the tooltip
// (bounded, malformed data passed over), one monitor per drawing that goes with its drawing, and registration that
// never ends the host.
#include <gtest/gtest.h>

#include <string>

#include <pfeditoraccess.h>
#include <pfselection.h>
#include <rxregsvc.h>

#include "DrawingTest.h"
#include "TwInputPointMonitor.h"
#include "ValmoXData.h"

namespace {

class InputPointMonitor : public CommandLineDrawingTest {
 protected:
  AcDbObjectId Device(double x, const char* name) {
    const AcDbObjectId id = AddPoint(double(x));
    RegisterApp(TW_DEVICE_APP);
    resbuf* items = acutBuildList(1000, "code", 1000, name, 0);
    CValmoXData::SetXdata(id, (char*)TW_DEVICE_APP, items, 1);
    return id;
  }

  // The cursor reaches the point with these entities under it; the tooltip the monitors gave.
  std::string Move(AcGePoint3d point, AcArray<AcDbObjectId> aperture) {
    AcEdInputPointManager* manager = doc->inputPointManager();
    PfEditorAccess::monitor(manager, doc, point, aperture);
    return PfEditorAccess::tooltip(manager);
  }

  static AcArray<AcDbObjectId> Ids(std::initializer_list<AcDbObjectId> ids) {
    AcArray<AcDbObjectId> out;
    for (const AcDbObjectId& id : ids) out.append(id);
    return out;
  }
};

TEST_F(InputPointMonitor, FollowsTheCursorHighlightsAndNamesTheDevicesUnderIt) {
  AcGePoint3d point;
  EXPECT_EQ(0, TwInputPointMonitor::GetMonitorPoint(point));  // gives the drawing a monitor
  TwInputPointMonitor* monitor = g_DocDataMgr.docData(doc).m_pInputPointMonitor;
  ASSERT_NE(nullptr, monitor);
  EXPECT_EQ(doc, monitor->attachedDocument());

  const AcDbObjectId lamp = Device(0, "灯"), socket = Device(1, "插座"), plain = AddPoint(2);
  const std::string tip = Move(AcGePoint3d(3, 4, 0), Ids({lamp, plain, socket}));
  EXPECT_EQ("\n  名称：灯\n  名称：插座", tip);
  EXPECT_TRUE(pfIsHighlighted(lamp));
  EXPECT_FALSE(pfIsHighlighted(socket));
  ASSERT_EQ(1, TwInputPointMonitor::GetMonitorPoint(point));
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(3, 4, 0)));

  Move(AcGePoint3d(5, 5, 0), Ids({socket}));
  EXPECT_FALSE(pfIsHighlighted(lamp));
  EXPECT_TRUE(pfIsHighlighted(socket));
  EXPECT_EQ("", Move(AcGePoint3d(9, 9, 0), Ids({})));
  EXPECT_FALSE(pfIsHighlighted(socket));
  ASSERT_EQ(1, TwInputPointMonitor::GetMonitorPoint(point));
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(9, 9, 0)));
}

TEST_F(InputPointMonitor, ADeviceWithAnEmptyNameGetsItsLineAndAnEndedMonitorLeavesNothingLit) {
  auto* monitor = new TwInputPointMonitor(true, doc);
  const AcDbObjectId unnamed = Device(0, ""), lamp = Device(1, "灯");
  EXPECT_EQ("\n  名称：\n  名称：灯", Move(AcGePoint3d(), Ids({unnamed, lamp})));
  EXPECT_TRUE(pfIsHighlighted(unnamed));
  delete monitor;
  EXPECT_FALSE(pfIsHighlighted(unnamed)) << "the monitor's highlight goes with it";
  EXPECT_EQ(nullptr, g_DocDataMgr.docData(doc).m_pInputPointMonitor);
}

TEST_F(InputPointMonitor, MalformedDataIsPassedOverAndTheTooltipStaysBounded) {
  AcGePoint3d ignored;
  TwInputPointMonitor::GetMonitorPoint(ignored);
  RegisterApp(TW_DEVICE_APP);
  const AcDbObjectId shortData = AddPoint(0.0), numberName = AddPoint(1.0);
  CValmoXData::SetXdata(shortData, (char*)TW_DEVICE_APP, acutBuildList(1000, "code", 0), 1);
  CValmoXData::SetXdata(numberName, (char*)TW_DEVICE_APP, acutBuildList(1000, "code", 1070, 5, 0), 1);
  EXPECT_EQ("", Move(AcGePoint3d(), Ids({shortData, numberName})));

  const std::string longName(250, 'x');
  AcArray<AcDbObjectId> many;
  for (int i = 0; i < 5; ++i) many.append(Device(i, longName.c_str()));
  const std::string tip = Move(AcGePoint3d(), many);
  EXPECT_LT(tip.size(), TwInputPointMonitor::TOOLTIP_SIZE);
  // Three whole lines of the five fit.
  const std::string line = "\n  名称：" + longName;
  EXPECT_EQ(line + line + line, tip);
}

TEST_F(InputPointMonitor, OneMonitorPerDrawingGoesWithItsDrawing) {
  AcDbDatabase* otherDb = new AcDbDatabase;
  AcApDocument* other = PfHostAccess::openDocument(acDocManager, otherDb, "Z:\\tmp\\other.dwg");
  auto* first = new TwInputPointMonitor(true, other);
  EXPECT_EQ(first, g_DocDataMgr.docData(other).m_pInputPointMonitor);
  auto* second = new TwInputPointMonitor(true, other);  // replaces and deletes the first
  EXPECT_EQ(second, g_DocDataMgr.docData(other).m_pInputPointMonitor);
  // Closing the drawing removes and deletes its monitor (the leak checker sees the rest).
  PfHostAccess::closeDocument(acDocManager, other);
  delete otherDb;
  acDocManager->setCurDocument(doc);
  TwInputPointMonitor unattached(false, nullptr);
  EXPECT_FALSE(unattached.isAttached());
}

TEST(InputPointMonitorClass, RegistersOnceAndNeverEndsTheHostOnAClash) {
  TwInputPointMonitor::rxInit();
  AcRxClass* cls = TwInputPointMonitor::desc();
  ASSERT_NE(nullptr, cls);
  EXPECT_STREQ(TW_INPUT_POINT_MONITOR_CLASS, cls->name());
  EXPECT_TRUE(cls->isDerivedFrom(AcEdInputPointMonitor::desc()));
  TwInputPointMonitor::rxInit();  // again: nothing happens
  EXPECT_EQ(cls, TwInputPointMonitor::desc());
  // Another module's class under the name: registration is refused with a message and the process goes on.
  AcRxObject* ours = acrxClassDictionary->remove(TW_INPUT_POINT_MONITOR_CLASS);
  AcRxClass* foreign = newAcRxClass(TW_INPUT_POINT_MONITOR_CLASS, "AcRxObject");
  PfEditorStartCapture();
  TwInputPointMonitor::rxInit();
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(TW_INPUT_POINT_MONITOR_CLASS));
  PfEditorStopCapture();
  EXPECT_EQ(foreign, TwInputPointMonitor::desc());
  acrxClassDictionary->atPut(TW_INPUT_POINT_MONITOR_CLASS, ours);
  delete foreign;
}

}  // namespace
