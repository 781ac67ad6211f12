// The resource tables of the modules: registration at static initialisation, look-ups per type (each type its own id
// space), string resources, binary resources through FindResource/LoadResource, and embedded files.
#include <windows.h>

#include <map>
#include <mutex>

#include "pflog.h"
#include "pfresource.h"
#include "settingsstore.h"

namespace {

// Keeps, for each module handle, the resource tables registered for it and answers look-ups from
// them. The find functions go through Search, which tries the tables under the registry's mutex,
// and they hand back pointers into the tables themselves, so a table must outlive whatever was
// found in it. The Win32 functions sit on top: FindResourceA passes a record's address off as the
// HRSRC, and LoadResource and SizeofResource turn it back into that record. PfEmbedded searches
// the array it is given and does not touch the registry.
struct Registry {
  std::mutex mutex;
  std::map<HINSTANCE, std::vector<const PfResourceTable*>> tables;
};

Registry& TheRegistry() {
  // Never deleted, so code that runs while the process exits can still look up or unregister.
  static auto* registry = new Registry;  // modules register during static initialisation, in any order
  return *registry;
}

// A null module means the program itself.
HINSTANCE ModuleOrProgram(HINSTANCE module) { return module ? module : GetModuleHandleA(nullptr); }

// Looks through the module's tables, the latest registered first.
template <typename Visit>
const void* Search(HINSTANCE module, Visit visit) {
  Registry& registry = TheRegistry();
  // The visitor runs with this mutex held, and std::mutex is not recursive: a visitor must not
  // call back into the functions that take it.
  std::lock_guard<std::mutex> guard(registry.mutex);
  auto it = registry.tables.find(ModuleOrProgram(module));
  if (it == registry.tables.end()) return nullptr;
  // Going backwards lets a table registered later hide an entry with the same id in an earlier
  // one.
  for (auto table = it->second.rbegin(); table != it->second.rend(); ++table) {
    if (const void* found = visit(**table)) return found;
  }
  return nullptr;
}

}  // namespace

PfResourceId::PfResourceId(LPCSTR idOrName) {
  // A null pointer also passes this test and becomes the integer id 0, so the character tests
  // below never see null.
  if (IS_INTRESOURCE(idOrName)) {
    number_ = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(idOrName));
  } else if (idOrName[0] == '#') {  // "#100" names the integer id, as FindResource reads it
    number_ = static_cast<WORD>(std::strtoul(idOrName + 1, nullptr, 10));
  } else {
    name_ = idOrName;
  }
}

bool PfResourceId::Matches(LPCSTR idOrName) const {
  // Both sides go through the constructor, so MAKEINTRESOURCE(100) and "#100" find the same entry.
  // A numbered id never matches a named one.
  PfResourceId other(idOrName);
  if (IsNumber() != other.IsNumber()) return false;
  return IsNumber() ? number_ == other.number_ : pfstore::GbkEqualNoCase(name_, other.name_);
}

std::string PfResourceId::Describe() const { return IsNumber() ? "#" + std::to_string(number_) : name_; }

void PfRegisterResources(HINSTANCE module, const PfResourceTable* table) {
  if (!table) return;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  // Only the pointer is kept. A null module is filed under the program's own handle, the same key
  // Search uses for null.
  registry.tables[ModuleOrProgram(module)].push_back(table);
}

void PfUnregisterResources(HINSTANCE module) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  // Drops the module's tables all at once; a module without tables is left as it is.
  registry.tables.erase(ModuleOrProgram(module));
}

const PfDialogTemplate* PfFindDialogTemplate(HINSTANCE module, LPCSTR idOrName) {
  // Without this test null would be looked up as the integer id 0.
  if (!idOrName) return nullptr;
  return static_cast<const PfDialogTemplate*>(Search(module, [&](const PfResourceTable& table) -> const void* {
    for (const PfDialogTemplate& dialog : table.dialogs) {
      if (dialog.id.Matches(idOrName)) return &dialog;
    }
    return nullptr;
  }));
}

std::vector<const PfDialogTemplate*> PfListDialogTemplates(HINSTANCE module) {
  std::vector<const PfDialogTemplate*> dialogs;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  auto it = registry.tables.find(ModuleOrProgram(module));
  if (it == registry.tables.end()) return dialogs;
  // Runs in registration order and hides nothing: an id present in two tables is listed twice,
  // while PfFindDialogTemplate gives only the later one.
  for (const PfResourceTable* table : it->second)
    for (const PfDialogTemplate& dialog : table->dialogs) dialogs.push_back(&dialog);
  return dialogs;
}

const PfStringResource* PfFindResourceString(HINSTANCE module, UINT id) {
  return static_cast<const PfStringResource*>(Search(module, [&](const PfResourceTable& table) -> const void* {
    for (const PfStringResource& string : table.strings) {
      if (string.id == id) return &string;
    }
    return nullptr;
  }));
}

const PfBinaryResource* PfFindResourceBytes(HINSTANCE module, LPCSTR type, LPCSTR idOrName) {
  if (!type || !idOrName) return nullptr;
  return static_cast<const PfBinaryResource*>(Search(module, [&](const PfResourceTable& table) -> const void* {
    for (const PfBinaryResource& binary : table.binaries) {
      // Both must match, so one id can serve under several types.
      if (binary.type.Matches(type) && binary.id.Matches(idOrName)) return &binary;
    }
    return nullptr;
  }));
}

const PfMenuTemplate* PfFindMenuTemplate(HINSTANCE module, LPCSTR idOrName) {
  if (!idOrName) return nullptr;
  return static_cast<const PfMenuTemplate*>(Search(module, [&](const PfResourceTable& table) -> const void* {
    for (const PfMenuTemplate& menu : table.menus) {
      if (menu.id.Matches(idOrName)) return &menu;
    }
    return nullptr;
  }));
}

PfBytes PfEmbedded(const PfEmbeddedFile* files, const char* name) {
  // The array ends at the entry whose name is null; a null array counts as empty.
  for (const PfEmbeddedFile* file = files; file && file->name; ++file) {
    if (pfstore::GbkEqualNoCase(file->name, name)) return PfBytes{file->data, file->size};
  }
  PfLog("Embedded files: no file \"%s\"", name ? name : "");
  return PfBytes{};
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  const PfStringResource* string = PfFindResourceString(hInstance, uID);
  if (!lpBuffer) return 0;
  if (cchBufferMax == 0) {  // a read-only pointer to the resource's own text
    *reinterpret_cast<LPCSTR*>(lpBuffer) = string ? string->text.c_str() : nullptr;
    return string ? static_cast<int>(string->text.size()) : 0;
  }
  // Emptied before the id is checked, so a missing string leaves an empty text in the buffer.
  lpBuffer[0] = '\0';
  if (!string) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Must come before the cast below, which would turn a negative size into a huge limit.
  if (cchBufferMax < 0) return 0;
  // One byte is kept for the terminator: with a buffer of 5 and a text of 10 bytes, 4 are copied
  // and 4 is returned.
  size_t length = std::min<size_t>(string->text.size(), static_cast<size_t>(cchBufferMax - 1));
  string->text.copy(lpBuffer, length);
  lpBuffer[length] = '\0';
  return static_cast<int>(length);
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  const PfBinaryResource* found = PfFindResourceBytes(hModule, lpType, lpName);
  if (!found) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The const is cast away only to fit the handle type; LoadResource and SizeofResource read the
  // record as const again.
  return reinterpret_cast<HRSRC>(const_cast<PfBinaryResource*>(found));
}

// A resource's bytes stay in the module image: loading gives their address, as on Windows.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  (void)hModule;
  if (!hResInfo) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const auto* resource = reinterpret_cast<const PfBinaryResource*>(hResInfo);
  return const_cast<unsigned char*>(resource->bytes.data);
}

// LoadResource already returned the address of the bytes, so there is nothing left to resolve.
LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  (void)hModule;
  if (!hResInfo) return 0;
  return static_cast<DWORD>(reinterpret_cast<const PfBinaryResource*>(hResInfo)->bytes.size);
}

BOOL FreeResource(HGLOBAL hResData) {
  (void)hResData;
  return FALSE;  // obsolete on Win32: nothing to free
}
