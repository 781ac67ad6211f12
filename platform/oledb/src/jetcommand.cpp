// The command object of the Jet provider: SQL text in Jet's dialect, rowset properties, execution.
#include <pflog.h>

#include "comobject.h"
#include "jetconnection.h"
#include "jetprovider.h"
#include "jettext.h"

namespace {

// Only the default dialect and the two SQL ones are taken; SetCommandText turns the rest away
// before it touches the stored text.
bool IsSqlDialect(REFGUID dialect) {
  return dialect == DBGUID_DEFAULT || dialect == DBGUID_DBSQL || dialect == DBGUID_SQL;
}

// One SQL text with its dialect and rowset properties, run against a shared connection. The
// command holds a counted reference on its session and a share of the connection, so both outlive
// it.
class JetCommand final : public ICommandText, public ICommandProperties, public JetRefCounted {
 public:
  JetCommand(IUnknown* session, std::shared_ptr<JetConnection> connection)
      : session_(session), connection_(std::move(connection)), properties_(JetRowsetProperties()) {
    session_->AddRef();
  }
  ~JetCommand() override { session_->Release(); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_ICommand || riid == IID_ICommandText)
      return JetAnswer(static_cast<ICommandText*>(this), ppv);
    if (riid == IID_ICommandProperties) return JetAnswer(static_cast<ICommandProperties*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  // ---- ICommand

  STDMETHODIMP Cancel() override { return S_OK; }  // execution is synchronous: nothing is ever running

  STDMETHODIMP Execute(IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected,
                       IUnknown** ppRowset) override {
    // The outputs get their failure values before the checks, so a refused call leaves a null
    // rowset and an unavailable count rather than stale ones.
    if (ppRowset) *ppRowset = nullptr;
    if (pcRowsAffected) *pcRowsAffected = DB_COUNTUNAVAILABLE;
    // IID_NULL says that the caller wants no rowset; only then may ppRowset be null.
    if (riid != IID_NULL && !ppRowset) return E_INVALIDARG;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    if (text_.empty()) return DB_E_NOCOMMAND;
    // A DBPARAMS holding zero sets counts as no parameters and goes on to execution.
    if (pParams && pParams->cParamSets > 0) {
      PfLog("Microsoft.Jet.OLEDB.4.0: command parameters are not supported here.");
      return DB_E_PARAMNOTOPTIONAL;
    }
    return JetExecute(connection_, text_, properties_, riid, pcRowsAffected, ppRowset);
  }

  STDMETHODIMP GetDBSession(REFIID riid, IUnknown** ppSession) override {
    if (!ppSession) return E_INVALIDARG;
    return session_->QueryInterface(riid, reinterpret_cast<void**>(ppSession));
  }

  // ---- ICommandText

  STDMETHODIMP GetCommandText(GUID* pguidDialect, LPOLESTR* ppwszCommand) override {
    if (!ppwszCommand) return E_INVALIDARG;
    *ppwszCommand = nullptr;
    if (text_.empty()) {
      if (pguidDialect) *pguidDialect = DB_NULLGUID;
      return DB_E_NOCOMMAND;
    }
    // Compared before the next line overwrites the caller's guid. A text set as DBGUID_DBSQL and
    // asked for as DBGUID_SQL is still returned, with DB_S_DIALECTIGNORED and the dialect it was
    // really set in.
    bool otherDialect = pguidDialect && *pguidDialect != dialect_ && *pguidDialect != DBGUID_DEFAULT;
    if (pguidDialect) *pguidDialect = dialect_;
    *ppwszCommand = JetTaskWideString(text_);
    if (!*ppwszCommand) return E_OUTOFMEMORY;
    return otherDialect ? DB_S_DIALECTIGNORED : S_OK;
  }

  STDMETHODIMP SetCommandText(REFGUID rguidDialect, LPCOLESTR pwszCommand) override {
    // Checked first, so a refused dialect leaves the earlier text and dialect in force.
    if (!IsSqlDialect(rguidDialect)) return DB_E_DIALECTNOTSUPPORTED;
    // A null or empty text clears the command, which then has nothing to execute.
    text_ = JetWideToUtf8(pwszCommand);
    dialect_ = rguidDialect;
    return S_OK;
  }

  // ---- ICommandProperties

  STDMETHODIMP GetProperties(const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                             DBPROPSET** prgPropertySets) override {
    return properties_.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets, {DBPROPSET_ROWSET});
  }

  STDMETHODIMP SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override {
    return properties_.Set(cPropertySets, rgPropertySets, {DBPROPSET_ROWSET});
  }

 private:
  // A raw pointer with a counted reference: taken in the constructor, given back in the
  // destructor.
  IUnknown* session_;
  std::shared_ptr<JetConnection> connection_;
  JetProperties properties_;
  std::string text_;
  GUID dialect_ = DBGUID_DEFAULT;
};

}  // namespace

HRESULT JetCreateCommand(IUnknown* session, std::shared_ptr<JetConnection> connection, REFIID riid,
                         IUnknown** ppCommand) {
  JetCommand* command = new JetCommand(session, std::move(connection));
  // On success the caller holds the reference that QueryInterface took. The Release below gives up
  // the creator's own, so an interface the command lacks leaves nobody holding the object.
  HRESULT hr = command->QueryInterface(riid, reinterpret_cast<void**>(ppCommand));
  command->Release();
  return hr;
}
