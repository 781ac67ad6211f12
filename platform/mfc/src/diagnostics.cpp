// The debugging aids behind ASSERT, VERIFY, TRACE and ASSERT_VALID: messages go to the platform log.
#include <afx.h>

#include <cstdlib>
#include <string>

#include "pfformat.h"
#include "pflog.h"

void AfxAssertFailedLine(LPCSTR fileName, int line) {
  PfLog("Assertion failed: %s, line %d", fileName ? fileName : "?", line);
  std::abort();
}

void AfxAssertValidObject(const CObject* object, LPCSTR fileName, int line) {
  if (!object) AfxAssertFailedLine(fileName, line);
  object->AssertValid();
}

void AfxTraceV(LPCSTR format, va_list args) { PfLogText("TRACE: " + PfFormatV(format, args)); }

void AfxTrace(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  AfxTraceV(format, args);
  va_end(args);
}
