// The registry file: keys and values in memory, the readable text format they are kept in, and the advisory lock
// that orders the processes sharing it.
//
// Format (UTF-8 text; a byte that is not printable ASCII or a GBK character that converts both ways is written %XX):
//   [HKEY_CURRENT_USER\Software\Autodesk\AutoCAD]
//   "CurVer"=sz:"R16.0"          REG_SZ with its terminating zero (expand_sz, multi_sz alike)
//   @=sz:"..."                   the key's default value
//   "Count"=dword:0000000a       REG_DWORD of exactly four bytes
//   "Raw"=hex:01,02,ff           REG_BINARY
//   "Other"=hex(7):61,00         any other type or size; str(1):"..." is a string without its terminating zero
#include "registrystore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "pflog.h"
#include "pftext.h"
#include "settingsstore.h"
#include "winerror.h"
#include "winreg.h"

namespace pfreg {

namespace {

// Paths must begin with one of these, compared without regard to case; IsRoot and, through it, the
// parser rely on the list.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

const char kHexDigits[] = "0123456789abcdef";

// Writes two digits, high half first: the quote, 0x22, becomes %22. DecodeText depends on the
// fixed width.
void AppendEscapedByte(std::string& out, unsigned char byte) {
  out += '%';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

// GBK bytes to the file's UTF-8 text: characters that convert both ways stay readable, other bytes become %XX.
std::string EncodeText(const std::string& gbk) {
  std::string out;
  for (size_t at = 0; at < gbk.size();) {
    size_t length = pfstore::GbkCharLength(gbk, at);
    std::string character = gbk.substr(at, length);
    unsigned char first = static_cast<unsigned char>(character[0]);
    if (length == 1) {
      // The percent sign is escaped because it starts an escape, the quote because ParseValueLine
      // takes the next quote as the end of a name. Control bytes are escaped because a raw line
      // break would split the entry.
      if (first >= 0x20 && first < 0x7F && first != '%' && first != '"') {
        out += character;
      } else {
        AppendEscapedByte(out, first);
      }
    } else {
      std::string utf8 = PfGbkToUtf8(character);
      // The conversion is tried in both directions, since a character that came back different
      // would alter the value on the next load.
      if (PfUtf8ToGbk(utf8) == character) {
        out += utf8;
      } else {
        for (char byte : character) AppendEscapedByte(out, static_cast<unsigned char>(byte));
      }
    }
    at += length;
  }
  return out;
}

// Gives -1 for anything that is not a hex digit. Both cases are accepted, although the writer uses
// lower case.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Reverses EncodeText. For a%00b it yields the three bytes 'a', 0 and 'b'. On false, gbk may hold
// the part decoded so far.
bool DecodeText(const std::string& text, std::string& gbk) {
  gbk.clear();
  std::string run;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      run += text[at];
      continue;
    }
    // Both digits must be present: in the text %4 the index at + 2 is 2, equal to the size, and
    // the text is refused.
    if (at + 2 >= text.size() || HexValue(text[at + 1]) < 0 || HexValue(text[at + 2]) < 0) return false;
    // Plain text is gathered in run and converted in one piece, because converting byte by byte
    // would break multi-byte UTF-8 characters. It has to be appended before the escaped byte to
    // keep the order.
    gbk += PfUtf8ToGbk(run);
    run.clear();
    gbk += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
    at += 2;
  }
  gbk += PfUtf8ToGbk(run);
  return true;
}

// The comma goes before each byte but the first, so empty data gives an empty string, which
// DecodeHex reads back as empty.
std::string EncodeHex(const std::string& bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (at) out += ',';
    unsigned char byte = static_cast<unsigned char>(bytes[at]);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
  }
  return out;
}

bool DecodeHex(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (size_t at = 0; at < text.size();) {
    // Exactly two digits are expected for each byte; a single one such as "1," is refused.
    if (at + 1 >= text.size() || HexValue(text[at]) < 0 || HexValue(text[at + 1]) < 0) return false;
    bytes += static_cast<char>(HexValue(text[at]) * 16 + HexValue(text[at + 1]));
    at += 2;
    if (at < text.size() && text[at++] != ',') return false;
  }
  return true;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Call it only for a type that passed IsStringType, since anything other than the first two comes
// out as multi_sz.
const char* StringTypeName(DWORD type) {
  return type == REG_SZ ? "sz" : type == REG_EXPAND_SZ ? "expand_sz" : "multi_sz";
}

// Picks the most readable form that still restores the exact bytes, and ParseData must accept each
// form written here. A REG_SZ of "R16.0" with its zero becomes sz:"R16.0"; without the zero it
// becomes str(1):"R16.0".
std::string FormatData(const Value& value) {
  const std::string& data = value.data;
  if (IsStringType(value.type) && !data.empty() && data.back() == '\0') {
    // Only the last zero is left out. A REG_MULTI_SZ holding 'a' and two zeros is written as
    // multi_sz:"a%00", and the parser adds the final zero again.
    return std::string(StringTypeName(value.type)) + ":\"" + EncodeText(data.substr(0, data.size() - 1)) + "\"";
  }
  if (IsStringType(value.type)) return "str(" + std::to_string(value.type) + "):\"" + EncodeText(data) + "\"";
  if (value.type == REG_DWORD && data.size() == 4) {
    char text[16];
    DWORD number = 0;
    // Reads from the highest byte down because the data is little-endian: 0a 00 00 00 gives
    // 0000000a. A REG_DWORD of another size skips this branch and is written as hex(4).
    for (int at = 3; at >= 0; --at) number = (number << 8) | static_cast<unsigned char>(data[at]);
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(number));
    return std::string("dword:") + text;
  }
  if (value.type == REG_BINARY) return "hex:" + EncodeHex(data);
  return "hex(" + std::to_string(value.type) + "):" + EncodeHex(data);
}

// "(N)" after a type word.
bool ParseTypeNumber(const std::string& word, size_t prefix, DWORD& type) {
  if (word.size() < prefix + 3 || word[prefix] != '(' || word.back() != ')') return false;
  // For hex(7) with a prefix of 3, the word has 6 characters, so one character is taken from
  // position 4, the "7".
  std::string digits = word.substr(prefix + 1, word.size() - prefix - 2);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  type = static_cast<DWORD>(std::stoul(digits));
  return true;
}

bool ParseQuoted(const std::string& text, std::string& gbk) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  return DecodeText(text.substr(1, text.size() - 2), gbk);
}

bool ParseData(const std::string& text, Value& value) {
  // The first colon ends the type word. Further colons belong to the data, as in a path such as
  // C:\Temp.
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string word = text.substr(0, colon);
  std::string rest = text.substr(colon + 1);
  for (DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ}) {
    if (word == StringTypeName(type)) {
      value.type = type;
      if (!ParseQuoted(rest, value.data)) return false;
      // Puts back the terminating zero that FormatData left out.
      value.data += '\0';
      return true;
    }
  }
  // The number in brackets becomes the type as it stands, and no zero is added.
  if (word.compare(0, 3, "str") == 0) return ParseTypeNumber(word, 3, value.type) && ParseQuoted(rest, value.data);
  if (word == "dword") {
    if (rest.size() != 8 || rest.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    DWORD number = static_cast<DWORD>(std::stoul(rest, nullptr, 16));
    value.type = REG_DWORD;
    value.data.clear();
    // Stores the low byte first, whatever the machine's byte order, matching the way FormatData
    // reads it.
    for (int at = 0; at < 4; ++at) value.data += static_cast<char>((number >> (8 * at)) & 0xFF);
    return true;
  }
  // The bare word has to be tested before the prefix below, which it would match as well, and then
  // fail for want of a number.
  if (word == "hex") {
    value.type = REG_BINARY;
    return DecodeHex(rest, value.data);
  }
  if (word.compare(0, 3, "hex") == 0) return ParseTypeNumber(word, 3, value.type) && DecodeHex(rest, value.data);
  return false;
}

bool ParseValueLine(const std::string& line, Value& value) {
  size_t equals;
  // The default value has an empty name. A value really named "@" is written in quotes, so the two
  // cannot be confused.
  if (line.compare(0, 2, "@=") == 0) {
    value.name.clear();
    equals = 1;
  } else {
    // A quote inside a name is stored as %22, so the first quote after the opening one ends the
    // name.
    size_t close = line.find('"', 1);
    if (line.empty() || line[0] != '"' || close == std::string::npos || close + 1 >= line.size() ||
        line[close + 1] != '=') {
      return false;
    }
    if (!DecodeText(line.substr(1, close - 1), value.name)) return false;
    equals = close + 1;
  }
  return ParseData(line.substr(equals + 1), value);
}

// Demands a known root in front and no empty component, so that Create cannot build keys outside
// the roots or with nameless levels.
bool IsWellFormedPath(const std::string& path) {
  std::vector<std::string> parts = pfstore::GbkSplit(path, '\\');
  for (const std::string& part : parts) {
    if (part.empty()) return false;
  }
  return Store::IsRoot(parts.front());
}

std::string LastComponent(const std::string& path) { return pfstore::GbkSplit(path, '\\').back(); }

FILETIME FileTimeOf(const struct timespec& when) {
  // FILETIME counts 100-nanosecond steps since 1601-01-01.
  const uint64_t kEpochDifference = 11644473600ULL;
  // Shifts the Unix time to the 1601 start and then scales it. The Unix epoch itself, with both
  // fields zero, gives 116444736000000000.
  uint64_t ticks =
      (static_cast<uint64_t>(when.tv_sec) + kEpochDifference) * 10000000ULL + static_cast<uint64_t>(when.tv_nsec) / 100;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

}  // namespace

// Names are compared without regard to case. The pointer leads into the values vector and is good
// only until a value is added or removed.
Value* Key::FindValue(const std::string& name) {
  for (Value& value : values) {
    if (pfstore::GbkEqualNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

bool Store::IsRoot(const std::string& path) {
  for (const char* root : kRootNames) {
    if (pfstore::GbkEqualNoCase(path, root)) return true;
  }
  return false;
}

Key* Store::Find(const std::string& path) {
  auto found = keys_.find(pfstore::GbkFoldCase(path));
  if (found != keys_.end()) return &found->second;
  // A root exists even if the file has no entry for it, so it is created on demand. Format leaves
  // out roots without values, so such a lookup alone adds nothing to the file.
  if (!IsRoot(path)) return nullptr;
  bool created = false;
  return &Create(path, created);
}

// Walks down from the root and adds each level that is missing. Map keys are case-folded paths,
// while Key::path holds the spelling first used.
Key& Store::Create(const std::string& path, bool& created) {
  std::vector<std::string> parts = pfstore::GbkSplit(path, '\\');
  std::string spelled;
  Key* key = nullptr;
  created = false;
  for (const std::string& part : parts) {
    std::string next = spelled.empty() ? part : spelled + "\\" + part;
    auto [entry, inserted] = keys_.try_emplace(pfstore::GbkFoldCase(next));
    if (inserted) entry->second.path = next;
    // Overwritten at each level, so the final value tells about the last component only, not about
    // parents added on the way.
    created = inserted;
    key = &entry->second;
    // Continues with the stored spelling: if HKEY_CURRENT_USER\Software exists, creating
    // hkey_current_user\SOFTWARE\Foo yields the path HKEY_CURRENT_USER\Software\Foo.
    spelled = key->path;
  }
  return *key;
}

// Removes this one entry and leaves any sub-keys in place, so the caller has to make sure there
// are none.
void Store::Erase(const std::string& path) { keys_.erase(pfstore::GbkFoldCase(path)); }

std::vector<std::string> Store::SubKeyNames(const std::string& path) const {
  std::vector<std::string> names;
  // The backslash at the end keeps a neighbour such as Software2 out of the sub-keys of Software.
  std::string prefix = pfstore::GbkFoldCase(path) + "\\";
  // The keys are sorted, so all paths with this prefix stand together; the search starts at the
  // first and stops at the first that differs.
  for (auto entry = keys_.lower_bound(prefix); entry != keys_.end(); ++entry) {
    if (entry->first.compare(0, prefix.size(), prefix) != 0) break;
    // Another backslash in the rest means a deeper level, which is not a direct sub-key.
    if (!pfstore::GbkContains(std::string_view(entry->first).substr(prefix.size()), '\\')) {
      // The name comes from the stored path because the map key has lost its upper and lower case.
      names.push_back(LastComponent(entry->second.path));
    }
  }
  return names;
}

// Replaces the contents with those of the text. It stops at the first bad line and names it in
// problem; the keys read before it stay in the store, so after false the store must not be saved.
bool Store::Parse(const std::string& text, std::string& problem) {
  keys_.clear();
  Key* current = nullptr;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t newline = text.find('\n', start);
    // The last line may lack its line break; start then moves past the end and the loop finishes.
    if (newline == std::string::npos) newline = text.size();
    std::string line = text.substr(start, newline - start);
    start = newline + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and comments are not remembered, so notes added by hand disappear when Format's
    // text replaces the file.
    if (line.empty() || line[0] == ';') continue;
    bool good = true;
    if (line[0] == '[') {
      std::string path;
      good = line.back() == ']' && DecodeText(line.substr(1, line.size() - 2), path) && IsWellFormedPath(path);
      bool created = false;
      // A heading that appears twice leads to the same key, and the values of both sections are
      // merged.
      if (good) current = &Create(path, created);
    } else {
      Value value;
      // A value line before the first heading has no key to belong to and makes the text invalid.
      good = current && ParseValueLine(line, value);
      if (good) {
        // When a name is repeated, the later line wins but takes the earlier one's place.
        if (Value* known = current->FindValue(value.name)) {
          *known = value;
        } else {
          current->values.push_back(value);
        }
      }
    }
    if (!good) {
      problem = "line " + std::to_string(lineNumber) + ": " + line;
      return false;
    }
  }
  return true;
}

std::string Store::Format() const {
  std::string text =
      "; The registry of the Windows platform stand-in (UTF-8; %XX stands for a byte that is not text).\r\n";
  // The sorted map gives the same order each time, so equal contents give equal text; Save relies
  // on that to notice that nothing changed.
  for (const auto& entry : keys_) {
    const Key& key = entry.second;
    // Other keys are written even without values, since the heading is all that records that they
    // exist.
    if (IsRoot(key.path) && key.values.empty()) continue;
    text += "\r\n[" + EncodeText(key.path) + "]\r\n";
    for (const Value& value : key.values) {
      text += value.name.empty() ? std::string("@") : "\"" + EncodeText(value.name) + "\"";
      text += "=" + FormatData(value) + "\r\n";
    }
  }
  return text;
}

// The constructor reports no error: Save refuses to write when there is no lock descriptor. Each
// object opens the lock file itself, and flock ties the lock to that opening, so threads of one
// process exclude each other as well. Holding one object for writing while making another on the
// same thread would therefore block for good.
LockedFile::LockedFile(bool forWriting) : path_(pfstore::RegistryFile()), forWriting_(forWriting) {
  DWORD error = ERROR_SUCCESS;
  // Only a writer creates the folder; a mere query leaves the disk without new folders.
  if (forWriting && !pfstore::MakeFolders(pfstore::ParentFolder(path_), error)) return;
  // The lock lives in a file of its own: the registry file itself is replaced by every write.
  std::string lockPath = path_ + ".lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file that may be read but not written still serves, because flock does not need write
  // access.
  if (lockFd_ < 0) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFd_ < 0) return;
  // A signal can interrupt the wait, in which case the request is made again.
  while (::flock(lockFd_, forWriting ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
  }
}

LockedFile::~LockedFile() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

LONG LockedFile::Load(Store& store) {
  std::string text;
  bool missing = false;
  DWORD error = ERROR_SUCCESS;
  if (!pfstore::ReadWholeFile(path_, text, missing, error)) {
    PfLog("registry: cannot read %s", PfUtf8ToGbk(path_).c_str());
    return static_cast<LONG>(error);
  }
  std::string problem;
  if (!store.Parse(text, problem)) {
    PfLog("registry: %s is not a registry file (%s)", PfUtf8ToGbk(path_).c_str(), PfUtf8ToGbk(problem).c_str());
    return ERROR_BADDB;
  }
  // Records whether there was a file at all, so that Save writes one even when the new text equals
  // the empty text of a missing file.
  loaded_ = !missing;
  // Keeps the exact text read, against which Save compares.
  loadedText_.swap(text);
  return ERROR_SUCCESS;
}

// Call it after Load on the same object, with the lock held since then; otherwise changes made by
// others in between would be overwritten.
LONG LockedFile::Save(const Store& store) {
  DWORD error = ERROR_SUCCESS;
  if (!forWriting_ || lockFd_ < 0) {
    PfLog("registry: %s cannot be locked for writing", PfUtf8ToGbk(path_).c_str());
    return ERROR_CANTWRITE;
  }
  const std::string text = store.Format();
  // Setting a value to what it already is produces the same text, so the file and its modification
  // time stay as they are.
  if (loaded_ && text == loadedText_) return ERROR_SUCCESS;
  if (!pfstore::ReplaceFileAtomically(path_, text, error)) {
    PfLog("registry: cannot write %s", PfUtf8ToGbk(path_).c_str());
    return static_cast<LONG>(error);
  }
  return ERROR_SUCCESS;
}

// Gives a zero time when the file does not exist yet, as when only the built-in roots are being
// queried.
FILETIME LockedFile::LastWriteTime() const {
  struct stat info;
  if (::stat(path_.c_str(), &info) != 0) return FILETIME{0, 0};
  return FileTimeOf(info.st_mtim);
}

}  // namespace pfreg
