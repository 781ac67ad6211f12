// COleDataObject: the data of a drag's source or of the clipboard, read as copies of their global memory blocks.
#include <cstring>

#include "afxole.h"
#include "olememory.h"

namespace pfmfc {

// Hands out clipboard or drag data as fresh global blocks, which the caller owns and must free. A
// COleDataObject reads from m_source when that is set, otherwise from the clipboard if
// AttachClipboard was called, and otherwise has nothing. Attaching reads no data; each request
// opens the clipboard anew.
HGLOBAL CopyOfGlobal(HANDLE block) {
  if (block == NULL) return NULL;
  const SIZE_T size = ::GlobalSize(block);
  HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (copy == NULL) return NULL;
  const void* from = ::GlobalLock(block);
  void* to = ::GlobalLock(copy);
  if (from != nullptr && to != nullptr) std::memcpy(to, from, size);
  ::GlobalUnlock(copy);
  ::GlobalUnlock(block);
  return copy;
}

}  // namespace pfmfc

using pfmfc::CopyOfGlobal;

COleDataObject::COleDataObject() = default;

COleDataObject::~COleDataObject() { Release(); }

BOOL COleDataObject::AttachClipboard() {
  Release();
  m_clipboard = true;
  return TRUE;
}

void COleDataObject::Release() {
  m_source = nullptr;
  m_clipboard = false;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, void*) {
  if (m_source != nullptr) return m_source->GetGlobalData(cfFormat) != NULL;
  return m_clipboard && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, void*) {
  if (m_source != nullptr) return CopyOfGlobal(m_source->GetGlobalData(cfFormat));
  if (!m_clipboard || !::OpenClipboard(NULL)) return NULL;
  // The clipboard keeps its own block, which must not be used after CloseClipboard, so the copy is
  // made before closing.
  HGLOBAL copy = CopyOfGlobal(::GetClipboardData(cfFormat));
  ::CloseClipboard();
  return copy;
}
