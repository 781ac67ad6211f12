// Another program on the launcher's desktop, for its end-to-end tests: run in the test's platform runtime folder and
// registry, it looks at the host's frame and minimises it, holds or looks for the named events the launcher and the
// command plug-in share, reads and writes registry values and unprotects the launcher's remembered password, all
// through the Windows functions a program would call. Output is one line of UTF-8 per question; the exit status is 0
// when the question could be answered.
#include <cstdio>
#include <cstring>
#include <string>

#include "pftext.h"
#include "windows.h"

namespace {

struct FrameSearch {
  std::string titlePart;
  HWND found = nullptr;
};

std::string peerWindowTitle(HWND hWnd) {
  char title[512] = "";
  GetWindowTextA(hWnd, title, sizeof title);
  return title;
}

BOOL CALLBACK peerMatchFrame(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<FrameSearch*>(lParam);
  if (peerWindowTitle(hWnd).find(search->titlePart) == std::string::npos) return TRUE;
  search->found = hWnd;
  return FALSE;
}

// The first top-level window whose title holds the text, waiting up to ten seconds for one to appear.
HWND peerFindFrame(const std::string& titlePart) {
  FrameSearch search{titlePart};
  for (int i = 0; i < 500 && search.found == nullptr; ++i) {
    EnumWindows(peerMatchFrame, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(20);
  }
  return search.found;
}

int peerDescribeFrame(HWND frame) {
  DWORD pid = 0;
  GetWindowThreadProcessId(frame, &pid);
  std::printf("pid %lu iconic %d zoomed %d title %s\n", (unsigned long)pid, IsIconic(frame) ? 1 : 0,
              IsZoomed(frame) ? 1 : 0, PfGbkToUtf8(peerWindowTitle(frame)).c_str());
  return 0;
}

int peerFrame(const std::string& titlePart) {
  HWND frame = peerFindFrame(titlePart);
  if (frame == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  return peerDescribeFrame(frame);
}

// Minimises the frame and waits until its owner has done so.
int peerMinimize(const std::string& titlePart) {
  HWND frame = peerFindFrame(titlePart);
  if (frame == nullptr || !ShowWindow(frame, SW_MINIMIZE)) {
    std::printf("no window\n");
    return 1;
  }
  for (int i = 0; i < 500 && !IsIconic(frame); ++i) Sleep(20);
  return peerDescribeFrame(frame);
}

bool peerFileExists(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file != nullptr) std::fclose(file);
  return file != nullptr;
}

// Creates (or opens) the event as the launcher does and holds it until the release file appears (two minutes at
// most); says at once whether it already existed.
int peerHold(const std::string& name, const char* releaseFile) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  if (event == nullptr) {
    std::printf("failed %lu\n", (unsigned long)GetLastError());
    return 1;
  }
  std::printf(GetLastError() == ERROR_ALREADY_EXISTS ? "existed\n" : "created\n");
  std::fflush(stdout);
  for (int i = 0; i < 6000 && !peerFileExists(releaseFile); ++i) Sleep(20);
  CloseHandle(event);
  return 0;
}

int peerExists(const std::string& name) {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
  std::printf(event != nullptr ? "exists\n" : "absent\n");
  if (event != nullptr) CloseHandle(event);
  return 0;
}

HKEY peerRoot(const std::string& name) { return name == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

int peerRegGet(const std::string& root, const std::string& key, const std::string& name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(peerRoot(root), key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    std::printf("no key\n");
    return 1;
  }
  char value[2048] = "";
  DWORD size = sizeof value - 1, type = 0;
  const LONG result = RegQueryValueExA(handle, name.c_str(), nullptr, &type, (LPBYTE)value, &size);
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS || type != REG_SZ) {
    std::printf("no value\n");
    return 1;
  }
  std::printf("%s\n", PfGbkToUtf8(value).c_str());
  return 0;
}

int peerRegSet(const std::string& root, const std::string& key, const std::string& name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(peerRoot(root), key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return 1;
  const LONG result =
      RegSetValueExA(handle, name.c_str(), 0, REG_SZ, (const BYTE*)value.c_str(), DWORD(value.size() + 1));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS ? 0 : 1;
}

// The password the launcher remembered, from its hexadecimal text of the user's protected blob.
int peerUnprotect(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  DATA_BLOB in{DWORD(bytes.size()), (BYTE*)bytes.data()};
  DATA_BLOB out{0, nullptr};
  if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos ||
      !CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)) {
    std::printf("fails\n");
    return 1;
  }
  std::printf("password [%s]\n", PfGbkToUtf8(std::string((const char*)out.pbData, out.cbData)).c_str());
  LocalFree(out.pbData);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto arg = [&](int i) { return i < argc ? PfUtf8ToGbk(argv[i]) : std::string(); };
  const std::string question = arg(1);
  if (question == "frame") return peerFrame(arg(2));
  if (question == "minimize") return peerMinimize(arg(2));
  if (question == "hold" && argc > 3) return peerHold(arg(2), argv[3]);
  if (question == "exists") return peerExists(arg(2));
  if (question == "regget") return peerRegGet(arg(2), arg(3), arg(4));
  if (question == "regset") return peerRegSet(arg(2), arg(3), arg(4), arg(5));
  if (question == "unprotect") return peerUnprotect(arg(2));
  std::printf(
      "usage: DesktopPeer frame|minimize TITLE | hold NAME RELEASEFILE | exists NAME | regget ROOT KEY NAME |"
      " regset ROOT KEY NAME VALUE | unprotect HEX\n");
  return 2;
}
