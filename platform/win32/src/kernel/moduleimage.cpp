// Module files checked through libelf, which reads them piece by piece (a file cut short gives a short read where
// the loader's mapping faults): the object's own layout first, then the dependencies the loader would map from the
// folders it names.
#include "moduleimage.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hostfile.h"
#include "winpath.h"

namespace pf {

namespace {

// Decides whether a shared object and the libraries it needs are whole enough to load, without
// mapping them. For each file the header is checked first, then the segments, the sections and the
// dynamic entries, each step relying on what the earlier ones validated or collected. The needed
// names are then located in the loader's search folders and checked the same way, depth first. One
// set of visited paths is shared by the whole walk, and the first failure ends it with a reason
// that starts with the path of the file at fault.
constexpr int kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#else
#error "the machine's ELF code is not known here"
#endif

class ElfFile {
 public:
  // O_NONBLOCK keeps the open from waiting when the path is a FIFO with no writer; the S_ISREG
  // test then turns away whatever is not a regular file. In that case elf_ stays null, which
  // CheckHeader reports as "not an ELF object".
  explicit ElfFile(const std::string& hostPath) : fd_(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
    size_ = static_cast<unsigned long long>(status.st_size);
    // libelf requires this call before elf_begin, which otherwise fails.
    elf_version(EV_CURRENT);
    elf_ = elf_begin(fd_, ELF_C_READ, nullptr);
  }
  ~ElfFile() {
    // The libelf descriptor reads through fd_, so it is ended before the file is closed.
    if (elf_ != nullptr) elf_end(elf_);
    if (fd_ >= 0) close(fd_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  Elf* elf() const { return elf_; }
  bool Within(unsigned long long offset, unsigned long long length) const {
    // Compares by subtraction because offset + length, both read from the file, could wrap around.
    // With a size of 100, offset 90 and length 20 fail, since only 10 bytes remain.
    return offset <= size_ && length <= size_ - offset;
  }

 private:
  int fd_;
  Elf* elf_ = nullptr;
  unsigned long long size_ = 0;
};

struct Dependencies {
  std::vector<std::string> needed;
  std::string runPath;   // searched after LD_LIBRARY_PATH
  std::string oldRPath;  // searched before it, when the object has no run path
};

bool Fail(std::string& reason, const std::string& why) {
  reason = why;
  return false;
}

bool CheckHeader(const ElfFile& file, GElf_Ehdr& header, std::string& reason) {
  if (file.elf() == nullptr || elf_kind(file.elf()) != ELF_K_ELF) return Fail(reason, "not an ELF object");
  if (gelf_getehdr(file.elf(), &header) == nullptr) return Fail(reason, "its header is cut short");
  // The class and machine must be those this code was built for, as a process cannot load objects
  // of another kind.
  if (gelf_getclass(file.elf()) != kClass || header.e_machine != kMachine)
    return Fail(reason, "an object of another machine");
  if (header.e_type != ET_DYN) return Fail(reason, "not a shared object");
  return true;
}

// The program headers and the segments they describe; the dynamic segment's entries in `dynamic`.
bool CheckSegments(const ElfFile& file, std::vector<GElf_Phdr>& segments, std::vector<GElf_Dyn>& dynamic,
                   std::string& reason) {
  size_t count = 0;
  if (elf_getphdrnum(file.elf(), &count) != 0 || count == 0) return Fail(reason, "its program headers are damaged");
  for (size_t i = 0; i < count; ++i) {
    GElf_Phdr segment;
    if (gelf_getphdr(file.elf(), int(i), &segment) == nullptr)
      return Fail(reason, "its program headers lie past the end of the file");
    if (!file.Within(segment.p_offset, segment.p_filesz))
      return Fail(reason, "segment " + std::to_string(i) + " lies past the end of the file");
    // Memory may exceed the file contents, the rest being zero-filled data, but the reverse is not
    // a valid loadable segment.
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz)
      return Fail(reason, "segment " + std::to_string(i) + " is larger in the file than in memory");
    segments.push_back(segment);
    if (segment.p_type != PT_DYNAMIC) continue;
    // Reads the entries by file offset, as the loader finds them, so objects without section
    // headers work too. Within has already confirmed the range.
    Elf_Data* data = elf_getdata_rawchunk(file.elf(), int64_t(segment.p_offset), segment.p_filesz, ELF_T_DYN);
    if (data == nullptr) return Fail(reason, "its dynamic segment is damaged");
    GElf_Dyn entry;
    // DT_NULL ends the table; entries after it are padding and are not collected.
    for (int n = 0; gelf_getdyn(data, n, &entry) != nullptr && entry.d_tag != DT_NULL; ++n) dynamic.push_back(entry);
  }
  return true;
}

bool CheckSections(const ElfFile& file, const GElf_Ehdr& header, std::string& reason) {
  if (header.e_shoff == 0) return true;  // none: the loader needs none
  // libelf counts no sections where their headers do not fit in the file.
  size_t count = 0;
  if (elf_getshdrnum(file.elf(), &count) != 0 || count == 0 ||
      header.e_shentsize != gelf_fsize(file.elf(), ELF_T_SHDR, 1, EV_CURRENT) ||
      !file.Within(header.e_shoff, static_cast<unsigned long long>(count) * header.e_shentsize))
    return Fail(reason, "its section headers lie past the end of the file");
  for (Elf_Scn* section = elf_nextscn(file.elf(), nullptr); section != nullptr;
       section = elf_nextscn(file.elf(), section)) {
    GElf_Shdr entry;
    if (gelf_getshdr(section, &entry) == nullptr) return Fail(reason, "its section headers are damaged");
    // A NOBITS section such as .bss has a size but occupies no bytes in the file, so its range is
    // not tested.
    if (entry.sh_type != SHT_NOBITS && !file.Within(entry.sh_offset, entry.sh_size))
      return Fail(reason, "section " + std::to_string(elf_ndxscn(section)) + " lies past the end of the file");
  }
  return true;
}

// The file offset of an address of a loaded segment's file contents; false when none holds it.
bool FileOffset(const std::vector<GElf_Phdr>& segments, GElf_Addr address, GElf_Off& offset) {
  for (const GElf_Phdr& segment : segments) {
    // Bounded by p_filesz rather than p_memsz, because the zero-filled tail has no file offset.
    // With a segment at address 0x1000 and offset 0x400, address 0x1010 maps to 0x410.
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz) {
      offset = segment.p_offset + (address - segment.p_vaddr);
      return true;
    }
  }
  return false;
}

bool ReadDependencies(const ElfFile& file, const std::vector<GElf_Phdr>& segments, const std::vector<GElf_Dyn>& dynamic,
                      Dependencies& dependencies, std::string& reason) {
  GElf_Addr table = 0;
  GElf_Xword tableSize = 0;
  // The table is located in a pass of its own because names are offsets into it and may be listed
  // before the DT_STRTAB entry.
  for (const GElf_Dyn& entry : dynamic) {
    if (entry.d_tag == DT_STRTAB) table = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) tableSize = entry.d_un.d_val;
  }
  // Without a string table no name can be read, so the object counts as having no dependencies.
  if (table == 0) return true;
  GElf_Off offset = 0;
  if (!FileOffset(segments, table, offset) || !file.Within(offset, tableSize))
    return Fail(reason, "its dynamic string table lies past the end of the file");
  Elf_Data* data = elf_getdata_rawchunk(file.elf(), int64_t(offset), tableSize, ELF_T_BYTE);
  if (data == nullptr) return Fail(reason, "its dynamic string table is damaged");
  const char* strings = static_cast<const char*>(data->d_buf);
  auto text = [&](GElf_Xword at, std::string& out) {
    if (at >= tableSize) return false;
    // The terminator must lie inside the table; otherwise building the string would read past the
    // buffer.
    const void* end = std::memchr(strings + at, '\0', tableSize - at);
    if (end == nullptr) return false;
    out.assign(strings + at, static_cast<const char*>(end));
    return true;
  };
  std::string runPath, rPath;
  for (const GElf_Dyn& entry : dynamic) {
    std::string value;
    if (entry.d_tag != DT_NEEDED && entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH) continue;
    if (!text(entry.d_un.d_val, value)) return Fail(reason, "its dynamic section names text outside its table");
    if (entry.d_tag == DT_NEEDED) dependencies.needed.push_back(value);
    if (entry.d_tag == DT_RUNPATH) runPath = value;
    if (entry.d_tag == DT_RPATH) rPath = value;
  }
  dependencies.runPath = runPath;
  // The loader ignores DT_RPATH when a run path is present, so the old path is kept only without
  // one.
  if (runPath.empty()) dependencies.oldRPath = rPath;
  return true;
}

// Compares the file name part of each object already mapped into the process. The loader would
// reuse such an object instead of mapping a file again, so the caller skips it.
bool IsLoaded(const std::string& name) {
  struct Search {
    const std::string& name;
    bool found = false;
  } search{name};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        const char* path = info->dlpi_name;
        if (path == nullptr) return 0;
        const char* slash = std::strrchr(path, '/');
        wanted->found = wanted->name == (slash != nullptr ? slash + 1 : path);
        // A nonzero result stops dl_iterate_phdr, which keeps a later object from overwriting the
        // match.
        return wanted->found ? 1 : 0;
      },
      &search);
  return search.found;
}

// The folders of a search path, "$ORIGIN" standing for the object's own folder; entries of other variables are
// left to the loader.
void AddFolders(const std::string& path, const std::string& origin, std::vector<std::string>& folders) {
  size_t start = 0;
  // Using <= lets the piece after the last ':' be handled as well; start then becomes size + 1 and
  // ends the loop. Empty pieces are dropped below, so "a::b" gives two folders.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    for (const char* variable : {"${ORIGIN}", "$ORIGIN"}) {
      for (size_t at; (at = folder.find(variable)) != std::string::npos;)
        folder.replace(at, std::strlen(variable), origin);
    }
    if (!folder.empty() && folder.find('$') == std::string::npos) folders.push_back(folder);
    start = end + 1;
  }
}

// The file the loader would map for a dependency, when it comes from a folder named by the object or by
// LD_LIBRARY_PATH (the system's own folders hold the system's libraries, which are not checked here).
bool LocateDependency(const std::string& name, const std::string& objectPath, const Dependencies& dependencies,
                      std::string& found) {
  // A name with a slash is a path to the loader and is not searched for in any folder.
  if (name.find('/') != std::string::npos) {
    found = name;
    return access(found.c_str(), F_OK) == 0;
  }
  std::vector<std::string> folders;
  const std::string origin = FolderOf(objectPath);
  // The order of these three calls is the loader's search order, and the first folder that holds
  // the name wins. Changing it could check a different file from the one that gets mapped.
  AddFolders(dependencies.oldRPath, origin, folders);
  const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
  AddFolders(libraryPath != nullptr ? libraryPath : "", origin, folders);
  AddFolders(dependencies.runPath, origin, folders);
  for (const std::string& folder : folders) {
    found = JoinHostPath(folder, name);
    if (access(found.c_str(), F_OK) == 0) return true;
  }
  return false;
}

bool CheckObject(const std::string& hostPath, std::set<std::string>& checked, std::string& reason) {
  // Recording the path before its dependencies are visited ends cycles, such as two libraries that
  // need each other, and checks a shared dependency once.
  if (!checked.insert(hostPath).second) return true;
  ElfFile file(hostPath);
  GElf_Ehdr header;
  std::vector<GElf_Phdr> segments;
  std::vector<GElf_Dyn> dynamic;
  Dependencies dependencies;
  if (!CheckHeader(file, header, reason) || !CheckSegments(file, segments, dynamic, reason) ||
      !CheckSections(file, header, reason) || !ReadDependencies(file, segments, dynamic, dependencies, reason)) {
    // The path is added only where the object itself fails. A failure passed up from a dependency
    // below already carries that file's own path.
    reason = hostPath + ": " + reason;
    return false;
  }
  for (const std::string& name : dependencies.needed) {
    std::string found;
    // A dependency that cannot be located is no failure here: it may come from the system's
    // folders, and the loader reports it if it is truly missing.
    if (IsLoaded(name) || !LocateDependency(name, hostPath, dependencies, found)) continue;
    if (!CheckObject(found, checked, reason)) return false;
  }
  return true;
}

}  // namespace

bool CheckModuleImage(const std::string& hostPath, std::string& reason) {
  // The set lives for one call, so files changed since an earlier check are read again.
  std::set<std::string> checked;
  return CheckObject(hostPath, checked, reason);
}

}  // namespace pf
