// End-to-end runs of the host with Korvel on a copy of the installation: the settings and code tables reach the
// plug-ins that read them, the managed layers appear in the drawing, Korvel unloads (writing the wire types back)
// and loads again, and it finds its database without the command plug-in.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"
#include "windows.h"

namespace {

typedef std::vector<std::string> Row;

// The rows of a query on a database file, each column as text ("" for NULL).
std::vector<Row> query(const std::string& file, const std::string& sql) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      Row row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::string loadScalar(const std::string& file, const std::string& sql) {
  const std::vector<Row> rows = query(file, sql);
  return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

// DevSet by Name (UTF-8).
std::map<std::string, Row> wireTypes(const std::string& file) {
  std::map<std::string, Row> byName;
  for (const Row& row : query(file, "SELECT Name, Type, Wid, Col, DevDimId, ByLayer FROM DevSet"))
    byName[row[0]] = Row(row.begin() + 1, row.end());
  return byName;
}

std::string format(const char* pattern, double a, double b) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// The map sizes that TABLESHOW prints, from the database: one entry per distinct key of each table.
std::string expectedMaps(const std::string& db) {
  const struct {
    const char* label;
    const char* table;
    const char* key;
  } maps[] = {
      {"DevSet", "DevSet", "Name"},
      {"LoopId", "LoopId", "Code"},
      {"LaySite", "LaySite", "Code"},
      {"DevSpec", "DevSpec", "Code"},
      {"DevMethod", "DevMethod", "Code"},
      {"DevProp", "DevProp", "Type"},
      {"DevDim", "DevDim", "ID"},
      {"DevGrade", "DevGrade", "Code"},
      {"DevPortInfoTbl", "DevPortInfoTbl", "ID"},
      {"InDoorDevTbl", "InDoorDevTbl", "ID"},
      {"FacInfoTbl", "FacInfoTbl", "FacCode"},
      {"scale", "scale", "ID"},
      {"layerMgr", "layerMgr", "id"},
      {"commonDevProp", "commonDevProp", "ID"},
      {"devState", "devState", "ID"},
      {"FONT", "FONT", "ID"},
      {"CLASS", "CLASS", "ID"},
      {"TYPE", "TYPE", "ID"},
      {"MODEL", "MODEL", "ID"},
      {"FLOOR", "FLOOR", "ID"},
  };
  std::string line = "[maps]";
  for (const auto& map : maps)
    line += std::string(" ") + map.label + "=" +
            loadScalar(db, std::string("SELECT COUNT(DISTINCT ") + map.key + ") FROM " + map.table);
  return line;
}

class KorvelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    database = install.HostFile("support/TwDb.mdb");
    const std::string settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("Scale", "Scale", "3", settings.c_str()));
    dir.Write("plan.dxf", readFixture());
  }

  std::string readFixture() {
    std::string text;
    if (FILE* file = std::fopen(VALMO_TEST_SOURCE_DIR "/host/fixtures/device-layer.dxf", "rb")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
      std::fclose(file);
    }
    return text;
  }

  // Runs the copy's host on the fixture drawing with the script (GBK) and the plug-ins listed. The probe, built
  // outside the copy, is loaded after the copy's Korvel, to which it then links by name.
  std::string run(const std::string& acadRx, const std::string& script) {
    dir.Write("Program/support/acad.rx", acadRx);
    // No toolbars: the pictures are of the drawing view as it stands with no bar docked at the frame's edges.
    EXPECT_EQ("", SqlExec(dir.HostFile("Program/support/TwDb.mdb"), "DELETE FROM S_CmdType;"));
    return install.RunHost(PfGbkToUtf8(script), dir.WindowsFile("plan.dxf"), &status);
  }

  std::string probe() const {
    std::string path = "Z:" VALMO_KORVEL_PROBE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  std::string scalesLine() const {
    const std::vector<Row> row = query(database, "SELECT tuZiScale, blkScale FROM scale WHERE ID = 3");
    if (row.empty()) return "no scale row 3";
    return format("[scales] tuZiScale=%g blkScale=%g", std::stod(row[0][0]), std::stod(row[0][1]));
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string database;
  int status = -1;
};

const char kAdded[] = "测试线";

TEST_F(KorvelLoad, TablesReachThePlugInsAndWireTypesSurviveAnUnloadAndALoad) {
  const std::map<std::string, Row> before = wireTypes(database);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(0u, before.count(PfGbkToUtf8(kAdded)));
  const std::string changed = before.begin()->first;  // UTF-8
  const std::string mapsBefore = expectedMaps(database);

  const std::string out =
      run(std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_KORVEL_PROBE + "\n",
          std::string("ARX ?\nTABLESHOW ") + kAdded + "\nTABLEEDIT " + kAdded + " " + PfUtf8ToGbk(changed) +
              "\nARX U Korvel.arx\nARX L Korvel.arx\nTABLESHOW " + kAdded + "\nSAVEAS " + dir.WindowsFile("saved.dxf") +
              "\nPNGOUT " + dir.WindowsFile("saved.png") + "\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Korvel.arx successfully unloaded.")) << out;
  EXPECT_TRUE(contains(out, "Korvel.arx successfully loaded.")) << out;
  EXPECT_FALSE(contains(out, PfGbkToUtf8("连接数据库"))) << out;
  EXPECT_FALSE(contains(dir.Read("platform.log"), PfGbkToUtf8("连接数据库"))) << dir.Read("platform.log");

  // The settings' scale row, the tables as the database holds them, and after the reload the added wire type.
  EXPECT_EQ(2u, occurrences(out, scalesLine())) << out;
  const size_t reload = out.find("Korvel.arx successfully loaded.");
  ASSERT_NE(std::string::npos, reload) << out;
  EXPECT_TRUE(contains(out.substr(0, reload), mapsBefore)) << mapsBefore << "\n" << out;
  EXPECT_TRUE(contains(out.substr(0, reload), PfGbkToUtf8("[wire 测试线] none"))) << out;
  std::string mapsAfter = mapsBefore;
  const std::string devSet = "DevSet=" + std::to_string(before.size());
  mapsAfter.replace(mapsAfter.find(devSet), devSet.size(), "DevSet=" + std::to_string(before.size() + 1));
  EXPECT_TRUE(contains(out.substr(reload), mapsAfter)) << mapsAfter << "\n" << out;
  EXPECT_TRUE(contains(out.substr(reload), PfGbkToUtf8("[wire 测试线] Continuous|0.4|5|UTP-测试|TW-数据线"))) << out;

  // DevSet: the added row, the changed one updated by its Name, the others as they were.
  std::map<std::string, Row> expected = before;
  expected[PfGbkToUtf8(kAdded)] = Row{"Continuous", "0.4", "5", PfGbkToUtf8("UTP-测试"), PfGbkToUtf8("TW-数据线")};
  expected[changed][1] = "0.8";
  expected[changed][2] = "3";
  EXPECT_EQ(expected, wireTypes(database));

  // The layers the layer table asks for, coloured by their place in it; the one the drawing had keeps its red.
  if (pfHaveEzdxf()) {
    const std::string layers = pfRunPython(dir,
                                           "import ezdxf, sys\n"
                                           "doc = ezdxf.readfile(sys.argv[1])\n"
                                           "for l in doc.layers: print('layer', l.dxf.name, l.dxf.color)\n",
                                           dir.HostFile("saved.dxf"));
    int place = 0;
    for (const Row& row : query(database, "SELECT layName, isLoad FROM layerMgr ORDER BY id")) {
      if (row[1] == "F") {
        EXPECT_FALSE(contains(layers, "layer " + row[0] + " ")) << layers;
        continue;
      }
      const int colour = row[0] == PfGbkToUtf8("TW-设备") ? 1 : (10 * place) % 255 == 0 ? 7 : (10 * place) % 255;
      EXPECT_TRUE(contains(layers, "layer " + row[0] + " " + std::to_string(colour) + "\n")) << row[0] << layers;
      ++place;
    }
  }
  // The line from (0,0) to (400,300) on the red layer, zoomed to its extents: red through the middle of the
  // picture, and nothing but red lit there.
  const std::string stats = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " +
                                     dir.HostFile("saved.png") + " 380,280,420,320");
  int white = -1, red = -1, other = -1;
  ASSERT_EQ(3,
            std::sscanf(stats.c_str(), "size 800 600\n380,280,420,320 white %d red %d other %d", &white, &red, &other))
      << stats;
  EXPECT_GT(red, 20) << stats;
  EXPECT_EQ(0, white + other) << stats;
}

// Loaded alone, before anyone names a database, Korvel reads the one installed beside it; unloaded alone it is
// unmapped, and the drawing closed afterwards calls nothing of it.
TEST_F(KorvelLoad, AloneItReadsTheDatabaseBesideItAndIsUnmappedAtUnload) {
  const std::map<std::string, Row> before = wireTypes(database);
  const std::string out = run("Korvel.arx\n", "ARX ?\nARX L " + probe() + "\nTABLESHOW " + kAdded +
                                                  "\nARX U KorvelProbe.arx\nARX U Korvel.arx\nARX ?\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "Loaded ObjectARX applications:\n" + install.ProgramWindows() + "\\Korvel.arx\n")) << out;
  EXPECT_TRUE(contains(out, scalesLine())) << out;
  EXPECT_TRUE(contains(out, expectedMaps(database))) << out;
  EXPECT_TRUE(contains(out, "Korvel.arx successfully unloaded.\nCommand: ARX\n")) << out;
  // The host's double-click editing module that Korvel loaded stays, as the host's own.
  EXPECT_TRUE(
      contains(out, "Loaded ObjectARX applications:\n" + install.ProgramWindows() + "\\ACDBLCLKEDITPE.ARX\nCommand:"))
      << out;
  EXPECT_FALSE(contains(out, PfGbkToUtf8("连接数据库"))) << out;
  EXPECT_FALSE(contains(dir.Read("platform.log"), PfGbkToUtf8("连接数据库"))) << dir.Read("platform.log");
  EXPECT_EQ(before, wireTypes(database));
}

}  // namespace
