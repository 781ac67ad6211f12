// GetOpenFileName and GetSaveFileName without a desktop: the dialog is recorded and logged, the chosen file comes
// from the automation queue and is checked as the real dialog checks what a user types, and no answer cancels it.
#include "commdlg.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/settingsstore.h"
#include "pfautomation.h"
#include "pflog.h"
#include "pfpath.h"
#include "winuser.h"

namespace {

// The size of OPENFILENAMEA that callers built for 32-bit Windows write (commdlg.h).
constexpr DWORD kOpenFileNameSizeWin32 = 76;

// Kept per thread and reset at the start of each dialog. A cancelled dialog leaves it at 0, which
// is how a caller tells cancelling from a failure through CommDlgExtendedError.
thread_local DWORD t_dialogError = 0;

// Builds "shown name|pattern" for every complete pair of the double-zero-terminated filter.
std::vector<std::string> FilterEntries(LPCSTR filter) {
  // "Text\0*.txt\0\0" gives one entry, "Text|*.txt". A null or empty filter gives none.
  std::vector<std::string> entries;
  for (LPCSTR at = filter; at && *at;) {
    std::string shown = at;
    at += shown.size() + 1;
    // A shown name without a pattern ends the list and is dropped.
    if (!*at) break;
    std::string pattern = at;
    at += pattern.size() + 1;
    entries.push_back(shown + "|" + pattern);
  }
  return entries;
}

// Any leading separator or drive letter counts, so "\a.txt" and "Z:a.txt" are not joined to a
// folder, while "a.txt" is.
bool IsAbsoluteWindowsPath(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string CurrentFolder() {
  char buffer[4096];
  // Falls back to the drive's root when the host folder cannot be read or does not fit the buffer.
  return ::getcwd(buffer, sizeof buffer) ? PfWindowsPath(buffer) : std::string("Z:\\");
}

// Where the name part of a Windows path starts.
size_t NameOffset(const std::string& path) {
  // Steps by whole GBK characters, because the second byte of a two-byte character can have the
  // value of '\'. In "Z:\a\b.txt" the name starts at 5.
  size_t offset = 0;
  for (size_t at = 0; at < path.size();) {
    size_t length = pfstore::GbkCharLength(path, at);
    if (length == 1 && (path[at] == '\\' || path[at] == '/')) offset = at + 1;
    at += length;
  }
  return offset;
}

// Where the extension starts (after its '.'), or the end of the path when the name has none.
size_t ExtensionOffset(const std::string& path) {
  // A dot before the name belongs to a folder: "Z:\a.b\c" has its dot at 4 and its name at 6, so
  // the result is the path's length, 7. Searching bytes is enough here, since a GBK trail byte is
  // never '.'.
  size_t name = NameOffset(path);
  size_t dot = path.find_last_of('.');
  return dot != std::string::npos && dot >= name ? dot + 1 : path.size();
}

// Runs one dialog: CanShow checks the caller's structure, Accept judges each answer from the
// queue, and Return writes the accepted path back into the structure. The structure stays the
// caller's and must outlive Run.
class FileDialog {
 public:
  FileDialog(LPOPENFILENAMEA ofn, bool save) : ofn_(ofn), save_(save) {}

  BOOL Run() {
    t_dialogError = 0;
    if (!CanShow()) return FALSE;
    PfRequest request;
    request.kind = save_ ? PF_ASK_SAVEFILE : PF_ASK_OPENFILE;
    request.key = ofn_->lpstrTitle ? ofn_->lpstrTitle : save_ ? "另存为" : "打开";
    // The buffer holds the initial name on entry; the length is bounded by nMaxFile in case no
    // zero lies within it.
    request.text.assign(ofn_->lpstrFile, strnlen(ofn_->lpstrFile, ofn_->nMaxFile));
    request.choices = FilterEntries(ofn_->lpstrFilter);
    std::string filters;
    for (const std::string& entry : request.choices) filters += (filters.empty() ? "" : "; ") + entry;
    // The dialog stays open until an answer passes its checks or the answers run out.
    for (;;) {
      // Each round asks with a fresh copy, so a refused answer does not carry over into the next
      // request.
      PfRequest asked = request;
      if (!PfAutomationAsk(asked)) {
        PfLog("%s [%s] {%s} \"%s\": no answer, cancelled", request.kind.c_str(), request.key.c_str(), filters.c_str(),
              request.text.c_str());
        return FALSE;
      }
      std::string path;
      std::string refusal;
      if (Accept(asked.answer, path, refusal)) {
        PfLog("%s [%s] {%s} \"%s\" -> %s", request.kind.c_str(), request.key.c_str(), filters.c_str(),
              request.text.c_str(), path.c_str());
        return Return(path);
      }
      PfLog("%s [%s]: the answer \"%s\" is refused: %s", request.kind.c_str(), request.key.c_str(),
            asked.answer.c_str(), refusal.c_str());
    }
  }

 private:
  bool CanShow() {
    // Three structure sizes are accepted, so callers built with the shorter layouts work too. The
    // null test must come first, since the constructor takes any pointer.
    if (!ofn_ || (ofn_->lStructSize != kOpenFileNameSizeWin32 && ofn_->lStructSize != OPENFILENAME_SIZE_VERSION_400 &&
                  ofn_->lStructSize != sizeof(OPENFILENAMEA))) {
      t_dialogError = CDERR_STRUCTSIZE;
      return false;
    }
    if (ofn_->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
      PfLog("file dialog: hook procedures and dialog templates need dialog windows, which this platform lacks");
      t_dialogError = CDERR_DIALOGFAILURE;
      return false;
    }
    // The buffer is required because it supplies the initial name and receives the result.
    if (!ofn_->lpstrFile || ofn_->nMaxFile == 0) {
      t_dialogError = CDERR_INITIALIZATION;
      return false;
    }
    return true;
  }

  // Checks a typed answer as the dialog would and makes it a full path in the file system's own spelling.
  bool Accept(const std::string& answer, std::string& path, std::string& refusal) {
    std::string typed = answer;
    if (!IsAbsoluteWindowsPath(typed)) {
      // A relative answer is taken from lpstrInitialDir, or from the current folder when that is
      // null or empty.
      std::string folder = ofn_->lpstrInitialDir && *ofn_->lpstrInitialDir ? ofn_->lpstrInitialDir : CurrentFolder();
      typed = folder + "\\" + typed;
    }
    // Added only when the name has no extension: with "txt", "report" becomes "report.txt" and
    // "report.doc" stays. This precedes the existence checks, so they look at the final name.
    if (ofn_->lpstrDefExt && *ofn_->lpstrDefExt && ExtensionOffset(typed) == typed.size()) {
      typed += std::string(".") + ofn_->lpstrDefExt;
    }
    std::string host;
    // A name offset equal to the length means the answer ends in a separator and names no file.
    if (typed.empty() || NameOffset(typed) == typed.size() || !PfHostPath(typed.c_str(), host)) {
      refusal = "not a file name here";
      return false;
    }
    path = PfWindowsPath(host);
    struct stat info;
    bool exists = ::stat(host.c_str(), &info) == 0;
    struct stat folderInfo;
    bool folderExists = ::stat(pfstore::ParentFolder(host).c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode);
    if (exists && S_ISDIR(info.st_mode)) {
      refusal = "it is a folder";
      return false;
    }
    // OFN_FILEMUSTEXIST implies the folder check, so a missing folder is reported as such before
    // the missing file.
    if ((ofn_->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folderExists) {
      refusal = "the folder does not exist";
      return false;
    }
    if ((ofn_->Flags & OFN_FILEMUSTEXIST) && !exists) {
      refusal = "the file does not exist";
      return false;
    }
    const char* title = ofn_->lpstrTitle ? ofn_->lpstrTitle : save_ ? "另存为" : "打开";
    if (save_ && exists && (ofn_->Flags & OFN_OVERWRITEPROMPT)) {
      std::string question = path + " 已存在。\n要替换它吗?";
      // Any reply but IDYES refuses the answer, and Run goes on to the next one instead of
      // cancelling the dialog.
      if (MessageBoxA(nullptr, question.c_str(), title, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        refusal = "not to be replaced";
        return false;
      }
    }
    // Reached for a missing file only without OFN_FILEMUSTEXIST, which has already refused it
    // above.
    if (!save_ && !exists && (ofn_->Flags & OFN_CREATEPROMPT)) {
      std::string question = path + "\n该文件不存在。\n要创建该文件吗?";
      if (MessageBoxA(nullptr, question.c_str(), title, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        refusal = "not to be created";
        return false;
      }
    }
    return true;
  }

  BOOL Return(const std::string& path) {
    // A multiple-selection list ends with a second zero.
    size_t needed = path.size() + ((ofn_->Flags & OFN_ALLOWMULTISELECT) ? 2 : 1);
    // A 10-byte path needs 11 bytes, or 12 with OFN_ALLOWMULTISELECT.
    if (needed > ofn_->nMaxFile) {
      // On this failure the first two bytes of the buffer carry the needed size instead of a name,
      // provided the buffer can hold them.
      if (ofn_->nMaxFile >= sizeof(WORD)) {
        WORD size = static_cast<WORD>(needed);
        std::memcpy(ofn_->lpstrFile, &size, sizeof size);
      }
      PfLog("file dialog: the file name buffer of %u bytes cannot hold %s", static_cast<unsigned>(ofn_->nMaxFile),
            path.c_str());
      t_dialogError = FNERR_BUFFERTOOSMALL;
      return FALSE;
    }
    std::memcpy(ofn_->lpstrFile, path.c_str(), path.size() + 1);
    // The second zero is written only for a multiple-selection list, whose room was counted in the
    // size check.
    if (needed > path.size() + 1) ofn_->lpstrFile[path.size() + 1] = '\0';
    size_t nameOffset = NameOffset(path);
    size_t extensionOffset = ExtensionOffset(path);
    // Both offsets count bytes from the start of the path just stored in lpstrFile.
    ofn_->nFileOffset = static_cast<WORD>(nameOffset);
    ofn_->nFileExtension = static_cast<WORD>(extensionOffset);
    if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle) {
      std::string name = path.substr(nameOffset);
      // One byte is kept back for the ending zero; a longer name is shortened without failing the
      // call.
      size_t length = pfstore::GbkFitLength(name, ofn_->nMaxFileTitle - 1);
      std::memcpy(ofn_->lpstrFileTitle, name.data(), length);
      ofn_->lpstrFileTitle[length] = '\0';
    }
    if (ofn_->lpstrDefExt) {
      std::string extension = path.substr(extensionOffset);
      // The flag is cleared as well as set, so a value left from an earlier call does not survive.
      if (pfstore::GbkEqualNoCase(extension, ofn_->lpstrDefExt)) {
        ofn_->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
      } else {
        ofn_->Flags |= OFN_EXTENSIONDIFFERENT;
      }
    }
    // Without a custom filter, index 0 becomes 1, the first entry of lpstrFilter.
    if (ofn_->nFilterIndex == 0 && ofn_->lpstrFilter && *ofn_->lpstrFilter && !ofn_->lpstrCustomFilter) {
      ofn_->nFilterIndex = 1;
    }
    return TRUE;
  }

  LPOPENFILENAMEA ofn_;
  bool save_;
};

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return FileDialog(lpofn, false).Run(); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return FileDialog(lpofn, true).Run(); }

DWORD CommDlgExtendedError() { return t_dialogError; }
