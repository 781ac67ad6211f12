// COM basics that the system uses: initialisation, task memory, creating objects by CLSID or ProgID, GUID texts,
// and (through oleauto.h) BSTR, VARIANT and SAFEARRAY.
#pragma once

#include <windows.h>

#include "oleauto.h"
#include "unknwn.h"
#include "wtypes.h"

enum COINIT {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8
};

// Per thread: the first call answers S_OK, later ones S_FALSE (each needs its CoUninitialize), and a call asking for
// the other threading model RPC_E_CHANGED_MODE.
PF_API HRESULT CoInitialize(LPVOID pvReserved);
PF_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
PF_API void CoUninitialize();

// The malloc family: memory from any of them (and from the shell's item lists) may be freed by CoTaskMemFree.
PF_API LPVOID CoTaskMemAlloc(SIZE_T cb);
PF_API LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
PF_API void CoTaskMemFree(LPVOID pv);

// Classes are those that the platform's libraries registered (pfcom.h); a class not yet registered makes the
// platform's local servers (the Office programs) load once. A local server answers only a context that includes
// CLSCTX_LOCAL_SERVER, an in-process class only one that includes CLSCTX_INPROC_SERVER or CLSCTX_INPROC_HANDLER.
// CO_E_NOTINITIALIZED on a thread that has not called CoInitialize.
PF_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
PF_API HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

PF_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
PF_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);
// The "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" form; CLSIDFromString also takes a ProgID.
PF_API HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
PF_API HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
PF_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
PF_API HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
PF_API HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);

// A new random (version 4) GUID; E_FAIL when the system's random source cannot be read.
PF_API HRESULT CoCreateGuid(GUID* guid);
