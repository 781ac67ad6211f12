// buildAcadCommandLine: the /s list of support folders, each quoted so that blanks and a final backslash survive
// the C runtime's parsing of the command line.
#include "AcadCommandLine.h"

#include "AcadDetect.h"

namespace {

const char* const kAcadDefaultFolders[] = {"support", "fonts", "help", "express", "support\\color"};

// One entry of the /s list. Trailing backslashes are doubled so that the closing quote is not taken as a
// quote inside the folder.
CString quotedFolder(const CString& folder) {
  return "\"" + folder + CString('\\', trailingBackslashes(folder)) + "\";";
}

}  // namespace

CString buildAcadCommandLine(const CString& installDir, const CString& acadFolder) {
  CString line = " /s ";
  line += quotedFolder(installDir) + quotedFolder(installDir + "\\fonts") + quotedFolder(installDir + "\\support");
  CStringArray profileFolders;
  if (readAcadSupportPath(profileFolders)) {
    for (INT_PTR i = 0; i < profileFolders.GetSize(); ++i) line += quotedFolder(profileFolders[i]);
  } else {
    for (const char* folder : kAcadDefaultFolders) line += quotedFolder(acadFolder + folder);
  }
  return line;
}
