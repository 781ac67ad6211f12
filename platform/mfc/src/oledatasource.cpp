// COleDataSource: the blocks it holds, the modal loop of a drag over the registered drop targets, and the clipboard.
#include "afxole.h"
#include "olememory.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {

// The source the clipboard holds, with the block it put there first: while the clipboard still has that block for
// that format, the data is the source's.
struct ClipboardHolding {
  COleDataSource* source = nullptr;
  CLIPFORMAT format = 0;
  HANDLE block = NULL;
};

ClipboardHolding& Holding() {
  static ClipboardHolding holding;
  return holding;
}

bool HoldingStillThere() {
  ClipboardHolding& holding = Holding();
  if (holding.source == nullptr) return false;
  if (!::OpenClipboard(NULL)) return true;
  const bool there = ::GetClipboardData(holding.format) == holding.block;
  ::CloseClipboard();
  return there;
}

void DropHolding() {
  ClipboardHolding& holding = Holding();
  delete holding.source;
  holding = ClipboardHolding{};
}

}  // namespace

BOOL AfxOleInit() { return TRUE; }

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() {
  if (Holding().source == this) Holding() = ClipboardHolding{};
  Empty();
}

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

void COleDataSource::SetClipboard() {
  if (Holding().source != this) DropHolding();
  if (!::OpenClipboard(NULL)) {
    delete this;
    return;
  }
  ::EmptyClipboard();
  ClipboardHolding holding{this, 0, NULL};
  for (const Cached& cached : m_cached) {
    HGLOBAL copy = pfmfc::CopyOfGlobal(cached.memory);
    if (copy == NULL || ::SetClipboardData(cached.format, copy) == NULL) {
      if (copy != NULL) ::GlobalFree(copy);
      continue;
    }
    if (holding.block == NULL) holding = ClipboardHolding{this, cached.format, copy};
  }
  ::CloseClipboard();
  Holding() = holding;
}

COleDataSource* COleDataSource::GetClipboardOwner() {
  if (!HoldingStillThere()) DropHolding();
  return Holding().source;
}

void COleDataSource::FlushClipboard() { DropHolding(); }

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

bool isDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The MK_ flags of the keys and buttons held now.
DWORD keyState() {
  DWORD state = 0;
  if (isDown(VK_LBUTTON)) state |= MK_LBUTTON;
  if (isDown(VK_RBUTTON)) state |= MK_RBUTTON;
  if (isDown(VK_MBUTTON)) state |= MK_MBUTTON;
  if (isDown(VK_SHIFT)) state |= MK_SHIFT;
  if (isDown(VK_CONTROL)) state |= MK_CONTROL;
  if (isDown(VK_MENU)) state |= MK_ALT;
  return state;
}

// An answer cut to the effects the source offers: a move not offered becomes a copy, a copy not offered a link.
DROPEFFECT Offered(DROPEFFECT answer, DWORD offered) {
  DROPEFFECT effect = answer & (offered | DROPEFFECT_SCROLL);
  const DROPEFFECT chosen = answer & ~DROPEFFECT_SCROLL;
  if ((effect & ~DROPEFFECT_SCROLL) == 0 && chosen != 0) {
    if ((chosen & DROPEFFECT_MOVE) && (offered & DROPEFFECT_COPY))
      effect |= DROPEFFECT_COPY;
    else if ((chosen & (DROPEFFECT_MOVE | DROPEFFECT_COPY)) && (offered & DROPEFFECT_LINK))
      effect |= DROPEFFECT_LINK;
  }
  return effect & ~DROPEFFECT_SCROLL;
}

// The screen point of a mouse message: the client point, or the screen point the wheel carries.
POINT ScreenPointOf(const MSG& msg) {
  POINT point{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
  if (msg.message != WM_MOUSEWHEEL && msg.hwnd != NULL) ::ClientToScreen(msg.hwnd, &point);
  return point;
}

// One drag over the drop targets: the target under the mouse now and what it answered last.
class DragOverTargets {
 public:
  DragOverTargets(COleDataObject& data, DWORD offered) : data_(data), offered_(offered) {}

  // The mouse at a screen point: the target there is told of the drag entering, or (unless `over` is false) of its
  // moving over it.
  void MoveTo(POINT screen, bool over = true) {
    screen_ = screen;
    HWND window = ::WindowFromPoint(screen);
    while (window != NULL && COleDropTarget::TargetOf(window) == nullptr) window = ::GetParent(window);
    if (window != window_) {
      Leave();
      window_ = window;
      if (window_ != NULL)
        effect_ = Offered(Target()->OnDragEnter(Window(), &data_, keyState(), ClientPoint()), offered_);
      return;
    }
    if (over) Over();
  }

  // The key state changed: the target answers again.
  void Over() {
    if (Target() == nullptr) return;
    effect_ = Offered(Target()->OnDragOver(Window(), &data_, keyState(), ClientPoint()), offered_);
    Target()->OnDragScroll(Window(), keyState(), ClientPoint());
  }

  void Leave() {
    if (Target() != nullptr) Target()->OnDragLeave(Window());
    window_ = NULL;
    effect_ = DROPEFFECT_NONE;
  }

  // The button's release at the last point: the target's own drop (OnDropEx), else OnDrop with the effect it
  // answered last; a drop it refuses, or over nothing it would take, has no effect.
  DROPEFFECT Drop() {
    COleDropTarget* target = Target();
    if (target == nullptr) return DROPEFFECT_NONE;
    CWnd* window = Window();
    const CPoint point = ClientPoint();
    effect_ = Offered(target->OnDragOver(window, &data_, keyState(), point), offered_);
    window_ = NULL;
    const DROPEFFECT own = target->OnDropEx(window, &data_, effect_, offered_, point);
    if (own != (DROPEFFECT)-1) return Offered(own, offered_);
    if (effect_ == DROPEFFECT_NONE) {
      target->OnDragLeave(window);
      return DROPEFFECT_NONE;
    }
    return target->OnDrop(window, &data_, effect_, point) ? effect_ : DROPEFFECT_NONE;
  }

 private:
  COleDropTarget* Target() const {
    return window_ != NULL && ::IsWindow(window_) ? COleDropTarget::TargetOf(window_) : nullptr;
  }
  CWnd* Window() const { return CWnd::FromHandle(window_); }
  CPoint ClientPoint() const {
    POINT point = screen_;
    ::ScreenToClient(window_, &point);
    return CPoint(point);
  }

  COleDataObject& data_;
  DWORD offered_;
  HWND window_ = NULL;
  POINT screen_{0, 0};
  DROPEFFECT effect_ = DROPEFFECT_NONE;
};

}  // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT) {
  if ((dwEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) == 0) return DROPEFFECT_NONE;
  const int button = buttonDown();
  if (button == 0) return DROPEFFECT_NONE;
  COleDataObject data;
  data.m_source = this;
  DragOverTargets targets(data, dwEffects);
  for (;;) {
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (!isDown(button)) {
        targets.Leave();
        return DROPEFFECT_NONE;
      }
      ::WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      targets.Leave();
      ::PostQuitMessage(int(msg.wParam));
      return DROPEFFECT_NONE;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        targets.Leave();
        return DROPEFFECT_NONE;
      }
      if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
          (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT))
        targets.Over();
    } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      const bool release = isButtonUp(msg.message, button);
      targets.MoveTo(ScreenPointOf(msg), !release);
      if (release) return targets.Drop();
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}
