// Property storage of the provider's objects, with the statuses and results of OLE DB's property calls.
#include "jetproperties.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>

#include "jettext.h"

namespace {

// Keeps the properties of one object in a flat list, each with its set, id, type, option and
// current value. The Support calls append entries with their defaults; the typed getters, SetOne
// and Get then look them up through FindEntry. Set and Get work property by property, note a
// status in each, and fold the tallies into one result. The sets passed to them decide what may be
// changed or seen. The stored VARIANTs own their strings, so copying, replacing and destroying
// entries go through the OLE calls.
bool Contains(const std::vector<GUID>& sets, REFGUID set) {
  return std::find(sets.begin(), sets.end(), set) != sets.end();
}

// With nothing asked for, both tallies are 0 and the call succeeds. Two good and one bad give
// DB_S_ERRORSOCCURRED; none good and three bad give DB_E_ERRORSOCCURRED.
HRESULT Outcome(ULONG good, ULONG bad) {
  if (bad == 0) return S_OK;
  return good == 0 ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

// Uses COM's task allocator because the caller of Get frees the arrays. Zeroing gives a property
// set that is never filled a count of 0 and a null array, which JetFreePropertySets passes over.
template <typename T>
T* TaskArray(size_t count) {
  if (count == 0) return nullptr;
  void* memory = CoTaskMemAlloc(count * sizeof(T));
  if (memory) std::memset(memory, 0, count * sizeof(T));
  return static_cast<T*>(memory);
}

}  // namespace

JetProperties::~JetProperties() {
  for (Entry& entry : entries_) VariantClear(&entry.value);
}

// Copying the vector copies the VARIANTs bit by bit, so for a moment both objects point at the
// same strings. VariantInit forgets the borrowed pointer without freeing it (VariantClear here
// would free the other object's string), and VariantCopy then makes a separate one.
JetProperties::JetProperties(const JetProperties& other) : entries_(other.entries_) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    VariantInit(&entries_[i].value);
    VariantCopy(&entries_[i].value, &other.entries_[i].value);
  }
}

// A property starts out empty and required. The new entry goes last, and the typed forms below
// rely on that when they fill in entries_.back().
void JetProperties::Support(REFGUID set, DBPROPID id, VARTYPE type) {
  Entry entry{set, id, type, DBPROPOPTIONS_REQUIRED, VARIANT()};
  VariantInit(&entry.value);
  entries_.push_back(entry);
}

void JetProperties::SupportBool(REFGUID set, DBPROPID id, bool value) {
  Support(set, id, VT_BOOL);
  entries_.back().value.vt = VT_BOOL;
  entries_.back().value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void JetProperties::SupportLong(REFGUID set, DBPROPID id, LONG value) {
  Support(set, id, VT_I4);
  entries_.back().value.vt = VT_I4;
  entries_.back().value.lVal = value;
}

void JetProperties::SupportText(REFGUID set, DBPROPID id, const char* utf8) {
  Support(set, id, VT_BSTR);
  std::u16string wide = JetUtf8ToWide(utf8);
  entries_.back().value.vt = VT_BSTR;
  // The entry owns this BSTR until SetOne replaces it or the destructor clears it.
  entries_.back().value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

bool JetProperties::HasSet(REFGUID set) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.set == set; });
}

// The pointer goes into entries_, so it holds only until the next Support call, which may move the
// entries.
JetProperties::Entry* JetProperties::FindEntry(REFGUID set, DBPROPID id) {
  for (Entry& entry : entries_)
    if (entry.id == id && entry.set == set) return &entry;
  return nullptr;
}

const JetProperties::Entry* JetProperties::FindEntry(REFGUID set, DBPROPID id) const {
  return const_cast<JetProperties*>(this)->FindEntry(set, id);
}

// Null means the property is not supported; a VT_EMPTY value means it is supported but unset. The
// VARIANT still belongs to this object.
const VARIANT* JetProperties::Find(REFGUID set, DBPROPID id) const {
  const Entry* entry = FindEntry(set, id);
  return entry ? &entry->value : nullptr;
}

bool JetProperties::GetBool(REFGUID set, DBPROPID id) const {
  const VARIANT* v = Find(set, id);
  // Comparing with VARIANT_FALSE lets any nonzero boolVal count as true, not just VARIANT_TRUE.
  return v && v->vt == VT_BOOL && v->boolVal != VARIANT_FALSE;
}

LONG JetProperties::GetLong(REFGUID set, DBPROPID id) const {
  const VARIANT* v = Find(set, id);
  if (!v) return 0;
  if (v->vt == VT_I4) return v->lVal;
  if (v->vt == VT_I2) return v->iVal;
  return 0;
}

std::string JetProperties::GetText(REFGUID set, DBPROPID id) const {
  const VARIANT* v = Find(set, id);
  if (!v || v->vt != VT_BSTR || !v->bstrVal) return std::string();
  return JetWideToUtf8(v->bstrVal, SysStringLen(v->bstrVal));
}

bool JetProperties::IsRequired(REFGUID set, DBPROPID id) const {
  const Entry* entry = FindEntry(set, id);
  return entry && entry->options == DBPROPOPTIONS_REQUIRED;
}

// The checks run from support to permission to option to value, and the entry is changed only
// after all have passed, so a refused property keeps its old value and option.
DBPROPSTATUS JetProperties::SetOne(DBPROP& prop, REFGUID set, const std::vector<GUID>& writableSets) {
  Entry* entry = FindEntry(set, prop.dwPropertyID);
  if (!entry) return DBPROPSTATUS_NOTSUPPORTED;
  if (!Contains(writableSets, set)) return DBPROPSTATUS_NOTSETTABLE;
  if (prop.dwOptions != DBPROPOPTIONS_REQUIRED && prop.dwOptions != DBPROPOPTIONS_OPTIONAL)
    return DBPROPSTATUS_BADOPTION;
  VARIANT value;
  VariantInit(&value);
  // An empty value skips the conversion and unsets the property, whatever its type.
  if (prop.vValue.vt != VT_EMPTY) {
    // Integer properties accept the other integer widths, as providers coerce them.
    VARTYPE wanted = entry->type;
    // A VT_I2 of 5 given to a VT_I4 property is stored as a VT_I4 of 5, so the getters find the
    // declared type.
    if (prop.vValue.vt != wanted && FAILED(VariantChangeType(&value, &prop.vValue, 0, wanted)))
      return DBPROPSTATUS_BADVALUE;
    if (prop.vValue.vt == wanted) VariantCopy(&value, &prop.vValue);
  }
  // The old string is freed first; the plain assignment then hands the new one to the entry, which
  // is why the local value is not cleared.
  VariantClear(&entry->value);
  entry->value = value;
  entry->options = prop.dwOptions;
  return DBPROPSTATUS_OK;
}

// One refused property does not stop the rest: those accepted stay applied even when the result
// reports errors.
HRESULT JetProperties::Set(ULONG cPropertySets, DBPROPSET rgPropertySets[], const std::vector<GUID>& writableSets) {
  if (cPropertySets && !rgPropertySets) return E_INVALIDARG;
  ULONG good = 0, bad = 0;
  for (ULONG s = 0; s < cPropertySets; ++s) {
    DBPROPSET& set = rgPropertySets[s];
    if (set.cProperties && !set.rgProperties) return E_INVALIDARG;
    for (ULONG p = 0; p < set.cProperties; ++p) {
      DBPROP& prop = set.rgProperties[p];
      prop.dwStatus = SetOne(prop, set.guidPropertySet, writableSets);
      if (prop.dwStatus == DBPROPSTATUS_OK)
        ++good;
      else
        ++bad;
    }
  }
  return Outcome(good, bad);
}

HRESULT JetProperties::Get(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                           DBPROPSET** prgPropertySets, const std::vector<GUID>& readableSets) const {
  if (!pcPropertySets || !prgPropertySets) return E_INVALIDARG;
  *pcPropertySets = 0;
  *prgPropertySets = nullptr;
  if (cPropertyIDSets && !rgPropertyIDSets) return E_INVALIDARG;
  // Without a list every readable set is answered whole.
  std::vector<DBPROPIDSET> wanted(rgPropertyIDSets, rgPropertyIDSets + cPropertyIDSets);
  if (cPropertyIDSets == 0)
    for (const GUID& set : readableSets) wanted.push_back(DBPROPIDSET{nullptr, 0, set});
  DBPROPSET* sets = TaskArray<DBPROPSET>(wanted.size());
  ULONG good = 0, bad = 0;
  for (size_t s = 0; s < wanted.size(); ++s) {
    const DBPROPIDSET& request = wanted[s];
    sets[s].guidPropertySet = request.guidPropertySet;
    std::vector<DBPROPID> ids(request.rgPropertyIDs, request.rgPropertyIDs + request.cPropertyIDs);
    // A request without ids means the whole set, in the order of the Support calls.
    if (request.cPropertyIDs == 0 && Contains(readableSets, request.guidPropertySet))
      for (const Entry& entry : entries_)
        if (entry.set == request.guidPropertySet) ids.push_back(entry.id);
    if (request.cPropertyIDs == 0 && ids.empty()) {
      ++bad;  // a set this object does not have
      continue;
    }
    sets[s].cProperties = static_cast<ULONG>(ids.size());
    sets[s].rgProperties = TaskArray<DBPROP>(ids.size());
    for (size_t p = 0; p < ids.size(); ++p) {
      DBPROP& prop = sets[s].rgProperties[p];
      prop.dwPropertyID = ids[p];
      VariantInit(&prop.vValue);
      // An id in a set that may not be read gets the same answer as an id that does not exist.
      const Entry* entry =
          Contains(readableSets, request.guidPropertySet) ? FindEntry(request.guidPropertySet, ids[p]) : nullptr;
      if (!entry) {
        prop.dwStatus = DBPROPSTATUS_NOTSUPPORTED;
        ++bad;
        continue;
      }
      prop.dwOptions = entry->options;
      prop.dwStatus = DBPROPSTATUS_OK;
      VariantCopy(&prop.vValue, &entry->value);
      ++good;
    }
  }
  *pcPropertySets = static_cast<ULONG>(wanted.size());
  *prgPropertySets = sets;
  // The arrays are handed out even with DB_E_ERRORSOCCURRED, so that the statuses can be read; the
  // caller has to free them in that case too.
  return Outcome(good, bad);
}

// Frees from the inside out: the values, the property array they lie in, then the array of sets.
void JetFreePropertySets(ULONG count, DBPROPSET* sets) {
  for (ULONG s = 0; s < count; ++s) {
    for (ULONG p = 0; p < sets[s].cProperties; ++p) VariantClear(&sets[s].rgProperties[p].vValue);
    CoTaskMemFree(sets[s].rgProperties);
  }
  CoTaskMemFree(sets);
}
