// Run-time classes of MFC's non-template collections, and the fault raised when a collection is used out of bounds.
#include <afx.h>

#include <cstdlib>

#include "pflog.h"

void PfCollectionFault(LPCSTR what) {
  PfLog("MFC collection fault: %s", what);
  std::abort();
}

IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)

IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)

void CStringArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount((DWORD_PTR)GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    return;
  }
  DWORD_PTR count = ar.ReadCount();
  // Grown one text at a time: a corrupt count ends at the end of the archive instead of a huge allocation. The texts
  // replace the array's only once all are read, so that a damaged archive leaves it as it was.
  CStringArray loaded;
  for (DWORD_PTR i = 0; i < count; ++i) {
    CString text;
    ar >> text;
    loaded.Add(text);
  }
  Copy(loaded);
}
