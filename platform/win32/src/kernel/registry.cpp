// The Reg* functions over the registry file. The file lives in the user's configuration folder,
// $XDG_CONFIG_HOME/winplatform/registry.txt (else ~/.config/...), or where PLATFORM_REGISTRY_FILE names; it is read
// afresh for every call and rewritten atomically under its lock, so that the launcher and the host see each
// other's changes at once. Handles remember the key's path and the access granted, as Windows handles do.
#include "winreg.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "pflog.h"
#include "registrystore.h"
#include "settingsstore.h"

using pfreg::Key;
using pfreg::LockedFile;
using pfreg::Store;
using pfreg::Value;

namespace {

// A path is kept rather than a Key pointer because each call builds a Store of its own, and its
// Keys go away when that call ends.
struct OpenKey {
  std::string path;
  REGSAM access = 0;
};

// Key handles other than the predefined roots. Handles are never reused, so a stale one is recognised.
class HandleTable {
 public:
  HKEY Add(const OpenKey& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The step comes before the use, so the first handle is 0x10004, the next 0x10008. The counter
    // only grows; handing a closed number out again would let a stale handle reach another key.
    next_ += 4;
    open_[next_] = key;
    return reinterpret_cast<HKEY>(next_);
  }

  // Copies the entry out while the mutex is held, so the caller can go on working after another
  // thread closes the handle. The output is left alone when the handle is unknown.
  bool Get(HKEY handle, OpenKey& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = open_.find(reinterpret_cast<uintptr_t>(handle));
    if (found == open_.end()) return false;
    key = found->second;
    return true;
  }

  // False tells RegCloseKey that the handle was unknown or already closed.
  bool Remove(HKEY handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    return open_.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<uintptr_t, OpenKey> open_;
  uintptr_t next_ = 0x10000;
};

// A function-local static is built on first use, and C++ makes that safe between threads, so the
// table is ready even for a call made during static initialisation.
HandleTable& Handles() {
  static HandleTable table;
  return table;
}

// Null means the handle is no predefined root and has to be looked up in the table. The strings
// must stay equal to kRootNames in the store, since Store::Find supplies a missing root only when
// its path is listed there.
const char* RootName(HKEY handle) {
  if (handle == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (handle == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (handle == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (handle == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

// Turns a handle into path and access without touching the file. Roots have no table entry and
// carry full access, so the access checks further down apply in effect to opened handles.
LONG Resolve(HKEY handle, OpenKey& key) {
  if (const char* root = RootName(handle)) {
    key.path = root;
    key.access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  return Handles().Get(handle, key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Works out the rights stored with a handle. The two WOW64 view bits are dropped because there is
// a single view of the registry, and each generic bit is exchanged for the key rights it covers:
// GENERIC_READ | KEY_WOW64_64KEY is stored as KEY_READ. The exchange matters because Allows
// compares specific key rights. Nothing is refused here.
REGSAM GrantedAccess(REGSAM desired) {
  REGSAM access = desired & ~static_cast<REGSAM>(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  if (access & MAXIMUM_ALLOWED) access = (access & ~static_cast<REGSAM>(MAXIMUM_ALLOWED)) | KEY_ALL_ACCESS;
  if (access & GENERIC_READ) access = (access & ~static_cast<REGSAM>(GENERIC_READ)) | KEY_READ;
  if (access & GENERIC_WRITE) access = (access & ~static_cast<REGSAM>(GENERIC_WRITE)) | KEY_WRITE;
  if (access & GENERIC_EXECUTE) access = (access & ~static_cast<REGSAM>(GENERIC_EXECUTE)) | KEY_EXECUTE;
  if (access & GENERIC_ALL) access = (access & ~static_cast<REGSAM>(GENERIC_ALL)) | KEY_ALL_ACCESS;
  return access;
}

// Compares with the whole mask, since a right may consist of several bits and holding some of them
// is not enough.
bool Allows(const OpenKey& key, REGSAM right) { return (key.access & right) == right; }

// The full path of a sub-key below an open key. Windows refuses a sub-key path that starts with a backslash.
LONG JoinPath(const std::string& base, LPCSTR subKey, std::string& path) {
  // A null or empty sub-key leaves the base path as the result, so the caller then works on the
  // open key itself.
  path = base;
  if (!subKey || !*subKey) return ERROR_SUCCESS;
  if (subKey[0] == '\\') return ERROR_BAD_PATHNAME;
  // The split goes by GBK characters because the second byte of a GBK character may be 0x5C, the
  // backslash; a plain byte search would cut such a character in two.
  for (const std::string& part : pfstore::GbkSplit(subKey, '\\')) {
    // Doubled and trailing separators are dropped: below HKEY_CURRENT_USER, a sub-key of A, two
    // backslashes, B and a final backslash gives HKEY_CURRENT_USER\A\B. An empty part in a stored
    // path would make IsWellFormedPath reject the file at the next load.
    if (part.empty()) continue;
    // The limit counts bytes of one component, not characters and not the whole path.
    if (part.size() > 255) return ERROR_INVALID_PARAMETER;
    path += "\\" + part;
  }
  return ERROR_SUCCESS;
}

// A null name and an empty one both mean the key's default value, which is stored under the empty
// name.
std::string ValueName(LPCSTR name) { return name ? std::string(name) : std::string(); }

// Reads the registry and finds the key an open handle names; another handle or process may have deleted it.
LONG LoadKey(LockedFile& file, Store& store, const OpenKey& open, Key*& key) {
  // The returned key points into the store and is usable only while that store lives. A root is
  // found even when the file does not mention it, so ERROR_KEY_DELETED concerns keys below the
  // roots.
  LONG result = file.Load(store);
  if (result != ERROR_SUCCESS) return result;
  key = store.Find(open.path);
  return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Shared path of the open and create functions. It resolves the handle, joins the path, loads the
// file under the lock, finds or creates the key, and only then hands out a handle.
LONG OpenPath(HKEY hKey, LPCSTR lpSubKey, bool create, REGSAM desired, PHKEY phkResult, LPDWORD disposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenKey base;
  LONG result = Resolve(hKey, base);
  std::string path;
  if (result == ERROR_SUCCESS) result = JoinPath(base.path, lpSubKey, path);
  if (result != ERROR_SUCCESS) return result;
  // A creator takes the exclusive lock before reading and holds it until after the save. With a
  // lock for the write alone, two creators could read the same text and the second would wipe out
  // the first one's key.
  LockedFile file(create);
  Store store;
  Key* baseKey = nullptr;
  // The base key must still exist, even though the full path is already known; otherwise a create
  // through a stale handle would bring a deleted parent back.
  result = LoadKey(file, store, base, baseKey);
  if (result != ERROR_SUCCESS) return result;
  Key* key = store.Find(path);
  if (!key && !create) return ERROR_FILE_NOT_FOUND;
  if (disposition) *disposition = key ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  if (!key) {
    // The right is needed only when a key is really added; opening an existing one through the
    // create functions asks nothing of the base handle.
    if (!Allows(base, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    bool created = false;
    // Create also adds the missing keys in between, so one call can make several levels.
    key = &store.Create(path, created);
    // Saved before the handle is added, so a failed write leaves no handle to a key that is not in
    // the file.
    result = file.Save(store);
    if (result != ERROR_SUCCESS) return result;
  }
  *phkResult = Handles().Add(OpenKey{key->path, GrantedAccess(desired)});
  return ERROR_SUCCESS;
}

// Copies a name with its terminating zero into a buffer of *capacity characters; *capacity becomes its length.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD capacity) {
  // The extra one is the terminating zero: "Software" has 8 bytes and needs a capacity of 9, while
  // 8 is reported back. When the buffer is too small, neither it nor *capacity is changed.
  if (name.size() + 1 > *capacity) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *capacity = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Gives a value's type and data as RegQueryValueEx and RegEnumValue do: a null buffer asks for the size only.
LONG CopyData(const Value& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // The type is written before the size is checked, so the caller gets it along with
  // ERROR_MORE_DATA too.
  if (lpType) *lpType = value.type;
  if (!lpcbData) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(value.data.size());
  // Nothing is copied in part. A 6-byte value with a 4-byte buffer sets *lpcbData to 6 and leaves
  // the buffer untouched, so the caller can retry with the right size.
  if (lpData && *lpcbData < needed) {
    *lpcbData = needed;
    return ERROR_MORE_DATA;
  }
  if (lpData) std::memcpy(lpData, value.data.data(), value.data.size());
  *lpcbData = needed;
  return ERROR_SUCCESS;
}

// Runs a change to one open key under the write lock and saves it when the change succeeds.
template <typename Change>
LONG ChangeKey(HKEY hKey, REGSAM right, Change change) {
  // The handle and its rights are checked before the lock is taken, so a refused call does not
  // wait for other processes.
  OpenKey open;
  LONG result = Resolve(hKey, open);
  if (result != ERROR_SUCCESS) return result;
  if (!Allows(open, right)) return ERROR_ACCESS_DENIED;
  // One exclusive lock spans load, change and save. The change must not call another Reg* function
  // that opens the file: that call would wait for the lock held here.
  LockedFile file(true);
  Store store;
  Key* key = nullptr;
  result = LoadKey(file, store, open, key);
  // A change that fails is dropped together with the store, and the file stays as it was.
  if (result == ERROR_SUCCESS) result = change(*key);
  if (result == ERROR_SUCCESS) result = file.Save(store);
  return result;
}

// Runs a query on one open key under the read lock.
template <typename Query>
LONG QueryKey(HKEY hKey, REGSAM right, Query query) {
  OpenKey open;
  LONG result = Resolve(hKey, open);
  if (result != ERROR_SUCCESS) return result;
  if (!Allows(open, right)) return ERROR_ACCESS_DENIED;
  // The lock, the store and the key last only until the query returns, so a query has to copy its
  // results into the caller's buffers.
  LockedFile file(false);
  Store store;
  Key* key = nullptr;
  result = LoadKey(file, store, open, key);
  return result == ERROR_SUCCESS ? query(store, *key, file) : result;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return OpenPath(hKey, lpSubKey, false, samDesired, phkResult, nullptr);
}

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  // Without a sub-key the same handle is given back, not a second table entry; closing the result
  // therefore closes hKey as well, unless it is a root.
  if (!lpSubKey || !*lpSubKey) {
    OpenKey open;
    LONG result = Resolve(hKey, open);
    if (result == ERROR_SUCCESS) *phkResult = hKey;
    return result;
  }
  return OpenPath(hKey, lpSubKey, false, MAXIMUM_ALLOWED, phkResult, nullptr);
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  // Only null is refused. An empty string passes and opens hKey's own key under a new handle.
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  if (dwOptions & REG_OPTION_CREATE_LINK) {
    PfLog("RegCreateKeyEx: registry links are not kept by this registry");
    return ERROR_NOT_SUPPORTED;
  }
  return OpenPath(hKey, lpSubKey, true, samDesired, phkResult, lpdwDisposition);
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (!lpSubKey || !*lpSubKey) return RegOpenKeyA(hKey, lpSubKey, phkResult);
  return OpenPath(hKey, lpSubKey, true, MAXIMUM_ALLOWED, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
  // Roots are not in the table, so closing one succeeds and changes nothing.
  if (RootName(hKey)) return ERROR_SUCCESS;
  return Handles().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Every change is on disk when its call returns.
LONG RegFlushKey(HKEY hKey) {
  // Save has already replaced the file by the time a change returns, which leaves only the handle
  // to be checked.
  OpenKey open;
  return Resolve(hKey, open);
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  return QueryKey(hKey, KEY_QUERY_VALUE, [&](Store&, Key& key, LockedFile&) -> LONG {
    Value* value = key.FindValue(ValueName(lpValueName));
    return value ? CopyData(*value, lpType, lpData, lpcbData) : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // A null pointer with a zero size is allowed and stores an empty value.
  if (!lpData && cbData) return ERROR_NOACCESS;
  return ChangeKey(hKey, KEY_SET_VALUE, [&](Key& key) -> LONG {
    std::string name = ValueName(lpValueName);
    // The bytes are kept exactly as given, and no terminating zero is added to a string;
    // FormatData has a separate form for strings without one.
    std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    // An existing value keeps its position and the spelling of its name, and a new one goes to the
    // end, so setting values does not shift the indexes RegEnumValueA uses.
    if (Value* value = key.FindValue(name)) {
      value->type = dwType;
      value->data = data;
    } else {
      key.values.push_back(Value{name, dwType, data});
    }
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return ChangeKey(hKey, KEY_SET_VALUE, [&](Key& key) -> LONG {
    Value* value = key.FindValue(ValueName(lpValueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // FindValue returns a pointer into the vector, and the subtraction turns it into an index.
    // Later values move down by one: after deleting index 0, the former index 1 is found at 0.
    key.values.erase(key.values.begin() + (value - key.values.data()));
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  OpenKey open;
  LONG result = Resolve(hKey, open);
  std::string path;
  if (result == ERROR_SUCCESS) result = JoinPath(open.path, lpSubKey, path);
  if (result != ERROR_SUCCESS) return result;
  LockedFile file(true);
  Store store;
  Key* base = nullptr;
  result = LoadKey(file, store, open, base);
  if (result != ERROR_SUCCESS) return result;
  Key* key = store.Find(path);
  if (!key) return ERROR_FILE_NOT_FOUND;
  // Deletion is not recursive. Erase removes a single entry, so a key with sub-keys is refused, or
  // they would be left without a parent. An empty lpSubKey gets here with the open key itself.
  if (Store::IsRoot(key->path) || !store.SubKeyNames(key->path).empty()) return ERROR_ACCESS_DENIED;
  store.Erase(key->path);
  return file.Save(store);
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  return QueryKey(hKey, KEY_ENUMERATE_SUB_KEYS, [&](Store& store, Key& key, LockedFile& file) -> LONG {
    // The list is built afresh for each call, in the store's sorted order, so a key added or
    // deleted between two calls can shift the indexes after it.
    std::vector<std::string> names = store.SubKeyNames(key.path);
    if (dwIndex >= names.size()) return ERROR_NO_MORE_ITEMS;
    LONG result = CopyName(names[dwIndex], lpName, lpcchName);
    // Classes are not stored, so the caller gets an empty one.
    if (result == ERROR_SUCCESS && lpClass && lpcchClass) result = CopyName("", lpClass, lpcchClass);
    // The time belongs to the whole registry file, so every key reports the same one.
    if (result == ERROR_SUCCESS && lpftLastWriteTime) *lpftLastWriteTime = file.LastWriteTime();
    return result;
  });
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  // The size arrives by value here, so the length written back goes to this local and is dropped.
  DWORD capacity = cchName;
  return RegEnumKeyExA(hKey, dwIndex, lpName, &capacity, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return QueryKey(hKey, KEY_QUERY_VALUE, [&](Store&, Key& key, LockedFile&) -> LONG {
    if (dwIndex >= key.values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = key.values[dwIndex];
    // The name is copied first, so *lpcchValueName already holds the length when the data turns
    // out too large. For "CurVer" it is then 6, while a retry needs at least 7, so the caller must
    // set it again.
    LONG result = CopyName(value.name, lpValueName, lpcchValueName);
    return result == ERROR_SUCCESS ? CopyData(value, lpType, lpData, lpcbData) : result;
  });
}

LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                      LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  return QueryKey(hKey, KEY_QUERY_VALUE, [&](Store& store, Key& key, LockedFile& file) -> LONG {
    if (lpClass && lpcchClass) {
      LONG result = CopyName("", lpClass, lpcchClass);
      if (result != ERROR_SUCCESS) return result;
    }
    std::vector<std::string> names = store.SubKeyNames(key.path);
    // Name lengths leave out the terminating zero: with sub-keys "A" and "Software" the result is
    // 8 and the caller needs a buffer of 9. Data sizes are full byte counts.
    DWORD longestName = 0;
    for (const std::string& name : names) longestName = std::max<DWORD>(longestName, static_cast<DWORD>(name.size()));
    DWORD longestValueName = 0;
    DWORD largestValue = 0;
    for (const Value& value : key.values) {
      longestValueName = std::max<DWORD>(longestValueName, static_cast<DWORD>(value.name.size()));
      largestValue = std::max<DWORD>(largestValue, static_cast<DWORD>(value.data.size()));
    }
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(names.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = longestName;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = longestValueName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = largestValue;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;  // keys carry no security descriptors here
    if (lpftLastWriteTime) *lpftLastWriteTime = file.LastWriteTime();
    return ERROR_SUCCESS;
  });
}
