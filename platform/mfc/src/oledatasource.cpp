// COleDataSource: the blocks it holds and the modal loop of a drag.
#include "afxole.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
  for (Cached& cached : m_cached)
    if (cached.format == cfFormat) {
      if (cached.memory != hGlobal) ::GlobalFree(cached.memory);
      cached.memory = hGlobal;
      return;
    }
  m_cached.push_back({cfFormat, hGlobal});
}

HGLOBAL COleDataSource::GetGlobalData(CLIPFORMAT cfFormat) const {
  for (const Cached& cached : m_cached)
    if (cached.format == cfFormat) return cached.memory;
  return NULL;
}

void COleDataSource::Empty() {
  for (Cached& cached : m_cached)
    if (cached.memory != NULL) ::GlobalFree(cached.memory);
  m_cached.clear();
}

namespace {

bool isButtonUp(UINT message, int button) {
  switch (button) {
    case VK_LBUTTON:
      return message == WM_LBUTTONUP;
    case VK_RBUTTON:
      return message == WM_RBUTTONUP;
    default:
      return message == WM_MBUTTONUP;
  }
}

int buttonDown() {
  for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
    if (::GetKeyState(button) & 0x8000) return button;
  return 0;
}

}  // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT) {
  if ((dwEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) == 0) return DROPEFFECT_NONE;
  const int button = buttonDown();
  if (button == 0) return DROPEFFECT_NONE;
  for (;;) {
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      if ((::GetKeyState(button) & 0x8000) == 0) return DROPEFFECT_NONE;
      ::WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(int(msg.wParam));
      return DROPEFFECT_NONE;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return DROPEFFECT_NONE;
    } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      // Over no drop target the button's release drops nothing.
      if (isButtonUp(msg.message, button)) return DROPEFFECT_NONE;
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}
