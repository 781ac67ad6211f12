// End-to-end runs of the host opening drawings whose blocks go wrong: a block that inserts itself, directly or
// through another, is refused with the line and the block's name and the host goes on with a new drawing; a
// drawing of blocks nested a thousand deep opens and saves whole, and one nested deeper is refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "TempDir.h"
#include "TextSearch.h"

namespace {

// A drawing of blocks, each with a line and the INSERTs of the blocks it names, and model space inserting those
// named last.
struct BlockPlan {
  std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
  std::vector<std::string> inModelSpace;
};

std::string DrawingOf(const BlockPlan& plan) {
  std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n";
  for (const auto& block : plan.blocks) text += "  0\nBLOCK_RECORD\n  2\n" + block.first + "\n";
  text += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n";
  auto insert = [](const std::string& name) { return "  0\nINSERT\n  8\n0\n  2\n" + name + "\n 10\n1\n 20\n0\n"; };
  for (const auto& [name, inserted] : plan.blocks) {
    text += "  0\nBLOCK\n  2\n" + name + "\n 10\n0\n 20\n0\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    for (const std::string& other : inserted) text += insert(other);
    text += "  0\nENDBLK\n";
  }
  text += "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  for (const std::string& name : plan.inModelSpace) text += insert(name);
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

class HostDrawingInput : public ::testing::Test {
 protected:
  // Runs the copy's host without plug-ins on the drawing; what the command line showed.
  std::string runOn(const std::string& drawing, const std::string& script) {
    dir.Write("Program/support/acad.rx", "");
    return install.RunHost(script, dir.WindowsFile(drawing), &status, "HOME=" + dir.HostPath());
  }

  std::string log() const { return dir.Exists("platform.log") ? dir.Read("platform.log") : std::string(); }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  int status = -1;
};

}  // namespace

// A block inserting itself, two inserting each other, and a block inserting itself that nothing inserts: each
// drawing is refused with the line of the INSERT that closes the circle and the blocks on it; the host goes on with
// a new drawing, draws and saves it.
TEST_F(HostDrawingInput, ABlockThatInsertsItselfIsRefusedAndTheHostGoesOn) {
  const struct {
    const char* name;
    BlockPlan plan;
    const char* logged;
  } cases[] = {
      {"self",
       {{{"LOOP", {"LOOP"}}}, {"LOOP"}},
       "error in BLOCKS section on line 46: the block \"LOOP\" inserts itself: \"LOOP\" inserts \"LOOP\""},
      {"pair",
       {{{"A", {"B"}}, {"B", {"A"}}}, {"A"}},
       "error in BLOCKS section on line 82: the block \"A\" inserts itself: \"A\" inserts \"B\" inserts \"A\""},
      {"defined", {{{"LOOP", {"LOOP"}}}, {}}, "error in BLOCKS section on line 46: the block \"LOOP\" inserts itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string drawing = std::string(c.name) + ".dxf", saved = std::string(c.name) + "-new.dxf";
    dir.Write(drawing, DrawingOf(c.plan));
    dir.Write("platform.log", "");
    const std::string out = runOn(drawing, "LINE 0,0 10,10 \nSAVEAS " + dir.WindowsFile(saved) + "\n");
    EXPECT_EQ(0, status) << out;
    EXPECT_TRUE(contains(out, "The drawing " + dir.WindowsFile(drawing) + " cannot be opened")) << out;
    EXPECT_TRUE(contains(log(), c.logged)) << log();
    EXPECT_EQ(DrawingOf(c.plan), dir.Read(drawing));
    if (pfHaveEzdxf()) {
      EXPECT_EQ("LINE\n", pfRunPython(dir,
                                      "import ezdxf, sys\n"
                                      "print(*(e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace()))\n",
                                      dir.HostFile(saved)));
    }
  }
}

// Blocks each inserting the next: 1,000 levels open and save whole, and another reader finds every block and the
// chain; 30,000 levels are refused at the block that goes one level too deep, and the host goes on.
TEST_F(HostDrawingInput, DeeplyNestedBlocksOpenOrAreRefusedWithTheirLine) {
  const struct {
    int depth;
    bool opens;
  } cases[] = {{1000, true}, {30000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    BlockPlan plan;
    for (int i = 0; i < c.depth; ++i)
      plan.blocks.push_back({"N" + std::to_string(i), i + 1 < c.depth
                                                          ? std::vector<std::string>{"N" + std::to_string(i + 1)}
                                                          : std::vector<std::string>{}});
    plan.inModelSpace = {"N0"};
    const std::string drawing = "nested" + std::to_string(c.depth) + ".dxf";
    dir.Write(drawing, DrawingOf(plan));
    dir.Write("platform.log", "");
    const std::string out = runOn(drawing, "CIRCLE 0,0 5\nSAVEAS " + dir.WindowsFile("saved.dxf") + "\n");
    EXPECT_EQ(0, status) << out;
    EXPECT_EQ(!c.opens, contains(out, "The drawing " + dir.WindowsFile(drawing) + " cannot be opened")) << out;
    if (!c.opens) {
      // The INSERT of N28999 in N28998: each block takes 32 lines after the 16 + 4 per block before the first.
      const int block = c.depth - 1 - 1001, line = 16 + 4 * c.depth + 32 * block + 26;
      EXPECT_TRUE(contains(log(), "error in BLOCKS section on line " + std::to_string(line) + ": the block \"N" +
                                      std::to_string(block) + "\" holds blocks nested more than 1000 deep"))
          << log();
    }
    if (!pfHaveEzdxf()) continue;
    const std::string read = pfRunPython(dir, R"PY(
import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1])
blocks = [b for b in doc.blocks if not b.is_any_layout]
inserts = sum(len(b.query("INSERT")) for b in blocks)
print("blocks", len(blocks), "inserts", inserts, "model", *sorted(e.dxftype() for e in doc.modelspace()))
)PY",
                                         dir.HostFile("saved.dxf"));
    EXPECT_EQ(c.opens ? "blocks 1000 inserts 999 model CIRCLE INSERT\n" : "blocks 0 inserts 0 model CIRCLE\n", read);
  }
}
