// Profile (ini) files as Windows reads and writes them: byte text in code page 936, sections and keys matched without
// regard to case, blanks around names and values ignored; writes replace the file atomically and keep its other lines.
#include "winprofile.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pfpath.h"
#include "settingsstore.h"
#include "winbase.h"

using pfstore::GbkEqualNoCase;
using pfstore::TrimBlanks;

namespace {

const char kCrLf[] = "\r\n";

enum class LineKind { Blank, Comment, Section, Entry };

struct IniLine {
  std::string text;  // the line's bytes as in the file, without its end
  std::string end;   // "\r\n", "\n" or "" for a last line without one
  LineKind kind = LineKind::Blank;
  std::string name;   // section or key name, trimmed
  std::string value;  // entry value, trimmed
};

IniLine ParseLine(std::string text, std::string end) {
  IniLine line;
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) {
    line.kind = LineKind::Blank;
  } else if (trimmed[0] == ';') {
    line.kind = LineKind::Comment;
  } else if (trimmed[0] == '[') {
    line.kind = LineKind::Section;
    std::string_view inside = trimmed.substr(1);
    size_t close = pfstore::GbkFind(inside, ']');  // a trail byte may look like ']'
    line.name = std::string(TrimBlanks(inside.substr(0, close)));
  } else {
    // '=' is below the GBK trail-byte range, so the first one found is a real separator.
    line.kind = LineKind::Entry;
    size_t equals = trimmed.find('=');
    line.name = std::string(TrimBlanks(trimmed.substr(0, equals)));
    if (equals != std::string_view::npos) line.value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
  }
  line.text = std::move(text);
  line.end = std::move(end);
  return line;
}

// Windows reads a name without a folder from its Windows folder: here <config>/winplatform/Windows (settingsstore).
bool HasFolderPart(std::string_view name) {
  return pfstore::GbkContains(name, '\\') || pfstore::GbkContains(name, '/') || pfstore::GbkContains(name, ':');
}

class IniFile {
 public:
  bool Open(LPCSTR windowsName, DWORD& error) {
    if (!windowsName) windowsName = "win.ini";  // as the profile functions without a file read
    if (!*windowsName) {
      error = ERROR_INVALID_PARAMETER;
      return false;
    }
    if (!HasFolderPart(windowsName)) {
      inWindowsFolder_ = true;
      std::string inWindows = PfWindowsPath(pfstore::WindowsFolder()) + "\\" + windowsName;
      if (!PfHostPath(inWindows.c_str(), hostPath_, &error)) return false;
    } else if (!PfHostPath(windowsName, hostPath_, &error)) {
      return false;
    }
    std::string bytes;
    bool missing = false;
    if (!pfstore::ReadWholeFile(hostPath_, bytes, missing, error)) return false;
    Parse(bytes);
    return true;
  }

  const std::string* FindValue(std::string_view section, std::string_view key) const {
    for (size_t index : Entries(section)) {
      if (GbkEqualNoCase(lines_[index].name, key)) return &lines_[index].value;
    }
    return nullptr;
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    for (const IniLine& line : lines_) {
      if (line.kind == LineKind::Section) AddUnique(names, line.name);
    }
    return names;
  }

  std::vector<std::string> KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    for (size_t index : Entries(section)) AddUnique(names, lines_[index].name);
    return names;
  }

  std::vector<std::string> SectionEntries(std::string_view section) const {
    std::vector<std::string> entries;
    for (size_t index : Entries(section)) {
      const IniLine& line = lines_[index];
      bool hasEquals = TrimBlanks(line.text).find('=') != std::string_view::npos;
      entries.push_back(hasEquals ? line.name + "=" + line.value : line.name);
    }
    return entries;
  }

  void SetValue(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    for (size_t index : Entries(section)) {
      if (GbkEqualNoCase(lines_[index].name, key)) {
        // The key keeps its spelling in the file; only the line's text changes.
        lines_[index] = ParseLine(lines_[index].name + "=" + std::string(value), lines_[index].end);
        return;
      }
    }
    std::vector<size_t> headers = Headers(section);
    if (headers.empty()) {
      EndLastLine();
      lines_.push_back(ParseLine("[" + std::string(section) + "]", kCrLf));
      lines_.push_back(ParseLine(text, kCrLf));
      return;
    }
    InsertAt(LastEntryLine(headers.front()) + 1, text);
  }

  bool DeleteSection(std::string_view section) {
    bool removed = false;
    for (std::vector<size_t> headers = Headers(section); !headers.empty(); headers = Headers(section)) {
      size_t first = headers.front();
      lines_.erase(lines_.begin() + first, lines_.begin() + BodyEnd(first));
      removed = true;
    }
    return removed;
  }

  bool DeleteKey(std::string_view section, std::string_view key) {
    std::vector<size_t> matches;
    for (size_t index : Entries(section)) {
      if (GbkEqualNoCase(lines_[index].name, key)) matches.push_back(index);
    }
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) lines_.erase(lines_.begin() + *it);
    return !matches.empty();
  }

  // The first occurrence of the section takes the new entries in place of its old lines; later ones go.
  void ReplaceSection(std::string_view section, const std::vector<std::string>& entries) {
    std::vector<size_t> headers = Headers(section);
    if (headers.empty()) {
      EndLastLine();
      lines_.push_back(ParseLine("[" + std::string(section) + "]", kCrLf));
      for (const std::string& entry : entries) lines_.push_back(ParseLine(entry, kCrLf));
      return;
    }
    size_t first = headers.front();
    EndLine(lines_[first]);
    std::vector<IniLine> body;
    for (const std::string& entry : entries) body.push_back(ParseLine(entry, kCrLf));
    std::vector<IniLine> rebuilt(lines_.begin(), lines_.begin() + first + 1);
    rebuilt.insert(rebuilt.end(), body.begin(), body.end());
    for (size_t index = BodyEnd(first); index < lines_.size(); ++index) {
      if (lines_[index].kind == LineKind::Section && GbkEqualNoCase(lines_[index].name, section)) {
        index = BodyEnd(index) - 1;
        continue;
      }
      rebuilt.push_back(lines_[index]);
    }
    lines_ = std::move(rebuilt);
  }

  bool Save(DWORD& error) const {
    if (inWindowsFolder_ && !pfstore::MakeFolders(pfstore::ParentFolder(hostPath_), error)) return false;
    std::string bytes;
    for (const IniLine& line : lines_) bytes += line.text + line.end;
    return pfstore::ReplaceFileAtomically(hostPath_, bytes, error);
  }

 private:
  static void AddUnique(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& known : names) {
      if (GbkEqualNoCase(known, name)) return;
    }
    names.push_back(name);
  }

  void Parse(const std::string& bytes) {
    size_t start = 0;
    while (start < bytes.size()) {
      size_t newline = bytes.find('\n', start);
      size_t stop = newline == std::string::npos ? bytes.size() : newline;
      std::string end = newline == std::string::npos ? "" : "\n";
      if (stop > start && bytes[stop - 1] == '\r') {
        --stop;
        end = "\r" + end;
      }
      lines_.push_back(ParseLine(bytes.substr(start, stop - start), end));
      start = newline == std::string::npos ? bytes.size() : newline + 1;
    }
  }

  std::vector<size_t> Headers(std::string_view section) const {
    std::vector<size_t> headers;
    for (size_t index = 0; index < lines_.size(); ++index) {
      if (lines_[index].kind == LineKind::Section && GbkEqualNoCase(lines_[index].name, section)) {
        headers.push_back(index);
      }
    }
    return headers;
  }

  size_t BodyEnd(size_t header) const {
    size_t index = header + 1;
    while (index < lines_.size() && lines_[index].kind != LineKind::Section) ++index;
    return index;
  }

  // The entries of every occurrence of the section, in file order.
  std::vector<size_t> Entries(std::string_view section) const {
    std::vector<size_t> entries;
    for (size_t header : Headers(section)) {
      for (size_t index = header + 1; index < BodyEnd(header); ++index) {
        if (lines_[index].kind == LineKind::Entry) entries.push_back(index);
      }
    }
    return entries;
  }

  // A new key goes after the section's last key, so the blank lines and comments before the next section stay
  // with it.
  size_t LastEntryLine(size_t header) const {
    size_t last = header;
    for (size_t index = header + 1; index < BodyEnd(header); ++index) {
      if (lines_[index].kind == LineKind::Entry) last = index;
    }
    return last;
  }

  void InsertAt(size_t position, const std::string& text) {
    if (position > 0) EndLine(lines_[position - 1]);
    lines_.insert(lines_.begin() + position, ParseLine(text, kCrLf));
  }

  void EndLastLine() {
    if (!lines_.empty()) EndLine(lines_.back());
  }

  // A line that is followed by another must end in a newline: a last line ended by nothing or by a bare CR would
  // otherwise run into the next one when the file is read again.
  static void EndLine(IniLine& line) {
    if (line.end.empty()) {
      line.end = kCrLf;
    } else if (line.end.back() != '\n') {
      line.end += '\n';
    }
  }

  std::string hostPath_;
  bool inWindowsFolder_ = false;
  std::vector<IniLine> lines_;
};

// A value in matching quotes is read without them.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Copies a value: at most nSize - 1 bytes (never half a double-byte character) and a zero.
DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD nSize) {
  if (!buffer || nSize == 0) return 0;
  size_t length = value.size();
  if (length >= nSize) {
    length = pfstore::GbkFitLength(value, nSize - 1);
    SetLastError(ERROR_MORE_DATA);
  }
  if (length > 0) std::memcpy(buffer, value.data(), length);  // an empty value may have no data at all
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

// Copies a list of names, each ended by a zero, the list by a second zero. When it does not fit, the list is cut
// after nSize - 2 bytes (never inside a double-byte character) and ended by two zeros, as Windows does.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD nSize) {
  if (!buffer || nSize == 0) return 0;
  if (nSize == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::string content;
  for (const std::string& item : items) content.append(item).push_back('\0');
  size_t length = content.size();
  if (length + 1 > nSize) {
    length = pfstore::GbkFitLength(content, nSize - 2);
    SetLastError(ERROR_MORE_DATA);
  }
  std::memcpy(buffer, content.data(), length);
  buffer[length] = '\0';
  if (length + 1 < nSize) buffer[length + 1] = '\0';
  return static_cast<DWORD>(length);
}

std::vector<std::string> NoNames() { return {}; }

bool OpenForRead(LPCSTR fileName, IniFile& file) {
  DWORD error = ERROR_SUCCESS;
  if (file.Open(fileName, error)) return true;
  SetLastError(error);
  return false;
}

BOOL SaveEdited(const IniFile& file) {
  DWORD error = ERROR_SUCCESS;
  if (file.Save(error)) return TRUE;
  SetLastError(error);
  return FALSE;
}

const char kWinIni[] = "win.ini";

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName) {
  IniFile file;
  bool opened = OpenForRead(lpFileName, file);
  if (!lpAppName) return CopyList(opened ? file.SectionNames() : NoNames(), lpReturnedString, nSize);
  std::string_view section = TrimBlanks(lpAppName);
  if (!lpKeyName) return CopyList(opened ? file.KeyNames(section) : NoNames(), lpReturnedString, nSize);
  const std::string* value = opened ? file.FindValue(section, TrimBlanks(lpKeyName)) : nullptr;
  if (value) return CopyValue(Unquoted(*value), lpReturnedString, nSize);
  // Windows drops the default's trailing blanks.
  std::string_view fallback = lpDefault ? std::string_view(lpDefault) : std::string_view();
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyValue(fallback, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  char text[256];
  if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
  if (GetPrivateProfileStringA(lpAppName, lpKeyName, "", text, sizeof text, lpFileName) == 0) {
    return static_cast<UINT>(nDefault);
  }
  const char* at = text;
  bool negative = false;
  if (*at == '-' || *at == '+') negative = *at++ == '-';
  UINT number = 0;
  for (; *at >= '0' && *at <= '9'; ++at) number = number * 10 + static_cast<UINT>(*at - '0');
  return negative ? 0u - number : number;
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName && !lpKeyName && !lpString) return TRUE;  // a flush: nothing is cached here
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IniFile file;
  if (!OpenForRead(lpFileName, file)) return FALSE;
  std::string_view section = TrimBlanks(lpAppName);
  if (!lpKeyName) return file.DeleteSection(section) ? SaveEdited(file) : TRUE;
  std::string_view key = TrimBlanks(lpKeyName);
  if (!lpString) return file.DeleteKey(section, key) ? SaveEdited(file) : TRUE;
  file.SetValue(section, key, lpString);
  return SaveEdited(file);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  IniFile file;
  if (!lpAppName || !OpenForRead(lpFileName, file)) return CopyList({}, lpReturnedString, nSize);
  return CopyList(file.SectionEntries(TrimBlanks(lpAppName)), lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  IniFile file;
  if (!OpenForRead(lpFileName, file)) return CopyList({}, lpszReturnBuffer, nSize);
  return CopyList(file.SectionNames(), lpszReturnBuffer, nSize);
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IniFile file;
  if (!OpenForRead(lpFileName, file)) return FALSE;
  std::string_view section = TrimBlanks(lpAppName);
  if (!lpString) return file.DeleteSection(section) ? SaveEdited(file) : TRUE;
  std::vector<std::string> entries;
  for (LPCSTR entry = lpString; *entry; entry += std::strlen(entry) + 1) entries.emplace_back(entry);
  file.ReplaceSection(section, entries);
  return SaveEdited(file);
}

DWORD GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize) {
  return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, kWinIni);
}

UINT GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
  return GetPrivateProfileIntA(lpAppName, lpKeyName, nDefault, kWinIni);
}

BOOL WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
  return WritePrivateProfileStringA(lpAppName, lpKeyName, lpString, kWinIni);
}
