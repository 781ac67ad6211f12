// The host's application services: the working database and the search for support files.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "dbapserv.h"
#include "pfpath.h"

namespace {

// The Windows form of an existing file named by a Windows path, or "".
std::string existingFile(const std::string& windowsPath) {
  std::string host;
  struct stat info {};
  // The path is converted first, so stat only sees a host path; S_ISREG turns down folders and
  // devices that bear the name.
  if (!PfHostPath(windowsPath.c_str(), host) || ::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return std::string();
  return PfWindowsPath(host);
}

std::string folderOf(const std::string& windowsPath) {
  // The separator is dropped: "C:\a\b.dwg" gives "C:\a", and a bare "b.dwg" gives "", which
  // joined() turns back into the plain name.
  const size_t cut = windowsPath.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : windowsPath.substr(0, cut);
}

std::string joined(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

}  // namespace

AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;

// Tries the name as given, then beside the drawing, then each support folder in order; the first
// hit wins. The hint plays no part, and the output buffer is written only on success.
Acad::ErrorStatus AcDbHostApplicationServices::findFile(char* pcFullPathOut, int nBufferLength, const char* pcFilename,
                                                        AcDbDatabase* pDb, FindFileHint) {
  if (pcFullPathOut == nullptr || pcFilename == nullptr || *pcFilename == '\0' || nBufferLength <= 0)
    return Acad::eInvalidInput;
  std::string found = existingFile(pcFilename);
  AcDbDatabase* db = pDb != nullptr ? pDb : workingDatabase();
  const char* drawing = nullptr;
  if (found.empty() && db != nullptr && db->getFilename(drawing) == Acad::eOk && *drawing != '\0')
    found = existingFile(joined(folderOf(drawing), pcFilename));
  for (size_t i = 0; found.empty() && i < mSupportPath.size(); ++i)
    found = existingFile(joined(mSupportPath[i], pcFilename));
  if (found.empty()) return Acad::eFileNotFound;
  // The extra one is for the terminating zero: a buffer of 260 takes a path of at most 259
  // characters, which keeps the strcpy below within bounds.
  if (found.size() + 1 > size_t(nBufferLength)) return Acad::eBufferTooSmall;
  std::strcpy(pcFullPathOut, found.c_str());
  return Acad::eOk;
}

namespace {

// Returns a reference to the pointer so that the setter can replace it; the default object is
// built on first use.
AcDbHostApplicationServices*& currentServices() {
  static AcDbHostApplicationServices defaultServices;
  static AcDbHostApplicationServices* current = &defaultServices;
  return current;
}

}  // namespace

AcDbHostApplicationServices* acdbHostApplicationServices() { return currentServices(); }

Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices) {
  if (pServices == nullptr) return Acad::eNullPtr;
  // Only the pointer is kept, so the object must outlive its use here.
  currentServices() = pServices;
  return Acad::eOk;
}
