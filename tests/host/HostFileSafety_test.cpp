// End-to-end runs of the host on a copy of the installation where files are at stake: a save keeps the mode of the
// drawing it replaces and refuses one the user may not write, a temporary left by a killed save goes with the next
// save and one another save holds stays its own, and a plug-in cut short is named while the host goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "TempDir.h"
#include "TextSearch.h"

namespace {

constexpr char kOldDrawing[] = "an old drawing, not DXF\n";
constexpr char kOtherFile[] = "a file of someone else\n";

unsigned modeOf(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0u;
}

class HostFileSafety : public ::testing::Test {
 protected:
  // Runs the copy's host without plug-ins: a line drawn, then SAVEAS to each drawing named, in order.
  std::string saveLineAs(std::initializer_list<const char*> drawings) {
    dir.Write("Program/support/acad.rx", "");
    std::string script = "LINE 0,0 10,10 \n";
    for (const char* name : drawings) script += std::string("SAVEAS ") + dir.WindowsFile(name) + "\n";
    return install.RunHost(script, "", &status, "HOME=" + dir.HostPath());
  }

  void writeWithMode(const std::string& name, const std::string& text, mode_t mode) {
    dir.Write(name, text);
    ASSERT_EQ(0, chmod(dir.HostFile(name).c_str(), mode));
  }

  // Runs the copy's host without plug-ins on the drawing with the script.
  std::string runOn(const std::string& drawing, const std::string& script) {
    dir.Write("Program/support/acad.rx", "");
    return install.RunHost(script, dir.WindowsFile(drawing), &status, "HOME=" + dir.HostPath());
  }

  // The kinds of the entities of a drawing's model space, as ezdxf reads them ("CIRCLE LINE"); empty without ezdxf.
  std::string ezdxfKinds(const std::string& name) {
    return pfRunPython(dir,
                       "import ezdxf, sys\n"
                       "print(*sorted(e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace()))\n",
                       dir.HostFile(name));
  }

  bool savedWithTheLine(const std::string& name) {
    const std::string text = dir.Exists(name) ? dir.Read(name) : "";
    return contains(text, "\nLINE\n") && contains(text, "\nEOF\n");
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  int status = -1;
};

}  // namespace

// A drawing only its owner may read stays so when saved over; one whose owner may not write it is refused, even to
// a user the system lets write anything, and is left as it was.
TEST_F(HostFileSafety, ASaveKeepsTheDrawingsModeAndRefusesAReadOnlyOne) {
  const struct {
    const char* name;
    mode_t mode;
    bool replaced;
  } cases[] = {{"private.dxf", 0600, true},
               {"group.dxf", 0640, true},
               {"readonly.dxf", 0444, false},
               {"ownerreadonly.dxf", 0466, false}};
  for (const auto& drawing : cases) writeWithMode(drawing.name, kOldDrawing, drawing.mode);
  const std::string out = saveLineAs({"private.dxf", "group.dxf", "readonly.dxf", "ownerreadonly.dxf"});
  EXPECT_EQ(0, status) << out;
  for (const auto& drawing : cases) {
    SCOPED_TRACE(drawing.name);
    EXPECT_EQ(drawing.mode, modeOf(dir.HostFile(drawing.name)));
    EXPECT_EQ(drawing.replaced, savedWithTheLine(drawing.name));
    EXPECT_EQ(!drawing.replaced, dir.Read(drawing.name) == kOldDrawing);
    EXPECT_EQ(!drawing.replaced, contains(out, "The drawing cannot be saved as " + dir.WindowsFile(drawing.name) +
                                                   ": the file is read-only."))
        << out;
    EXPECT_FALSE(dir.Exists(std::string(drawing.name) + ".pfsave"));
  }
}

// As a user without rights to a drawing in a folder everyone may write: the drawing is not replaced. A temporary
// left there by a killed save of another user, read-only, does not stand in the way of the next save.
TEST_F(HostFileSafety, AUserWithoutRightsToADrawingCannotReplaceIt) {
  if (getuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs to start the host as nobody";
  ASSERT_EQ(0, chmod(dir.HostPath().c_str(), 0777));
  writeWithMode("theirs.dxf", kOldDrawing, 0644);
  writeWithMode("mine.dxf", kOldDrawing, 0666);
  writeWithMode("mine.dxf.pfsave", "half a drawing", 0444);
  install.RunThrough("/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups");
  const std::string out = saveLineAs({"theirs.dxf", "mine.dxf"});
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(dir.Read("theirs.dxf") == kOldDrawing) << "replaced";
  EXPECT_EQ(0644u, modeOf(dir.HostFile("theirs.dxf")));
  EXPECT_TRUE(
      contains(out, "The drawing cannot be saved as " + dir.WindowsFile("theirs.dxf") + ": the file is read-only."))
      << out;
  EXPECT_TRUE(savedWithTheLine("mine.dxf")) << out;
  EXPECT_EQ(0666u, modeOf(dir.HostFile("mine.dxf")));
  EXPECT_FALSE(dir.Exists("mine.dxf.pfsave"));
}

// A temporary left in the way, even a link to another file, goes with the next save and takes nothing with it; a
// temporary another save holds (locked) is that save's: this one is refused and leaves both files alone.
TEST_F(HostFileSafety, ATemporaryInTheWayIsRemovedUnlessAnotherSaveHoldsIt) {
  dir.Write("other.txt", kOtherFile);
  dir.Write("plan.dxf", kOldDrawing);
  std::filesystem::create_symlink(dir.HostFile("other.txt"), dir.HostFile("plan.dxf.pfsave"));
  std::string out = saveLineAs({"plan.dxf"});
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(savedWithTheLine("plan.dxf")) << out;
  EXPECT_FALSE(std::filesystem::is_symlink(dir.HostFile("plan.dxf")));
  EXPECT_TRUE(dir.Read("other.txt") == kOtherFile) << "overwritten";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.HostFile("plan.dxf.pfsave"))));

  dir.Write("held.dxf", kOldDrawing);
  install.RunThrough("/usr/bin/flock " + dir.HostFile("held.dxf.pfsave"));
  out = saveLineAs({"held.dxf"});
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(contains(out, "The drawing cannot be saved as " + dir.WindowsFile("held.dxf"))) << out;
  EXPECT_TRUE(dir.Read("held.dxf") == kOldDrawing) << "replaced";
  EXPECT_EQ("", dir.Read("held.dxf.pfsave"));
}

// A drawing opened through a symbolic link, or a chain of them into another folder, is saved to the drawing the
// links name: the links stay links, and the drawing holds what was added.
TEST_F(HostFileSafety, ASaveThroughASymbolicLinkWritesTheDrawingItNames) {
  std::filesystem::create_directories(dir.HostFile("plans"));
  const struct {
    const char* opened;
    std::vector<std::pair<const char*, const char*>> links;  // link, what it names
    const char* drawing;
  } cases[] = {
      {"link.dxf", {{"link.dxf", "plan.dxf"}}, "plan.dxf"},
      {"chain.dxf", {{"chain.dxf", "plans/next.dxf"}, {"plans/next.dxf", "../plans/floor.dxf"}}, "plans/floor.dxf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    saveLineAs({c.drawing});
    ASSERT_TRUE(savedWithTheLine(c.drawing));
    for (const auto& [link, named] : c.links) std::filesystem::create_symlink(named, dir.HostFile(link));
    const std::string out = runOn(c.opened, "CIRCLE 0,0 5\nQSAVE\n");
    EXPECT_EQ(0, status) << out;
    for (const auto& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(dir.HostFile(link.first))) << link.first;
    EXPECT_TRUE(contains(dir.Read(c.drawing), "\nCIRCLE\n")) << out;
    if (pfHaveEzdxf()) {
      EXPECT_EQ("CIRCLE LINE\n", ezdxfKinds(c.drawing));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.HostFile(c.drawing) + ".pfsave")));
  }
}

// A user the system lets save someone else's drawing leaves it theirs: its owner, group and mode stay.
TEST_F(HostFileSafety, ASaveOfSomeoneElsesDrawingKeepsItsOwner) {
  if (getuid() != 0) GTEST_SKIP() << "needs a user who may save another user's file";
  saveLineAs({"theirs.dxf"});
  ASSERT_EQ(0, chown(dir.HostFile("theirs.dxf").c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(dir.HostFile("theirs.dxf").c_str(), 0664));
  const std::string out = runOn("theirs.dxf", "CIRCLE 0,0 5\nQSAVE\n");
  EXPECT_EQ(0, status) << out;
  struct stat saved {};
  ASSERT_EQ(0, stat(dir.HostFile("theirs.dxf").c_str(), &saved));
  EXPECT_EQ(65534u, saved.st_uid);
  EXPECT_EQ(65534u, saved.st_gid);
  EXPECT_EQ(0664u, unsigned(saved.st_mode & 07777));
  EXPECT_TRUE(contains(dir.Read("theirs.dxf"), "\nCIRCLE\n")) << out;
}

// What a killed save left beside a drawing goes when the drawing is opened, though nothing is saved; one another
// save holds stays that save's. The drawing is left as it was.
TEST_F(HostFileSafety, OpeningADrawingClearsWhatAKilledSaveLeft) {
  const struct {
    const char* drawing;
    bool held;
  } cases[] = {{"left.dxf", false}, {"held.dxf", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    saveLineAs({c.drawing});
    const std::string before = dir.Read(c.drawing);
    const std::string left = std::string(c.drawing) + ".pfsave";
    dir.Write(left, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n");
    install.RunThrough(c.held ? "/usr/bin/flock " + dir.HostFile(left) : "");
    const std::string out = runOn(c.drawing, "");
    install.RunThrough("");
    EXPECT_EQ(0, status) << out;
    EXPECT_FALSE(contains(out, "cannot be opened")) << out;
    EXPECT_EQ(c.held, dir.Exists(left));
    EXPECT_TRUE(dir.Read(c.drawing) == before) << "changed";
  }
}

// A plug-in cut short, or a library it needs, would fault inside the loader: the host names the plug-in it could not
// load, the log the file that is damaged, and the script goes on.
TEST_F(HostFileSafety, APlugInCutShortIsNamedAndTheHostGoesOn) {
  const struct {
    const char* file;
    bool half;  // else cut to 1,000 bytes
  } cases[] = {{"Korvel.arx", true}, {"Hollis.dll", false}};
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged.file);
    TempDir own;
    const InstallationCopy copy(own, VALMO_PROGRAM_DIR);
    const std::string file = copy.HostFile(damaged.file);
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, damaged.half ? size / 2 : 1000);
    int exit = -1;
    const std::string out = copy.RunHost("LINE 0,0 10,10 \nSAVEAS " + own.WindowsFile("after.dxf") + "\n", "", &exit,
                                         "HOME=" + own.HostPath());
    EXPECT_EQ(0, exit) << out;
    for (const char* plugIn : {"Sabrin.arx", "Korvel.arx"})
      EXPECT_TRUE(contains(out, "AcRxDynamicLinker failed to load '" + copy.ProgramWindows() + "\\" + plugIn + "'"))
          << out;
    EXPECT_TRUE(contains(own.Read("platform.log"), file + ": ")) << own.Read("platform.log");
    EXPECT_TRUE(contains(own.Read("after.dxf"), "\nLINE\n")) << out;
  }
}
