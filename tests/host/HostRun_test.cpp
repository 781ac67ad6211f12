// End-to-end runs of the host program acad.exe: scripts that draw with the host's commands or edit fixture
// drawings, selections by window and by filter, MOVE and ERASE, the saved DXF (read back here and by ezdxf), the
// command-line output, the picture of model space (solid hatches, turned texts, a spline of a wide knot range),
// the plug-ins' load and unload, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pftext.h"
#include "windows.h"

namespace {

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

class HostRun : public ::testing::Test {
 protected:
  // Runs acad.exe with the script and the arguments after it; the probe plug-in is the only one loaded. The output
  // is what the command line showed (UTF-8).
  std::string run(const std::string& script, const std::string& drawing = "", const std::string& piped = "") {
    dir.Write("acad.rx", std::string(VALMO_PROBE) + "\n");
    std::string args = " /s '" + dir.WindowsPath() + ";'";
    if (!script.empty()) {
      dir.Write("run.scr", PfGbkToUtf8(script));  // scripts are UTF-8 on disk
      args += " /b '" + dir.WindowsFile("run.scr") + "'";
    }
    if (!drawing.empty()) args += " '" + drawing + "'";
    const char* registry = std::getenv("PLATFORM_REGISTRY_FILE");
    std::string command = "cd " + dir.HostPath() + " && env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") +
                          " PLATFORM_LOG_FILE=" + dir.HostFile("platform.log") +
                          " PLATFORM_REGISTRY_FILE=" + (registry != nullptr ? registry : dir.HostFile("reg")) +
                          " " VALMO_PROGRAM_DIR "/acad.exe" + args;
    if (!piped.empty()) {
      dir.Write("stdin.txt", PfGbkToUtf8(piped));
      command += " < " + dir.HostFile("stdin.txt");
    } else {
      command += " < /dev/null";
    }
    return RunShell(command, &status);
  }

  // What ezdxf reads in a saved drawing: one line per entity of model space ("LINE (0.0, 0.0, 0.0) (1.0, 0.0,
  // 0.0)", "INSERT SOCKET (50.0, 20.0, 0.0)", "TEXT ..."), then the names of layers, blocks and linetypes.
  std::string ezdxfView(const std::string& name) {
    dir.Write("view.py",
              "import ezdxf, sys\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "r = lambda p: tuple(round(v, 6) for v in p)\n"
              "for e in doc.modelspace():\n"
              "    t = e.dxftype()\n"
              "    if t == 'LWPOLYLINE': print(t, [r(p) for p in e.get_points('xy')])\n"
              "    elif t == 'LINE': print(t, r(e.dxf.start), r(e.dxf.end))\n"
              "    elif t == 'CIRCLE': print(t, r(e.dxf.center), e.dxf.radius)\n"
              "    elif t == 'ARC': print(t, r(e.dxf.center), e.dxf.radius, e.dxf.start_angle,\n"
              "                           e.dxf.end_angle)\n"
              "    elif t == 'INSERT': print(t, e.dxf.name, r(e.dxf.insert),\n"
              "                              [(a.dxf.tag, a.dxf.text, r(a.dxf.insert)) for a in e.attribs])\n"
              "    elif t == 'TEXT': print(t, e.dxf.text)\n"
              "    else: print(t)\n"
              "print('layers', sorted(l.dxf.name for l in doc.layers))\n"
              "print('blocks', sorted(b.name for b in doc.blocks if not b.name.startswith('*')))\n"
              "print('linetypes', sorted(l.dxf.name for l in doc.linetypes))\n");
    return RunShell("/usr/bin/python3 " + dir.HostFile("view.py") + " " + dir.HostFile(name));
  }

  std::string pngStats(const std::string& png, const std::string& rects) {
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(png) + " " + rects);
  }

  // The number of live entities in model space of a saved drawing, read back by the drawing stand-in.
  int entitiesInSavedDrawing(const std::string& name) {
    AcDbDatabase db(false, true);
    if (db.readDwgFile(dir.WindowsFile(name).c_str()) != Acad::eOk) return -1;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, PfDbAccess::modelSpaceId(&db), AcDb::kForRead) != Acad::eOk) return -1;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    int count = 0;
    for (; !it->done(); it->step()) ++count;
    delete it;
    space->close();
    return count;
  }

  TempDir dir;
  int status = -1;
};

TEST_F(HostRun, DrawsSelectsByWindowMovesErasesAndSaves) {
  const std::string out =
      run("LINE 0,0 100,0 100,50 \n"
          "CIRCLE 50,25 10\n"
          "TEXT 10,10 5 0 配线架\n\n"
          "MOVE W 40,10 60,40  0,0 0,100\n"
          "ERASE C 99,10 101,20 \n"
          "ZOOM E\n"
          "SAVEAS " +
          dir.WindowsFile("drawn.dxf") +
          "\n"
          "PNGOUT " +
          dir.WindowsFile("drawn.png") + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "[probe loaded]")) << out;
  EXPECT_TRUE(contains(out,
                       "Command: MOVE\n[willStart MOVE]\nSelect objects: W\nSpecify first corner: 40,10\n"
                       "Specify opposite corner: 60,40\n1 found"))
      << out;
  EXPECT_TRUE(contains(out,
                       "Specify second point of displacement or <use first point as displacement>: 0,100\n"
                       "[ended MOVE]"))
      << out;
  EXPECT_TRUE(contains(out, PfGbkToUtf8("Enter text: 配线架\n"))) << out;
  // The application messages in the host's order, each once.
  const size_t loaded = out.find("[probe loaded]");
  const size_t drawing = out.find("[probe drawing loaded]");
  const size_t closing = out.find("[probe drawing unloaded]");
  const size_t quit = out.find("[probe quit]");
  const size_t unloaded = out.find("[probe unloaded]");
  EXPECT_TRUE(loaded < drawing && drawing < closing && closing < quit && quit < unloaded &&
              unloaded != std::string::npos)
      << out;
  EXPECT_EQ(std::string::npos, out.find("[probe loaded]", loaded + 1)) << out;
  EXPECT_EQ(3, entitiesInSavedDrawing("drawn.dxf"));  // two lines, less the erased one; circle; text

  if (haveEzdxf()) {
    const std::string read = ezdxfView("drawn.dxf");
    EXPECT_TRUE(contains(read, "CIRCLE (50.0, 125.0, 0.0) 10.0")) << read;
    EXPECT_TRUE(contains(read, "LINE (0.0, 0.0, 0.0) (100.0, 0.0, 0.0)")) << read;
    EXPECT_FALSE(contains(read, "(100.0, 50.0, 0.0)")) << read;
    EXPECT_TRUE(contains(read, PfGbkToUtf8("TEXT 配线架"))) << read;
  }
  // Zoomed to the extents (0,0)-(100,135): the circle's top is in the upper part of the picture, the line at
  // the bottom, and the middle band between them is empty.
  const std::string stats = pngStats("drawn.png", "0,0,800,600 0,560,800,600 0,230,800,270");
  EXPECT_TRUE(contains(stats, "size 800 600")) << stats;
  EXPECT_FALSE(contains(stats, "0,0,800,600 white 0 ")) << stats;
  EXPECT_FALSE(contains(stats, "0,560,800,600 white 0 ")) << stats;
  EXPECT_TRUE(contains(stats, "0,230,800,270 white 0 red 0 other 0")) << stats;
}

TEST_F(HostRun, EditsAFixtureDrawingSelectedByFilterAndSavesItInPlace) {
  const std::string fixture = VALMO_TEST_SOURCE_DIR "/host/fixtures/floor.dxf";
  dir.Write("floor.dxf", RunShell("cat " + fixture));
  const std::string out =
      run("PICKLAYER DEVICE\n"
          "MOVE 0,0 0,-30\n"
          "ERASE W 5,85 40,99 \n"
          "QSAVE\n"
          "ZOOM E\n"
          "PNGOUT " +
              dir.WindowsFile("floor.png") + "\n",
          dir.WindowsFile("floor.dxf"));
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "3 picked on layer DEVICE.")) << out;
  // The pickfirst set answers MOVE: no selection prompt.
  EXPECT_TRUE(contains(out, "[willStart MOVE]\nSpecify base point or displacement: 0,0")) << out;
  EXPECT_TRUE(contains(out,
                       "Select objects: W\nSpecify first corner: 5,85\nSpecify opposite corner: 40,99\n"
                       "1 found"))
      << out;
  EXPECT_EQ(4, entitiesInSavedDrawing("floor.dxf"));
  if (haveEzdxf()) {
    const std::string read = ezdxfView("floor.dxf");
    EXPECT_TRUE(contains(read, "'DEVICE'")) << read;
    EXPECT_TRUE(contains(read, "blocks ['SOCKET']")) << read;
    EXPECT_TRUE(contains(read, "INSERT SOCKET (50.0, 20.0, 0.0)")) << read;
    EXPECT_TRUE(contains(read, "INSERT SOCKET (150.0, 20.0, 0.0)")) << read;
    EXPECT_TRUE(contains(read, "LINE (20.0, -10.0, 0.0) (40.0, -10.0, 0.0)")) << read;
    EXPECT_FALSE(contains(read, "TEXT")) << read;
  }
  // Walls white; the socket moved to (50,20) drawn in its insert's layer colour (red), as entities on layer 0
  // inside a block are.
  const std::string stats = pngStats("floor.png", "0,0,800,600 195,380,225,410");
  EXPECT_FALSE(contains(stats, "0,0,800,600 white 0 ")) << stats;
  EXPECT_FALSE(contains(stats, "195,380,225,410 white 0 red 0 ")) << stats;
  EXPECT_TRUE(contains(stats, "195,380,225,410 white 0 ")) << stats;
}

TEST_F(HostRun, EditingCommandsGiveTheGeometryTheirPromptsAskFor) {
  const std::string out =
      run("LINE 0,0 10,0 \nLINE 10,0 10,10 \nLINE 10,10 0,10 \n"
          "PEDIT 5,0 Y J W -1,-1 11,11  \n"
          "LINE 20,0 20,5 \nLINE 0,20 40,20 \nEXTEND L  20,4.5 \n"
          "CIRCLE 100,100 5\nCOPY L  0,0 10,0\nROTATE L  100,100 90\nSCALE L  110,100 2\n"
          "ARC 200,0 210,10 220,0\n"
          "LINETYPE L DASHED  \n"
          "LINE 300,0 310,0 \n299,-1 311,1\n310,0 320,5\n"
          "LINE 400,0 410,0 \nSTRETCH 405,-1 415,1 0,0 0,10\n"
          "SAVEAS " +
          dir.WindowsFile("edited.dxf") + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "2 segments added to polyline")) << out;
  EXPECT_TRUE(contains(out, "[willStart EXTEND]")) << out;
  EXPECT_TRUE(contains(out, "Command: 310,0\n[willStart GRIP_STRETCH]\n** STRETCH **\nSpecify stretch point: 320,5"))
      << out;
  EXPECT_TRUE(contains(out, "Linetype DASHED loaded.")) << out;
  if (!haveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  const std::string read = ezdxfView("edited.dxf");
  const char* expected[] = {
      "LWPOLYLINE [(0.0, 0.0), (10.0, 0.0), (10.0, 10.0), (0.0, 10.0)]",
      "LINE (20.0, 0.0, 0.0) (20.0, 20.0, 0.0)",  // extended to the boundary
      "CIRCLE (100.0, 100.0, 0.0) 5.0",           // the original
      "CIRCLE (90.0, 120.0, 0.0) 10.0",           // the copy, rotated and scaled
      "ARC (210.0, 0.0, 0.0) 10.0 0.0 180.0",
      "LINE (300.0, 0.0, 0.0) (320.0, 5.0, 0.0)",   // grip stretched
      "LINE (400.0, 0.0, 0.0) (410.0, 10.0, 0.0)",  // stretched in its crossing window
      "'DASHED'",
  };
  for (const char* line : expected) EXPECT_TRUE(contains(read, line)) << line << "\n" << read;
  // With the boundary line; the joined lines are gone. Three lines name the tables.
  EXPECT_EQ(8 + 3, std::count(read.begin(), read.end(), '\n')) << read;
}

TEST_F(HostRun, InsertsADrawingOnTheSupportPathAsABlockWithItsAttributes) {
  dir.Write("device.dwg", RunShell("cat " VALMO_TEST_SOURCE_DIR "/host/fixtures/device.dxf"));
  const std::string out =
      run("INSERT device 10,10 2  90 8\nINSERT DEVICE 30,10   0 \n"
          "SAVEAS " +
          dir.WindowsFile("inserted.dxf") + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Specify rotation angle <0>: 90\nEnter attribute values\nPort count <4>: 8")) << out;
  if (!haveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  const std::string read = ezdxfView("inserted.dxf");
  // The attribute stands where the definition stood, turned and scaled with the insert.
  EXPECT_TRUE(contains(read, "INSERT device (10.0, 10.0, 0.0) [('PORT', '8', (16.0, 10.0, 0.0))]")) << read;
  EXPECT_TRUE(contains(read, "INSERT device (30.0, 10.0, 0.0) [('PORT', '4', (30.0, 7.0, 0.0))]")) << read;
  EXPECT_TRUE(contains(read, "blocks ['device']")) << read;
}

TEST_F(HostRun, PlacesADeviceFromTheShippedTemplatesOnAWireAndCutsIt) {
  std::string probe = "Z:" VALMO_DEVICE_PROBE;
  std::replace(probe.begin(), probe.end(), '/', '\\');
  const std::string out = run("ARX L " + probe +
                              "\nPLINE 0,50 200,50 \nDEVICEONWIRE 接入交换机 100,50 10,50\n"
                              "SAVEAS " +
                              dir.WindowsFile("plan.dxf") + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Wire cut in two")) << out;
  if (!haveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  dir.Write(
      "plan.py",
      PfGbkToUtf8("import ezdxf, sys\n"
                  "doc = ezdxf.readfile(sys.argv[1])\n"
                  "print('audit errors', len(doc.audit().errors))\n"
                  "for e in doc.modelspace():\n"
                  "    if e.dxftype() == 'LWPOLYLINE':\n"
                  "        print('wire', e.dxf.layer, [tuple(round(v, 6) for v in p) for p in e.get_points('xy')])\n"
                  "    elif e.dxftype() == 'INSERT':\n"
                  "        print('device', e.dxf.name, e.dxf.layer, len(doc.blocks[e.dxf.name]))\n"
                  "for name in ('TW-设备', 'TW-数据线'):\n"
                  "    layer = doc.layers.get(name)\n"
                  "    print('layer', name, layer.color, layer.dxf.lineweight)\n"));
  const std::string read = RunShell("/usr/bin/python3 " + dir.HostFile("plan.py") + " " + dir.HostFile("plan.dxf"));
  // At 1:100 the 12 x 6 switch is 120 x 60: the wire is cut where it enters and leaves its outline.
  EXPECT_TRUE(contains(read, "audit errors 0")) << read;
  EXPECT_TRUE(contains(read, PfGbkToUtf8("device 接入交换机 TW-设备 "))) << read;
  EXPECT_TRUE(contains(read, PfGbkToUtf8("wire TW-数据线 [(0.0, 50.0), (40.0, 50.0)]"))) << read;
  EXPECT_TRUE(contains(read, PfGbkToUtf8("wire TW-数据线 [(160.0, 50.0), (200.0, 50.0)]"))) << read;
  size_t wires = 0;
  for (size_t at = read.find("wire "); at != std::string::npos; at = read.find("wire ", at + 1)) ++wires;
  EXPECT_EQ(2u, wires) << "the cut wire itself is gone: " << read;
  EXPECT_TRUE(contains(read, PfGbkToUtf8("layer TW-设备 4 25"))) << read;
  EXPECT_TRUE(contains(read, PfGbkToUtf8("layer TW-数据线 4 35"))) << read;
}

TEST_F(HostRun, ReadsCommandsFromStandardInputAndRegistersItself) {
  const std::string out = run("", "", "circle 0,0 5\nFOO\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Command: circle\n[willStart CIRCLE]\nSpecify center point for circle: 0,0")) << out;
  EXPECT_TRUE(contains(out, "Unknown command \"FOO\".")) << out;
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:804", 0, KEY_READ, &key));
  char value[512] = "";
  DWORD size = sizeof value;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "AcadLocation", nullptr, nullptr, (LPBYTE)value, &size));
  RegCloseKey(key);
  std::string program = VALMO_PROGRAM_DIR;
  for (char& c : program)
    if (c == '/') c = '\\';
  EXPECT_EQ("Z:" + program, value);
}

// The launcher finds the host's frame from another process; text sent there is typed on the command line even while
// the host waits for its terminal.
TEST_F(HostRun, TheFrameTakesTextFromOtherProcessesWhileTheHostWaits) {
  const char* runtime = std::getenv("PLATFORM_RUNTIME_DIR");
  const char* registry = std::getenv("PLATFORM_REGISTRY_FILE");
  ASSERT_TRUE(runtime != nullptr && registry != nullptr);
  dir.Write("acad.rx", "");
  const std::string title = "AutoCAD 2004";
  // The host's terminal stays open for two seconds without a line.
  std::system(("( (sleep 2) | env PLATFORM_RUNTIME_DIR=" + std::string(runtime) +
               " PLATFORM_REGISTRY_FILE=" + registry + " PLATFORM_LOG_FILE=" + dir.HostFile("platform.log") +
               " " VALMO_PROGRAM_DIR "/acad.exe /s '" + dir.WindowsPath() + ";' > " + dir.HostFile("out.txt") +
               " 2>&1; touch " + dir.HostFile("ended") + ") &")
                  .c_str());
  HWND frame = nullptr;
  for (int i = 0; i < 200 && frame == nullptr; ++i) {
    ::Sleep(10);
    frame = ::FindWindowA(nullptr, title.c_str());
  }
  ASSERT_NE(nullptr, frame);
  const std::string text = "CIRCLE 0,0 5 QSAVE " + dir.WindowsFile("sent.dxf") + "\n";
  COPYDATASTRUCT data{1, DWORD(text.size() + 1), const_cast<char*>(text.c_str())};
  EXPECT_TRUE(::SendMessage(frame, WM_COPYDATA, 0, (LPARAM)&data));
  for (int i = 0; i < 500 && !dir.Exists("sent.dxf"); ++i) ::Sleep(10);
  EXPECT_EQ(1, entitiesInSavedDrawing("sent.dxf")) << dir.Read("out.txt");
  for (int i = 0; i < 500 && !dir.Exists("ended"); ++i) ::Sleep(10);
  EXPECT_TRUE(dir.Exists("ended"));
}

// Lines that came through a pipe are run while the pipe stays open (a launcher's host reads the user's pipe), not
// only when more input or its end comes.
TEST_F(HostRun, PipedLinesRunWhileThePipeStaysOpen) {
  dir.Write("acad.rx", "");
  std::system(("( (printf 'CIRCLE 0,0 5\\nLINE 0,0 9,9 \\nSAVEAS %s\\n' '" + dir.WindowsFile("piped.dxf") +
               "'; sleep 4) | env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") +
               " PLATFORM_LOG_FILE=" + dir.HostFile("platform.log") + " PLATFORM_REGISTRY_FILE=" + dir.HostFile("reg") +
               " " VALMO_PROGRAM_DIR "/acad.exe /s '" + dir.WindowsPath() + ";' > " + dir.HostFile("out.txt") +
               " 2>&1; touch " + dir.HostFile("ended") + ") &")
                  .c_str());
  for (int i = 0; i < 150 && !dir.Exists("piped.dxf"); ++i) ::Sleep(20);
  EXPECT_FALSE(dir.Exists("ended"));
  EXPECT_EQ(2, entitiesInSavedDrawing("piped.dxf"));
  for (int i = 0; i < 500 && !dir.Exists("ended"); ++i) ::Sleep(10);
  EXPECT_TRUE(dir.Exists("ended"));
}

TEST_F(HostRun, BadInputIsReportedAndLeavesFilesAsTheyWere) {
  dir.Write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  std::string out = run("CIRCLE 0,0 5\nQSAVE " + dir.WindowsFile("new.dxf") + "\n", dir.WindowsFile("broken.dxf"));
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "cannot be opened")) << out;
  EXPECT_EQ("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n", dir.Read("broken.dxf"));
  EXPECT_EQ(1, entitiesInSavedDrawing("new.dxf"));  // a new drawing took its place and was saved by name

  out = run("", dir.WindowsFile("missing.dxf"),
            "LINE 0,0 1,1 \nSAVEAS " + dir.WindowsFile(std::string(200, 'n') + ".dxf") + "\n");
  EXPECT_TRUE(contains(out, "cannot be opened")) << out;
  EXPECT_TRUE(contains(out, "The file name is too long.")) << out;  // more than the command line takes
  EXPECT_FALSE(dir.Exists("missing.dxf"));
  EXPECT_FALSE(dir.Exists(std::string(200, 'n') + ".dxf"));

  // The folder's empty acad.rx: the installation's plug-ins, which write their database at unload, stay unloaded.
  dir.Write("acad.rx", "");
  out = RunShell("cd " + dir.HostPath() + " && " VALMO_PROGRAM_DIR "/acad.exe /s '" + dir.WindowsPath() + ";' /b " +
                     dir.WindowsFile("nosuch.scr") + " < /dev/null",
                 &status);
  EXPECT_EQ(1, status) << out;
  EXPECT_TRUE(contains(out, "cannot be read")) << out;
}

// A solid hatch shows filled, and a text turned a quarter stands in a column above its point. The drawing: a frame
// (-10,-10)-(110,80) that sets the extents, a red solid hatch over (0,0)-(40,40), and a text of height 10 at
// (75,10) turned 90 degrees. Zoomed to the extents, a unit is 600 / 94.5 pixels and (50,35) is the middle.
TEST_F(HostRun, PaintsSolidHatchesFilledAndTurnedTextsTurned) {
  {
    AcDbDatabase db;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(&db), AcDb::kForWrite));
    auto* frame = new AcDbPolyline;
    for (const AcGePoint2d& p :
         {AcGePoint2d(-10, -10), AcGePoint2d(110, -10), AcGePoint2d(110, 80), AcGePoint2d(-10, 80)})
      frame->addVertexAt(frame->numVerts(), p);
    frame->setClosed(true);
    auto* hatch = new AcDbHatch;
    hatch->setColorIndex(1);
    AcGePoint2dArray corners;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(40, 0), AcGePoint2d(40, 40), AcGePoint2d(0, 40)})
      corners.append(p);
    hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, corners, AcGeDoubleArray());
    auto* text = new AcDbText(AcGePoint3d(75, 10, 0), "ROTATED", AcDbObjectId::kNull, 10.0, M_PI / 2);
    for (AcDbEntity* entity : std::initializer_list<AcDbEntity*>{frame, hatch, text}) {
      ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(entity));
      entity->close();
    }
    space->close();
    ASSERT_EQ(Acad::eOk, db.saveAs(dir.WindowsFile("plan.dxf").c_str()));
  }
  const std::string out = run("PNGOUT " + dir.WindowsFile("plan.png") + "\n", dir.WindowsFile("plan.dxf"));
  EXPECT_EQ(0, status) << out;
  // Inside the hatch (pixels 82-336 across, 268-522 down): all red. The text's column (x 75 less its height, up
  // from y 10): white. Where a level text would run to the right of its point: nothing.
  const std::string stats = pngStats("plan.png", "100,290,320,500 500,180,560,455 570,400,775,470");
  EXPECT_TRUE(contains(stats, "100,290,320,500 white 0 red 46200 other 0")) << stats;
  EXPECT_FALSE(contains(stats, "500,180,560,455 white 0 ")) << stats;
  EXPECT_TRUE(contains(stats, "570,400,775,470 white 0 red 0 other 0")) << stats;
}

// A spline whose knots span 0 to 1e7 (from the bad-input files) opens, shows and is saved; painting samples it a
// bounded number of times. Zoomed to its extents (0,0)-(4000,1500), its top is at pixel (400,157), its ends at
// (19,443) and (781,443).
TEST_F(HostRun, ASplineOfAWideKnotRangeOpensPaintsAndSaves) {
  dir.Write("spline.dxf", RunShell("cat " VALMO_TEST_SOURCE_DIR "/host/fixtures/spline-wide-knots.dxf"));
  const std::string out =
      run("PNGOUT " + dir.WindowsFile("spline.png") + "\nSAVEAS " + dir.WindowsFile("saved.dxf") + "\n",
          dir.WindowsFile("spline.dxf"));
  EXPECT_EQ(0, status) << out;
  EXPECT_FALSE(contains(out, "cannot be opened")) << out;
  EXPECT_EQ(1, entitiesInSavedDrawing("saved.dxf"));
  const std::string stats = pngStats("spline.png", "390,150,410,165 10,430,30,455 770,430,790,455 250,250,550,430");
  EXPECT_FALSE(contains(stats, "390,150,410,165 white 0 ")) << stats;
  EXPECT_FALSE(contains(stats, "10,430,30,455 white 0 ")) << stats;
  EXPECT_FALSE(contains(stats, "770,430,790,455 white 0 ")) << stats;
  EXPECT_TRUE(contains(stats, "250,250,550,430 white 0 red 0 other 0")) << stats;
  if (haveEzdxf()) {
    const std::string read = ezdxfView("saved.dxf");
    EXPECT_TRUE(contains(read, "SPLINE")) << read;
  }
}

// On a copy of the installation: the deliverables write their database at unload.
TEST_F(HostRun, LoadsTheDeliverablesListedInAcadRxInTheirOrder) {
  const InstallationCopy install(dir, VALMO_PROGRAM_DIR);
  const std::string out =
      install.RunHost("ARX ?\nLINE 0,0 10,0 \nSAVEAS " + dir.WindowsFile("d.dxf") + "\n", "", &status);
  EXPECT_EQ(0, status) << out;
  EXPECT_FALSE(contains(out, "Cannot find")) << out;
  EXPECT_FALSE(contains(out, "failed to load")) << out;
  EXPECT_TRUE(contains(out, "Loaded ObjectARX applications:\n" + install.ProgramWindows() + "\\Sabrin.arx\n" +
                                install.ProgramWindows() + "\\Korvel.arx\n"))
      << out;
  EXPECT_EQ(1, entitiesInSavedDrawing("d.dxf"));
}

TEST_F(HostRun, UnloadsAPluginThatUnlockedItself) {
  const std::string out = run("ARX U HostProbe.arx\nPICKLAYER\nARX ?\n");
  EXPECT_TRUE(contains(out, "[probe unloaded]\n\nHostProbe.arx successfully unloaded.")) << out;
  EXPECT_TRUE(contains(out, "Unknown command \"PICKLAYER\".")) << out;
  EXPECT_TRUE(contains(out, "Loaded ObjectARX applications:\nCommand:")) << out;
}

}  // namespace
