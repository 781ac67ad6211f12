// ShellExecute without a desktop: the request is logged and fails as having no associated application.
#include <shellapi.h>
#include <windows.h>

#include "pflog.h"

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT nShowCmd) {
  PfLog("ShellExecute: no desktop to %s \"%s\" (parameters \"%s\", show %d)", lpOperation ? lpOperation : "open",
        lpFile ? lpFile : "", lpParameters ? lpParameters : "", nShowCmd);
  return (HINSTANCE)(INT_PTR)SE_ERR_NOASSOC;
}
