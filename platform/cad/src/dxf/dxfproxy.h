// Objects and entities of classes this host does not know, read from a DXF file: kept with their groups and
// written back unchanged (links among them stay links, as ids).
#pragma once

#include <string>
#include "dbmain.h"

// What both proxies add to their base: the record's DXF name and its groups after the base's own.
template <class Base>
class PfDxfProxy : public Base {
 public:
  ~PfDxfProxy() override;

  void pfSetDxfName(const std::string& name) { mDxfName = name; }
  const std::string& pfDxfName() const { return mDxfName; }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string mDxfName;
  resbuf* mGroups = nullptr;
};

class PfDxfProxyObject : public PfDxfProxy<AcDbObject> {
 public:
  ACRX_DECLARE_MEMBERS(PfDxfProxyObject);
};

class PfDxfProxyEntity : public PfDxfProxy<AcDbEntity> {
 public:
  ACRX_DECLARE_MEMBERS(PfDxfProxyEntity);
};

// The DXF name a record of this object is written under (a proxy's own, else its class's).
const char* pfDxfRecordName(const AcDbObject* obj);
