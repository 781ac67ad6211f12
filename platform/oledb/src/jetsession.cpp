// The session of the Jet provider: commands, tables opened by name, the TABLES schema rowset and local transactions.
#include <oleauto.h>
#include <pflog.h>

#include "comobject.h"
#include "jetconnection.h"
#include "jetprovider.h"
#include "jetsql.h"
#include "jettext.h"

namespace {

// Serves one OLE DB session on top of a shared SQLite connection. JetCreateSession makes the
// object, which then creates commands, opens tables as SELECT statements and lists the tables
// through JetReadTables. They are all given the same connection_, so their work falls inside the
// session's transaction when one is open. Transactions are plain BEGIN, COMMIT and ROLLBACK
// statements, and inTransaction_ records whether one is running and decides which calls are
// accepted.
const ULONG kTablesRestrictions = 4;

// BROWSE, CURSORSTABILITY and ISOLATED are further names for values listed here, so giving them
// cases of their own would not compile. The level is checked and remembered, but Begin runs the
// same BEGIN for each.
bool IsKnownIsolationLevel(ISOLEVEL level) {
  switch (level) {
    case ISOLATIONLEVEL_UNSPECIFIED:
    case ISOLATIONLEVEL_CHAOS:
    case ISOLATIONLEVEL_READUNCOMMITTED:
    case ISOLATIONLEVEL_READCOMMITTED:
    case ISOLATIONLEVEL_REPEATABLEREAD:
    case ISOLATIONLEVEL_SERIALIZABLE:
      return true;
    default:
      return false;
  }
}

class JetSession final : public IDBCreateCommand,
                         public IOpenRowset,
                         public IDBSchemaRowset,
                         public ITransactionLocal,
                         public JetRefCounted {
 public:
  JetSession(IUnknown* dataSource, std::shared_ptr<JetConnection> sourceConnection,
             std::shared_ptr<JetConnection> connection)
      : dataSource_(dataSource), sourceConnection_(std::move(sourceConnection)), connection_(std::move(connection)) {
    // This reference keeps the data source alive as long as the session; the destructor gives it
    // back.
    dataSource_->AddRef();
  }

  ~JetSession() override {
    if (inTransaction_) connection_->Run("ROLLBACK");  // a session that goes aborts its open transaction
    // The session drops its share of the connection before Release, which may destroy the data
    // source. Commands or rowsets that still share the connection keep it open.
    connection_.reset();
    dataSource_->Release();
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // COM requires the same pointer for each request for IUnknown. Several bases contain an
    // IUnknown, so one of them, IOpenRowset, has to be chosen for good.
    if (riid == IID_IUnknown || riid == IID_IOpenRowset) return JetAnswer(static_cast<IOpenRowset*>(this), ppv);
    if (riid == IID_IDBCreateCommand) return JetAnswer(static_cast<IDBCreateCommand*>(this), ppv);
    if (riid == IID_IDBSchemaRowset) return JetAnswer(static_cast<IDBSchemaRowset*>(this), ppv);
    if (riid == IID_ITransactionLocal) return JetAnswer(static_cast<ITransactionLocal*>(this), ppv);
    if (riid == IID_ITransaction) return JetAnswer(static_cast<ITransaction*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  // ---- IDBCreateCommand

  STDMETHODIMP CreateCommand(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppCommand) override {
    if (!ppCommand) return E_INVALIDARG;
    *ppCommand = nullptr;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    return JetCreateCommand(static_cast<IOpenRowset*>(this), connection_, riid, ppCommand);
  }

  // ---- IOpenRowset

  STDMETHODIMP OpenRowset(IUnknown* pUnkOuter, DBID* pTableID, DBID* pIndexID, REFIID riid, ULONG cPropertySets,
                          DBPROPSET rgPropertySets[], IUnknown** ppRowset) override {
    if (ppRowset) *ppRowset = nullptr;
    if (!pTableID && !pIndexID) return E_INVALIDARG;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    if (pIndexID) return DB_E_NOINDEX;  // Jet opens tables, not indexes, through IOpenRowset here
    // pTableID cannot be null here: if both ids were null the call has returned above, and so it
    // has if an index was given.
    if (pTableID->eKind != DBKIND_NAME || !pTableID->uName.pwszName || !pTableID->uName.pwszName[0])
      return DB_E_NOTABLE;
    JetProperties properties = JetRowsetProperties();
    HRESULT hr = properties.Set(cPropertySets, rgPropertySets, {DBPROPSET_ROWSET});
    // Any other code from Set is kept in hr and returned once the rowset is open, so a warning
    // about properties still reaches the consumer.
    if (hr == DB_E_ERRORSOCCURRED) return hr;
    std::string table = JetWideToUtf8(pTableID->uName.pwszName);
    std::string sql = "SELECT * FROM " + JetQuoteIdentifier(table);
    if (!ppRowset) sql += " WHERE 1 < 0";  // only whether the table exists
    HRESULT opened = JetExecute(connection_, sql, properties, ppRowset ? riid : IID_NULL, nullptr, ppRowset);
    if (FAILED(opened)) return opened;
    return hr;
  }

  // ---- IDBSchemaRowset

  STDMETHODIMP GetRowset(IUnknown* pUnkOuter, REFGUID rguidSchema, ULONG cRestrictions, const VARIANT rgRestrictions[],
                         REFIID riid, ULONG cPropertySets, DBPROPSET rgPropertySets[], IUnknown** ppRowset) override {
    if (!ppRowset) return E_INVALIDARG;
    *ppRowset = nullptr;
    if (cRestrictions && !rgRestrictions) return E_INVALIDARG;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    // Fewer than four restrictions are fine, as the absent ones leave their columns free; more
    // than four are refused.
    if (rguidSchema != DBSCHEMA_TABLES || cRestrictions > kTablesRestrictions) return E_INVALIDARG;
    JetProperties properties = JetRowsetProperties();
    HRESULT hr = properties.Set(cPropertySets, rgPropertySets, {DBPROPSET_ROWSET});
    if (hr == DB_E_ERRORSOCCURRED) return hr;
    JetResult result;
    HRESULT read = JetReadTables(connection_, cRestrictions, rgRestrictions, result);
    if (FAILED(read)) return read;
    read = JetCreateRowset(connection_, std::move(result), false, riid, ppRowset);
    return FAILED(read) ? read : hr;
  }

  STDMETHODIMP GetSchemas(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport) override {
    if (!pcSchemas || !prgSchemas) return E_INVALIDARG;
    *pcSchemas = 1;
    *prgSchemas = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    (*prgSchemas)[0] = DBSCHEMA_TABLES;
    // Bit n stands for restriction n, so the four give 1 + 2 + 4 + 8 = 0xF. This must stay in step
    // with kTablesRestrictions.
    if (prgRestrictionSupport) {
      *prgRestrictionSupport = static_cast<ULONG*>(CoTaskMemAlloc(sizeof(ULONG)));
      (*prgRestrictionSupport)[0] = 0xF;  // catalog, schema, name and type
    }
    return S_OK;
  }

  // ---- ITransaction and ITransactionLocal

  STDMETHODIMP Commit(BOOL fRetaining, DWORD grfTC, DWORD grfRM) override {
    if (!inTransaction_) return XACT_E_NOTRANSACTION;
    if (grfTC != XACTTC_NONE && grfTC != XACTTC_SYNC && grfTC != XACTTC_SYNC_PHASEONE) return XACT_E_NOTSUPPORTED;
    if (grfRM != 0) return XACT_E_NOTSUPPORTED;
    // A failed COMMIT leaves inTransaction_ set, since SQLite can keep the transaction open, for
    // example when the file is busy. The consumer can then try again or abort.
    if (FAILED(connection_->Run("COMMIT"))) return XACT_E_COMMITFAILED;
    inTransaction_ = false;
    // With fRetaining the result is that of Begin, so an error here comes after the changes were
    // already committed.
    return fRetaining ? Begin() : S_OK;
  }

  STDMETHODIMP Abort(BOID*, BOOL fRetaining, BOOL fAsync) override {
    if (fAsync) return XACT_E_NOTSUPPORTED;
    if (!inTransaction_) return XACT_E_NOTRANSACTION;
    // The flag is cleared only after the rollback succeeds; until then the destructor would still
    // try one.
    HRESULT hr = connection_->Run("ROLLBACK");
    if (FAILED(hr)) return hr;
    inTransaction_ = false;
    return fRetaining ? Begin() : S_OK;
  }

  STDMETHODIMP GetTransactionInfo(XACTTRANSINFO* pinfo) override {
    if (!pinfo) return E_INVALIDARG;
    if (!inTransaction_) return XACT_E_NOTRANSACTION;
    *pinfo = XACTTRANSINFO();
    pinfo->isoLevel = isolationLevel_;
    pinfo->grfTCSupported = XACTTC_SYNC;
    return S_OK;
  }

  STDMETHODIMP GetOptionsObject(ITransactionOptions** ppOptions) override {
    if (ppOptions) *ppOptions = nullptr;
    PfLog("Microsoft.Jet.OLEDB.4.0: transaction options objects are not available here.");
    return E_NOTIMPL;
  }

  STDMETHODIMP StartTransaction(ISOLEVEL isoLevel, ULONG isoFlags, ITransactionOptions*,
                                ULONG* pulTransactionLevel) override {
    if (isoFlags != 0) return XACT_E_NOISORETAIN;
    if (!IsKnownIsolationLevel(isoLevel)) return XACT_E_ISOLATIONLEVEL;
    if (inTransaction_) return XACT_E_XTIONEXISTS;
    // Set before Begin without harm: if that fails, GetTransactionInfo refuses to report because
    // no transaction is open.
    isolationLevel_ = isoLevel == ISOLATIONLEVEL_UNSPECIFIED ? ISOLATIONLEVEL_READCOMMITTED : isoLevel;
    HRESULT hr = Begin();
    // Nested transactions are refused above, so the level is 1, the outermost.
    if (SUCCEEDED(hr) && pulTransactionLevel) *pulTransactionLevel = 1;
    return hr;
  }

 private:
  // The one place that sets inTransaction_ to true, and just when BEGIN succeeded. A plain BEGIN
  // in SQLite takes no lock until the first read or write, so a busy file shows up later than
  // here.
  HRESULT Begin() {
    HRESULT hr = connection_->Run("BEGIN");
    inTransaction_ = SUCCEEDED(hr);
    return hr;
  }

  // A raw pointer that owns one reference, taken in the constructor and released in the
  // destructor.
  IUnknown* dataSource_;
  std::shared_ptr<JetConnection> sourceConnection_;
  std::shared_ptr<JetConnection> connection_;
  bool inTransaction_ = false;
  ISOLEVEL isolationLevel_ = ISOLATIONLEVEL_READCOMMITTED;
};

}  // namespace

HRESULT JetCreateSession(IUnknown* dataSource, std::shared_ptr<JetConnection> sourceConnection,
                         std::shared_ptr<JetConnection> connection, REFIID riid, IUnknown** ppSession) {
  JetSession* session = new JetSession(dataSource, std::move(sourceConnection), std::move(connection));
  HRESULT hr = session->QueryInterface(riid, reinterpret_cast<void**>(ppSession));
  // Gives up the creator's reference. If QueryInterface failed, nobody else holds one and the
  // session is destroyed here.
  session->Release();
  return hr;
}
