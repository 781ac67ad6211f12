// WinINet's per-connection options over the registry, in the binary form Windows keeps for each connection: a
// version word, a change counter, the PROXY_TYPE flags, then the proxy server, the bypass list and the automatic
// configuration URL each as a length and its bytes, then reserved zeros.
#include <pflog.h>
#include <wininet.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Serves the two WinINet option calls from the registry, keeping no settings in memory between
// calls. A set checks the caller's list, reads the connection's stored record, changes the options
// named, raises the counter and writes the whole record back; a query reads in the same way and
// copies the options out. ReadSettings and WriteSettings must agree on the field order, since
// BlobReader takes the bytes in the order in which PutDword and PutText laid them. Writing the
// LAN's record also refreshes the separate values in the parent key.
const char kSettingsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char kConnectionsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
const char kLanConnection[] = "DefaultConnectionSettings";
const DWORD kSettingsVersion = 0x46;
const size_t kReservedBytes = 32;

struct ConnectionSettings {
  DWORD counter = 0;
  DWORD flags = PROXY_TYPE_DIRECT;
  std::string proxyServer;
  std::string proxyBypass;
  std::string autoConfigUrl;
};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A registry key opened or created for one call.
class SettingsKey {
 public:
  // The result codes are not kept: a key that could not be opened shows as a null Get(), which
  // callers test before use.
  SettingsKey(const char* path, bool create) : m_key(NULL) {
    if (create)
      RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &m_key, NULL);
    else
      RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &m_key);
  }
  ~SettingsKey() {
    if (m_key) RegCloseKey(m_key);
  }
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key;
};

// Null and an empty string both mean the LAN, and IsLan also holds for a caller that spells out
// "DefaultConnectionSettings".
std::string ValueName(LPCSTR connection) { return connection && *connection ? connection : kLanConnection; }

bool IsLan(LPCSTR connection) { return ValueName(connection) == kLanConnection; }

// --- The binary form ---

void PutDword(std::vector<BYTE>& blob, DWORD value) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
  blob.insert(blob.end(), bytes, bytes + sizeof value);
}

void PutText(std::vector<BYTE>& blob, const std::string& text) {
  PutDword(blob, (DWORD)text.size());
  blob.insert(blob.end(), text.begin(), text.end());
}

// Reads the record from front to back. m_pos never passes the blob's size, so size - m_pos cannot
// wrap below zero; each read checks the bytes left before it moves on. The blob is held by
// reference and must outlive the reader.
class BlobReader {
 public:
  explicit BlobReader(const std::vector<BYTE>& blob) : m_blob(blob), m_pos(0) {}
  bool Dword(DWORD& value) {
    if (m_blob.size() - m_pos < sizeof value) return false;
    memcpy(&value, m_blob.data() + m_pos, sizeof value);
    m_pos += sizeof value;
    return true;
  }
  bool Text(std::string& text) {
    DWORD length;
    // A length larger than what is left fails before any text is copied: with 10 bytes left, the
    // length itself takes 4 and a text of up to 6 passes.
    if (!Dword(length) || m_blob.size() - m_pos < length) return false;
    text.assign(reinterpret_cast<const char*>(m_blob.data() + m_pos), length);
    m_pos += length;
    return true;
  }

 private:
  const std::vector<BYTE>& m_blob;
  size_t m_pos;
};

ConnectionSettings ReadSettings(LPCSTR connection) {
  ConnectionSettings settings;
  SettingsKey key(kConnectionsKey, false);
  if (!key.Get()) return settings;
  std::string name = ValueName(connection);
  DWORD size = 0;
  // The first query asks for the size alone; a missing or empty value gives the defaults, which
  // are direct access and counter 0.
  if (RegQueryValueExA(key.Get(), name.c_str(), NULL, NULL, NULL, &size) != ERROR_SUCCESS || size == 0) return settings;
  std::vector<BYTE> blob(size);
  if (RegQueryValueExA(key.Get(), name.c_str(), NULL, NULL, blob.data(), &size) != ERROR_SUCCESS) return settings;
  blob.resize(size);
  BlobReader reader(blob);
  DWORD version;
  // Parsing fills a separate object, so a record that breaks off halfway gives the plain defaults
  // and not a mix. The reserved zeros at the end are not required.
  ConnectionSettings read;
  if (!reader.Dword(version) || !reader.Dword(read.counter) || !reader.Dword(read.flags) ||
      !reader.Text(read.proxyServer) || !reader.Text(read.proxyBypass) || !reader.Text(read.autoConfigUrl)) {
    PfLog("WinINet: the settings of connection \"%s\" are damaged; direct access is assumed", name.c_str());
    return settings;
  }
  return read;
}

bool WriteString(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), (DWORD)text.size() + 1) ==
         ERROR_SUCCESS;
}

// The legacy values that older programs read for the LAN.
bool WriteLanValues(const ConnectionSettings& settings) {
  SettingsKey key(kSettingsKey, true);
  if (!key.Get()) return false;
  DWORD enable = (settings.flags & PROXY_TYPE_PROXY) ? 1 : 0;
  bool written = RegSetValueExA(key.Get(), "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable),
                                sizeof enable) == ERROR_SUCCESS;
  // The call stands before && so that this value is still written after an earlier one failed,
  // while the failure is remembered.
  written = WriteString(key.Get(), "ProxyServer", settings.proxyServer) && written;
  written = WriteString(key.Get(), "ProxyOverride", settings.proxyBypass) && written;
  if (settings.autoConfigUrl.empty())
    RegDeleteValueA(key.Get(), "AutoConfigURL");
  else
    written = WriteString(key.Get(), "AutoConfigURL", settings.autoConfigUrl) && written;
  return written;
}

bool WriteSettings(LPCSTR connection, const ConnectionSettings& settings) {
  std::vector<BYTE> blob;
  PutDword(blob, kSettingsVersion);
  PutDword(blob, settings.counter);
  PutDword(blob, settings.flags);
  PutText(blob, settings.proxyServer);
  PutText(blob, settings.proxyBypass);
  PutText(blob, settings.autoConfigUrl);
  // Without texts the record is 12 + 12 + 32 = 56 bytes: three numbers, three zero lengths and the
  // reserve. A server "proxy:8080" makes it 66.
  blob.insert(blob.end(), kReservedBytes, 0);
  SettingsKey key(kConnectionsKey, true);
  if (!key.Get()) return false;
  std::string name = ValueName(connection);
  if (RegSetValueExA(key.Get(), name.c_str(), 0, REG_BINARY, blob.data(), (DWORD)blob.size()) != ERROR_SUCCESS)
    return false;
  // The separate values are written for the LAN alone, and after the binary record is stored, so a
  // failed record leaves them as they were.
  return !IsLan(connection) || WriteLanValues(settings);
}

// --- The option lists ---

bool IsKnownOption(DWORD option) {
  // The accepted range is 1 to 4, so the autodiscovery option, 5, is refused. TextOption covers 2
  // to 4 and the callers handle 1 themselves, so after CheckList they can use its pointer without
  // a null test.
  return option >= INTERNET_PER_CONN_FLAGS && option <= INTERNET_PER_CONN_AUTOCONFIG_URL;
}

std::string* TextOption(ConnectionSettings& settings, DWORD option) {
  switch (option) {
    case INTERNET_PER_CONN_PROXY_SERVER:
      return &settings.proxyServer;
    case INTERNET_PER_CONN_PROXY_BYPASS:
      return &settings.proxyBypass;
    case INTERNET_PER_CONN_AUTOCONFIG_URL:
      return &settings.autoConfigUrl;
    default:
      return NULL;
  }
}

// The list when it is whole and names only options that exist here; else the error, with the index of a bad option.
bool CheckList(LPVOID buffer, DWORD length, LPINTERNET_PER_CONN_OPTION_LISTA& list, DWORD& error) {
  list = static_cast<LPINTERNET_PER_CONN_OPTION_LISTA>(buffer);
  error = ERROR_INVALID_PARAMETER;
  if (!list || length < sizeof(INTERNET_PER_CONN_OPTION_LISTA) ||
      list->dwSize != sizeof(INTERNET_PER_CONN_OPTION_LISTA))
    return false;
  if (list->dwOptionCount == 0 || !list->pOptions) return false;
  for (DWORD i = 0; i < list->dwOptionCount; ++i) {
    if (!IsKnownOption(list->pOptions[i].dwOption)) {
      list->dwOptionError = i;
      PfLog("WinINet: per-connection option %u does not exist here", (unsigned)list->pOptions[i].dwOption);
      return false;
    }
  }
  return true;
}

BOOL SetConnectionOptions(LPVOID buffer, DWORD length) {
  LPINTERNET_PER_CONN_OPTION_LISTA list;
  DWORD error;
  if (!CheckList(buffer, length, list, error)) return Fail(error);
  ConnectionSettings settings = ReadSettings(list->pszConnection);
  // Options apply in list order, so the later of two with the same number wins, and a null text
  // clears its field.
  for (DWORD i = 0; i < list->dwOptionCount; ++i) {
    const INTERNET_PER_CONN_OPTIONA& option = list->pOptions[i];
    if (option.dwOption == INTERNET_PER_CONN_FLAGS)
      settings.flags = option.Value.dwValue;
    else
      *TextOption(settings, option.dwOption) = option.Value.pszValue ? option.Value.pszValue : "";
  }
  // The counter goes up by one with each set call that gets this far, say from 7 to 8, or from the
  // default 0 to 1.
  ++settings.counter;
  if (!WriteSettings(list->pszConnection, settings)) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;
}

// Null has two meanings here, an empty text or a failed allocation, and the caller tells them
// apart by looking at the text. GMEM_FIXED makes the returned handle usable as the pointer.
LPSTR GlobalText(const std::string& text) {
  if (text.empty()) return NULL;
  LPSTR copy = static_cast<LPSTR>(GlobalAlloc(GMEM_FIXED, text.size() + 1));
  if (copy) memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

BOOL QueryConnectionOptions(LPVOID buffer, LPDWORD length) {
  LPINTERNET_PER_CONN_OPTION_LISTA list;
  DWORD error;
  if (!length || !CheckList(buffer, *length, list, error)) return Fail(ERROR_INVALID_PARAMETER);
  ConnectionSettings settings = ReadSettings(list->pszConnection);
  for (DWORD i = 0; i < list->dwOptionCount; ++i) {
    INTERNET_PER_CONN_OPTIONA& option = list->pOptions[i];
    if (option.dwOption == INTERNET_PER_CONN_FLAGS) {
      option.Value.dwValue = settings.flags;
      continue;
    }
    const std::string& text = *TextOption(settings, option.dwOption);
    option.Value.pszValue = GlobalText(text);
    if (!text.empty() && !option.Value.pszValue) {
      for (DWORD j = 0; j < i; ++j) {  // nothing half-filled is handed out
        // A flags entry holds a number in the same union, which must not reach GlobalFree as an
        // address. If index 2 fails after flags and a server, just index 1 is freed.
        if (list->pOptions[j].dwOption != INTERNET_PER_CONN_FLAGS) GlobalFree(list->pOptions[j].Value.pszValue);
      }
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
  }
  *length = sizeof(INTERNET_PER_CONN_OPTION_LISTA);
  return TRUE;
}

}  // namespace

BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength) {
  if (hInternet) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  switch (dwOption) {
    case INTERNET_OPTION_PER_CONNECTION_OPTION:
      return SetConnectionOptions(lpBuffer, dwBufferLength);
    case INTERNET_OPTION_SETTINGS_CHANGED:
    case INTERNET_OPTION_REFRESH:
      // The condition covers both arguments: a buffer or a length other than zero gives the error,
      // and neither gives TRUE.
      return lpBuffer || dwBufferLength ? Fail(ERROR_INVALID_PARAMETER) : TRUE;
    default:
      PfLog("WinINet: option %u cannot be set here", (unsigned)dwOption);
      return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength) {
  if (hInternet) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (dwOption == INTERNET_OPTION_PER_CONNECTION_OPTION) return QueryConnectionOptions(lpBuffer, lpdwBufferLength);
  PfLog("WinINet: option %u cannot be queried here", (unsigned)dwOption);
  return Fail(ERROR_INTERNET_INVALID_OPTION);
}
