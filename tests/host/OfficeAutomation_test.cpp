// End to end: acad.exe opens a floor plan whose devices carry their names in extended data, pictures it, and a probe
// plug-in writes the bill of materials through CValmoExcelApp and a note with the picture through CValmoWordApp
// (Word's Save As dialog answered by an automation file). openpyxl and python-docx read what a user would open;
// LibreOffice opens both files and pdftotext reads its PDFs.
#include <gtest/gtest.h>

#include <string>

#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

// Five devices of two kinds and one wire (which is no device), each with the "Valmo" data the cabling model writes.
const char kPlanScript[] =
    u8"import ezdxf, sys\n"
    "doc = ezdxf.new('R2004')\n"
    "doc.appids.new('Valmo')\n"
    "space = doc.modelspace()\n"
    "for name in ('交换机', '摄像机'):\n"
    "    doc.blocks.new(name=name).add_circle((0, 0), 50)\n"
    "places = [('交换机', (0, 0)), ('摄像机', (0, 300)), ('交换机', (300, 0)), ('摄像机', (300, 300)),\n"
    "          ('摄像机', (600, 300))]\n"
    "for i, (name, at) in enumerate(places):\n"
    "    device = space.add_blockref(name, at)\n"
    "    device.set_xdata('Valmo', [(1000, '2026:December:13:10:00:08:%%%X' % (32 + i)), (1000, name)])\n"
    "wire = space.add_lwpolyline([(0, 0), (300, 0)])\n"
    "wire.set_xdata('Valmo', [(1000, '2026:December:13:10:00:08:%40'), (1000, 'DEFAULT')])\n"
    "doc.saveas(sys.argv[1])\n";

class OfficeAutomation : public ::testing::Test {
 protected:
  std::string run(const std::string& scriptGbk, const std::string& drawing, const std::string& answersUtf8) {
    dir.Write("acad.rx", std::string(VALMO_OFFICE_PROBE) + "\n");
    dir.Write("run.scr", PfGbkToUtf8(scriptGbk));
    dir.Write("answers.txt", answersUtf8);
    const std::string command = "cd " + dir.HostPath() + " && env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") +
                                " PLATFORM_LOG_FILE=" + dir.HostFile("platform.log") +
                                " PLATFORM_REGISTRY_FILE=" + dir.HostFile("reg") +
                                " PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt") +
                                " timeout 120 " VALMO_PROGRAM_DIR "/acad.exe /s '" + dir.WindowsPath() + ";' /b '" +
                                dir.WindowsFile("run.scr") + "' '" + drawing + "' < /dev/null";
    return RunShell(command, &status);
  }

  TempDir dir;
  int status = -1;
};

TEST_F(OfficeAutomation, BillOfMaterialsOfAPlanGoesToExcelAndWord) {
  dir.Write("plan.py", kPlanScript);
  int made = -1;
  const std::string madeOut =
      RunShell("/usr/bin/python3 " + dir.HostFile("plan.py") + " " + dir.HostFile("plan.dxf"), &made);
  ASSERT_EQ(0, made) << madeOut;

  const std::string workbook = dir.WindowsFile("清单.xlsx"), picture = dir.WindowsFile("plan.png");
  const std::string out =
      run("ZOOM E\nPNGOUT " + picture + "\nBOMOFFICE\n" + workbook + "\n" + picture + "\n", dir.WindowsFile("plan.dxf"),
          "GetSaveFileName:=" + PfGbkToUtf8(dir.WindowsFile("说明.docx")) + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, u8"[bom] 交换机 2\n[bom] 摄像机 3\n")) << out;
  EXPECT_TRUE(contains(out, "[bom] excel=0x00000000 word=0x00000000")) << out << dir.Read("platform.log");

  const std::string book =
      RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/extra/office_read.py xlsx " + dir.HostFile(u8"清单.xlsx"));
  for (const char* line : {u8"sheets=设备清单\n", u8"设备清单!A1.value='设备材料表'\n", u8"设备清单!merged=A1:B1\n",
                           u8"设备清单!A2.font=宋体|11.0|bold=True|italic=False\n", u8"设备清单!A3.value='交换机'\n",
                           u8"设备清单!B3.value=2\n", u8"设备清单!B3.format=0\n", u8"设备清单!A4.value='摄像机'\n",
                           u8"设备清单!B4.value=3\n", u8"设备清单!B4.border=None|thin|None|thin\n",
                           u8"设备清单!chart=barChart/col|设备数量|'设备清单'!$B$3,'设备清单'!$B$4\n"})
    EXPECT_TRUE(contains(book, line)) << line << "\n" << book;

  const std::string note =
      RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/extra/office_read.py docx " + dir.HostFile(u8"说明.docx"));
  EXPECT_TRUE(contains(note, u8"p0.run=本图共有 5 台设备，分 2 类。|宋体|12.0|bold=True|italic=False\n")) << note;
  EXPECT_TRUE(contains(note, "picture=553x")) << "wider than the page, shrunk to its text width\n" << note;
  EXPECT_TRUE(contains(note, "comment0.anchor=[picture]\n")) << note;
  EXPECT_TRUE(contains(note, u8">平面图，见设备清单</w:t>")) << note;

  // LibreOffice (installed by the setup) opens both files, and its PDFs show what they hold.
  {
    int converted = -1;
    const std::string lo =
        RunShell("cd " + dir.HostPath() + " && timeout 180 soffice -env:UserInstallation=file://" + dir.HostFile("lo") +
                     " --headless --convert-to pdf --outdir " + dir.HostFile("pdf") + " " +
                     dir.HostFile(u8"清单.xlsx") + " " + dir.HostFile(u8"说明.docx"),
                 &converted);
    ASSERT_EQ(0, converted) << lo;
    const std::string bookPdf = RunShell("pdftotext " + dir.HostFile(u8"pdf/清单.pdf") + " -");
    const std::string notePdf = RunShell("pdftotext " + dir.HostFile(u8"pdf/说明.pdf") + " -");
    EXPECT_TRUE(contains(bookPdf, u8"设备材料表") && contains(bookPdf, u8"摄像机")) << lo << bookPdf;
    EXPECT_TRUE(contains(notePdf, u8"本图共有 5 台设备")) << lo << notePdf;
  }
}

}  // namespace
