// The objects of the Jet provider as its parts make one another: data source, session, command and rowset, and
// the class identities under which the platform's COM table finds the provider and the service components.
#pragma once

#include <oledb.h>

#include <memory>
#include <string>

#include "jetproperties.h"
#include "jetresult.h"

class JetConnection;

// {DEE35070-506B-11CF-B1AA-00AA00B8DE95}
PF_DEFINE_GUID(CLSID_JETOLEDB_4_00, 0xdee35070, 0x506b, 0x11cf, 0xb1, 0xaa, 0x00, 0xaa, 0x00, 0xb8, 0xde, 0x95);
#define JET_PROVIDER_PROGID "Microsoft.Jet.OLEDB.4.0"

// IPersist's identity: the service component asks a data source which provider made it.
// {0000010C-0000-0000-C000-000000000046}
PF_DEFINE_GUID(IID_JetPersist, 0x0000010c, 0x0000, 0x0000, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
struct JetPersist : public IUnknown {
  STDMETHOD(GetClassID)(CLSID* pClassID) PURE;

 protected:
  ~JetPersist() = default;
};

// How the OLE DB services pool the data sources they make: asked before it is initialised, a data source takes its
// connections from the process's pool and gives them back when released. A data source made directly by
// CoCreateInstance is not pooled, as without the services.
// {C438F1AD-46D1-45E3-B97D-7D0EA0CA08ED}
PF_DEFINE_GUID(IID_JetResourcePooling, 0xc438f1ad, 0x46d1, 0x45e3, 0xb9, 0x7d, 0x7d, 0x0e, 0xa0, 0xca, 0x08, 0xed);
struct JetResourcePooling : public IUnknown {
  // DB_E_ALREADYINITIALIZED once the data source is initialised.
  STDMETHOD(EnableResourcePooling)() PURE;

 protected:
  ~JetResourcePooling() = default;
};

HRESULT JetCreateDataSource(IUnknown* outer, REFIID riid, void** ppv);
// The session keeps the data source's own connection too, so that the data source sees it is in use.
HRESULT JetCreateSession(IUnknown* dataSource, std::shared_ptr<JetConnection> sourceConnection,
                         std::shared_ptr<JetConnection> connection, REFIID riid, IUnknown** ppSession);
HRESULT JetCreateCommand(IUnknown* session, std::shared_ptr<JetConnection> connection, REFIID riid,
                         IUnknown** ppCommand);
// A rowset over rows already read; writable rowsets write to result.table through the connection.
HRESULT JetCreateRowset(std::shared_ptr<JetConnection> connection, JetResult result, bool writable, REFIID riid,
                        IUnknown** ppRowset);

// The rowset properties a command or IOpenRowset takes, with Jet's defaults.
JetProperties JetRowsetProperties();

// Runs Jet SQL: a query gives a rowset for riid (none for IID_NULL), any other statement its count of changed rows.
HRESULT JetExecute(const std::shared_ptr<JetConnection>& connection, const std::string& sqlUtf8,
                   const JetProperties& rowsetProperties, REFIID riid, DBROWCOUNT* pcRowsAffected, IUnknown** ppRowset);

// The rows of DBSCHEMA_TABLES under the four restrictions (catalog, schema, name, type).
HRESULT JetReadTables(const std::shared_ptr<JetConnection>& connection, ULONG cRestrictions,
                      const VARIANT rgRestrictions[], JetResult& result);
