// Message boxes without a desktop: the box is written to the platform log and answered by the automation queue (or
// an interactive host's handler), else by its default button, as pressing Enter would.
#include "winuser.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/settingsstore.h"
#include "pfautomation.h"
#include "pflog.h"
#include "winbase.h"

namespace {

struct ButtonName {
  int id;
  const char* name;
};

// Used both ways: NameOfButton turns ids into the names offered and logged, and ParseAnswer turns
// names back into ids. A button added to ButtonsOf needs an entry here too, or it is offered as
// "?".
const ButtonName kButtonNames[] = {{IDOK, "IDOK"},
                                   {IDCANCEL, "IDCANCEL"},
                                   {IDABORT, "IDABORT"},
                                   {IDRETRY, "IDRETRY"},
                                   {IDIGNORE, "IDIGNORE"},
                                   {IDYES, "IDYES"},
                                   {IDNO, "IDNO"},
                                   {IDCLOSE, "IDCLOSE"},
                                   {IDHELP, "IDHELP"},
                                   {IDTRYAGAIN, "IDTRYAGAIN"},
                                   {IDCONTINUE, "IDCONTINUE"}};

const char* NameOfButton(int id) {
  for (const ButtonName& button : kButtonNames) {
    if (button.id == id) return button.name;
  }
  return "?";
}

// The buttons of each MB_TYPEMASK value, left to right.
std::vector<int> ButtonsOf(UINT type) {
  // The mask drops the icon and default-button bits, so MB_YESNO | MB_ICONQUESTION (0x24) gives
  // 0x04 and the Yes and No buttons.
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {IDOK};
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      // An empty list marks an unknown type; MessageBoxA turns it into an error before
      // DefaultButton, which needs at least one button, is called.
      return {};
  }
}

// A default beyond the box's buttons falls back to the first, as Windows does. (A Help button never closes a box.)
int DefaultButton(UINT type, const std::vector<int>& buttons) {
  // The default-button bits count in steps of 0x100. MB_YESNO | MB_DEFBUTTON2 gives index 1, IDNO;
  // with MB_DEFBUTTON4 the index is 3, past the two buttons, so IDYES is taken.
  size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

// "IDYES", "yes" or "6".
int ParseAnswer(const std::string& answer) {
  std::string folded = pfstore::GbkFoldCase(pfstore::TrimBlanks(answer));
  // A number is returned as it stands, even when no button has that id; MessageBoxA checks it
  // against the box.
  if (!folded.empty() && folded.find_first_not_of("0123456789") == std::string::npos) return std::atoi(folded.c_str());
  for (const ButtonName& button : kButtonNames) {
    // Skipping two characters drops the "ID" prefix, so "YES" matches the entry "IDYES".
    if (folded == button.name || folded == button.name + 2) return button.id;
  }
  // Zero is no button's id, so the caller treats it as an answer that was not offered.
  return 0;
}

// The leading space belongs to the name, so the log line has no stray gap when there is no icon.
const char* IconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return " (error)";
    case MB_ICONQUESTION:
      return " (question)";
    case MB_ICONEXCLAMATION:
      return " (warning)";
    case MB_ICONASTERISK:
      return " (information)";
    default:
      return "";
  }
}

}  // namespace

int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  std::vector<int> buttons = ButtonsOf(uType);
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  PfRequest request;
  request.kind = PF_ASK_MESSAGEBOX;
  request.key = lpCaption ? lpCaption : "错误";  // Windows captions a box without one "Error"
  request.text = lpText ? lpText : "";
  for (int id : buttons) request.choices.push_back(NameOfButton(id));
  // Set before asking, so the default stands both when nobody answers and when the answer is
  // refused.
  int result = DefaultButton(uType, buttons);
  bool asked = PfAutomationAsk(request);
  if (asked) {
    int answered = ParseAnswer(request.answer);
    bool offered = false;
    // Only a button of this box is accepted: "6" (IDYES) on an OK/Cancel box matches neither 1 nor
    // 2, so the default remains.
    for (int id : buttons) offered = offered || id == answered;
    if (offered) {
      result = answered;
    } else {
      PfLog("MessageBox [%s]: the answer \"%s\" is not a button of this box; its default is taken", request.key.c_str(),
            request.answer.c_str());
    }
  }
  std::string offeredNames;
  for (const std::string& choice : request.choices) offeredNames += (offeredNames.empty() ? "" : " ") + choice;
  // A Yes/No box might log "MessageBox [Save] (question): Keep it? {IDYES IDNO} -> IDYES
  // (default)". The "(default)" mark appears only when no answer came; a refused answer has its
  // own line above.
  PfLog("MessageBox [%s]%s: %s {%s} -> %s%s", request.key.c_str(), IconName(uType), request.text.c_str(),
        offeredNames.c_str(), NameOfButton(result), asked ? "" : " (default)");
  return result;
}

// The language id is ignored and the rest goes to MessageBoxA unchanged.
int MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD) {
  return MessageBoxA(hWnd, lpText, lpCaption, uType);
}

// Plays no sound; the log entry is the whole effect, and success is always reported.
BOOL MessageBeep(UINT uType) {
  PfLog("MessageBeep 0x%x", uType);
  return TRUE;
}
