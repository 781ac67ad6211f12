// The host program's start-up: its command line, its place in the registry, the support path and the plug-ins
// that acad.rx lists.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
  std::vector<std::string> supportFolders;  // from /s, in order (Windows paths, GBK)
  std::string script;                       // from /b
  std::string drawing;                      // the drawing to open
  bool registerOnly = false;                // /register: record the host in the registry and end
  std::vector<std::string> errors;          // what could not be understood
};

// Reads the arguments as the launcher builds them: /s "folder";"folder";... , /b script, a drawing; /register.
HostOptions parseHostOptions(const std::vector<std::string>& argumentsGbk);
// The start-up arguments that PLATFORM_HOST_ARGS holds (a command line's text, UTF-8), which follow those of the
// command line: a launcher's line names no script or drawing, and its environment passes on to the host.
std::vector<std::string> environmentArguments();
// The folder of acad.exe (Windows path, no trailing separator).
std::string hostFolder();
// Records this host as an installed CAD host version, where a launcher looks for one.
void registerHost(const std::string& folder);
// The support path: the /s folders, then the host's own folder and its support folder.
void setSupportPath(const HostOptions& options, const std::string& folder);
// Loads the plug-ins that acad.rx (found on the support path) lists, one file name a line, in order.
void loadListedPlugins();

// The script (UTF-8 on disk) or the terminal feeds the command line; false when the script cannot be read.
bool readScript(const std::string& scriptGbk);
// readTerminal may be called again after the input ended: a terminal is then read again (after Ctrl-D).
void readTerminal();
