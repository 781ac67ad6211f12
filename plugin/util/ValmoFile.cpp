// CValmoFile: path texts, listings, folder trees, module folders, temporary files and shape fonts, over the
// Win32 file functions, the C runtime's path splitting and MFC's file classes.
#include "ValmoFile.h"

#include <mbstring.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "Register.h"

namespace {

const char kDirSep = '\\';
const char kAllEntries[] = "*.*";
const char kSetupKeyPrefix[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kSetupPathValue[] = "Inno Setup: App Path";

// A path split by the runtime into drive, folder (ending in "\" when not empty), name and extension (with its ".").
struct CPathParts {
  CString drive;
  CString dir;
  CString fname;
  CString ext;
};

CPathParts SplitPath(const char* path) {
  // No part is longer than the whole text, so buffers of its size can never overflow.
  size_t size = strlen(path) + 1;
  std::vector<char> drive(size), dir(size), fname(size), ext(size);
  _splitpath(path, drive.data(), dir.data(), fname.data(), ext.data());
  return CPathParts{drive.data(), dir.data(), fname.data(), ext.data()};
}

// Double-byte aware: the trail byte of a GBK character can be the byte of "\".
bool EndsWithSep(const CString& text) { return !text.IsEmpty() && text.ReverseFind(kDirSep) == text.GetLength() - 1; }

CString WithSep(const CString& folder) { return EndsWithSep(folder) ? folder : folder + kDirSep; }

// A name inside a folder; an empty folder text leaves the name relative to the current folder.
CString InFolder(const CString& folder, const CString& name) {
  return folder.IsEmpty() ? name : WithSep(folder) + name;
}

bool FolderExists(const CString& path) {
  DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A search that found nothing because there was nothing (or no folder) to find.
bool NothingToFind(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES;
}

// Drive and folder of a module's file, ending in "\"; empty when the module has no file name.
CString ModuleFolder(HINSTANCE module) {
  char fileName[MAX_PATH + 1] = "";
  ::GetModuleFileName(module, fileName, MAX_PATH);
  CPathParts parts = SplitPath(fileName);
  return parts.drive + parts.dir;
}

// Removes a file (read-only or not); a failure is shown in the framework's error box.
bool RemoveFileReporting(const CString& path) {
  CValmoFile::SetFileReadOnly(path, 0);
  try {
    CFile::Remove(path);
    return true;
  } catch (CFileException* error) {
    error->ReportError();
    error->Delete();
    return false;
  }
}

// The extension of a listed name without any ".": the name with its title taken out.
CString ListedExtension(const CFileFind& finder) {
  CString extension = finder.GetFileName().Mid(finder.GetFileTitle().GetLength());
  extension.Remove('.');
  return extension;
}

// Lists one folder (ending in "\") of the walk of GetAllFilesInPath; sub-folders to visit go to pending.
void ListFolderLevel(const CString& folder, const CString& ext, int recurse, CStringArray& files,
                     CStringArray& pending) {
  CFileFind finder;
  BOOL more = finder.FindFile(folder + kAllEntries);
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    CString name = finder.GetFileName();
    if (finder.IsDirectory() && recurse) {
      pending.Add(folder + name + kDirSep);
    } else if (ext == kAllEntries || ListedExtension(finder).CompareNoCase(ext) == 0) {
      files.Add(folder + name);
    }
  }
}

// Moves the root of a full path out of rest: the drive (or server) with its separator and the first folder (or
// share) after it; leading separators of what stays in rest are dropped.
CString TakeRoot(CString& rest) {
  CString root;
  while (!rest.IsEmpty() && rest[0] == kDirSep) {
    root += kDirSep;
    rest.Delete(0);
  }
  int sep = rest.Find(kDirSep);
  if (sep > 0) {
    root += rest.Left(sep + 1);
    rest.Delete(0, sep + 1);
  }
  rest.TrimLeft(kDirSep);
  sep = rest.Find(kDirSep);
  if (sep > 0) {
    root += rest.Left(sep);
    rest.Delete(0, sep + 1);
  }
  rest.TrimLeft(kDirSep);
  return root;
}

// The parts of a path, root first; empty parts from doubled separators are skipped.
void SplitFolderParts(CString path, CStringArray& parts) {
  parts.Add(TakeRoot(path));
  int start = 0;
  for (;;) {
    CString part = path.Tokenize("\\", start);
    if (start < 0) break;
    if (!part.IsEmpty()) parts.Add(part);
  }
}

bool IsReservedNameChar(char ch) { return ch != '\0' && strchr("\\/:*?\"<>|", ch) != nullptr; }

// The reserved characters of a file name, but for the drive's ":" and single separators (or a leading "\\").
// A double-byte character is passed over whole: its trail byte can be "\\" or "|".
bool HasForbiddenChar(const CString& text) {
  bool afterSep = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    char ch = text[i];
    if (_ismbblead((BYTE)ch) && i + 1 < text.GetLength() && _ismbbtrail((BYTE)text[i + 1])) {
      ++i;
      afterSep = false;
      continue;
    }
    const bool doubledSep = ch == kDirSep && afterSep && i > 1;
    afterSep = ch == kDirSep;
    if (!IsReservedNameChar(ch)) continue;
    if (ch == ':' && i == 1) continue;
    if (ch == kDirSep && !doubledSep) continue;
    return true;
  }
  return false;
}

bool ReadFirstLine(const CString& path, CString& line) {
  try {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText | CFile::shareDenyNone)) return false;
    file.ReadString(line);
    return true;
  } catch (CFileException* error) {
    error->Delete();
    return false;
  }
}

}  // namespace

int CValmoFile::SetFileReadOnly(const char* path, int readOnly) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return 0;
  if (readOnly)
    status.m_attribute |= CFile::readOnly;
  else
    status.m_attribute &= ~CFile::readOnly;
  try {
    CFile::SetStatus(path, status);
  } catch (CFileException* error) {
    error->Delete();
    return 0;
  }
  return 1;
}

int CValmoFile::DeleteFileA(CString path) {
  // The shell takes a list of names that ends with two zero characters.
  std::vector<char> from(path.GetLength() + 2, '\0');
  memcpy(from.data(), (LPCSTR)path, path.GetLength());
  SHFILEOPSTRUCT operation = {};
  operation.hwnd = NULL;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.data();
  operation.pTo = NULL;
  operation.fFlags = FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR;
  return ::SHFileOperation(&operation) == 0 ? 1 : 0;
}

int CValmoFile::DeleteDir(CString folder, int useShell) {
  // An empty text would name the root of the current drive.
  if (folder.IsEmpty()) return 0;
  if (useShell) return DeleteFileA(folder);

  CString parent = WithSep(folder);
  CFileFind finder;
  BOOL more = finder.FindFile(parent + kAllEntries);
  if (!more) return NothingToFind(::GetLastError()) ? 1 : 0;
  int result = 1;
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    CString entry = parent + finder.GetFileName();
    if (finder.IsDirectory()) {
      if (!DeleteDir(entry, 0)) result = 0;
      if (!::RemoveDirectory(entry)) result = 0;
    } else if (!RemoveFileReporting(entry)) {
      result = 0;
    }
  }
  return result;
}

CString CValmoFile::CreateTempFile(const char* prefix) {
  char folder[MAX_PATH + 1] = "";
  DWORD length = ::GetTempPath(MAX_PATH, folder);
  if (length == 0 || length > MAX_PATH) return CString();
  char fileName[MAX_PATH + 1] = "";
  if (!::GetTempFileName(folder, prefix, 0, fileName)) return CString();
  return CString(fileName);
}

int CValmoFile::IsPath(CString path) {
  char fullPath[MAX_PATH] = "";
  if (!_fullpath(fullPath, path, MAX_PATH)) return 0;
  return path.CompareNoCase(fullPath) == 0 ? 1 : 0;
}

int CValmoFile::IsFileName(CString name) {
  if (name.IsEmpty() || HasForbiddenChar(name)) return 0;
  CPathParts parts = SplitPath(name);
  if (parts.fname.IsEmpty() && parts.ext.IsEmpty()) return 0;
  if (parts.drive.IsEmpty() && parts.dir.IsEmpty()) return 1;
  return IsPath(name);
}

CString CValmoFile::GetNameFromFileName(CString path) {
  CPathParts parts = SplitPath(path);
  return parts.fname + parts.ext;
}

CString CValmoFile::GetPathFromFileName(CString path) {
  CPathParts parts = SplitPath(path);
  return WithSep(parts.drive + parts.dir);
}

void CValmoFile::AddDirSep(CString& path) {
  if (path.IsEmpty()) return;
  path.Trim();
  path.TrimRight(kDirSep);
  path += kDirSep;
}

CString CValmoFile::GetFileName(const char* path) {
  CPathParts parts = SplitPath(path);
  return parts.fname + parts.ext;
}

CString CValmoFile::GetFileExt(const char* path) { return SplitPath(path).ext; }

CString CValmoFile::GetUpLevelDirectory(CString path) {
  if (EndsWithSep(path)) path.Delete(path.GetLength() - 1);
  if (path.Find(kDirSep) < 0) return CString();
  int sep = path.ReverseFind(kDirSep);
  if (sep < 1) sep = 0;
  return path.Left(sep) + kDirSep;
}

int CValmoFile::GetAllFilesInPath(CStringArray& files, CString folder, CString ext, int recurse) {
  if (!IsPath(folder)) return static_cast<int>(files.GetSize());
  // Folders are visited level by level, in the order in which they were found.
  CStringArray pending;
  pending.Add(WithSep(folder));
  while (pending.GetSize() > 0) {
    CString current = pending[0];
    pending.RemoveAt(0);
    ListFolderLevel(current, ext, recurse, files, pending);
  }
  return static_cast<int>(files.GetSize());
}

int CValmoFile::FindFile(CStringArray& names, CString folder, CString pattern) {
  names.RemoveAll();
  CFileFind finder;
  BOOL more = finder.FindFile(InFolder(folder, pattern));
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsDirectory()) continue;
    names.Add(finder.GetFileName());
  }
  return static_cast<int>(names.GetSize());
}

int CValmoFile::FinePath(CStringArray& names, CString folder) {
  names.RemoveAll();
  CFileFind finder;
  BOOL more = finder.FindFile(InFolder(folder, kAllEntries));
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots() || !finder.IsDirectory()) continue;
    names.Add(finder.GetFileTitle());
  }
  return static_cast<int>(names.GetSize());
}

int CValmoFile::CreateDir(CString path) {
  path.Trim();
  if (!IsPath(path)) return 0;
  CStringArray parts;
  SplitFolderParts(path, parts);
  CString folder;
  for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
    folder = (i == 0) ? parts[0] : WithSep(folder) + parts[i];
    if (!FolderExists(folder) && !::CreateDirectory(folder, NULL)) return 0;
  }
  return 1;
}

CString CValmoFile::GetSetupPath(CString applicationKey) {
  CString key = kSetupKeyPrefix + applicationKey;
  unsigned char value[CRegister::KEY_BUFFER_SIZE + 1] = {};
  if (!CRegister::GetKey(HKEY_LOCAL_MACHINE, key, kSetupPathValue, value)) return CString();
  return CString(reinterpret_cast<const char*>(value));
}

CString CValmoFile::GetFullPathFromExeDll() { return CString(); }

CString CValmoFile::GetUpLevelDirectory(HINSTANCE module) { return GetUpLevelDirectory(ModuleFolder(module)); }

CString CValmoFile::GetUpTwoLevelDirectory(HINSTANCE module) {
  // Callers rely on this giving the parent of the module's folder, the same as GetUpLevelDirectory.
  return GetUpLevelDirectory(module);
}

CString CValmoFile::GetDirectory(HINSTANCE module) { return ModuleFolder(module) + kDirSep; }

int CValmoFile::GetFontName(CStringArray& folders, CStringArray& bigFonts, CStringArray& shapeFonts) {
  CStringArray fontFiles;
  for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
    CString folder = WithSep(folders[i]);
    CStringArray names;
    FindFile(names, folder, "*.shx");
    for (INT_PTR j = 0; j < names.GetSize(); ++j) fontFiles.Add(folder + names[j]);
  }
  for (INT_PTR i = 0; i < fontFiles.GetSize(); ++i) {
    CString firstLine;
    if (!ReadFirstLine(fontFiles[i], firstLine)) continue;
    CString name = GetNameFromFileName(fontFiles[i]);
    if (firstLine.Find("bigfont") >= 0)
      bigFonts.Add(name);
    else if (firstLine.Find("unifont") >= 0 || firstLine.Find("shapes") >= 0)
      shapeFonts.Add(name);
  }
  return 1;
}
