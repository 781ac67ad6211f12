// Compound files on lock bytes (StgCreateDocfileOnILockBytes, StgOpenStorageOnILockBytes): the root storage keeps
// its streams in memory while it is open and writes the whole file in the compound-file format, through libgsf, to
// its lock bytes at each commit and at its last release.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <objidl.h>
#include <pfunknown.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "hglobalbytes.h"
#include "pflog.h"

namespace {

using StreamBytes = std::shared_ptr<pfcom::GlobalBytes>;

// Compound-file element names are at most 31 characters and never hold these.
bool ValidName(const std::u16string& name) {
  // The length counts UTF-16 units, so a name of 31 units passes and one of 32 is refused, as is
  // an empty one.
  if (name.empty() || name.size() > 31) return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'!') return false;
  return true;
}

std::string Utf8Of(const std::u16string& name) {
  gchar* text =
      g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(name.data()), (glong)name.size(), nullptr, nullptr, nullptr);
  // GLib returns null for text that is not valid UTF-16, such as a lone surrogate; the result is
  // then empty, and g_free accepts the null.
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

std::u16string Utf16Of(const char* name) {
  gunichar2* text = g_utf8_to_utf16(name, -1, nullptr, nullptr, nullptr);
  std::u16string result = text ? reinterpret_cast<const char16_t*>(text) : u"";
  g_free(text);
  return result;
}

// Passing a null block makes GlobalBytes allocate its own, and TRUE makes it free that block with
// its last owner. A failed allocation comes back as a null pointer, so callers need not ask
// valid() themselves.
StreamBytes NewBytes() {
  auto bytes = std::make_shared<pfcom::GlobalBytes>(nullptr, TRUE);
  return bytes->valid() ? bytes : nullptr;
}

// The result is empty when Stat fails, when the lock bytes hold nothing and when the read fails;
// load() answers all three with STG_E_FILENOTFOUND.
std::vector<unsigned char> ReadAll(ILockBytes* lockBytes) {
  STATSTG stat;
  std::vector<unsigned char> all;
  if (FAILED(lockBytes->Stat(&stat, STATFLAG_NONAME))) return all;
  all.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  ULARGE_INTEGER start;
  start.QuadPart = 0;
  if (all.empty() || FAILED(lockBytes->ReadAt(start, all.data(), (ULONG)all.size(), &read))) all.clear();
  // A short read leaves the end of the buffer unfilled, so the buffer is cut to what arrived: 4096
  // bytes asked for and 1000 delivered leave 1000.
  all.resize(read);
  return all;
}

// The map m_streams is the working copy of the file. Each IStream handed out shares its
// GlobalBytes with the map entry, so what a client writes through the stream is in the next Commit
// without any step to copy it back. The lock bytes are read only by load() and written only by
// Commit.
class CompoundStorage final : public PfUnknownObject<IStorage, IID_IStorage> {
 public:
  CompoundStorage(ILockBytes* lockBytes, DWORD mode) : m_lockBytes(lockBytes), m_mode(mode) { m_lockBytes->AddRef(); }

  // Reads the compound file the lock bytes hold; S_OK, or why not.
  HRESULT load() {
    std::vector<unsigned char> all = ReadAll(m_lockBytes);
    if (all.empty()) return STG_E_FILENOTFOUND;
    // FALSE means that libgsf neither copies nor frees the buffer, so `all` must outlive both
    // input and file. loadStream therefore copies each stream's bytes out before this method
    // returns.
    GsfInput* input = gsf_input_memory_new(all.data(), (gsf_off_t)all.size(), FALSE);
    GError* error = nullptr;
    GsfInfile* file = gsf_infile_msole_new(input, &error);
    // The infile keeps its own hold on the source, so this reference is dropped at once, whether
    // or not the open succeeded.
    g_object_unref(input);
    if (file == nullptr) {
      PfLog("StgOpenStorageOnILockBytes: no compound file: %s", error ? error->message : "unreadable");
      if (error) g_error_free(error);
      return STG_E_INVALIDHEADER;
    }
    HRESULT result = S_OK;
    for (int i = 0; i < gsf_infile_num_children(file) && SUCCEEDED(result); ++i) {
      GsfInput* child = gsf_infile_child_by_index(file, i);
      if (child == nullptr) continue;
      // Children of a compound file are infiles themselves, streams included. A negative child
      // count is what marks a stream; a nested storage counts zero or more and is passed over.
      if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) result = loadStream(child);
      g_object_unref(child);
    }
    g_object_unref(file);
    return result;
  }

  // Keeps the lock bytes as they are at the last release.
  void abandon() { m_mode = STGM_READ; }

  STDMETHODIMP CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) override {
    if (stream == nullptr || name == nullptr) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    std::u16string key(name);
    if (!ValidName(key)) return STG_E_INVALIDNAME;
    if (!writable()) return STG_E_ACCESSDENIED;
    // With STGM_CREATE an existing name gets a fresh, empty block in the map. Streams opened
    // earlier on that name keep the old block alive through their shared pointer, but what they
    // write no longer reaches the file.
    if (m_streams.count(key) && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    StreamBytes bytes = NewBytes();
    if (!bytes) return STG_E_INSUFFICIENTMEMORY;
    m_streams[key] = bytes;
    *stream = pfcom::NewMemoryStream(bytes);
    return *stream ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  STDMETHODIMP OpenStream(const OLECHAR* name, void*, DWORD, DWORD, IStream** stream) override {
    if (stream == nullptr || name == nullptr) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    // Opening a name twice gives two streams over the same bytes, each starting at offset 0, so a
    // write through one is seen by the other.
    auto found = m_streams.find(name);
    if (found == m_streams.end()) return STG_E_FILENOTFOUND;
    *stream = pfcom::NewMemoryStream(found->second);
    return *stream ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  STDMETHODIMP CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override { return unimplemented(); }
  STDMETHODIMP OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) override {
    return unimplemented();
  }
  STDMETHODIMP CopyTo(DWORD, const IID*, SNB, IStorage*) override { return unimplemented(); }
  STDMETHODIMP MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return unimplemented(); }
  STDMETHODIMP Commit(DWORD) override {
    if (!writable()) return STG_E_ACCESSDENIED;
    std::vector<unsigned char> file;
    // The whole image is built in memory before the lock bytes are touched, so a failure here
    // leaves their contents as they were.
    if (!serialize(file)) return STG_E_INSUFFICIENTMEMORY;
    ULARGE_INTEGER size, start;
    size.QuadPart = file.size();
    start.QuadPart = 0;
    // The size is set first so that nothing of a longer earlier file stays behind the new one:
    // going from 8192 to 6144 bytes cuts the last 2048.
    HRESULT result = m_lockBytes->SetSize(size);
    if (SUCCEEDED(result)) result = m_lockBytes->WriteAt(start, file.data(), (ULONG)file.size(), nullptr);
    if (SUCCEEDED(result)) result = m_lockBytes->Flush();
    return result;
  }
  STDMETHODIMP Revert() override { return S_OK; }  // direct mode: there is nothing to take back
  STDMETHODIMP EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return unimplemented(); }
  STDMETHODIMP DestroyElement(const OLECHAR* name) override {
    if (name == nullptr) return STG_E_INVALIDPOINTER;
    if (!writable()) return STG_E_ACCESSDENIED;
    // Erasing drops only the map's share of the bytes. A stream still open on the name goes on
    // working, but the next Commit leaves it out.
    return m_streams.erase(name) ? S_OK : STG_E_FILENOTFOUND;
  }
  STDMETHODIMP RenameElement(const OLECHAR*, const OLECHAR*) override { return unimplemented(); }
  STDMETHODIMP SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return unimplemented();
  }
  STDMETHODIMP SetClass(REFCLSID) override { return unimplemented(); }
  STDMETHODIMP SetStateBits(DWORD, DWORD) override { return unimplemented(); }
  // Only the type and the mode are filled in. The name stays null whatever the flag asks for, so
  // the caller has none to free.
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STORAGE;
    stat->grfMode = m_mode;
    return S_OK;
  }

 private:
  // The last release of a writable storage writes it to its lock bytes.
  ~CompoundStorage() {
    // A destructor cannot hand back the result, so a caller that must know whether the write
    // succeeded calls Commit before its last Release. The lock bytes are released afterwards
    // because Commit still uses them.
    if (writable()) Commit(STGC_DEFAULT);
    m_lockBytes->Release();
  }

  // STGM_READ is zero and cannot be tested as a bit, so a mode counts as read-only when neither
  // write bit is set. abandon() relies on this.
  bool writable() const { return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

  static HRESULT unimplemented() {
    PfLog("IStorage: nested storages, copying, renaming and enumerating are not kept here");
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }

  HRESULT loadStream(GsfInput* child) {
    StreamBytes bytes = NewBytes();
    if (!bytes) return STG_E_INSUFFICIENTMEMORY;
    gsf_off_t size = gsf_input_size(child);
    std::vector<unsigned char> data(static_cast<size_t>(size));
    // An empty stream skips the read, since a null result would otherwise be taken for damage;
    // writeAt accepts a count of zero, and the stream is still entered in the map.
    if (size > 0 && gsf_input_read(child, (size_t)size, data.data()) == nullptr) return STG_E_INVALIDHEADER;
    if (!bytes->writeAt(0, data.data(), (ULONG)data.size())) return STG_E_INSUFFICIENTMEMORY;
    m_streams[Utf16Of(gsf_input_name(child))] = bytes;
    return S_OK;
  }

  bool serialize(std::vector<unsigned char>& file) const {
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* outfile = gsf_outfile_msole_new(memory);
    bool ok = outfile != nullptr;
    for (const auto& [name, bytes] : m_streams) {
      if (!ok) break;
      GsfOutput* child = gsf_outfile_new_child(outfile, Utf8Of(name).c_str(), FALSE);
      std::vector<unsigned char> data(static_cast<size_t>(bytes->size()));
      bytes->readAt(0, data.data(), (ULONG)data.size());
      ok = child != nullptr && (data.empty() || gsf_output_write(child, data.size(), data.data()));
      if (child) {
        // The close stands before `&& ok` so that it runs even after a failed write; the other
        // order would skip it and leave the child open.
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
      }
    }
    if (outfile) {
      // Closing the outfile completes the compound file's structure in the memory output, so it
      // must come after the children are closed and before the bytes are fetched.
      ok = gsf_output_close(GSF_OUTPUT(outfile)) && ok;
      g_object_unref(outfile);
    }
    if (ok) {
      // These bytes belong to the memory output and go with its last reference, so they are copied
      // before the unref.
      const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
      file.assign(data, data + gsf_output_size(memory));
    }
    if (!gsf_output_is_closed(memory)) gsf_output_close(memory);
    g_object_unref(memory);
    return ok;
  }

  ILockBytes* m_lockBytes;
  // Besides being reported by Stat, the mode decides whether the last release writes the file.
  DWORD m_mode;
  std::map<std::u16string, StreamBytes> m_streams;
};

}  // namespace

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
  if (ppstgOpen == nullptr || plkbyt == nullptr) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  // Creation writes an empty compound file straight away, so a read-only mode is refused.
  if (!(grfMode & (STGM_WRITE | STGM_READWRITE))) return STG_E_INVALIDFLAG;
  auto* storage = new (std::nothrow) CompoundStorage(plkbyt, grfMode);
  if (storage == nullptr) return STG_E_INSUFFICIENTMEMORY;
  if (!(grfMode & STGM_CREATE)) {
    STATSTG stat;
    if (SUCCEEDED(plkbyt->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart != 0) {
      storage->Release();
      return STG_E_FILEALREADYEXISTS;
    }
  }
  HRESULT result = storage->Commit(STGC_DEFAULT);  // the lock bytes hold an empty compound file from now on
  if (FAILED(result)) {
    storage->Release();
    return result;
  }
  *ppstgOpen = storage;
  return S_OK;
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage*, DWORD grfMode, SNB, DWORD, IStorage** ppstgOpen) {
  if (ppstgOpen == nullptr || plkbyt == nullptr) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  auto* storage = new (std::nothrow) CompoundStorage(plkbyt, grfMode);
  if (storage == nullptr) return STG_E_INSUFFICIENTMEMORY;
  // All streams are read into memory here; later OpenStream calls do not go back to the lock
  // bytes.
  HRESULT result = storage->load();
  if (FAILED(result)) {
    // Nothing was read: a failed open must not write an empty file over what the lock bytes hold.
    storage->abandon();
    storage->Release();
    return result;
  }
  *ppstgOpen = storage;
  return S_OK;
}
