// The clipboard of the process: formats and their memory blocks, owned by the clipboard once set, as on Windows.
// There is no desktop clipboard to share with other programs here.
#include "windowtable.h"

#include <map>

using namespace pfwin;

namespace {

void FreeData(UINT format, HANDLE data);

struct Clipboard {
  // The clipboard dies with the process here, so it releases what it holds; the block and GDI tables it frees
  // into are never destroyed, so this is safe during exit.
  ~Clipboard() {
    for (auto& entry : formats) FreeData(entry.first, entry.second);
  }

  bool open = false;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> formats;  // in the order Windows enumerates: by format number here
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

bool OpenedByCaller() {
  Clipboard& clipboard = TheClipboard();
  if (clipboard.open && clipboard.openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void FreeData(UINT format, HANDLE data) {
  if (!data) return;
  if (format == CF_BITMAP || format == CF_PALETTE) {
    DeleteObject(data);
  } else {
    GlobalFree(data);
  }
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  Clipboard& clipboard = TheClipboard();
  if (clipboard.open && clipboard.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.open = true;
  clipboard.openThread = GetCurrentThreadId();
  clipboard.openWindow = hWndNewOwner;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!OpenedByCaller()) return FALSE;
  Clipboard& clipboard = TheClipboard();
  clipboard.open = false;
  clipboard.openWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!OpenedByCaller()) return FALSE;
  Clipboard& clipboard = TheClipboard();
  for (auto& entry : clipboard.formats) FreeData(entry.first, entry.second);
  clipboard.formats.clear();
  clipboard.owner = clipboard.openWindow;
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  if (!OpenedByCaller()) return nullptr;
  if (!uFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Clipboard& clipboard = TheClipboard();
  auto it = clipboard.formats.find(uFormat);
  if (it != clipboard.formats.end() && it->second != hMem) FreeData(uFormat, it->second);
  clipboard.formats[uFormat] = hMem;
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  if (!OpenedByCaller()) return nullptr;
  Clipboard& clipboard = TheClipboard();
  auto it = clipboard.formats.find(uFormat);
  if (it == clipboard.formats.end() || !it->second) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return TheClipboard().formats.count(format) ? TRUE : FALSE; }

int CountClipboardFormats() { return static_cast<int>(TheClipboard().formats.size()); }

UINT EnumClipboardFormats(UINT format) {
  if (!OpenedByCaller()) return 0;
  Clipboard& clipboard = TheClipboard();
  auto it = format ? clipboard.formats.upper_bound(format) : clipboard.formats.begin();
  SetLastError(NO_ERROR);
  return it == clipboard.formats.end() ? 0 : it->first;
}

HWND GetClipboardOwner() { return TheClipboard().owner; }

HWND GetOpenClipboardWindow() { return TheClipboard().open ? TheClipboard().openWindow : nullptr; }
