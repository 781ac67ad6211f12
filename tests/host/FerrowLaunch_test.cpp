// End-to-end runs of the launcher Ferrow.exe in a copy of the installation, with the copy's host registered in the
// test's own registry, its own runtime folder, log and automation file (the login answered with OK, the splash let
// run). The user starts the system: one host of the copy starts on the system's folders, Sabrin and Korvel load, the
// splash closes when Sabrin says so, and commands typed into the host's input draw and save. Started again while
// that host runs minimised, Ferrow only shows its frame again; started while another launcher waits, it does nothing.
// A host that cannot be executed is reported and nothing waits for it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "pftext.h"

namespace {

namespace fs = std::filesystem;

const char kFerrowRunningMarker[] = "KP-VARDO-3AC01994-FD16-4F4F-9BA7-A5F27AE8CC76";
const char kFerrowStartupEvent[] = "vmk_{62B6D001-7766-4f51-BBD8-58549A777A7A}";
const char kFerrowFrameTitle[] = "ZelvanTessaly- 20100101";
const char kFerrowAcadKey[] = "Software\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:804";

bool ferrowContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t ferrowCount(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The first line of the text that holds the part, from the position given on; empty when none does.
std::string ferrowLineWith(const std::string& text, const std::string& part, size_t* at) {
  const size_t found = text.find(part, *at);
  if (found == std::string::npos) return "";
  const size_t start = text.rfind('\n', found) == std::string::npos ? 0 : text.rfind('\n', found) + 1;
  const size_t end = text.find('\n', found);
  *at = end == std::string::npos ? text.size() : end;
  return text.substr(start, *at - start);
}

std::string ferrowTrimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The white and the other lit pixels in each rectangle of a picture, given as {left, top, right, bottom} pixels from
// the picture's middle; nothing for a picture that cannot be read.
std::vector<std::pair<int, int>> ferrowLitPixels(const std::string& picture,
                                                 const std::vector<std::vector<int>>& rects) {
  int width = 0, height = 0;
  const std::string size = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + picture);
  if (std::sscanf(size.c_str(), "size %d %d", &width, &height) != 2) return {};
  std::string command = "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + picture;
  for (const std::vector<int>& r : rects)
    command += " " + std::to_string(width / 2 + r[0]) + "," + std::to_string(height / 2 + r[1]) + "," +
               std::to_string(width / 2 + r[2]) + "," + std::to_string(height / 2 + r[3]);
  std::istringstream stats(RunShell(command));
  std::vector<std::pair<int, int>> lit;
  for (std::string line; std::getline(stats, line);) {
    char rect[64] = "";
    int white = 0, red = 0, other = 0;
    if (std::sscanf(line.c_str(), "%63s white %d red %d other %d", rect, &white, &red, &other) == 4)
      lit.push_back({white, red + other});
  }
  return lit;
}

// Waits up to the time given for the condition; true when it came.
bool ferrowAwait(const std::function<bool()>& condition, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A running host as the system sees it: its process id, arguments, current folder.
struct FerrowHostProcess {
  int pid = 0;
  std::vector<std::string> arguments;  // argv[0] first
  std::string folder;
};

std::vector<std::string> ferrowSplitNul(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c != '\0') {
      part += c;
    } else {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// The processes running the program file given (the copy's acad.exe), from the kernel's process table.
std::vector<FerrowHostProcess> ferrowProcessesOf(const std::string& program) {
  std::vector<FerrowHostProcess> found;
  std::error_code error;
  const fs::path wanted = fs::canonical(program, error);
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    if (fs::read_symlink(entry.path() / "exe", ignored) != wanted) continue;
    FerrowHostProcess process;
    process.pid = std::stoi(name);
    process.arguments = ferrowSplitNul(ReadWholeFile((entry.path() / "cmdline").string()));
    process.folder = fs::read_symlink(entry.path() / "cwd", ignored).string();
    found.push_back(process);
  }
  return found;
}

// Ferrow started with a pipe as its standard input, which the host it starts inherits: what the test writes there
// the host reads as typed commands, and closing it ends the host.
class FerrowPipe {
 public:
  explicit FerrowPipe(const std::string& command) : pipe_(popen(command.c_str(), "w")) {}
  ~FerrowPipe() { close(); }
  FerrowPipe(const FerrowPipe&) = delete;
  FerrowPipe& operator=(const FerrowPipe&) = delete;

  bool open() const { return pipe_ != nullptr; }
  void type(const std::string& utf8) {
    if (pipe_ == nullptr) return;
    std::fputs(utf8.c_str(), pipe_);
    std::fflush(pipe_);
  }
  // Ends the input; waits for Ferrow (not for the host, which outlives it).
  void close() {
    if (pipe_ != nullptr) pclose(pipe_);
    pipe_ = nullptr;
  }

 private:
  FILE* pipe_;
};

class FerrowLaunch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }

  void SetUp() override {
    dir.Write("answers", "Dialog:#131=IDOK\nDialog:#102=RUN\n");
    registerHost();
  }

  void TearDown() override {
    dir.Write("release");
    // A host left running by a failed check is ended here; it is this test's own child's child.
    for (const FerrowHostProcess& host : hosts()) kill(host.pid, SIGKILL);
    if (HasFailure()) std::printf("--- out\n%s\n--- log\n%s\n", output().c_str(), log("platform.log").c_str());
  }

  // The variables every program of the run sees: the test's runtime folder, registry, key file, answers, a log.
  std::string environment(const std::string& log = "platform.log") const {
    return "env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") + " PLATFORM_REGISTRY_FILE=" + dir.HostFile("registry") +
           " PLATFORM_USER_KEY_FILE=" + dir.HostFile("userkey") +
           " PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers") + " PLATFORM_LOG_FILE=" + dir.HostFile(log) + " ";
  }

  void registerHost() {
    int status = -1;
    const std::string out = RunShell(
        "cd " + dir.HostPath() + " && " + environment("register.log") + install.Acad() + " /register", &status);
    ASSERT_EQ(0, status) << out;
  }

  // What the other program on the desktop answers (one line); its exit status in *status.
  std::string peer(const std::string& question, int* status = nullptr) const {
    return ferrowTrimmed(RunShell(environment("peer.log") + VALMO_DESKTOP_PEER " " + question, status));
  }

  std::string ferrowCommand(const std::string& log, const std::string& tag) const {
    return "cd " + dir.HostPath() + " && " + environment(log) + install.HostFile("Ferrow.exe") + " > " +
           dir.HostFile(tag + ".out") + " 2>&1; echo $? > " + dir.HostFile(tag + ".rc");
  }

  // Runs Ferrow to its end with no input; its exit status, its output and its log are the tag's files.
  void runFerrow(const std::string& tag) { RunShell(ferrowCommand(tag + ".log", tag) + " < /dev/null"); }

  std::vector<FerrowHostProcess> hosts() const { return ferrowProcessesOf(install.Acad()); }
  std::string output() const { return dir.Exists("first.out") ? dir.Read("first.out") : ""; }
  std::string log(const std::string& name) const { return dir.Exists(name) ? dir.Read(name) : ""; }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
};

TEST_F(FerrowLaunch, StartsOneHostThenShowsItAgainAndLeavesWhileAnotherLauncherWaits) {
  // The profile's support path, which follows the system's own folders.
  const std::string profiles = std::string(kFerrowAcadKey) + "\\Profiles";
  const std::string profile = peer("regget HKCU '" + profiles + "' ''");
  const std::string mine = dir.WindowsFile("mine");
  int status = -1;
  peer("regset HKCU '" + profiles + "\\" + profile + "\\General' ACAD '" + install.ProgramWindows() + "\\support;" +
           mine + ";'",
       &status);
  ASSERT_EQ(0, status) << profile;
  // The login remembered by an older launcher: the version, the user, the save flag, the password as plain text.
  const std::string database = install.HostFile("support/TwDb.mdb");
  ASSERT_EQ("", SqlExec(database, std::string("UPDATE startApp SET Name='张三', Value='geheim-1' WHERE ID='Login'; "
                                              "UPDATE startApp SET Name='1', Value='CAD2004' WHERE ID='cadVer'")));

  // 1. Ferrow starts the host and ends under its splash once Sabrin has loaded.
  const auto started = std::chrono::steady_clock::now();
  FerrowPipe input(ferrowCommand("platform.log", "first"));
  ASSERT_TRUE(input.open());
  ASSERT_TRUE(ferrowAwait([&] { return dir.Exists("first.rc"); }, 90000)) << "Ferrow did not end";
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
  // The launcher's splash gives up after 60 s (FERROW_SPLASH_TIME_LIMIT): ending sooner shows Sabrin's signal ended it,
  // however slow a busy machine made the start.
  EXPECT_LT(seconds.count(), 60) << "the splash waited for its time bound";
  EXPECT_EQ("0", ferrowTrimmed(dir.Read("first.rc")));
  const std::vector<FerrowHostProcess> running = hosts();
  ASSERT_EQ(1u, running.size());
  const std::string program = install.ProgramWindows();
  const std::vector<std::string> arguments{
      "", "/s", program + ";" + program + "\\fonts;" + program + "\\support;" + program + "\\support;" + mine + ";"};
  EXPECT_EQ(arguments, running[0].arguments);
  EXPECT_EQ(fs::canonical(install.ProgramHost()).string(), running[0].folder);
  EXPECT_EQ("exists", peer("exists " + std::string(kFerrowRunningMarker)));
  EXPECT_EQ("absent", peer("exists '" + std::string(kFerrowStartupEvent) + "'"));
  const std::string firstLog = log("platform.log");
  EXPECT_EQ(1u, ferrowCount(firstLog, PfGbkToUtf8("dialog #131 [用户登录] -> IDOK"))) << firstLog;
  EXPECT_FALSE(ferrowContains(firstLog, "cancelled")) << firstLog;
  EXPECT_FALSE(ferrowContains(firstLog, "MessageBox")) << firstLog;
  EXPECT_EQ(program, peer("regget HKLM 'Software\\Valmo\\Tw\\ForAutoCAD\\V1.00' SYSPATH"));
  const std::string frame = peer("frame Tessaly");
  EXPECT_EQ("pid " + std::to_string(running[0].pid) + " iconic 0 zoomed 0 title " + kFerrowFrameTitle, frame);
  // What the dialog showed stays remembered; the plain password is gone.
  EXPECT_EQ("1|CAD2004", SqlDump(database, "SELECT Name, Value FROM startApp WHERE ID='cadVer'"));
  EXPECT_EQ("张三", SqlDump(database, "SELECT Name FROM startApp WHERE ID='Login'"));
  // The plain password of the older database filled nothing; the empty one shown is now kept protected.
  const std::string password = SqlDump(database, "SELECT Value FROM startApp WHERE ID='Login'");
  EXPECT_FALSE(ferrowContains(password, "geheim")) << password;
  EXPECT_EQ("password []", peer("unprotect '" + password + "'")) << password;

  // 2. Commands typed into the host's input: the plug-ins in load order, a line saved with Korvel's layers, a picture.
  input.type("ARX ?\nLINE 0,0 1000,500 \nZOOM E\nSAVEAS " + dir.WindowsFile("typed.dxf") + "\nPNGOUT " +
             dir.WindowsFile("typed.png") + "\n");
  ASSERT_TRUE(ferrowAwait([&] { return dir.Exists("typed.png"); }, 30000)) << output();
  const std::string out = output();
  const size_t listing = out.find("Loaded ObjectARX applications:\n");
  ASSERT_NE(std::string::npos, listing) << out;
  const size_t sabrin = out.find(program + "\\Sabrin.arx\n", listing);
  const size_t korvel = out.find(program + "\\Korvel.arx\n", listing);
  EXPECT_NE(std::string::npos, sabrin) << out;
  EXPECT_LT(sabrin, korvel) << out;
  if (pfHaveEzdxf()) {
    const std::string drawing =
        pfRunPython(dir,
                    "import ezdxf, sys\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "for e in doc.modelspace():\n"
                    "  print('entity', e.dxftype(), e.dxf.layer, tuple(e.dxf.start), tuple(e.dxf.end))\n"
                    "for l in doc.layers: print('layer', l.dxf.name)\n",
                    dir.HostFile("typed.dxf"));
    EXPECT_TRUE(ferrowContains(drawing, "entity LINE 0 (0.0, 0.0, 0.0) (1000.0, 500.0, 0.0)\n")) << drawing;
    EXPECT_EQ(1u, ferrowCount(drawing, "entity ")) << drawing;
    const std::string loaded = SqlDump(database, "SELECT layName FROM layerMgr WHERE isLoad <> 'F' ORDER BY id");
    ASSERT_FALSE(loaded.empty());
    std::istringstream names(loaded);
    for (std::string name; std::getline(names, name);)
      EXPECT_TRUE(ferrowContains(drawing, "layer " + PfGbkToUtf8(name) + "\n")) << PfGbkToUtf8(name) << "\n" << drawing;
  }
  // The line zoomed to its extents runs through the picture's middle, down to the left at half the slope, in white;
  // above it nothing is lit.
  const std::vector<std::pair<int, int>> lit = ferrowLitPixels(
      dir.HostFile("typed.png"), {{-4, -4, 4, 4}, {-104, 46, -96, 54}, {96, -54, 104, -46}, {-100, -200, 100, -50}});
  ASSERT_EQ(4u, lit.size()) << "look at " << dir.HostFile("typed.png");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::make_pair(8, 0), lit[i]) << i;
  EXPECT_EQ(std::make_pair(0, 0), lit[3]);

  // 3. Ferrow started again while the host runs minimised: no dialog, no second host, the frame shown maximised.
  EXPECT_EQ("pid " + std::to_string(running[0].pid) + " iconic 1 zoomed 0 title " + kFerrowFrameTitle,
            peer("minimize Tessaly"));
  runFerrow("second");
  EXPECT_EQ("0", ferrowTrimmed(dir.Read("second.rc")));
  EXPECT_EQ("", log("second.log"));
  EXPECT_EQ("", dir.Read("second.out"));
  ASSERT_EQ(1u, hosts().size());
  EXPECT_EQ(running[0].pid, hosts()[0].pid);
  EXPECT_TRUE(ferrowAwait([&] { return ferrowContains(peer("frame Tessaly"), "iconic 0 zoomed 1"); }, 5000))
      << peer("frame Tessaly");

  // 4. The end of the input ends the host, and with it the running marker; a launcher waiting under its splash
  // (the start-up event held) makes the next Ferrow leave silently.
  input.close();
  EXPECT_TRUE(ferrowAwait([&] { return hosts().empty(); }, 20000)) << "the host did not end";
  EXPECT_EQ("absent", peer("exists " + std::string(kFerrowRunningMarker)));
  RunShell("(" + environment() + VALMO_DESKTOP_PEER " hold '" + kFerrowStartupEvent + "' " + dir.HostFile("release") +
           " > " + dir.HostFile("hold.out") + " 2>&1 &)");
  ASSERT_TRUE(ferrowAwait([&] { return ferrowContains(log("hold.out"), "created"); }, 10000)) << log("hold.out");
  runFerrow("third");
  EXPECT_EQ("0", ferrowTrimmed(dir.Read("third.rc")));
  EXPECT_EQ("", log("third.log"));
  EXPECT_EQ("", dir.Read("third.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(hosts().empty());
  dir.Write("release");
}

// 5. The copy's host cannot be executed: the user reads why, with what was to be started, and no splash waits for a
// host that never started.
TEST_F(FerrowLaunch, AHostThatCannotBeExecutedIsReportedAndNothingWaits) {
  ASSERT_EQ(0, chmod(install.Acad().c_str(), 0644));
  const auto started = std::chrono::steady_clock::now();
  runFerrow("failed");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
  EXPECT_LT(seconds.count(), 20);
  EXPECT_TRUE(hosts().empty());
  const std::string failed = log("failed.log");
  const std::string program = install.ProgramWindows();
  const std::string commandLine =
      " /s \"" + program + "\";\"" + program + "\\fonts\";\"" + program + "\\support\";\"" + program + "\\support\";";
  size_t at = 0;
  EXPECT_NE("", ferrowLineWith(failed, PfGbkToUtf8("dialog #131 [用户登录] -> IDOK"), &at)) << failed;
  const std::string error = ferrowLineWith(failed, "MessageBox [GetLastError]", &at);
  EXPECT_TRUE(ferrowContains(error, PfGbkToUtf8("拒绝访问。"))) << failed;
  const std::string what = ferrowLineWith(failed, "AppName:", &at);
  EXPECT_TRUE(ferrowContains(what, "AppName:" + program + "\\acad.exe   CommandLine:" + commandLine +
                                       "  CurrentDirectory:" + program + "\\ {"))
      << what;
  EXPECT_NE("", ferrowLineWith(failed, PfGbkToUtf8("不能启动系统！"), &at)) << failed;
  EXPECT_FALSE(ferrowContains(failed, "#102")) << failed;
}

}  // namespace
