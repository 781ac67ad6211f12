// The data source object of "Microsoft.Jet.OLEDB.4.0": initialisation properties, opening the database file on
// Initialize, and sessions; the connections of a data source that the OLE DB services made are pooled.
#include <pfcom.h>
#include <pflog.h>
#include <pfpath.h>
#include <pftext.h>

#include <atomic>

#include "comobject.h"
#include "jetconnection.h"
#include "jetprovider.h"
#include "jettext.h"

namespace {

// Jet without a workgroup file knows one account, "Admin", without a password.
const char kDefaultUser[] = "Admin";

// Lists the properties a consumer may set or read on the data source. The login and file settings
// are held in DBPROPSET_DBINIT; the two DATASOURCEINFO entries carry fixed text and can be read
// only after Initialize, because GetProperties adds that set once a connection exists.
JetProperties InitProperties() {
  JetProperties properties;
  const GUID& init = DBPROPSET_DBINIT;
  properties.Support(init, DBPROP_INIT_DATASOURCE, VT_BSTR);
  properties.Support(init, DBPROP_AUTH_USERID, VT_BSTR);
  properties.Support(init, DBPROP_AUTH_PASSWORD, VT_BSTR);
  properties.Support(init, DBPROP_INIT_CATALOG, VT_BSTR);
  properties.Support(init, DBPROP_INIT_LOCATION, VT_BSTR);
  properties.Support(init, DBPROP_INIT_PROVIDERSTRING, VT_BSTR);
  properties.Support(init, DBPROP_INIT_PROMPT, VT_I2);
  properties.Support(init, DBPROP_INIT_MODE, VT_I4);
  properties.Support(init, DBPROP_INIT_LCID, VT_I4);
  properties.Support(init, DBPROP_INIT_TIMEOUT, VT_I4);
  properties.Support(init, DBPROP_INIT_HWND, VT_I8);
  properties.Support(init, DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, VT_BOOL);
  const GUID& info = DBPROPSET_DATASOURCEINFO;
  properties.SupportText(info, DBPROP_PROVIDERFILENAME, "MSJETOLEDB40.DLL");
  properties.SupportText(info, DBPROP_DBMSNAME, "MS Jet");
  return properties;
}

// A non-null connection_ is what makes the object initialised: it decides which interfaces
// QueryInterface gives and which property sets can be read or written. The expected order is
// SetProperties and, if wanted, EnableResourcePooling, then Initialize, then CreateSession;
// Uninitialize leads back to the first state with the properties kept.
class JetDataSource final : public IDBInitialize,
                            public IDBProperties,
                            public IDBCreateSession,
                            public JetPersist,
                            public JetResourcePooling,
                            public JetRefCounted {
 public:
  JetDataSource() : properties_(InitProperties()) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // The casts matter because each base interface has its own vtable pointer inside the object.
    // IUnknown is always answered through IDBInitialize, so that comparing two IUnknown pointers
    // tells whether they are the same object, as COM demands.
    if (riid == IID_IUnknown || riid == IID_IDBInitialize) return JetAnswer(static_cast<IDBInitialize*>(this), ppv);
    if (riid == IID_IDBProperties) return JetAnswer(static_cast<IDBProperties*>(this), ppv);
    if (riid == IID_JetPersist) return JetAnswer(static_cast<JetPersist*>(this), ppv);
    if (riid == IID_JetResourcePooling) return JetAnswer(static_cast<JetResourcePooling*>(this), ppv);
    // A data source gives sessions only once it is initialised.
    if (riid == IID_IDBCreateSession && connection_) return JetAnswer(static_cast<IDBCreateSession*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  STDMETHODIMP Initialize() override {
    if (connection_) return DB_E_ALREADYINITIALIZED;
    // Only DBPROMPT_PROMPT, which demands a dialog, is refused; with other prompt values the
    // opening goes on with the properties already set, and no dialog is shown.
    LONG prompt = properties_.GetLong(DBPROPSET_DBINIT, DBPROP_INIT_PROMPT);
    if (prompt == DBPROMPT_PROMPT) {
      PfLog("Microsoft.Jet.OLEDB.4.0: the login prompt cannot be shown here; initialisation canceled.");
      return DB_E_CANCELED;
    }
    // The account and the path are checked before the file is opened, so a refused login or a
    // missing Data Source returns without reaching JetConnection::Open.
    HRESULT hr = CheckAccount();
    if (FAILED(hr)) return hr;
    std::string hostPath;
    hr = ResolvePath(hostPath);
    if (FAILED(hr)) return hr;
    return JetConnection::Open(hostPath, pooled_, connection_);
  }

  STDMETHODIMP Uninitialize() override {
    if (!connection_) return S_OK;
    // The reference in connection_ counts as one, so a higher count means that somebody else still
    // shares the connection. Resetting it then would make this object look closed while the
    // connection lived on.
    if (connection_.use_count() > 1) return DB_E_OBJECTOPEN;  // sessions still hold the data source open
    // From here on DBPROPSET_DBINIT can be written again and Initialize can open another file;
    // pooled_ keeps its value.
    connection_.reset();
    return S_OK;
  }

  STDMETHODIMP GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                             DBPROPSET** prgPropertySets) override {
    // The list limits which sets Get may answer from: before Initialize it holds DBPROPSET_DBINIT
    // alone, afterwards DBPROPSET_DATASOURCEINFO as well.
    std::vector<GUID> readable{DBPROPSET_DBINIT};
    if (connection_) readable.push_back(DBPROPSET_DATASOURCEINFO);
    return properties_.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets, readable);
  }

  STDMETHODIMP GetPropertyInfo(ULONG, const DBPROPIDSET[], ULONG* pcPropertyInfoSets,
                               DBPROPINFOSET** prgPropertyInfoSets, OLECHAR** ppDescBuffer) override {
    // The outputs are cleared even though the call fails, so that a caller that frees whatever it
    // got back does not free stray pointers.
    if (pcPropertyInfoSets) *pcPropertyInfoSets = 0;
    if (prgPropertyInfoSets) *prgPropertyInfoSets = nullptr;
    if (ppDescBuffer) *ppDescBuffer = nullptr;
    PfLog("Microsoft.Jet.OLEDB.4.0: IDBProperties::GetPropertyInfo is not available here.");
    return E_NOTIMPL;
  }

  STDMETHODIMP SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override {
    // Initialisation properties are fixed once the file is open.
    std::vector<GUID> writable;
    // Once connected the list stays empty and is still passed to Set, which then has no set it may
    // write and reports the outcome for the sets asked for.
    if (!connection_) writable.push_back(DBPROPSET_DBINIT);
    return properties_.Set(cPropertySets, rgPropertySets, writable);
  }

  STDMETHODIMP CreateSession(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppDBSession) override {
    if (!ppDBSession) return E_INVALIDARG;
    *ppDBSession = nullptr;
    // Needed although QueryInterface withholds IDBCreateSession before Initialize: a consumer can
    // keep the interface pointer from an earlier time and call it after Uninitialize.
    if (!connection_) return E_UNEXPECTED;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    // Each session has a connection of its own, so that its transactions are its own.
    std::shared_ptr<JetConnection> sessionConnection;
    // Opens the same file again by the path of the existing connection, so the Data Source text is
    // not resolved a second time, and with the same pooling choice as Initialize.
    HRESULT hr = JetConnection::Open(connection_->Path(), pooled_, sessionConnection);
    if (FAILED(hr)) return hr;
    // The session gets two connections with different roles: connection_ is the shared one whose
    // use count Uninitialize looks at, while sessionConnection is moved in and belongs to the
    // session alone.
    return JetCreateSession(static_cast<IDBInitialize*>(this), connection_, std::move(sessionConnection), riid,
                            ppDBSession);
  }

  STDMETHODIMP GetClassID(CLSID* pClassID) override {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_JETOLEDB_4_00;
    return S_OK;
  }

  // Must come before Initialize, because pooled_ is handed to JetConnection::Open there; a later
  // change would not affect the connection already open, hence the refusal.
  STDMETHODIMP EnableResourcePooling() override {
    if (connection_) return DB_E_ALREADYINITIALIZED;
    pooled_ = true;
    return S_OK;
  }

 private:
  // An empty user name counts as the default account, and the name is compared without regard to
  // case, so "admin" passes too. The user is tested first: an unknown user with a password gets
  // E_FAIL, not DB_SEC_E_AUTH_FAILED.
  HRESULT CheckAccount() const {
    std::string user = properties_.GetText(DBPROPSET_DBINIT, DBPROP_AUTH_USERID);
    std::string password = properties_.GetText(DBPROPSET_DBINIT, DBPROP_AUTH_PASSWORD);
    if (!user.empty() && !JetEqualNoCase(user, kDefaultUser)) {
      PfLog(
          "Microsoft.Jet.OLEDB.4.0: Cannot start your application. The workgroup information file is missing "
          "(user '%s').",
          PfUtf8ToGbk(user).c_str());
      return E_FAIL;
    }
    // Since the one known account has no password, a password of any content is refused, even for
    // the right user.
    if (!password.empty()) {
      PfLog("Microsoft.Jet.OLEDB.4.0: Not a valid account name or password.");
      return DB_SEC_E_AUTH_FAILED;
    }
    return S_OK;
  }

  // Turns the Data Source property into a path of the host system. The property text is UTF-8
  // while PfHostPath is given GBK, so it is converted first; the same GBK text goes to the log.
  // hostPath is meant for use only when S_OK is returned.
  HRESULT ResolvePath(std::string& hostPath) const {
    std::string utf8 = properties_.GetText(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE);
    if (utf8.empty()) {
      PfLog("Microsoft.Jet.OLEDB.4.0: no Data Source was given.");
      return E_FAIL;
    }
    std::string windowsPath = PfUtf8ToGbk(utf8);
    DWORD error = 0;
    if (!PfHostPath(windowsPath.c_str(), hostPath, &error)) {
      PfLog("Microsoft.Jet.OLEDB.4.0: '%s' is not a valid path (error %lu).", windowsPath.c_str(),
            static_cast<unsigned long>(error));
      return E_FAIL;
    }
    return S_OK;
  }

  JetProperties properties_;
  // Null until Initialize succeeds and after Uninitialize; the other methods read it as the
  // object's state.
  std::shared_ptr<JetConnection> connection_;
  bool pooled_ = false;
};

}  // namespace

// Creates the object and asks it for the interface wanted. No connection exists yet, so asking for
// IID_IDBCreateSession here gives E_NOINTERFACE.
HRESULT JetCreateDataSource(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  JetDataSource* source = new JetDataSource();
  HRESULT hr = source->QueryInterface(riid, ppv);
  // Gives up the reference held since creation, leaving the caller's reference from QueryInterface
  // as the owner; after a failed query nothing keeps the object.
  source->Release();
  return hr;
}

PF_REGISTER_COM_CLASS(JetProvider, CLSID_JETOLEDB_4_00, JET_PROVIDER_PROGID, JetCreateDataSource)
