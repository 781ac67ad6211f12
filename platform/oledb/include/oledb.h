// OLE DB as the database library calls it: the types, constants, property and GUID values, and the interfaces of
// data sources, sessions, commands and rowsets, with their Windows values (64-bit OLE DB widths).
#pragma once

#include <objbase.h>
#include <oleauto.h>
#include <unknwn.h>
#include <windows.h>

#include "oledberr.h"
#include "transact.h"

// ---- Scalar types -------------------------------------------------------------------------------------------------

typedef WORD DBTYPE;
typedef DWORD DBKIND;
typedef DWORD DBPART;
typedef DWORD DBMEMOWNER;
typedef DWORD DBPARAMIO;
typedef DWORD DBSTATUS;
typedef DWORD DBBINDSTATUS;
typedef DWORD DBACCESSORFLAGS;
typedef DWORD DBCOLUMNFLAGS;
typedef DWORD DBPROPID;
typedef DWORD DBPROPOPTIONS;
typedef DWORD DBPROPSTATUS;
typedef DWORD DBPROPFLAGS;
typedef DWORD DBROWSTATUS;
typedef DWORD DBROWOPTIONS;
typedef DWORD DBREFCOUNT;
typedef ULONGLONG DBLENGTH;
typedef ULONGLONG DBORDINAL;
typedef ULONGLONG DBCOUNTITEM;
typedef ULONGLONG DBBYTEOFFSET;
typedef LONGLONG DBROWCOUNT;
typedef LONGLONG DBROWOFFSET;
typedef ULONGLONG DB_UPARAMS;
typedef ULONG_PTR HACCESSOR;
typedef ULONG_PTR HROW;
typedef ULONG_PTR HCHAPTER;

#define DB_NULL_HACCESSOR ((HACCESSOR)0)
#define DB_INVALID_HACCESSOR ((HACCESSOR)0)
#define DB_NULL_HROW ((HROW)0)
#define DB_NULL_HCHAPTER ((HCHAPTER)0)
#define DB_INVALID_HCHAPTER ((HCHAPTER)0)
#define DB_COUNTUNAVAILABLE (-1)

// ---- Value types --------------------------------------------------------------------------------------------------

enum DBTYPEENUM {
  DBTYPE_EMPTY = 0,
  DBTYPE_NULL = 1,
  DBTYPE_I2 = 2,
  DBTYPE_I4 = 3,
  DBTYPE_R4 = 4,
  DBTYPE_R8 = 5,
  DBTYPE_CY = 6,
  DBTYPE_DATE = 7,
  DBTYPE_BSTR = 8,
  DBTYPE_IDISPATCH = 9,
  DBTYPE_ERROR = 10,
  DBTYPE_BOOL = 11,
  DBTYPE_VARIANT = 12,
  DBTYPE_IUNKNOWN = 13,
  DBTYPE_DECIMAL = 14,
  DBTYPE_I1 = 16,
  DBTYPE_UI1 = 17,
  DBTYPE_UI2 = 18,
  DBTYPE_UI4 = 19,
  DBTYPE_I8 = 20,
  DBTYPE_UI8 = 21,
  DBTYPE_FILETIME = 64,
  DBTYPE_GUID = 72,
  DBTYPE_VECTOR = 0x1000,
  DBTYPE_ARRAY = 0x2000,
  DBTYPE_BYREF = 0x4000,
  DBTYPE_RESERVED = 0x8000,
  DBTYPE_BYTES = 128,
  DBTYPE_STR = 129,
  DBTYPE_WSTR = 130,
  DBTYPE_NUMERIC = 131,
  DBTYPE_UDT = 132,
  DBTYPE_DBDATE = 133,
  DBTYPE_DBTIME = 134,
  DBTYPE_DBTIMESTAMP = 135,
  DBTYPE_HCHAPTER = 136,
  DBTYPE_PROPVARIANT = 138,
  DBTYPE_VARNUMERIC = 139
};

#define DB_MAX_NUMERIC_PRECISION 38
#define DBNUMERIC_SIGN_NEGATIVE 0
#define DBNUMERIC_SIGN_POSITIVE 1

typedef struct tagDB_NUMERIC {
  BYTE precision;
  BYTE scale;
  BYTE sign;     // 1 positive, 0 negative
  BYTE val[16];  // magnitude, little-endian
} DB_NUMERIC;

typedef signed char SBYTE;
typedef struct tagDB_VARNUMERIC {
  BYTE precision;
  SBYTE scale;
  BYTE sign;
  BYTE val[1];  // magnitude, little-endian, as many bytes as the value's length says
} DB_VARNUMERIC;

typedef struct tagDBDATE {
  SHORT year;
  USHORT month;
  USHORT day;
} DBDATE;

typedef struct tagDBTIME {
  USHORT hour;
  USHORT minute;
  USHORT second;
} DBTIME;

typedef struct tagDBTIMESTAMP {
  SHORT year;
  USHORT month;
  USHORT day;
  USHORT hour;
  USHORT minute;
  USHORT second;
  ULONG fraction;  // billionths of a second
} DBTIMESTAMP;

// ---- Statuses -----------------------------------------------------------------------------------------------------

enum DBSTATUSENUM {
  DBSTATUS_S_OK = 0,
  DBSTATUS_E_BADACCESSOR = 1,
  DBSTATUS_E_CANTCONVERTVALUE = 2,
  DBSTATUS_S_ISNULL = 3,
  DBSTATUS_S_TRUNCATED = 4,
  DBSTATUS_E_SIGNMISMATCH = 5,
  DBSTATUS_E_DATAOVERFLOW = 6,
  DBSTATUS_E_CANTCREATE = 7,
  DBSTATUS_E_UNAVAILABLE = 8,
  DBSTATUS_E_PERMISSIONDENIED = 9,
  DBSTATUS_E_INTEGRITYVIOLATION = 10,
  DBSTATUS_E_SCHEMAVIOLATION = 11,
  DBSTATUS_E_BADSTATUS = 12,
  DBSTATUS_S_DEFAULT = 13
};
enum DBSTATUSENUM20 { DBSTATUS_S_IGNORE = 15 };

enum DBBINDSTATUSENUM {
  DBBINDSTATUS_OK = 0,
  DBBINDSTATUS_BADORDINAL = 1,
  DBBINDSTATUS_UNSUPPORTEDCONVERSION = 2,
  DBBINDSTATUS_BADBINDINFO = 3,
  DBBINDSTATUS_BADSTORAGEFLAGS = 4,
  DBBINDSTATUS_NOINTERFACE = 5,
  DBBINDSTATUS_MULTIPLESTORAGE = 6
};

enum DBROWSTATUSENUM {
  DBROWSTATUS_S_OK = 0,
  DBROWSTATUS_S_MULTIPLECHANGES = 2,
  DBROWSTATUS_S_PENDINGCHANGES = 3,
  DBROWSTATUS_E_CANCELED = 4,
  DBROWSTATUS_E_CANTRELEASE = 6,
  DBROWSTATUS_E_CONCURRENCYVIOLATION = 7,
  DBROWSTATUS_E_DELETED = 8,
  DBROWSTATUS_E_PENDINGINSERT = 9,
  DBROWSTATUS_E_NEWLYINSERTED = 10,
  DBROWSTATUS_E_INTEGRITYVIOLATION = 11,
  DBROWSTATUS_E_INVALID = 12,
  DBROWSTATUS_E_MAXPENDCHANGESEXCEEDED = 13,
  DBROWSTATUS_E_OBJECTOPEN = 14,
  DBROWSTATUS_E_OUTOFMEMORY = 15,
  DBROWSTATUS_E_PERMISSIONDENIED = 16,
  DBROWSTATUS_E_LIMITREACHED = 17,
  DBROWSTATUS_E_SCHEMAVIOLATION = 18,
  DBROWSTATUS_E_FAIL = 19
};

enum DBROWOPTIONSENUM { DBROWOPTIONS_DEFAULT = 0 };

// ---- Bindings and accessors ---------------------------------------------------------------------------------------

enum DBPARTENUM { DBPART_INVALID = 0, DBPART_VALUE = 0x1, DBPART_LENGTH = 0x2, DBPART_STATUS = 0x4 };
enum DBMEMOWNERENUM { DBMEMOWNER_CLIENTOWNED = 0, DBMEMOWNER_PROVIDEROWNED = 1 };
enum DBPARAMIOENUM { DBPARAMIO_NOTPARAM = 0, DBPARAMIO_INPUT = 1, DBPARAMIO_OUTPUT = 2 };
enum DBBINDFLAGENUM { DBBINDFLAG_HTML = 0x1 };
enum DBACCESSORFLAGSENUM {
  DBACCESSOR_INVALID = 0,
  DBACCESSOR_PASSBYREF = 0x1,
  DBACCESSOR_ROWDATA = 0x2,
  DBACCESSOR_PARAMETERDATA = 0x4,
  DBACCESSOR_OPTIMIZED = 0x8,
  DBACCESSOR_INHERITED = 0x10
};

struct ITypeInfo;

// A storage object (an ISequentialStream for a BLOB) in a binding: 20 bytes, as the BLOB slot of a record expects.
typedef struct tagDBOBJECT {
  DWORD dwFlags;
  IID iid;
} DBOBJECT;

typedef struct tagDBBINDEXT {
  BYTE* pExtension;
  DBCOUNTITEM ulExtension;
} DBBINDEXT;

typedef struct tagDBBINDING {
  DBORDINAL iOrdinal;
  DBBYTEOFFSET obValue;
  DBBYTEOFFSET obLength;
  DBBYTEOFFSET obStatus;
  ITypeInfo* pTypeInfo;
  DBOBJECT* pObject;
  DBBINDEXT* pBindExt;
  DBPART dwPart;
  DBMEMOWNER dwMemOwner;
  DBPARAMIO eParamIO;
  DBLENGTH cbMaxLen;
  DWORD dwFlags;
  DBTYPE wType;
  BYTE bPrecision;
  BYTE bScale;
} DBBINDING;

// ---- Column identities and column information ---------------------------------------------------------------------

enum DBKINDENUM {
  DBKIND_GUID_NAME = 0,
  DBKIND_GUID_PROPID = 1,
  DBKIND_NAME = 2,
  DBKIND_PGUID_NAME = 3,
  DBKIND_PGUID_PROPID = 4,
  DBKIND_PROPID = 5,
  DBKIND_GUID = 6
};

typedef struct tagDBID {
  union {
    GUID guid;
    GUID* pguid;
  } uGuid;
  DBKIND eKind;
  union {
    LPOLESTR pwszName;
    ULONG ulPropid;
  } uName;
} DBID;

enum DBCOLUMNFLAGSENUM {
  DBCOLUMNFLAGS_ISBOOKMARK = 0x1,
  DBCOLUMNFLAGS_MAYDEFER = 0x2,
  DBCOLUMNFLAGS_WRITE = 0x4,
  DBCOLUMNFLAGS_WRITEUNKNOWN = 0x8,
  DBCOLUMNFLAGS_ISFIXEDLENGTH = 0x10,
  DBCOLUMNFLAGS_ISNULLABLE = 0x20,
  DBCOLUMNFLAGS_MAYBENULL = 0x40,
  DBCOLUMNFLAGS_ISLONG = 0x80,
  DBCOLUMNFLAGS_ISROWID = 0x100,
  DBCOLUMNFLAGS_ISROWVER = 0x200,
  DBCOLUMNFLAGS_CACHEDEFERRED = 0x1000
};

typedef struct tagDBCOLUMNINFO {
  LPOLESTR pwszName;
  ITypeInfo* pTypeInfo;
  DBORDINAL iOrdinal;
  DBCOLUMNFLAGS dwFlags;
  DBLENGTH ulColumnSize;
  DBTYPE wType;
  BYTE bPrecision;
  BYTE bScale;
  DBID columnid;
} DBCOLUMNINFO;

// ---- Properties ---------------------------------------------------------------------------------------------------

typedef struct tagDBPROP {
  DBPROPID dwPropertyID;
  DBPROPOPTIONS dwOptions;
  DBPROPSTATUS dwStatus;
  DBID colid;
  VARIANT vValue;
} DBPROP;

typedef struct tagDBPROPSET {
  DBPROP* rgProperties;
  ULONG cProperties;
  GUID guidPropertySet;
} DBPROPSET;

typedef struct tagDBPROPIDSET {
  DBPROPID* rgPropertyIDs;
  ULONG cPropertyIDs;
  GUID guidPropertySet;
} DBPROPIDSET;

typedef struct tagDBPROPINFO {
  LPOLESTR pwszDescription;
  DBPROPID dwPropertyID;
  DBPROPFLAGS dwFlags;
  VARTYPE vtType;
  VARIANT vValues;
} DBPROPINFO;

typedef struct tagDBPROPINFOSET {
  DBPROPINFO* rgPropertyInfos;
  ULONG cPropertyInfos;
  GUID guidPropertySet;
} DBPROPINFOSET;

enum DBPROPOPTIONSENUM { DBPROPOPTIONS_REQUIRED = 0, DBPROPOPTIONS_SETIFCHEAP = 0x1, DBPROPOPTIONS_OPTIONAL = 0x1 };

enum DBPROPSTATUSENUM {
  DBPROPSTATUS_OK = 0,
  DBPROPSTATUS_NOTSUPPORTED = 1,
  DBPROPSTATUS_BADVALUE = 2,
  DBPROPSTATUS_BADOPTION = 3,
  DBPROPSTATUS_BADCOLUMN = 4,
  DBPROPSTATUS_NOTALLSETTABLE = 5,
  DBPROPSTATUS_NOTSETTABLE = 6,
  DBPROPSTATUS_NOTSET = 7,
  DBPROPSTATUS_CONFLICTING = 8,
  DBPROPSTATUS_NOTAVAILABLE = 9
};

// Initialisation and authentication (DBPROPSET_DBINIT).
#define DBPROP_AUTH_PASSWORD 0x09
#define DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO 0x0B
#define DBPROP_AUTH_USERID 0x0C
#define DBPROP_INIT_DATASOURCE 0x3B
#define DBPROP_INIT_HWND 0x3C
#define DBPROP_INIT_LOCATION 0x3E
#define DBPROP_INIT_MODE 0x3F
#define DBPROP_INIT_PROMPT 0x40
#define DBPROP_INIT_TIMEOUT 0x42
#define DBPROP_INIT_PROVIDERSTRING 0xA0
#define DBPROP_INIT_LCID 0xBA
#define DBPROP_INIT_CATALOG 0xE9
// Data source information (DBPROPSET_DATASOURCEINFO).
#define DBPROP_PROVIDERFILENAME 0x60
#define DBPROP_PROVIDERNAME 0x60
#define DBPROP_DBMSNAME 0x28
#define DBPROP_DATASOURCENAME 0x26
// Rowsets (DBPROPSET_ROWSET).
#define DBPROP_BOOKMARKS 0x0E
#define DBPROP_CANFETCHBACKWARDS 0x12
#define DBPROP_CANHOLDROWS 0x13
#define DBPROP_CANSCROLLBACKWARDS 0x15
#define DBPROP_IRowsetChange 0x7F
#define DBPROP_IRowsetLocate 0x82
#define DBPROP_IRowset 0x7E
#define DBPROP_UPDATABILITY 0x75

enum DBPROMPTENUM { DBPROMPT_PROMPT = 1, DBPROMPT_COMPLETE = 2, DBPROMPT_COMPLETEREQUIRED = 3, DBPROMPT_NOPROMPT = 4 };
enum DBPROPVALUPENUM { DBPROPVAL_UP_CHANGE = 0x1, DBPROPVAL_UP_DELETE = 0x2, DBPROPVAL_UP_INSERT = 0x4 };

// ---- Parameters of commands ---------------------------------------------------------------------------------------

typedef struct tagDBPARAMS {
  void* pData;
  DB_UPARAMS cParamSets;
  HACCESSOR hAccessor;
} DBPARAMS;

// ---- GUIDs --------------------------------------------------------------------------------------------------------

#define PF_OLEDB_GUID(name, l) PF_DEFINE_GUID(name, l, 0x2a1c, 0x11ce, 0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d)
#define PF_OLEDB_DBGUID(name, l) PF_DEFINE_GUID(name, l, 0x5cf3, 0x11ce, 0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d)

PF_OLEDB_GUID(IID_IAccessor, 0x0c733a8c);
PF_OLEDB_GUID(IID_IColumnsInfo, 0x0c733a11);
PF_OLEDB_GUID(IID_ICommand, 0x0c733a63);
PF_OLEDB_GUID(IID_ICommandProperties, 0x0c733a79);
PF_OLEDB_GUID(IID_ICommandText, 0x0c733a27);
PF_OLEDB_GUID(IID_IDBCreateCommand, 0x0c733a1d);
PF_OLEDB_GUID(IID_IDBCreateSession, 0x0c733a5d);
PF_OLEDB_GUID(IID_IDBInitialize, 0x0c733a8b);
PF_OLEDB_GUID(IID_IDBProperties, 0x0c733a8a);
PF_OLEDB_GUID(IID_IDBSchemaRowset, 0x0c733a7b);
PF_OLEDB_GUID(IID_IOpenRowset, 0x0c733a69);
PF_OLEDB_GUID(IID_IRowset, 0x0c733a7c);
PF_OLEDB_GUID(IID_IRowsetChange, 0x0c733a05);
PF_OLEDB_GUID(IID_IRowsetInfo, 0x0c733a55);
PF_OLEDB_GUID(IID_ISequentialStream, 0x0c733a30);

PF_OLEDB_DBGUID(DBGUID_DEFAULT, 0xc8b521fb);
PF_OLEDB_DBGUID(DBGUID_DBSQL, 0xc8b521fb);
PF_OLEDB_DBGUID(DBGUID_SQL, 0xc8b522d7);
PF_OLEDB_DBGUID(DBPROPSET_DATASOURCE, 0xc8b522ba);
PF_OLEDB_DBGUID(DBPROPSET_DATASOURCEINFO, 0xc8b522bb);
PF_OLEDB_DBGUID(DBPROPSET_DBINIT, 0xc8b522bc);
PF_OLEDB_DBGUID(DBPROPSET_ROWSET, 0xc8b522be);
PF_OLEDB_DBGUID(DBPROPSET_SESSION, 0xc8b522c6);
PF_OLEDB_DBGUID(DBSCHEMA_COLUMNS, 0xc8b52214);
PF_OLEDB_DBGUID(DBSCHEMA_TABLES, 0xc8b52229);
PF_OLEDB_DBGUID(DBCOL_SPECIALCOL, 0xc8b52232);

// The null GUID; IID_NULL, which ICommand::Execute takes for statements without rows, comes with oaidl.h.
PF_DEFINE_GUID(DB_NULLGUID, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

// Storage results that stream objects answer.
#ifndef STG_E_INVALIDPOINTER
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#endif
#ifndef STG_E_ACCESSDENIED
#define STG_E_ACCESSDENIED ((HRESULT)0x80030005L)
#endif
#ifndef STG_E_MEDIUMFULL
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)
#endif

// ---- Interfaces ---------------------------------------------------------------------------------------------------

#ifndef __ISequentialStream_INTERFACE_DEFINED__
#define __ISequentialStream_INTERFACE_DEFINED__
struct ISequentialStream : public IUnknown {
  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) PURE;
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) PURE;

 protected:
  ~ISequentialStream() = default;
};
#endif

struct IDBInitialize : public IUnknown {
  STDMETHOD(Initialize)() PURE;
  STDMETHOD(Uninitialize)() PURE;

 protected:
  ~IDBInitialize() = default;
};

struct IDBProperties : public IUnknown {
  STDMETHOD(GetProperties)
  (ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
   DBPROPSET** prgPropertySets) PURE;
  STDMETHOD(GetPropertyInfo)
  (ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertyInfoSets,
   DBPROPINFOSET** prgPropertyInfoSets, OLECHAR** ppDescBuffer) PURE;
  STDMETHOD(SetProperties)(ULONG cPropertySets, DBPROPSET rgPropertySets[]) PURE;

 protected:
  ~IDBProperties() = default;
};

struct IDBCreateSession : public IUnknown {
  STDMETHOD(CreateSession)(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppDBSession) PURE;

 protected:
  ~IDBCreateSession() = default;
};

struct IDBCreateCommand : public IUnknown {
  STDMETHOD(CreateCommand)(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppCommand) PURE;

 protected:
  ~IDBCreateCommand() = default;
};

struct ICommand : public IUnknown {
  STDMETHOD(Cancel)() PURE;
  STDMETHOD(Execute)
  (IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected, IUnknown** ppRowset) PURE;
  STDMETHOD(GetDBSession)(REFIID riid, IUnknown** ppSession) PURE;

 protected:
  ~ICommand() = default;
};

struct ICommandText : public ICommand {
  STDMETHOD(GetCommandText)(GUID* pguidDialect, LPOLESTR* ppwszCommand) PURE;
  STDMETHOD(SetCommandText)(REFGUID rguidDialect, LPCOLESTR pwszCommand) PURE;

 protected:
  ~ICommandText() = default;
};

struct ICommandProperties : public IUnknown {
  STDMETHOD(GetProperties)
  (const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
   DBPROPSET** prgPropertySets) PURE;
  STDMETHOD(SetProperties)(ULONG cPropertySets, DBPROPSET rgPropertySets[]) PURE;

 protected:
  ~ICommandProperties() = default;
};

struct IOpenRowset : public IUnknown {
  STDMETHOD(OpenRowset)
  (IUnknown* pUnkOuter, DBID* pTableID, DBID* pIndexID, REFIID riid, ULONG cPropertySets, DBPROPSET rgPropertySets[],
   IUnknown** ppRowset) PURE;

 protected:
  ~IOpenRowset() = default;
};

struct IDBSchemaRowset : public IUnknown {
  STDMETHOD(GetRowset)
  (IUnknown* pUnkOuter, REFGUID rguidSchema, ULONG cRestrictions, const VARIANT rgRestrictions[], REFIID riid,
   ULONG cPropertySets, DBPROPSET rgPropertySets[], IUnknown** ppRowset) PURE;
  STDMETHOD(GetSchemas)(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport) PURE;

 protected:
  ~IDBSchemaRowset() = default;
};

struct IColumnsInfo : public IUnknown {
  STDMETHOD(GetColumnInfo)(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) PURE;
  STDMETHOD(MapColumnIDs)(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) PURE;

 protected:
  ~IColumnsInfo() = default;
};

struct IAccessor : public IUnknown {
  STDMETHOD(AddRefAccessor)(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) PURE;
  STDMETHOD(CreateAccessor)
  (DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[], DBLENGTH cbRowSize,
   HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]) PURE;
  STDMETHOD(GetBindings)
  (HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings, DBBINDING** prgBindings) PURE;
  STDMETHOD(ReleaseAccessor)(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) PURE;

 protected:
  ~IAccessor() = default;
};

struct IRowset : public IUnknown {
  STDMETHOD(AddRefRows)
  (DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[]) PURE;
  STDMETHOD(GetData)(HROW hRow, HACCESSOR hAccessor, void* pData) PURE;
  STDMETHOD(GetNextRows)
  (HCHAPTER hReserved, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained, HROW** prghRows) PURE;
  STDMETHOD(ReleaseRows)
  (DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS rgRowOptions[], DBREFCOUNT rgRefCounts[],
   DBROWSTATUS rgRowStatus[]) PURE;
  STDMETHOD(RestartPosition)(HCHAPTER hReserved) PURE;

 protected:
  ~IRowset() = default;
};

struct IRowsetChange : public IUnknown {
  STDMETHOD(DeleteRows)(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[], DBROWSTATUS rgRowStatus[]) PURE;
  STDMETHOD(SetData)(HROW hRow, HACCESSOR hAccessor, void* pData) PURE;
  STDMETHOD(InsertRow)(HCHAPTER hReserved, HACCESSOR hAccessor, void* pData, HROW* phRow) PURE;

 protected:
  ~IRowsetChange() = default;
};
