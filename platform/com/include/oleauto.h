// Automation helpers: BSTR allocation, VARIANT handling and conversion, SAFEARRAY, and DATE/SYSTEMTIME conversion.
#pragma once

#include "oaidl.h"

// BSTR: the text is copied and terminated; lengths count WCHARs (Len) or bytes (ByteLen) and may hold zeros.
PF_API BSTR SysAllocString(const OLECHAR* psz);
PF_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
PF_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
PF_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
PF_API INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
PF_API void SysFreeString(BSTR bstrString);
PF_API UINT SysStringLen(BSTR pbstr);
PF_API UINT SysStringByteLen(BSTR bstr);

// VariantChangeType flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

// Every locale converts alike here: the system locale, Chinese (PRC), whose decimal point is '.'.
#ifndef LOCALE_SYSTEM_DEFAULT
#define LOCALE_SYSTEM_DEFAULT 0x0800
#endif
#ifndef LOCALE_USER_DEFAULT
#define LOCALE_USER_DEFAULT 0x0400
#endif

PF_API void VariantInit(VARIANTARG* pvarg);
PF_API HRESULT VariantClear(VARIANTARG* pvarg);
PF_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
PF_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
PF_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
PF_API HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                                   VARTYPE vt);

// DATE: days since 30 December 1899; the fraction is the time of day, counted from midnight even before 1899.
PF_API INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime);
PF_API INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime);

PF_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
PF_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
PF_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
PF_API UINT SafeArrayGetDim(SAFEARRAY* psa);
PF_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
PF_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
PF_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
PF_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
PF_API HRESULT SafeArrayLock(SAFEARRAY* psa);
PF_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
PF_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
PF_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
PF_API HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);
PF_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PF_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PF_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
