// Modules and processes: module file names in Windows form, look-ups by name, LoadLibrary/GetProcAddress/FreeLibrary
// over the loader, and WinExec of a Windows command line.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "pfmodule.h"
#include "pfpath.h"

namespace {

// Turns a function pointer into a plain address by copying its bytes, so that it can be passed to
// PfModuleOfAddress and dladdr.
template <typename Function>
const void* ModuleCodeAddress(Function* function) {
  const void* address;
  std::memcpy(&address, &function, sizeof address);
  return address;
}

// The returned length leaves out the terminator. Zero means failure and becomes a text that cannot
// equal a real path, so a comparison with it fails visibly.
std::string ModuleFileName(HMODULE module) {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, buffer, MAX_PATH);
  return length ? std::string(buffer, length) : "<failed>";
}

// Resolves symbolic links, so the expected path can match the name reported for the loaded
// library.
std::string RealProgramDir() {
  char real[PATH_MAX];
  return realpath(VALMO_PROGRAM_DIR, real) ? real : "";
}

// Polls for up to 500 times 10 ms, about five seconds. It asks for a non-empty file because a
// shell creates the target of a redirection before the command writes to it.
bool WaitForFile(const std::string& host) {
  for (int i = 0; i < 500; ++i) {
    struct stat status {};
    if (stat(host.c_str(), &status) == 0 && status.st_size > 0) return true;
    usleep(10000);
  }
  return false;
}

}  // namespace

TEST(Modules, FileNamesAreWindowsPathsOfTheLoadedObjects) {
  char self[PATH_MAX];
  // readlink adds no terminator, so the string below is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  EXPECT_EQ(PfWindowsPath(std::string(self, size_t(length))), ModuleFileName(nullptr));

  HMODULE library = PfModuleOfAddress(ModuleCodeAddress(&GetLastError));
  EXPECT_EQ(PfWindowsPath(RealProgramDir() + "/win32.dll"), ModuleFileName(library));
  EXPECT_EQ(0u, GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1000), self, MAX_PATH));
  EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
}

TEST(Modules, ShortBuffersAreFilledAndTerminated) {
  char buffer[6];
  std::memset(buffer, 'x', sizeof buffer);
  // Room for five bytes holds four characters and the terminator. The return value is the buffer
  // size, 5, and the sixth byte must keep its 'x'.
  EXPECT_EQ(5u, GetModuleFileNameA(nullptr, buffer, 5));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(ModuleFileName(nullptr).substr(0, 4), std::string(buffer));
  EXPECT_EQ('x', buffer[5]);
}

TEST(Modules, HandlesByName) {
  HMODULE library = PfModuleOfAddress(ModuleCodeAddress(&GetLastError));
  std::string path = PfWindowsPath(RealProgramDir() + "/win32.dll");
  // Covers the exact name, other letter case, no extension, the full path, and the full path with
  // a small drive letter in place of its first character.
  for (const std::string& name : {std::string("win32.dll"), std::string("WIN32.DLL"), std::string("Win32"), path,
                                  std::string("z") + path.substr(1)}) {
    EXPECT_EQ(library, GetModuleHandleA(name.c_str())) << name;
  }
  EXPECT_EQ(nullptr, GetModuleHandleA("win32."));  // a trailing '.' says: no extension
  EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
  EXPECT_EQ(nullptr, GetModuleHandleA("Korvel.arx.missing"));
  EXPECT_EQ(PfThisModuleHandle(), GetModuleHandleA(nullptr));
}

TEST(Modules, LoadLibraryGetProcAddressFreeLibrary) {
  // A copy of the maths library under a Windows-style name is a module of its own.
  Dl_info info{};
  // Asks the loader which file holds cos; the cast picks the double overload. That file is what
  // gets copied.
  ASSERT_NE(0, dladdr(ModuleCodeAddress(static_cast<double (*)(double)>(&::cos)), &info));
  TempDir temp;
  std::filesystem::copy_file(info.dli_fname, temp.HostFile("Mathlib.dll"));
  // Differs from the file on disk in letter case and lacks the extension, so loading must supply
  // both.
  std::string name = temp.WindowsFile("MATHLIB");

  EXPECT_EQ(nullptr, GetModuleHandleA("Mathlib.dll"));
  HMODULE module = LoadLibraryA(name.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(module, GetModuleHandleA("mathlib"));
  EXPECT_EQ(temp.WindowsFile("Mathlib.dll"), ModuleFileName(module));

  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(module, "cos"));
  ASSERT_NE(nullptr, cosine);
  EXPECT_DOUBLE_EQ(1.0, cosine(0.0));
  // The function must lie in the copy, not in the maths library the test program already uses.
  EXPECT_EQ(module, PfModuleOfAddress(ModuleCodeAddress(cosine)));
  // Only the module's own exports: malloc lives in one of its dependencies.
  EXPECT_EQ(nullptr, GetProcAddress(module, "malloc"));
  EXPECT_EQ(DWORD(ERROR_PROC_NOT_FOUND), GetLastError());

  EXPECT_TRUE(FreeLibrary(module));
  // Once its one reference is released, the module can no longer be found by name.
  EXPECT_EQ(nullptr, GetModuleHandleA("Mathlib.dll"));
  EXPECT_EQ(nullptr, LoadLibraryA(temp.WindowsFile("none.dll").c_str()));
  EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
}

// A module file cut short, or one that is no module, is refused before it is mapped (mapping it would fault in the
// loader), and so is one whose library beside it is cut short.
TEST(Modules, DamagedModuleFilesAreRefusedAsBadImages) {
  Dl_info info{};
  ASSERT_NE(0, dladdr(ModuleCodeAddress(static_cast<double (*)(double)>(&::cos)), &info));
  const std::string maths = info.dli_fname;
  const auto mathsSize = std::filesystem::file_size(maths);
  // Each case names a file to copy and the size it is cut to. At 40 bytes not even a 64-byte ELF64
  // header is complete.
  const struct {
    const char* name;
    std::string from;
    uintmax_t size;
  } cases[] = {{"half", maths, mathsSize / 2},
               {"thousand", maths, 1000},
               {"header", maths, 40},
               {"empty", maths, 0},
               {"dependency", VALMO_PROGRAM_DIR "/com.dll", 1000}};
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged.name);
    TempDir temp;
    std::string module = temp.HostFile("Damaged.dll");
    std::filesystem::copy_file(damaged.from, module);
    if (std::string(damaged.name) == "dependency") {
      // msxml3.dll finds com.dll beside it, as its run path says.
      std::filesystem::rename(module, temp.HostFile("com.dll"));
      // From here the file to load is an intact msxml3.dll; the damage is in the com.dll beside
      // it.
      module = temp.HostFile("msxml3.dll");
      std::filesystem::copy_file(VALMO_PROGRAM_DIR "/msxml3.dll", module);
      std::filesystem::resize_file(temp.HostFile("com.dll"), damaged.size);
    } else {
      std::filesystem::resize_file(module, damaged.size);
    }
    // Clears the error left by the previous case, so the check below cannot pass on an old value.
    SetLastError(0);
    EXPECT_EQ(nullptr, LoadLibraryA(PfWindowsPath(module).c_str()));
    EXPECT_EQ(DWORD(ERROR_BAD_EXE_FORMAT), GetLastError());
  }
  TempDir temp;
  temp.Write("Text.dll", "not a module at all\n");
  EXPECT_EQ(nullptr, LoadLibraryA(temp.WindowsFile("Text.dll").c_str()));
  EXPECT_EQ(DWORD(ERROR_BAD_EXE_FORMAT), GetLastError());
}

TEST(Processes, WinExecRunsAWindowsCommandLine) {
  TempDir temp;
  std::string out = temp.HostFile("out.txt");
  // Drive Z: stands for the root folder, so this runs /bin/sh. The quotes keep the whole command
  // together as the one argument after -c.
  std::string line = "Z:\\bin\\sh -c \"echo started > " + out + "\"";
  // WinExec reports success with a value above 31; lower values are error codes.
  EXPECT_GT(WinExec(line.c_str(), 0), 31u);
  // WinExec does not wait for the program to finish, so the output may appear later.
  EXPECT_TRUE(WaitForFile(out));
  EXPECT_EQ("started\n", temp.Read("out.txt"));
}

TEST(Processes, WinExecFindsProgramsInFoldersWithBlanks) {
  TempDir temp;
  // The script writes its first argument to a file beside itself, which shows both that it was
  // found and how its arguments were split.
  temp.Write("My Tools/run.sh", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/arg.txt\"\n");
  chmod(temp.HostFile("My Tools/run.sh").c_str(), 0755);
  // The program path holds a blank and is not quoted, so the search must go past "My" to find the
  // program. The quoted words must arrive as one argument.
  std::string line = temp.WindowsFile("My Tools\\RUN.SH") + " \"two words\"";
  EXPECT_GT(WinExec(line.c_str(), 0), 31u);
  EXPECT_TRUE(WaitForFile(temp.HostFile("My Tools/arg.txt")));
  EXPECT_EQ("two words\n", temp.Read("My Tools/arg.txt"));
}

TEST(Processes, WinExecErrors) {
  TempDir temp;
  // The error is the return value itself. A missing file in an existing folder and a missing
  // folder give different codes.
  EXPECT_EQ(UINT(ERROR_FILE_NOT_FOUND), WinExec(temp.WindowsFile("none.exe").c_str(), 0));
  EXPECT_EQ(UINT(ERROR_PATH_NOT_FOUND), WinExec(temp.WindowsFile("no\\none.exe").c_str(), 0));
  EXPECT_EQ(UINT(ERROR_FILE_NOT_FOUND), WinExec("no-such-program-anywhere", 0));
}

TEST(Processes, ClockAndIds) {
  EXPECT_EQ(DWORD(getpid()), GetCurrentProcessId());
  DWORD start = GetTickCount();
  Sleep(50);
  // Unsigned subtraction gives the right difference even if the tick count wraps to zero in
  // between.
  DWORD elapsed = GetTickCount() - start;
  // The lower bound allows for a coarse clock, the upper one for a busy machine.
  EXPECT_GE(elapsed, 45u);
  EXPECT_LT(elapsed, 5000u);
}
