// Property sets of the provider's objects (DBPROPSET_DBINIT of a data source, DBPROPSET_ROWSET of a command):
// the properties an object supports with their types, the values set, and IDBProperties-shaped Get and Set.
#pragma once

#include <oledb.h>

#include <string>
#include <vector>

class JetProperties {
 public:
  JetProperties() = default;
  ~JetProperties();
  JetProperties(const JetProperties& other);
  JetProperties& operator=(const JetProperties&) = delete;

  // Declares a supported property with its type and default value (VT_EMPTY: none).
  void Support(REFGUID set, DBPROPID id, VARTYPE type);
  void SupportBool(REFGUID set, DBPROPID id, bool value);
  void SupportLong(REFGUID set, DBPROPID id, LONG value);
  void SupportText(REFGUID set, DBPROPID id, const char* utf8);
  // Whether a set of this object exists at all.
  bool HasSet(REFGUID set) const;

  // As IDBProperties::GetProperties and SetProperties: statuses per property, S_OK, DB_S_ERRORSOCCURRED when some
  // failed, DB_E_ERRORSOCCURRED when all did. writableSets limits what SetProperties may change.
  HRESULT Get(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
              DBPROPSET** prgPropertySets, const std::vector<GUID>& readableSets) const;
  HRESULT Set(ULONG cPropertySets, DBPROPSET rgPropertySets[], const std::vector<GUID>& writableSets);

  const VARIANT* Find(REFGUID set, DBPROPID id) const;
  bool GetBool(REFGUID set, DBPROPID id) const;
  LONG GetLong(REFGUID set, DBPROPID id) const;
  // A BSTR property as UTF-8; "" when unset.
  std::string GetText(REFGUID set, DBPROPID id) const;
  bool IsRequired(REFGUID set, DBPROPID id) const;

 private:
  struct Entry {
    GUID set;
    DBPROPID id;
    VARTYPE type;
    DBPROPOPTIONS options;
    VARIANT value;
  };
  Entry* FindEntry(REFGUID set, DBPROPID id);
  const Entry* FindEntry(REFGUID set, DBPROPID id) const;
  DBPROPSTATUS SetOne(DBPROP& prop, REFGUID set, const std::vector<GUID>& writableSets);

  std::vector<Entry> entries_;
};

// Frees what GetProperties handed out (the caller's side of the property arrays).
void JetFreePropertySets(ULONG count, DBPROPSET* sets);
