// launchAutoCAD and startProcess in the test program, with a registry of the test's own and stand-ins for acad.exe
// (a script that records how it was started): the messages of each failure, the folder chosen, SYSPATH, and an
// installation folder that does not fit, seen from a copy of this program under a long path.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfautowin.h>
#include <pfpath.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DlgCadVerSel.h"
#include "InstallDir.h"
#include "LaunchAutoCAD.h"
#include "ScopedRegistryFile.h"
#include "TempDir.h"

namespace {

// Names the environment variable that carries the answer file's path from the last test here to
// the copy it starts. The probe asserts that the variable is set, so running the probe on its own
// fails.
const char kLaunchProbeVariable[] = "VALMO_LAUNCH_PROBE";
const char kLaunchR160[] = "Software\\Autodesk\\AutoCAD\\R16.0";

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string LaunchReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program that writes its arguments, one a line, and its current folder into "started.txt" beside it.
void LaunchWriteRecorder(const TempDir& dir, const std::string& relative) {
  // The file lies in the root of the temporary folder whatever the program's own folder is, so
  // recorders of one TempDir share it and the pwd line tells which of them ran. The script writes
  // a ".part" file and renames it when complete, so a test that waits for "started.txt" to appear
  // cannot read half a record.
  const std::string out = dir.HostFile("started.txt");
  dir.Write(relative, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" + out +
                          ".part' && mv '" + out + ".part' '" + out + "'\n");
  // The system starts a script directly only when it has the execute permission; the tests for a
  // refused start use mode 0644 instead.
  chmod(dir.HostFile(relative).c_str(), 0755);
}

// The messages shown, as "caption: text" lines.
std::vector<std::string> LaunchMessages() {
  // Dialogs are recorded as requests too; just the message boxes are kept, in the order they were
  // shown.
  std::vector<std::string> shown;
  for (const PfRequest& request : PfAutomationRequests()) {
    if (request.kind == PF_ASK_MESSAGEBOX) shown.push_back(request.key + ": " + request.text);
  }
  return shown;
}

class LaunchTest : public ::testing::Test {
 protected:
  // Requests are recorded for the whole process, so those of an earlier test must be dropped
  // before this one counts its messages.
  void SetUp() override { PfAutomationReset(); }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
  }
  void Register(const char* subkey, const char* product, const std::string& folder) {
    const std::string key = std::string(kLaunchR160) + "\\" + subkey;
    registry_.SetText(HKEY_LOCAL_MACHINE, key, "ProductName", product);
    registry_.SetText(HKEY_LOCAL_MACHINE, key, "AcadLocation", folder);
  }
  // The login dialog answered: a version typed or picked (by its text), or cancelled.
  void AnswerLogin(const char* version, int button = IDOK) {
    // The handler runs later, when the dialog opens, so it captures by value. That copies the
    // pointer in version, not its text: the text must live until the launch has ended, as string
    // literals do.
    PfAutoOnDialog(IDD_CADVERSEL, [=](HWND hDlg) {
      // Null leaves the field as the dialog filled it, while an empty string clears it.
      if (version) PfAutoSetText(::GetDlgItem(hDlg, IDC_CADVER), version);
      PfAutoClick(::GetDlgItem(hDlg, button));
    });
  }
  std::string Caption() const { return (LPCSTR)CString(AfxGetAppName()); }

  ScopedRegistryFile registry_;
  TempDir dir_;
};

}  // namespace

TEST_F(LaunchTest, StartProcessReportsTheSystemsErrorAndWhatItTried) {
  // This file exists but has no execute permission, which gives the second case its error. The
  // third case uses the same file as a current folder.
  dir_.Write("plain/acad.exe", "not a program");
  chmod(dir_.HostFile("plain/acad.exe").c_str(), 0644);
  // An executable program, so that in the third case the bad folder is the one cause of failure.
  LaunchWriteRecorder(dir_, "good/acad.exe");
  struct StartCase {
    const char* label;
    std::string application;
    std::string folder;
    const char* error;
  };
  const StartCase cases[] = {
      {"no such program", dir_.WindowsFile("acad.exe"), dir_.WindowsPath(), "系统找不到指定的文件。\r\n"},
      {"not executable", dir_.WindowsFile("plain\\acad.exe"), dir_.WindowsPath(), "拒绝访问。\r\n"},
      {"a current folder that is a file", dir_.WindowsFile("good\\acad.exe"), dir_.WindowsFile("plain\\acad.exe"),
       "目录名称无效。\r\n"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.label);
    PfAutomationReset();
    HANDLE process = (HANDLE)1;
    EXPECT_EQ(-1, startProcess(c.application.c_str(), " /s \"a\";", c.folder.c_str(), &process));
    // Two boxes are expected in this order: the system's error text, then what was tried.
    EXPECT_EQ((std::vector<std::string>{"GetLastError: " + std::string(c.error),
                                        Caption() + ": AppName:" + c.application + "   CommandLine: /s \"a\";" +
                                            "  CurrentDirectory:" + c.folder}),
              LaunchMessages());
  }
}

TEST_F(LaunchTest, StartProcessStartsTheProgramInTheFolderWithTheLine) {
  LaunchWriteRecorder(dir_, "acad/acad.exe");
  HANDLE process = NULL;
  // The quoted parts and the semicolons have no space between them outside quotes, so they join
  // into one argument. The doubled backslash before the closing quote stands for one: "Z:\a
  // b";"c\\"; arrives as Z:\a b;c\; after the separate /s.
  ASSERT_EQ(1, startProcess(dir_.WindowsFile("acad\\acad.exe").c_str(), " /s \"Z:\\a b\";\"c\\\\\";",
                            dir_.WindowsFile("acad").c_str(), &process));
  ASSERT_NE(nullptr, process);
  // The script renames its record before it exits, so once the process has ended the file can be
  // read without polling. The caller owns the handle and closes it.
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(process, 10000));
  CloseHandle(process);
  EXPECT_EQ(dir_.HostFile("acad") + "\n[/s]\n[Z:\\a b;c\\;]\n", LaunchReadFile(dir_.HostFile("started.txt")));
  EXPECT_TRUE(LaunchMessages().empty());
}

TEST_F(LaunchTest, NoVersionFoundEndsWithItsMessage) {
  EXPECT_EQ(0, launchAutoCAD());
  EXPECT_EQ((std::vector<std::string>{"Orlan: 不能找到AutoCAD的安装路径！"}), LaunchMessages());
  // The installation folder is recorded before.
  EXPECT_EQ((LPCSTR)getInstallDir(),
            registry_.Text(HKEY_LOCAL_MACHINE, "Software\\Valmo\\Tw\\ForAutoCAD\\V1.00", "SYSPATH"));
}

TEST_F(LaunchTest, ACancelledLoginEndsSilently) {
  LaunchWriteRecorder(dir_, "A2004/acad.exe");
  Register("ACAD-201:804", "AutoCAD 2004", dir_.WindowsFile("A2004"));
  AnswerLogin(nullptr, IDCANCEL);
  EXPECT_EQ(0, launchAutoCAD());
  // Other messages may appear here, such as the one about the database, so the test rules out just
  // those that contain "Orlan".
  for (const std::string& message : LaunchMessages()) EXPECT_EQ(std::string::npos, message.find("Orlan")) << message;
  EXPECT_FALSE(dir_.Exists("started.txt"));
}

TEST_F(LaunchTest, StartsTheChosenVersionOrTheFirstFound) {
  LaunchWriteRecorder(dir_, "A2004/acad.exe");
  LaunchWriteRecorder(dir_, "A2006/acad.exe");
  Register("ACAD-201:804", "AutoCAD 2004", dir_.WindowsFile("A2004"));
  // The trailing backslash is deliberate: the program must still start with A2006 as its current
  // folder.
  Register("ACAD-5001:804", "AutoCAD 2006", dir_.WindowsFile("A2006\\"));
  struct ChoiceCase {
    const char* typed;
    const char* folder;
  };
  // The empty text and CAD2005 match neither registered product, so both fall back to A2004, the
  // first one found.
  const ChoiceCase cases[] = {{"CAD2006", "A2006"}, {"CAD2004", "A2004"}, {"", "A2004"}, {"CAD2005", "A2004"}};
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // A record left by the previous case would end the wait below at once and be taken for this
    // case's.
    std::filesystem::remove(dir_.HostFile("started.txt"));
    AnswerLogin(c.typed);
    ASSERT_EQ(1, launchAutoCAD());
    // launchAutoCAD hands back no process to wait for, so the record is polled for, at most 500
    // times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !dir_.Exists("started.txt"); ++i) Sleep(10);
    std::string started = LaunchReadFile(dir_.HostFile("started.txt"));
    // Position 0 means the record begins with this text: the folder, /s, and a second argument
    // that opens with the installation folder and a semicolon. What follows is not compared.
    EXPECT_EQ(0u, started.find(dir_.HostFile(c.folder) + "\n[/s]\n[" + (LPCSTR)getInstallDir() + ";")) << started;
  }
}

TEST_F(LaunchTest, AMissingOrUnstartableAcadExeEndsTheLaunch) {
  dir_.Write("plain/acad.exe", "not a program");
  chmod(dir_.HostFile("plain/acad.exe").c_str(), 0644);
  dir_.MakeFolder("empty");
  // A host folder of 260 characters or more is refused, not cut to a folder that may hold an acad.exe.
  std::string longFolder = dir_.WindowsFile("plain");
  while (longFolder.size() < MAX_PATH) longFolder += "\\.";
  struct HostCase {
    const char* label;
    std::string folder;
    std::vector<std::string> messages;
  };
  const std::string app = dir_.WindowsFile("plain\\acad.exe");
  // An empty expected message marks one that is compared by its beginning only. The long folder
  // repeats "\." and so still names "plain", which holds an acad.exe; were it cut and used, the
  // messages of the third case would appear instead.
  const HostCase cases[] = {
      {"no acad.exe", dir_.WindowsFile("empty"), {"Orlan: 不能找到AutoCAD的主程序acad.exe!"}},
      {"a folder too long", longFolder, {"Orlan: 不能找到AutoCAD的主程序acad.exe!"}},
      {"acad.exe cannot be started",
       dir_.WindowsFile("plain"),
       {"GetLastError: 拒绝访问。\r\n", "", Caption() + ": 不能启动系统！"}},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh registry for each case, so that the folder of the case before cannot be found.
    ScopedRegistryFile registry;
    registry.SetText(HKEY_LOCAL_MACHINE, std::string(kLaunchR160) + "\\P", "ProductName", "AutoCAD 2004");
    registry.SetText(HKEY_LOCAL_MACHINE, std::string(kLaunchR160) + "\\P", "AcadLocation", c.folder);
    PfAutomationReset();
    AnswerLogin("CAD2004");
    EXPECT_EQ(0, launchAutoCAD());
    std::vector<std::string> messages;
    for (const std::string& message : LaunchMessages()) {
      if (message.find("连接数据库") == std::string::npos) messages.push_back(message);  // the test has no database
    }
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(c.messages.size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      if (c.messages[i].empty()) {
        // The rest of the command line depends on where the test program lies, so the comparison
        // ends after "/s ".
        EXPECT_EQ(0u, messages[i].find(Caption() + ": AppName:" + app + "   CommandLine: /s ")) << messages[i];
      } else {
        EXPECT_EQ(c.messages[i], messages[i]);
      }
    }
  }
}

// Run by the test below in a copy of this program, with its registry.
TEST(LaunchWithoutInstallDir, DISABLED_Probe) {
  const char* answer = getenv(kLaunchProbeVariable);
  ASSERT_NE(nullptr, answer);
  int result = launchAutoCAD();
  // The copy's standard output is discarded, so the result and the messages go back through this
  // file.
  std::ofstream out(answer);
  out << result << "\n";
  for (const std::string& message : LaunchMessages()) out << message << "\n";
}

TEST(LaunchWithoutInstallDir, EndsWithItsMessageBeforeWritingOrOpeningAnything) {
  namespace fs = std::filesystem;
  TempDir dir;
  ScopedRegistryFile registry;
  // A version is registered, so the launch cannot end merely because none was found.
  registry.SetText(HKEY_LOCAL_MACHINE, std::string(kLaunchR160) + "\\P", "ProductName", "AutoCAD 2004");
  registry.SetText(HKEY_LOCAL_MACHINE, std::string(kLaunchR160) + "\\P", "AcadLocation", "C:\\A2004");
  const std::string before = LaunchReadFile(registry.Folder().HostFile("registry.txt"));
  // A program whose name does not fit a Windows path has no installation folder.
  const fs::path folder = fs::path(dir.HostPath()) / std::string(MAX_PATH - dir.WindowsPath().size(), 'a');
  // The folder alone is already too long: with a base of 40 characters, a separator and 260 - 40 =
  // 220 letters make 261, before the program's name is added.
  fs::create_directories(folder / "support");
  fs::copy_file(VALMO_PROGRAM_DIR "/support/TwDb.mdb", folder / "support" / "TwDb.mdb");
  fs::copy_file("/proc/self/exe", folder / "Ferrow.exe");
  const std::string answer = dir.HostFile("answer.txt");
  const std::string command =
      std::string(kLaunchProbeVariable) + "=" + answer + " '" + (folder / "Ferrow.exe").string() +
      "' --gtest_also_run_disabled_tests --gtest_filter=LaunchWithoutInstallDir.DISABLED_Probe >/dev/null";
  // The command returns 0 only if the probe passed in the copy, so the answer file is read after a
  // completed run.
  ASSERT_EQ(0, system(command.c_str()));
  // Each message adds a line, so the whole text shows that the result was 0 and that no second
  // message followed.
  EXPECT_EQ("0\nFerrow: 找不到系统的安装路径\n", LaunchReadFile(answer));
  EXPECT_EQ(before, LaunchReadFile(registry.Folder().HostFile("registry.txt")));
}
