// CException and the simple exceptions of the framework: messages, deletion, reporting, and the AfxThrow helpers.
#include <afxwin.h>

#include <cstring>

#include "pflog.h"

namespace {

// The framework's own texts for its exceptions (its string resources in MFC).
const char kNoErrorAvailable[] = "No error message is available.";
const char kMemoryMessage[] = "Out of memory.";
const char kNotSupportedMessage[] = "An unsupported operation was attempted.";
const char kInvalidArgMessage[] = "Encountered an improper argument.";

// lstrcpyn: at most maxError - 1 bytes and a terminator.
void CopyMessage(LPSTR error, UINT maxError, LPCSTR message) {
  if (!error || maxError == 0) return;
  size_t count = std::strlen(message);
  if (count > maxError - 1) count = maxError - 1;
  std::memcpy(error, message, count);
  error[count] = '\0';
}

}  // namespace

// --- CException ---

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete) {}

CException::~CException() {}

void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) {
  if (error && maxError > 0) *error = '\0';
  if (helpContext) *helpContext = 0;
  return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
  char message[512];
  UINT helpContext = 0;
  if (GetErrorMessage(message, sizeof message, &helpContext)) return AfxMessageBox(message, type, helpContext);
  if (messageId == 0) return AfxMessageBox(kNoErrorAvailable, type, helpContext);
  // A release MFC shows the string it could not load, which is empty.
  PfLog("CException::ReportError: string resource %u is not available", messageId);
  return AfxMessageBox("", type, helpContext);
}

// --- The simple exceptions ---

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException(LPCSTR message, BOOL autoDelete) : CException(autoDelete), m_pszMessage(message) {}

CSimpleException::~CSimpleException() {}

BOOL CSimpleException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  CopyMessage(error, maxError, m_pszMessage);
  return TRUE;
}

IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
CMemoryException::CMemoryException() : CSimpleException(kMemoryMessage) {}
CMemoryException::CMemoryException(BOOL autoDelete) : CSimpleException(kMemoryMessage, autoDelete) {}
CMemoryException::~CMemoryException() {}

IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
CNotSupportedException::CNotSupportedException() : CSimpleException(kNotSupportedMessage) {}
CNotSupportedException::CNotSupportedException(BOOL autoDelete) : CSimpleException(kNotSupportedMessage, autoDelete) {}
CNotSupportedException::~CNotSupportedException() {}

IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
CInvalidArgException::CInvalidArgException() : CSimpleException(kInvalidArgMessage) {}
CInvalidArgException::CInvalidArgException(BOOL autoDelete) : CSimpleException(kInvalidArgMessage, autoDelete) {}
CInvalidArgException::~CInvalidArgException() {}

// Each is one static object, as in MFC, so that throwing needs no memory; Delete leaves it.
void AfxThrowMemoryException() {
  static CMemoryException exception(FALSE);
  throw &exception;
}

void AfxThrowNotSupportedException() {
  static CNotSupportedException exception(FALSE);
  throw &exception;
}

void AfxThrowInvalidArgException() {
  static CInvalidArgException exception(FALSE);
  throw &exception;
}

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK() {
  if (m_pException) m_pException->Delete();
}
