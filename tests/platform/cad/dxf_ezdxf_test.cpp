// ezdxf as an independent reader and writer: it audits our saved drawings clean, and we load what it writes
// (GBK R2000/R2004 with ANSI_936, \U+ escapes, a UTF-8 R2018 file).
#include "dxf_fixture.h"
#include "pfdbaccess.h"
#include "pftext.h"

namespace {

// The start of every script that reads a drawing back: what ezdxf's audit finds wrong in it.
const std::string kAuditedDrawing = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e.message)
)PY";

// Appended to the shared opening, so doc and auditor already exist here. Each finding goes out as
// one labelled line that the test searches for. Texts are printed as hex, and repr() gives the
// shortest digits that read back as the same double. The [0] lookups raise when a kind is absent,
// which leaves the later lines out of the output.
const std::string kAuditScript = kAuditedDrawing + R"PY(
for e in auditor.fixes:
    print("fix", e.message)
msp = doc.modelspace()
counts = {}
for e in msp:
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for k in sorted(counts):
    print("count", k, counts[k])
text = msp.query("TEXT")[0]
print("text", text.dxf.text.encode("utf-8").hex())
line = msp.query("LINE")[0]
print("xdata", line.get_xdata("VALMO")[0][1].encode("utf-8").hex())
print("line", repr(line.dxf.start[1]))
print("attrib", msp.query("INSERT")[0].get_attrib_text("\u7f16\u53f7"))
)PY";

const char* kWriteScript = R"PY(
import sys, ezdxf
version, path, encoding = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(version)
if encoding != "-":
    doc.encoding = encoding
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
doc.appids.new("VALMO")
doc.layers.add("\u7535\u7f06", color=3)
msp = doc.modelspace()
msp.add_text("\u914d\u7ebf\u67b6 B2", dxfattribs={"layer": "\u7535\u7f06", "height": 2.5, "insert": (1.25, 2.5)})
line = msp.add_line((0.1, 1/3), (7, 8))
line.set_xdata("VALMO", [(1000, "\u7aef\u53e3"), (1040, 0.1), (1070, 12), (1071, 123456)])
msp.add_circle((5, 6), 2)
msp.add_arc((1, 1), 3, 30, 120)
msp.add_lwpolyline([(0, 0), (3, 0), (3, 4)])
msp.add_text("\\U+4E2D\\U+6587 escaped")
doc.saveas(path)
)PY";

// The test program's texts are GBK; ezdxf reports UTF-8 (as hex, whatever the terminal).
std::string hexOfUtf8(const std::string& gbk) {
  // Lowercase, to match what Python's bytes.hex() prints.
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned, since a negative char would index outside digits. Byte 0xE4
  // gives 0xE4 >> 4 = 14, "e", then 0xE4 & 15 = 4, "4".
  for (unsigned char c : PfGbkToUtf8(gbk)) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

}  // namespace

// Saves the fixture's full drawing and looks for single lines in the audit script's output, which
// is attached to each failure. Repairs the audit makes are printed as "fix" lines but not asserted
// on; only the error count must be 0.
TEST_F(DxfTest, EzdxfAuditsOurDrawingClean) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  buildDrawing();
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("drawing.dxf").c_str()));
  const std::string out = pfRunPython(dir, kAuditScript, dir.HostFile("drawing.dxf"));
  EXPECT_NE(std::string::npos, out.find("errors 0\n")) << out;
  for (const char* count : {"count LINE 1", "count CIRCLE 1", "count ARC 1", "count ELLIPSE 1", "count TEXT 1",
                            "count MTEXT 1", "count LWPOLYLINE 1", "count POLYLINE 2", "count SPLINE 1",
                            "count POINT 1", "count SOLID 1", "count HATCH 1", "count INSERT 1", "count SHAPE 1"})
    EXPECT_NE(std::string::npos, out.find(std::string(count) + "\n")) << count << "\n" << out;
  EXPECT_NE(std::string::npos, out.find("text " + hexOfUtf8("配线架 A1"))) << out;
  EXPECT_NE(std::string::npos, out.find("xdata " + hexOfUtf8("端口 1"))) << out;
  // The start point's y, 1.0 / 3.0, must come back to the last digit, so a writer that rounded to
  // fewer places would fail here.
  EXPECT_NE(std::string::npos, out.find("line 0.3333333333333333\n")) << out;
  EXPECT_NE(std::string::npos, out.find("attrib S-01\n")) << out;
}

struct EzdxfFile {
  const char* version;
  const char* encoding;  // "-" for the version's own (UTF-8 from R2007 on)
};

class DxfFromEzdxf : public DxfTest, public ::testing::WithParamInterface<EzdxfFile> {};

TEST_P(DxfFromEzdxf, LoadsTextsGeometryAndXData) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  // The order is that of the script's sys.argv: version, path, encoding.
  const std::string args = std::string(GetParam().version) + " " + dir.HostFile("in.dxf") + " " + GetParam().encoding;
  const std::string out = pfRunPython(dir, kWriteScript, args);
  // A script that failed leaves no file, so its output is shown here before the load is tried.
  ASSERT_TRUE(dir.Exists("in.dxf")) << out;
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("in.dxf").c_str()));

  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(model, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
  // The ids are collected while the record is open and used after it is closed; their order is the
  // order in which the script added the entities.
  std::vector<AcDbObjectId> ids = PfDbAccess::entities(model);
  model->close();
  ASSERT_EQ(6u, ids.size());
  AcDbText* text = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(text, ids[0], AcDb::kForRead));
  EXPECT_STREQ("配线架 B2", text->textStringConst());
  // layer() hands over a string that the caller frees with acutDelString, unlike textStringConst()
  // above.
  char* layer = text->layer();
  EXPECT_STREQ("电缆", layer);
  acutDelString(layer);
  EXPECT_EQ(1.25, text->position().x);
  text->close();
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, ids[1], AcDb::kForRead));
  // Exact equality holds because Python and C++ compute the same double for 1/3 and the file
  // carries enough digits to restore it.
  EXPECT_EQ(1.0 / 3.0, line->startPoint().y);
  // The chain starts with the 1001 application name, so the script's values follow one link on:
  // 1000 text, 1040 real, 1070 integer, 1071 long. The long is therefore four links from the head;
  // 123456 would not fit in 16 bits.
  resbuf* xdata = line->xData("VALMO");
  ASSERT_NE(nullptr, xdata);
  ASSERT_NE(nullptr, xdata->rbnext);
  EXPECT_STREQ("端口", xdata->rbnext->resval.rstring);
  EXPECT_EQ(0.1, xdata->rbnext->rbnext->resval.rreal);
  EXPECT_EQ(123456, xdata->rbnext->rbnext->rbnext->rbnext->resval.rlong);
  acutRelRb(xdata);
  line->close();
  AcDbArc* arc = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(arc, ids[3], AcDb::kForRead));
  // The script gives the arc's angles in degrees and the database holds radians, so 30 becomes pi
  // / 6, about 0.5236. The conversion may round, hence the tolerance.
  EXPECT_NEAR(3.14159265358979 / 6, arc->startAngle(), 1e-12);
  arc->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(text, ids[5], AcDb::kForRead));
  EXPECT_STREQ("中文 escaped", text->textStringConst());
  text->close();
}

// The version names the test instance, so each version may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(Versions, DxfFromEzdxf,
                         ::testing::Values(EzdxfFile{"R2000", "gbk"}, EzdxfFile{"R2004", "gbk"},
                                           EzdxfFile{"R2018", "-"}),
                         [](const auto& info) { return std::string(info.param.version); });

namespace {

// Prints its layout count before saving, so that the test can compare it with the count after our
// round trip.
const char* kUnknownKindsScript = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
msp.add_line((0, 0), (1, 1))
print("layouts", len(doc.objects.query("LAYOUT")))
doc.saveas(sys.argv[1])
)PY";

const std::string kReadBackScript = kAuditedDrawing + R"PY(
msp = doc.modelspace()
print("faces", len(msp.query("3DFACE")), "lines", len(msp.query("LINE")))
print("layouts", len(doc.objects.query("LAYOUT")))
print("vertex", tuple(msp.query("3DFACE")[0].dxf.vtx1))
)PY";

}  // namespace

// Reads a drawing holding a 3DFACE and layout objects, saves it, and has ezdxf audit and measure
// the result. Although the saved name ends in .dwg, ezdxf.readfile opens it, so the content is
// DXF.
TEST_F(DxfTest, RecordsOfUnknownKindsAreWrittenBackUnchanged) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  const std::string made = pfRunPython(dir, kUnknownKindsScript, dir.HostFile("in.dxf"));
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("in.dxf").c_str())) << made;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("out.dwg").c_str()));
  const std::string out = pfRunPython(dir, kReadBackScript, dir.HostFile("out.dwg"));
  EXPECT_NE(std::string::npos, out.find("errors 0\n")) << out;
  EXPECT_NE(std::string::npos, out.find("faces 1 lines 1\n")) << out;
  // Everything the first script printed from "layouts" on, such as "layouts 2" and its newline,
  // must appear again in the second script's output.
  EXPECT_NE(std::string::npos, out.find(made.substr(made.find("layouts")))) << made << out;
  EXPECT_NE(std::string::npos, out.find("vertex (1.0, 0.0, 0.0)")) << out;
}
