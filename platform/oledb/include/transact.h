// Local transactions of OLE DB sessions: ITransaction, ITransactionLocal, isolation levels and XACT result codes.
#pragma once

#include <unknwn.h>
#include <windows.h>

// Declares the contract by which a session's local transaction is started, queried and ended; the
// bodies belong to the implementing session. ITransactionLocal extends ITransaction, so one
// pointer serves StartTransaction and the Commit or Abort that follows. Isolation levels travel as
// plain ISOLEVEL values taken from ISOLATIONLEVEL, and failures come back as XACT_E codes, which
// FAILED() recognises because their top bit is set.
typedef LONG ISOLEVEL;

// Several names share a value, such as BROWSE and READUNCOMMITTED at 0x100, so a switch may list
// just one name of each pair.
enum ISOLATIONLEVEL {
  ISOLATIONLEVEL_UNSPECIFIED = -1,
  ISOLATIONLEVEL_CHAOS = 0x10,
  ISOLATIONLEVEL_READUNCOMMITTED = 0x100,
  ISOLATIONLEVEL_BROWSE = 0x100,
  ISOLATIONLEVEL_CURSORSTABILITY = 0x1000,
  ISOLATIONLEVEL_READCOMMITTED = 0x1000,
  ISOLATIONLEVEL_REPEATABLEREAD = 0x10000,
  ISOLATIONLEVEL_SERIALIZABLE = 0x100000,
  ISOLATIONLEVEL_ISOLATED = 0x100000
};

enum XACTTC {
  XACTTC_NONE = 0,
  XACTTC_SYNC_PHASEONE = 1,
  XACTTC_SYNC_PHASETWO = 2,
  XACTTC_SYNC = 2,
  XACTTC_ASYNC_PHASEONE = 4,
  XACTTC_ASYNC = 4
};

typedef struct BOID {
  unsigned char rgb[16];
} BOID;
typedef BOID XACTUOW;

typedef struct XACTTRANSINFO {
  XACTUOW uow;
  ISOLEVEL isoLevel;
  ULONG isoFlags;
  DWORD grfTCSupported;
  DWORD grfRMSupported;
  DWORD grfTCSupportedRetaining;
  DWORD grfRMSupportedRetaining;
} XACTTRANSINFO;

#define XACT_E_CANTRETAIN ((HRESULT)0x8004D001L)
#define XACT_E_COMMITFAILED ((HRESULT)0x8004D002L)
#define XACT_E_ISOLATIONLEVEL ((HRESULT)0x8004D008L)
#define XACT_E_NOASYNC ((HRESULT)0x8004D009L)
#define XACT_E_NOISORETAIN ((HRESULT)0x8004D00BL)
#define XACT_E_NOTRANSACTION ((HRESULT)0x8004D00EL)
#define XACT_E_NOTSUPPORTED ((HRESULT)0x8004D00FL)
#define XACT_E_XTIONEXISTS ((HRESULT)0x8004D013L)

// {0FB15084-AF41-11CE-BD2B-204C4F4F5020}
PF_DEFINE_GUID(IID_ITransaction, 0x0fb15084, 0xaf41, 0x11ce, 0xbd, 0x2b, 0x20, 0x4c, 0x4f, 0x4f, 0x50, 0x20);
// {0C733A5F-2A1C-11CE-ADE5-00AA0044773D}
PF_DEFINE_GUID(IID_ITransactionLocal, 0x0c733a5f, 0x2a1c, 0x11ce, 0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d);
// {3A6AD9E0-23B9-11CF-AD60-00AA00A74CCD}
PF_DEFINE_GUID(IID_ITransactionOptions, 0x3a6ad9e0, 0x23b9, 0x11cf, 0xad, 0x60, 0x00, 0xaa, 0x00, 0xa7, 0x4c, 0xcd);

struct ITransactionOptions;

// The order of the methods fixes the vtable layout that COM callers rely on; reordering them
// breaks compiled clients.
struct ITransaction : public IUnknown {
  STDMETHOD(Commit)(BOOL fRetaining, DWORD grfTC, DWORD grfRM) PURE;
  STDMETHOD(Abort)(BOID* pboidReason, BOOL fRetaining, BOOL fAsync) PURE;
  STDMETHOD(GetTransactionInfo)(XACTTRANSINFO* pinfo) PURE;

 protected:
  // Protected and not virtual: callers cannot delete through the interface and must use Release,
  // and the vtable gains no extra slot.
  ~ITransaction() = default;
};

struct ITransactionLocal : public ITransaction {
  STDMETHOD(GetOptionsObject)(ITransactionOptions** ppOptions) PURE;
  STDMETHOD(StartTransaction)
  (ISOLEVEL isoLevel, ULONG isoFlags, ITransactionOptions* pOtherOptions, ULONG* pulTransactionLevel) PURE;

 protected:
  ~ITransactionLocal() = default;
};
