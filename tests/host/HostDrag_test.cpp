// acad.exe running scripts that drag at the command prompt (gripped objects dropped elsewhere, a grip dragged) and
// type a transparent command at a prompt of MOVE; the saved drawing is read back by ezdxf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ezdxf.h"
#include "ProbeHost.h"
#include "TempDir.h"
#include "TextInOrder.h"

namespace {

TEST(HostDrag, DraggedGripsDropTheObjectsAndATransparentZoomResumesMove) {
  TempDir dir;
  int status = -1;
  const std::string out = RunProbeScript(dir, VALMO_PROBE,
                                         "LINE 0,0 10,0 \n"
                                         "LINE 0,5 10,5 \n"
                                         "LINE 50,0 60,0 \n"
                                         "-1,-1 11,6\n"  // grips the first two lines
                                         "5,5>25,10\n"   // pressed on one of them: both dropped 20,5 away
                                         "45,-1 65,1\n"  // grips the third line
                                         "60,0>60,8\n"   // pressed on its end grip: the grip is dragged
                                         "MOVE 55,4  50,0 'ZOOM E 50,20\n"
                                         "SAVEAS " +
                                             dir.WindowsFile("dragged.dxf") + "\n",
                                         &status);
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(TextInOrder(
      out, {"[willStart DROPGEOM]", "[ended DROPGEOM]", "[willStart GRIP_STRETCH]", "[ended GRIP_STRETCH]",
            "[willStart MOVE]", "Specify second point of displacement", "'ZOOM", "[willStart ZOOM]", "[ended ZOOM]",
            "Resuming MOVE command.", "Specify second point of displacement", "50,20", "[ended MOVE]"}))
      << out;
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  const std::string lines = pfRunPython(dir,
                                        "import ezdxf, sys\n"
                                        "r = lambda p: tuple(round(v, 6) for v in p)[:2]\n"
                                        "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                        "    print(e.dxftype(), r(e.dxf.start), r(e.dxf.end))\n",
                                        dir.HostFile("dragged.dxf"));
  EXPECT_EQ(
      "LINE (20.0, 5.0) (30.0, 5.0)\n"
      "LINE (20.0, 10.0) (30.0, 10.0)\n"
      "LINE (50.0, 20.0) (60.0, 28.0)\n",
      lines)
      << out;
}

}  // namespace
