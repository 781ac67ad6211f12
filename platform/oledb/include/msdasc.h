// The OLE DB service components: IDataInitialize (CLSID_MSDAINITIALIZE) that makes a data source from an
// initialisation string, and the data-link dialog (CLSID_DataLinks, IDBPromptInitialize).
#pragma once

#include "oledb.h"

typedef unsigned char boolean;  // the IDL boolean of the COM headers
typedef DWORD DBPROMPTOPTIONS;
typedef DWORD DBSOURCETYPE;

enum DBPROMPTOPTIONSENUM {
  DBPROMPTOPTIONS_NONE = 0,
  DBPROMPTOPTIONS_WIZARDSHEET = 0x1,
  DBPROMPTOPTIONS_PROPERTYSHEET = 0x2,
  DBPROMPTOPTIONS_BROWSEONLY = 0x8,
  DBPROMPTOPTIONS_DISABLE_PROVIDER_SELECTION = 0x10,
  DBPROMPTOPTIONS_DISABLESAVEPASSWORD = 0x20
};

enum DBSOURCETYPEENUM {
  DBSOURCETYPE_DATASOURCE = 1,
  DBSOURCETYPE_ENUMERATOR = 2,
  DBSOURCETYPE_DATASOURCE_TDP = 1,
  DBSOURCETYPE_DATASOURCE_MDP = 3
};

// {2206CDB0-19C1-11D1-89E0-00C04FD7A829}
PF_DEFINE_GUID(CLSID_MSDAINITIALIZE, 0x2206cdb0, 0x19c1, 0x11d1, 0x89, 0xe0, 0x00, 0xc0, 0x4f, 0xd7, 0xa8, 0x29);
// {2206CDB2-19C1-11D1-89E0-00C04FD7A829}
PF_DEFINE_GUID(CLSID_DataLinks, 0x2206cdb2, 0x19c1, 0x11d1, 0x89, 0xe0, 0x00, 0xc0, 0x4f, 0xd7, 0xa8, 0x29);
// {2206CCB1-19C1-11D1-89E0-00C04FD7A829}
PF_DEFINE_GUID(IID_IDataInitialize, 0x2206ccb1, 0x19c1, 0x11d1, 0x89, 0xe0, 0x00, 0xc0, 0x4f, 0xd7, 0xa8, 0x29);
// {2206CCB0-19C1-11D1-89E0-00C04FD7A829}
PF_DEFINE_GUID(IID_IDBPromptInitialize, 0x2206ccb0, 0x19c1, 0x11d1, 0x89, 0xe0, 0x00, 0xc0, 0x4f, 0xd7, 0xa8, 0x29);

struct IDataInitialize : public IUnknown {
  // Makes the provider named by "Provider=" and gives it the other keywords as initialisation properties.
  STDMETHOD(GetDataSource)
  (IUnknown* pUnkOuter, DWORD dwClsCtx, LPCOLESTR pwszInitializationString, REFIID riid, IUnknown** ppDataSource) PURE;
  STDMETHOD(GetInitializationString)(IUnknown* pDataSource, boolean fIncludePassword, LPOLESTR* ppwszInitString) PURE;
  STDMETHOD(CreateDBInstance)
  (REFCLSID clsidProvider, IUnknown* pUnkOuter, DWORD dwClsCtx, LPOLESTR pwszReserved, REFIID riid,
   IUnknown** ppDataSource) PURE;

 protected:
  ~IDataInitialize() = default;
};

struct IDBPromptInitialize : public IUnknown {
  STDMETHOD(PromptDataSource)
  (IUnknown* pUnkOuter, HWND hWndParent, DBPROMPTOPTIONS dwPromptOptions, ULONG cSourceTypeFilter,
   DBSOURCETYPE* rgSourceTypeFilter, LPCOLESTR pwszszzProviderFilter, REFIID riid, IUnknown** ppDataSource) PURE;
  STDMETHOD(PromptFileName)
  (HWND hWndParent, DBPROMPTOPTIONS dwPromptOptions, LPCOLESTR pwszInitialDirectory, LPCOLESTR pwszInitialFile,
   LPOLESTR* ppwszSelectedFile) PURE;

 protected:
  ~IDBPromptInitialize() = default;
};
