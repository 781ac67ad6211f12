// Free placement on a real drawing: the palette's block placed where the scripted input points, each device wired
// to the one before as the open free-placement dialog says at that moment, and the command's ways out.
#include <gtest/gtest.h>

#include <acutads.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <accmd.h>
#include <aced.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <pfautowin.h>
#include <pfcommandline.h>
#include <pfeditorinput.h>

#include "CodeTables.h"
#include "DevXDataTestSupport.h"
#include "DlgRybz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TwPaletteSet.h"
#include "ValmoBlkRybzJig.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoPropDef.h"

namespace {

const char kJigDevice[] = "接入交换机";
const char kJigWireType[] = "DEFAULT";

// The typed input in chunks: each chunk is read when the command has used the one before, after its action ran,
// as a designer changes the dialog between two clicks.
struct Chunk {
  std::string typed;
  std::function<void()> before;
};
std::vector<Chunk> gChunks;
size_t gNextChunk = 0;

bool readChunk(std::string& text) {
  if (gNextChunk >= gChunks.size()) return false;
  Chunk& chunk = gChunks[gNextChunk++];
  if (chunk.before) chunk.before();
  text = chunk.typed;
  return true;
}

class FreePlacementTest : public DevXDataTest {
 protected:
  void SetUp() override {
    DevXDataTest::SetUp();
    ASSERT_EQ(1, loadLayerMgrMap());
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    g_CGloableVar.linkInWindow = 1;
    acedGetAcadDwgView();
    savedMode = g_iCmdSelect;
    g_iCmdSelect = VALMO_MODE_RYBZ;
    showDlgSelect();
    ASSERT_NE(nullptr, g_pDlgRybz);
    g_pDlgRybz->m_strLineName = kJigWireType;
    g_strCurBlkName = kJigDevice;
    acedRegCmds->addCommand("RYBZTEST", "RYBZ", "RYBZ", ACRX_CMD_MODAL, g_BlkRybz);
  }
  void TearDown() override {
    PfCommandLineSetReader(nullptr);
    gChunks.clear();
    acedRegCmds->removeGroup("RYBZTEST");
    g_iCmdSelect = VALMO_MODE_RYBZ;
    destroyDlgSelect();
    delPalette();
    g_iCmdSelect = savedMode;
    g_strCurBlkName.Empty();
    CWnd::DeleteTempMap();
    DevXDataTest::TearDown();
  }

  // Runs the free placement with the chunks typed one after another; the input ends after the last (as Esc).
  void Place(std::vector<Chunk> chunks) {
    gChunks = std::move(chunks);
    gChunks.insert(gChunks.begin(), Chunk{"RYBZ ", nullptr});
    gNextChunk = 0;
    PfCommandLineSetReader(readChunk);
    while (PfCommandLineStep()) {
    }
    PfCommandLineSetReader(nullptr);
  }

  static HWND Control(int id) { return PfAutoFindControl(g_pDlgRybz->m_hWnd, id); }
  static void AutoConnect(bool on) { ASSERT_TRUE(PfAutoCheck(Control(IDC_RYBZ_AUTOLINK), on)); }
  static void PickEntry(int id, const char* text) {
    const int index = int(::SendMessage(Control(id), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)));
    ASSERT_GE(index, 0) << text;
    ASSERT_TRUE(PfAutoSelectItem(Control(id), index));
  }

  // The system's block references and wires of model space, in drawing order.
  static std::vector<AcDbObjectId> Devices(bool wires) {
    std::vector<AcDbObjectId> found;
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
      resbuf* data = ent->xData(CValmoDevKeys::kValmo);
      const bool mine = data != nullptr;
      acutRelRb(data);
      if (mine && (wires ? ent->isKindOf(AcDbPolyline::desc()) : ent->isKindOf(AcDbBlockReference::desc())))
        found.push_back(ent->objectId());
      ent->close();
    }
    delete it;
    return found;
  }
  static void Erase(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
    if (ent.openStatus() == Acad::eOk) ent->erase();
  }

  static std::string LayerOf(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
    if (ent.openStatus() != Acad::eOk) return "<unopened>";
    char* name = ent->layer();  // the caller's copy
    const std::string layer(name);
    acutDelString(name);
    return layer;
  }
  static AcGePoint3d Position(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    return ref.openStatus() == Acad::eOk ? ref->position() : AcGePoint3d(-1, -1, -1);
  }
  // Whether the device lists the wire at one of its ports and the wire lists the device at one of its ends.
  static bool Joined(AcDbObjectId device, AcDbObjectId wire) {
    return ListsAtAPort(device, Handle(wire)) && ListsAtAPort(wire, Handle(device));
  }
  static bool ListsAtAPort(AcDbObjectId id, const std::string& handle) {
    AcArray<AcGePoint3d> pts;
    AcArray<int> kinds, canLink, linked;
    if (!CValmoDevPub::getAllPortInfoFromXData(id, pts, kinds, canLink, linked)) return false;
    for (int i = 0; i < pts.length(); ++i) {
      AcArray<CString> handles;
      AcArray<CString>* listed = &handles;
      CString port;
      port.Format("port_%d", i);
      if (!CValmoDevPub::getLinkedDevPerPort(CString(Handle(id).c_str()), port, listed)) continue;
      for (int k = 0; k < handles.length(); ++k)
        if (handles[k] == handle.c_str()) return true;
    }
    return false;
  }

  int savedMode = 0;
};

TEST_F(FreePlacementTest, EachDeviceAfterTheFirstIsWiredToThePreviousOneWhileAutoConnectIsOn) {
  AutoConnect(true);
  int linkInWindowWhilePlacing = -1;
  Place({{"~100,100 0,0 ", nullptr},
         {"~2000,0 3000,0 ", nullptr},
         {"6000,0 ", [&] { linkInWindowWhilePlacing = g_CGloableVar.linkInWindow; }}});
  const std::vector<AcDbObjectId> devices = Devices(false);
  ASSERT_EQ(3u, devices.size());
  EXPECT_TRUE(Position(devices[0]).isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(Position(devices[1]).isEqualTo(AcGePoint3d(3000, 0, 0)));
  EXPECT_TRUE(Position(devices[2]).isEqualTo(AcGePoint3d(6000, 0, 0)));
  const std::vector<AcDbObjectId> wires = Devices(true);
  ASSERT_EQ(2u, wires.size());
  EXPECT_TRUE(Joined(devices[0], wires[0]) && Joined(devices[1], wires[0]));
  EXPECT_TRUE(Joined(devices[1], wires[1]) && Joined(devices[2], wires[1]));
  EXPECT_FALSE(Joined(devices[0], wires[1]));
  EXPECT_EQ(0, linkInWindowWhilePlacing);
  EXPECT_EQ(1, g_CGloableVar.linkInWindow);
}

TEST_F(FreePlacementTest, SwitchingAutoConnectDuringTheCommandTakesEffectAtTheNextDevice) {
  const struct {
    bool first, later;
    size_t wires;
  } cases[] = {{true, false, 1u}, {false, true, 1u}};
  for (const auto& c : cases) {
    AutoConnect(c.first);
    Place({{"0,0 ", nullptr}, {"3000,0 ", nullptr}, {"6000,0 ", [&] { AutoConnect(c.later); }}});
    const std::vector<AcDbObjectId> devices = Devices(false);
    const std::vector<AcDbObjectId> wires = Devices(true);
    ASSERT_EQ(3u, devices.size());
    ASSERT_EQ(c.wires, wires.size()) << "auto-connect " << c.first << " then " << c.later;
    const AcDbObjectId wiredTo = c.first ? devices[1] : devices[2];
    EXPECT_TRUE(Joined(wiredTo, wires[0]));
    EXPECT_TRUE(Joined(c.first ? devices[0] : devices[1], wires[0]));
    for (AcDbObjectId id : devices) Erase(id);
    for (AcDbObjectId id : wires) Erase(id);
  }
}

// The wires go to the layer the dialog names; "自动" and no choice at all leave them on their wire type's layer,
// and the placing goes on.
TEST_F(FreePlacementTest, TheConnectingWireGoesToTheDialogsLayerOrStaysOnItsWireTypesLayer) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  // The layer a wire of the type takes when drawn alone.
  AcArray<AcGePoint3d> alone;
  alone.append(AcGePoint3d(0, -50000, 0));
  alone.append(AcGePoint3d(1000, -50000, 0));
  CValmoLinePub reference;
  const AcDbObjectId referenceWire = reference.drawDevLine(kJigWireType, alone, 0);
  const std::string typeLayer = LayerOf(referenceWire);
  Erase(referenceWire);
  const std::string powerLayer = (const char*)CValmoLayerOpr::GetName("TW-电源线", 0, pDb);
  const struct {
    const char* entry;  // nullptr: nothing picked yet
    std::string layer;
  } cases[] = {{nullptr, typeLayer}, {VALMO_RYBZ_LAYER_AUTO, typeLayer}, {"TW-电源线", powerLayer}};
  for (const auto& c : cases) {
    AutoConnect(true);
    if (c.entry != nullptr) {
      PickEntry(IDC_RYBZ_LAYER, "TW-设备");  // a layer first, then the entry of the case
      PickEntry(IDC_RYBZ_LAYER, c.entry);
    }
    Place({{"0,0 ", nullptr}, {"3000,0 ", nullptr}, {"6000,0 ", nullptr}});
    const std::vector<AcDbObjectId> devices = Devices(false);
    const std::vector<AcDbObjectId> wires = Devices(true);
    const std::string what = c.entry != nullptr ? c.entry : "(none)";
    EXPECT_EQ(3u, devices.size()) << what;
    ASSERT_EQ(2u, wires.size()) << what;
    EXPECT_EQ(c.layer, LayerOf(wires[0])) << what;
    EXPECT_EQ(c.layer, LayerOf(wires[1])) << what;
    for (AcDbObjectId id : devices) Erase(id);
    for (AcDbObjectId id : wires) Erase(id);
  }
}

// A wire lying where the second device lands: "导线置上" cuts it under the device, "不断导线" leaves it whole.
TEST_F(FreePlacementTest, TheBreakEntryDecidesWhetherAWireUnderTheNewDeviceIsCut) {
  const struct {
    const char* entry;
    bool cut;
  } cases[] = {{VALMO_RYBZ_BREAK_ON_TOP, true}, {VALMO_RYBZ_BREAK_NONE, false}};
  for (const auto& c : cases) {
    AcArray<AcGePoint3d> across;
    across.append(AcGePoint3d(3000, -3000, 0));
    across.append(AcGePoint3d(3000, 3000, 0));
    CValmoLinePub line;
    const AcDbObjectId crossed = line.drawDevLine(kJigWireType, across, 1);
    ASSERT_TRUE(crossed.isValid());
    AutoConnect(true);
    PickEntry(IDC_RYBZ_BREAK, c.entry);
    Place({{"0,0 ", nullptr}, {"3000,0 ", nullptr}});
    AcDbObjectPointer<AcDbPolyline> old(crossed, AcDb::kForRead);
    EXPECT_EQ(c.cut ? Acad::eWasErased : Acad::eOk, old.openStatus()) << c.entry;
    old.close();
    // The connecting wire, and the crossed wire whole or in two pieces.
    const std::vector<AcDbObjectId> wires = Devices(true);
    EXPECT_EQ(c.cut ? 3u : 2u, wires.size()) << c.entry;
    for (AcDbObjectId id : Devices(false)) Erase(id);
    for (AcDbObjectId id : wires) Erase(id);
  }
}

TEST_F(FreePlacementTest, EscEndsTheCommandHidesThePaletteAndRestoresTheWindowSearch) {
  insertBlockPalette();
  ASSERT_NE(nullptr, g_pBlockPaletteSet);
  ASSERT_TRUE(g_pBlockPaletteSet->IsWindowVisible());
  AutoConnect(true);
  Place({{"0,0 ~500,500 ", nullptr}, {"\x1b", nullptr}});
  EXPECT_EQ(1u, Devices(false).size());
  EXPECT_TRUE(Devices(true).empty());
  EXPECT_FALSE(g_pBlockPaletteSet->IsWindowVisible());
  EXPECT_EQ(1, g_CGloableVar.linkInWindow);
}

// Without its dialog the command places one device and ends; an unknown block places nothing. Either way the
// window search is back on.
TEST_F(FreePlacementTest, EveryWayOutRestoresTheWindowSearch) {
  const struct {
    const char* what;
    const char* block;
    bool dialog;
    size_t placed;
  } cases[] = {{"unknown block", "没有这个块", true, 0u}, {"no dialog", kJigDevice, false, 1u}};
  for (const auto& c : cases) {
    if (!c.dialog) destroyDlgSelect();
    g_strCurBlkName = c.block;
    Place({{"0,0 ", nullptr}, {"3000,0 ", nullptr}});
    EXPECT_EQ(c.placed, Devices(false).size()) << c.what;
    EXPECT_EQ(1, g_CGloableVar.linkInWindow) << c.what;
    for (AcDbObjectId id : Devices(false)) Erase(id);
  }
}

}  // namespace
