// SHBrowseForFolder without a desktop: the browser is recorded and logged, the chosen folder comes from the
// automation queue and must exist, as the real browser only offers existing folders; no answer cancels it. The
// owner window is disabled while the browser asks. A browser with a callback has a hidden window of its own, to
// which the callback sends its preselection.
// Item-id lists made here carry one item: a signature, the item's kind (file-system folder or virtual item) and
// its path or display name.
#include "shlobj.h"

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/settingsstore.h"
#include "pfautomation.h"
#include "pflog.h"
#include "pfpath.h"
#include "windows.h"
#include "winwindow.h"

namespace {

// Asks the automation queue for a folder and hands it back as an item-id list that the other calls
// here can read and free. FolderBrowser runs the request: it reads the optional root, disables the
// owner, lets the callback preselect a folder through BrowserWindow, then asks until an answer is
// accepted or none is left. MakeIdList and ReadIdList must agree on the byte layout, and this
// signature marks the lists as made here. SHGetPathFromIDListA reads the path from such a list,
// and ILFree releases it.
const char kSignature[4] = {'P', 'F', 'I', 'D'};
const char kFolderItem = 'F';
const char kVirtualItem = 'V';
// An answer starting with this names a virtual item: "virtual:X" gives the display name "X".
const char kVirtualPrefix[] = "virtual:";

// The plain form of an item-id list, which MakeIdList writes and ReadIdList reads back.
struct Item {
  char kind = 0;
  std::string text;  // the full path of a folder, the display name of a virtual item
};

PIDLIST_ABSOLUTE MakeIdList(const Item& item) {
  // The size counts its own two bytes, the signature, the kind and the text with its zero: for
  // "Z:\a" that is 2 + 4 + 1 + 4 + 1 = 12. Two more bytes are allocated for the end mark.
  size_t itemSize = sizeof(USHORT) + sizeof kSignature + 1 + item.text.size() + 1;
  // Allocated with malloc because ILFree releases it with free; the caller owns the result.
  auto* bytes = static_cast<unsigned char*>(std::malloc(itemSize + sizeof(USHORT)));
  if (!bytes) return nullptr;
  USHORT count = static_cast<USHORT>(itemSize);
  USHORT end = 0;
  unsigned char* at = bytes;
  std::memcpy(at, &count, sizeof count);
  at += sizeof count;
  std::memcpy(at, kSignature, sizeof kSignature);
  at += sizeof kSignature;
  *at++ = static_cast<unsigned char>(item.kind);
  std::memcpy(at, item.text.c_str(), item.text.size() + 1);
  at += item.text.size() + 1;
  // An item size of zero ends the list.
  std::memcpy(at, &end, sizeof end);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

// False for a list this platform did not make.
bool ReadIdList(PCIDLIST_ABSOLUTE pidl, Item& item) {
  if (!pidl) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pidl);
  USHORT count = 0;
  // Copied out bytewise, so the list needs no particular alignment.
  std::memcpy(&count, bytes, sizeof count);
  size_t header = sizeof count + sizeof kSignature + 1;
  // The size is checked before the signature is compared. The header takes 7 bytes and the text at
  // least its zero, so anything under 8 is refused.
  if (count < header + 1 || std::memcmp(bytes + sizeof count, kSignature, sizeof kSignature) != 0) return false;
  item.kind = static_cast<char>(bytes[sizeof count + sizeof kSignature]);
  // Leaves out the header and the ending zero: a size of 12 gives 12 - 7 - 1 = 4 characters.
  item.text.assign(reinterpret_cast<const char*>(bytes + header), count - header - 1);
  return item.kind == kFolderItem || item.kind == kVirtualItem;
}

std::string DisplayNameOf(const std::string& folder) {
  // Empty parts at the end, as a closing separator leaves them, are skipped, but the last
  // remaining part is kept so that back() has something to return.
  std::vector<std::string> parts = pfstore::GbkSplit(folder, '\\');
  while (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts.back();
}

bool IsInside(const std::string& folder, const std::string& root) {
  if (root.empty()) return true;
  // The separator is part of the comparison, so "Z:\ab" is not taken to lie inside "Z:\a".
  std::string prefix = root.back() == '\\' ? root : root + "\\";
  return pfstore::GbkEqualNoCase(folder, root) ||
         (folder.size() > prefix.size() && pfstore::GbkEqualNoCase(folder.substr(0, prefix.size()), prefix));
}

// The browser is modal to its owner: the owner takes no input while it is shown.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND owner)
      : owner_(owner != NULL && IsWindow(owner) && IsWindowEnabled(owner) ? owner : NULL) {
    if (owner_ != NULL) EnableWindow(owner_, FALSE);
  }
  ~OwnerDisabled() {
    // Runs on every way out of the browser, cancelling included. An owner that was already
    // disabled was never stored, so it stays disabled.
    if (owner_ != NULL) EnableWindow(owner_, TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND owner_;
};

// The browser's window while its callback runs: it takes the callback's BFFM_SETSELECTION.
class BrowserWindow {
 public:
  // Creates the window and runs the callback within the constructor, so selection() is final once
  // the object exists. Without a callback, or if the window cannot be made, there is no window and
  // the selection stays empty.
  explicit BrowserWindow(LPBROWSEINFOA info) {
    if (!info->lpfn) return;
    // The class is registered once per process; a failed registration is remembered and not tried
    // again.
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = kClassName;
      return RegisterClassA(&wc) != 0;
    }();
    if (!registered) return;
    hwnd_ = CreateWindowExA(0, kClassName, info->lpszTitle ? info->lpszTitle : "", WS_POPUP, 0, 0, 0, 0,
                            info->hwndOwner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) return;
    // Must precede the callback, because Proc finds this object through it. Messages that arrive
    // during creation find null and get the default handling.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    info->lpfn(hwnd_, BFFM_INITIALIZED, 0, info->lParam);
  }
  ~BrowserWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  // Not copyable, since the window holds this object's address and the destructor destroys the
  // window.
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  // The folder the callback preselected, as a Windows path; empty when none.
  const std::string& selection() const { return selection_; }

 private:
  static constexpr const char* kClassName = "PfFolderBrowser";

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BrowserWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == BFFM_SETSELECTIONA && self) return self->Select(wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  // A nonzero isPath means `what` is a path string, otherwise an item-id list. A list that is not
  // a folder made here returns 0 and keeps the earlier selection.
  LRESULT Select(WPARAM isPath, LPARAM what) {
    Item item;
    if (isPath) {
      item.text = what ? reinterpret_cast<const char*>(what) : "";
    } else if (!ReadIdList(reinterpret_cast<PCIDLIST_ABSOLUTE>(what), item) || item.kind != kFolderItem) {
      return 0;
    }
    selection_ = item.text;
    PfLog("SHBrowseForFolder: %s preselected", selection_.c_str());
    return 1;
  }

  HWND hwnd_ = nullptr;
  std::string selection_;
};

// Holds the caller's structure for one browser run; Run drives it and Accept judges each answer.
class FolderBrowser {
 public:
  explicit FolderBrowser(LPBROWSEINFOA info) : info_(info) {}

  PIDLIST_ABSOLUTE Run() {
    if (!info_) return nullptr;
    if (info_->pidlRoot) {
      Item rootItem;
      // Only a folder list made by MakeIdList can serve as root; others, virtual items among them,
      // end the call before anything is asked.
      if (!ReadIdList(info_->pidlRoot, rootItem) || rootItem.kind != kFolderItem) {
        PfLog("SHBrowseForFolder: the browser can only be rooted at the desktop or a folder here");
        return nullptr;
      }
      root_ = rootItem.text;
    }
    PfRequest request;
    request.kind = PF_ASK_BROWSEFOLDER;
    request.key = info_->lpszTitle ? info_->lpszTitle : "";
    request.text = root_;
    // Declared before the window, so the owner is already disabled when the callback runs and is
    // enabled again only after the window is gone.
    OwnerDisabled modal(info_->hwndOwner);
    BrowserWindow window(info_);
    if (!window.selection().empty()) request.choices.push_back(window.selection());
    for (;;) {
      PfRequest asked = request;
      if (!PfAutomationAsk(asked)) {
        PfLog("SHBrowseForFolder [%s]: no answer, cancelled", request.key.c_str());
        return nullptr;
      }
      // "IDOK" confirms the preselected folder, which still has to pass Accept. Without a
      // preselection it stays as it is and is refused, being no absolute path.
      if (asked.answer == "IDOK" && !window.selection().empty()) asked.answer = window.selection();
      Item item;
      std::string refusal;
      if (Accept(asked.answer, item, refusal)) {
        std::string shown = item.kind == kVirtualItem ? item.text : DisplayNameOf(item.text);
        PfLog("SHBrowseForFolder [%s] -> %s", request.key.c_str(),
              item.kind == kVirtualItem ? asked.answer.c_str() : item.text.c_str());
        if (info_->pszDisplayName) {
          // The caller's buffer is taken to hold MAX_PATH bytes, one of them for the zero.
          size_t length = pfstore::GbkFitLength(shown, MAX_PATH - 1);
          std::memcpy(info_->pszDisplayName, shown.data(), length);
          info_->pszDisplayName[length] = '\0';
        }
        return MakeIdList(item);
      }
      PfLog("SHBrowseForFolder [%s]: the answer \"%s\" is refused: %s", request.key.c_str(), asked.answer.c_str(),
            refusal.c_str());
    }
  }

 private:
  bool Accept(const std::string& answer, Item& item, std::string& refusal) {
    // The array's size includes its ending zero, hence the minus one: 8 characters are compared.
    if (answer.compare(0, sizeof kVirtualPrefix - 1, kVirtualPrefix) == 0) {
      item.kind = kVirtualItem;
      item.text = answer.substr(sizeof kVirtualPrefix - 1);
      // A virtual item has no path, so it cannot lie under a root folder either.
      if ((info_->ulFlags & BIF_RETURNONLYFSDIRS) || !root_.empty()) {
        refusal = "only file-system folders are offered";
        return false;
      }
      return true;
    }
    std::string host;
    struct stat status;
    bool absolute = (answer.size() >= 2 && answer[1] == ':') || (!answer.empty() && answer[0] == '\\');
    if (!absolute || !PfHostPath(answer.c_str(), host) || ::stat(host.c_str(), &status) != 0) {
      refusal = "no such folder";
      return false;
    }
    // With BIF_BROWSEINCLUDEFILES a file is accepted too, and it is returned under the folder kind
    // with its path.
    if (!S_ISDIR(status.st_mode) && !(info_->ulFlags & BIF_BROWSEINCLUDEFILES)) {
      refusal = "not a folder";
      return false;
    }
    item.kind = kFolderItem;
    // The path is rebuilt from the host path before the root check, so the comparison does not
    // depend on how the answer was spelled.
    item.text = PfWindowsPath(host);
    if (!IsInside(item.text, root_)) {
      refusal = "outside the browser's root";
      return false;
    }
    return true;
  }

  LPBROWSEINFOA info_;
  // Empty when the browser starts at the desktop, in which case IsInside lets every folder
  // through.
  std::string root_;
};

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA lpbi) { return FolderBrowser(lpbi).Run(); }

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
  Item item;
  // The path and its zero must fit the MAX_PATH bytes the caller provides; virtual items have no
  // path and fail.
  if (!pszPath || !ReadIdList(pidl, item) || item.kind != kFolderItem || item.text.size() >= MAX_PATH) return FALSE;
  std::memcpy(pszPath, item.text.c_str(), item.text.size() + 1);
  return TRUE;
}

// Matches the malloc in MakeIdList; null is allowed.
void ILFree(PIDLIST_ABSOLUTE pidl) { std::free(pidl); }
