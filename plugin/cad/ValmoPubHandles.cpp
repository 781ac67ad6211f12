// CValmoPub handle strings: object ids to the hexadecimal text of their handles and back, in the working database.
#include "ValmoPub.h"

#include <cstring>

#include <dbapserv.h>
#include <dbhandle.h>
#include <dbmain.h>

namespace {

// A handle is at most 16 hexadecimal digits; anything else names no object.
bool IsHandleText(const CString& strHandle) {
  const int iLength = strHandle.GetLength();
  if (iLength == 0 || iLength > 16) return false;
  for (int i = 0; i < iLength; ++i)
    if (!isxdigit(static_cast<unsigned char>(strHandle[i]))) return false;
  return true;
}

}  // namespace

int CValmoPub::HandleStrToObjectId(CString strHandle, AcDbObjectId& id) {
  id.setNull();
  if (!IsHandleText(strHandle)) return 0;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (pDb == NULL) return 0;
  char szBuffer[64] = {0};
  strncpy(szBuffer, (LPCSTR)strHandle, sizeof szBuffer - 1);
  const AcDbHandle handle(szBuffer);
  return pDb->getAcDbObjectId(id, false, handle, 0) == Acad::eOk ? 1 : 0;
}

void CValmoPub::ObjectIdToHandleStr(AcDbObjectId id, CString& strHandle) {
  strHandle.Empty();
  AcDbObject* pObj = NULL;
  if (acdbOpenObject(pObj, id, AcDb::kForRead) != Acad::eOk) return;
  AcDbHandle handle;
  pObj->getAcDbHandle(handle);
  pObj->close();
  char szBuffer[32] = {0};
  handle.getIntoAsciiBuffer(szBuffer, sizeof szBuffer);
  strHandle = szBuffer;
}
