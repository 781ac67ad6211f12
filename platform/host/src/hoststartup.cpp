// The host program's start-up: command line, registry entries, support path and the plug-ins of acad.rx.
#include "hoststartup.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "acutads.h"
#include "dbapserv.h"
#include "pfargs.h"
#include "pfhostaccess.h"
#include "pfpath.h"
#include "pftext.h"
#include "rxdlinkr.h"
#include "windows.h"

namespace {

// The release and product this host registers as, the values a launcher reads.
const char kAcadKey[] = "Software\\Autodesk\\AutoCAD";
const char kRelease[] = "R16.0";
const char kProductKey[] = "ACAD-201:804";
const char kProductName[] = "AutoCAD 2004";
const char kProfile[] = "<<Unnamed Profile>>";
const char kRegisterSwitch[] = "/REGISTER";
const char kArgumentsVariable[] = "PLATFORM_HOST_ARGS";

// The added ';' closes the last folder, and empty pieces are dropped: "C:\a b";;D:\c gives C:\a b
// and D:\c. Quotes are only removed, so a ';' between them still separates.
std::vector<std::string> splitFolders(const std::string& text) {
  std::vector<std::string> folders;
  std::string folder;
  for (char c : text + ";") {
    if (c == ';') {
      if (!folder.empty()) folders.push_back(folder);
      folder.clear();
    } else if (c != '"') {
      folder += c;
    }
  }
  return folders;
}

// With keepExisting a value that is already there stays, whatever its type or text; otherwise it
// is replaced when it differs. A key that cannot be opened or created is passed over silently.
void setText(HKEY root, const std::string& key, const char* name, const std::string& value, bool keepExisting) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
    return;
  DWORD type = 0;
  char stored[1024] = "";
  // One byte is held back so that the zero-filled buffer stays terminated even if the stored text
  // has no terminator.
  DWORD size = sizeof stored - 1;
  const LONG found = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size);
  // ERROR_MORE_DATA means a value too long for the buffer: it exists, but cannot count as the
  // same. The size compared below includes the terminator, 6 for "R16.0".
  const bool exists = found == ERROR_SUCCESS || found == ERROR_MORE_DATA;
  // A value already as it should be is not written again (each write saves the registry to disk).
  const bool same = found == ERROR_SUCCESS && type == REG_SZ && size == value.size() + 1 && value == stored;
  if (!(keepExisting && exists) && !same)
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
  RegCloseKey(handle);
}

}  // namespace

// Repeated /s switches add their folders, while a later /b replaces an earlier one. Problems are
// collected in errors and the reading goes on.
HostOptions parseHostOptions(const std::vector<std::string>& arguments) {
  HostOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    // A /s or /b that comes last has no value and falls through to the unknown switches.
    if ((arg == "/s" || arg == "/S") && hasValue) {
      for (const std::string& folder : splitFolders(arguments[++i])) options.supportFolders.push_back(folder);
    } else if ((arg == "/b" || arg == "/B") && hasValue) {
      options.script = arguments[++i];
    } else if (_stricmp(arg.c_str(), kRegisterSwitch) == 0) {
      options.registerOnly = true;
    } else if (!arg.empty() && arg[0] == '/' && arg.size() <= 2) {
      options.errors.push_back("Unknown switch " + arg + ".");
    } else if (options.drawing.empty()) {
      options.drawing = arg;
    } else {
      options.errors.push_back("Only one drawing can be opened: " + arg + " is left out.");
    }
  }
  return options;
}

std::vector<std::string> environmentArguments() {
  const char* text = std::getenv(kArgumentsVariable);
  return text != nullptr ? PfParseArguments(PfUtf8ToGbk(text)) : std::vector<std::string>();
}

std::string hostFolder() {
  char path[MAX_PATH * 4] = "";
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  const size_t cut = folder.find_last_of('\\');
  // C:\host\acad.exe gives C:\host; a path without a backslash is returned whole.
  return cut == std::string::npos ? folder : folder.substr(0, cut);
}

// Runs at every start. The machine's entries are overwritten, so AcadLocation follows the folder
// the host now runs from; the user's entries are written only where none exist, which keeps a
// version or profile chosen earlier.
void registerHost(const std::string& folder) {
  const std::string release = std::string(kAcadKey) + "\\" + kRelease;
  const std::string product = release + "\\" + kProductKey;
  setText(HKEY_LOCAL_MACHINE, product, "ProductName", kProductName, false);
  setText(HKEY_LOCAL_MACHINE, product, "AcadLocation", folder, false);
  setText(HKEY_CURRENT_USER, kAcadKey, "CurVer", kRelease, true);
  setText(HKEY_CURRENT_USER, release, "CurVer", kProductKey, true);
  const std::string profiles = release + "\\" + kProductKey + "\\Profiles";
  setText(HKEY_CURRENT_USER, profiles, "", kProfile, true);
  setText(HKEY_CURRENT_USER, profiles + "\\" + kProfile + "\\General", "ACAD", folder + "\\support;", true);
}

void setSupportPath(const HostOptions& options, const std::string& folder) {
  std::vector<std::string> path = options.supportFolders;
  path.push_back(folder);
  path.push_back(folder + "\\support");
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), path);
}

// Needs the support path to be set first, since acad.rx is looked up through findFile. Without the
// file no plug-in is loaded, and nothing is reported.
void loadListedPlugins() {
  char found[MAX_PATH * 4] = "";
  std::string host;
  // findFile gives a Windows path, which the stream cannot open; PfHostPath turns it into the
  // host's own.
  if (acdbHostApplicationServices()->findFile(found, sizeof found, "acad.rx") != Acad::eOk || !PfHostPath(found, host))
    return;
  std::ifstream file(host);
  std::string line;
  while (std::getline(file, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    // The result is not looked at, so the lines after a plug-in that does not load are still
    // tried.
    acrxDynamicLinker->loadModule(line.c_str() + start, true);
  }
}
