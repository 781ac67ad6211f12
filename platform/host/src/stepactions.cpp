// The dialog steps' actions, done as a user would do them: through the focus, the keyboard, the mouse and the
// message loop (the host's, or the modal dialog's when the steps run inside one).
#include "stepactions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "acad16.h"
#include "aced.h"
#include "aduiPaletteSet.h"
#include "commctrl.h"
#include "pfautomation.h"
#include "pfautowin.h"
#include "pfcapture.h"
#include "pfdialog.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostmouse.h"
#include "pfhosttoolbars.h"
#include "pfpath.h"
#include "pfwindow.h"

namespace dialogsteps {

namespace {

using Action = bool (*)(const Step& step, StepContext& context, std::string& error);

// How long a wait step sleeps at most before it lets the loop run again (milliseconds).
constexpr DWORD kWaitSliceMs = 5;

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

std::string classOf(HWND hWnd) {
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  std::string text = name;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

bool isNumber(const std::string& word) {
  return !word.empty() && word.size() <= 9 && word.find_first_not_of("0123456789") == std::string::npos;
}

// The handled messages of the loop the steps run in.
void pump(const StepContext& context) {
  if (context.modal)
    PfAutoPumpMessages();
  else
    PfPumpHostMessages();
}

HWND findDialog(const std::string& word) {
  if (word.size() > 1 && word[0] == '#' && isNumber(word.substr(1)))
    return PfAutoFindDialog(std::atoi(word.c_str() + 1));
  return PfAutoFindDialogByTitle(word.c_str());
}

// "#131" for a template id, or the title as written: the key of a modal dialog's steps.
std::string dialogKey(const std::string& word) {
  if (word.size() > 1 && word[0] == '#' && isNumber(word.substr(1)))
    return "#" + std::to_string(std::atoi(word.c_str() + 1));
  return word;
}

HWND findByText(HWND parent, const std::string& text) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (PfAutoGetText(child) == text) return child;
    if (HWND found = findByText(child, text)) return found;
  }
  return nullptr;
}

HWND findShownById(HWND parent, int id) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    if (::GetDlgCtrlID(child) == id) return child;
    if (HWND found = findShownById(child, id)) return found;
  }
  return nullptr;
}

int namedId(const std::string& word) {
  static const struct {
    const char* name;
    int id;
  } kNames[] = {{"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDYES", IDYES},
                {"IDNO", IDNO}, {"IDCLOSE", IDCLOSE},   {"IDHELP", IDHELP}};
  for (const auto& named : kNames)
    if (word == named.name) return named.id;
  return 0;
}

bool openDialog(const StepContext& context, std::string& error) {
  if (context.dialog == nullptr) return fail(error, "no dialog was chosen (\"> dialog\")");
  if (!::IsWindow(context.dialog) || PfIsDialogEnded(context.dialog, nullptr))
    return fail(error, "the dialog is no longer open");
  return true;
}

// The control a word names in the dialog: its id, IDOK and the like, or its text.
HWND findControl(const StepContext& context, const std::string& word, std::string& error) {
  if (!openDialog(context, error)) return nullptr;
  const int id = isNumber(word) ? std::atoi(word.c_str()) : namedId(word);
  // A palette set holds one control of an id per tab: the shown one is meant.
  HWND control = id != 0 ? findShownById(context.dialog, id) : nullptr;
  if (control == nullptr) control = id != 0 ? PfAutoFindControl(context.dialog, id) : findByText(context.dialog, word);
  if (control == nullptr) fail(error, "the dialog has no control " + word);
  return control;
}

// A control the user can reach: shown and enabled.
HWND usableControl(const StepContext& context, const std::string& word, std::string& error) {
  HWND control = findControl(context, word, error);
  if (control == nullptr) return nullptr;
  if (!::IsWindowVisible(control) || !::IsWindowEnabled(control)) {
    fail(error, "the control " + word + " is hidden or disabled");
    return nullptr;
  }
  return control;
}

bool doDialog(const Step& step, StepContext& context, std::string& error) {
  HWND dialog = findDialog(step.words[1]);
  // The steps after a failed choice must not act on the dialog chosen before it.
  context.dialog = dialog;
  if (dialog == nullptr) return fail(error, "no dialog " + step.words[1] + " is open");
  return true;
}

bool doType(const Step& step, StepContext& context, std::string& error) {
  HWND control = usableControl(context, step.words[1], error);
  if (control == nullptr) return false;
  const std::string kind = classOf(control);
  if (kind != "EDIT" && kind != "COMBOBOX") return fail(error, "the control " + step.words[1] + " takes no typing");
  if (::GetFocus() != control && !::IsChild(control, ::GetFocus())) ::SetFocus(control);
  HWND target = ::IsChild(control, ::GetFocus()) ? ::GetFocus() : control;
  ::SendMessageA(target, EM_SETSEL, 0, -1);
  const char kBackspace = '\b';
  if (step.words[2].empty())
    ::SendMessageA(target, WM_CHAR, (unsigned char)kBackspace, 1);
  else
    PfAutoType(control, step.words[2].c_str());
  return true;
}

struct KeyName {
  const char* name;
  int key;
};

const KeyName kKeys[] = {{"TAB", VK_TAB},       {"ENTER", VK_RETURN},  {"ESC", VK_ESCAPE},    {"SPACE", VK_SPACE},
                         {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
                         {"HOME", VK_HOME},     {"END", VK_END},       {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},
                         {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"BACKSPACE", VK_BACK}};

// A key by its name: one of the table, F1 to F12, or a letter or digit (its own virtual key); 0 when none.
int keyNamed(const std::string& name) {
  for (const KeyName& named : kKeys)
    if (name == named.name) return named.key;
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  if (name.size() >= 2 && name[0] == 'F' && isNumber(name.substr(1))) {
    const int number = std::atoi(name.c_str() + 1);
    if (number >= 1 && number <= 12) return VK_F1 + number - 1;
  }
  return 0;
}

// "> key [CTRL+][SHIFT+]NAME": the modifiers are held while the key goes down and up and its messages are handled.
bool doKey(const Step& step, StepContext& context, std::string& error) {
  std::string name = step.words[1];
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  bool shift = false, control = false;
  for (bool found = true; found;) {
    found = false;
    for (auto modifier :
         {std::make_pair(std::string("SHIFT+"), &shift), std::make_pair(std::string("CTRL+"), &control)})
      if (name.size() > modifier.first.size() && name.compare(0, modifier.first.size(), modifier.first) == 0) {
        name.erase(0, modifier.first.size());
        *modifier.second = found = true;
      }
  }
  const int key = keyNamed(name);
  if (key == 0) return fail(error, "there is no key " + step.words[1]);
  HWND target = ::GetFocus();
  if (target == nullptr) return fail(error, "no window has the keyboard focus");
  if (control) PfSetKeyDown(VK_CONTROL, true);
  if (shift) PfSetKeyDown(VK_SHIFT, true);
  PfSetKeyDown(key, true);
  const LPARAM kPress = 1, kRelease = (LPARAM)0xC0000001u;  // one repeat; released after being down
  ::PostMessageA(target, WM_KEYDOWN, (WPARAM)key, kPress);
  ::PostMessageA(target, WM_KEYUP, (WPARAM)key, kRelease);
  pump(context);
  PfSetKeyDown(key, false);
  if (shift) PfSetKeyDown(VK_SHIFT, false);
  if (control) PfSetKeyDown(VK_CONTROL, false);
  return true;
}

// "> chars TEXT": each character of the text (a GBK character as its two bytes) reaches the window that has the
// focus then as WM_CHAR, through the message loop, one after the other: a window that hands the focus on (a grid
// opening its cell editor at the first character) gets the rest there.
bool doChars(const Step& step, StepContext& context, std::string& error) {
  for (unsigned char c : step.words[1]) {
    HWND target = ::GetFocus();
    if (target == nullptr) return fail(error, "no window has the keyboard focus");
    ::PostMessageA(target, WM_CHAR, (WPARAM)c, 1);
    pump(context);
  }
  return true;
}

// The texts of a list or combo box's entries.
std::vector<std::string> entries(HWND control, bool combo) {
  std::vector<std::string> texts;
  const int count = int(::SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = int(::SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0));
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    ::SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)&text[0]);
    text.resize(std::strlen(text.c_str()));
    texts.push_back(text);
  }
  return texts;
}

bool doSelect(const Step& step, StepContext& context, std::string& error) {
  HWND control = usableControl(context, step.words[1], error);
  if (control == nullptr) return false;
  const std::string kind = classOf(control);
  if (kind != "LISTBOX" && kind != "COMBOBOX") return fail(error, "the control " + step.words[1] + " is no list");
  const std::vector<std::string> texts = entries(control, kind == "COMBOBOX");
  const std::string& entry = step.words[2];
  int index = -1;
  if (entry.size() > 1 && entry[0] == '#' && isNumber(entry.substr(1))) {
    index = std::atoi(entry.c_str() + 1);
  } else {
    for (size_t i = 0; i < texts.size() && index < 0; ++i)
      if (texts[i] == entry) index = int(i);
    if (index < 0) return fail(error, "the list holds no entry \"" + entry + "\"");
  }
  if (index >= int(texts.size()) || !PfAutoSelectItem(control, index))
    return fail(error, "entry " + entry + " is out of range (the list holds " + std::to_string(texts.size()) + ")");
  return true;
}

bool isCheckable(HWND control) {
  if (classOf(control) != "BUTTON") return false;
  const LONG type = ::GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool setCheck(const Step& step, StepContext& context, std::string& error, BOOL checked) {
  HWND control = usableControl(context, step.words[1], error);
  if (control == nullptr) return false;
  if (!isCheckable(control)) return fail(error, "the control " + step.words[1] + " is no check box or radio button");
  const LONG type = ::GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  // A click never unchecks a radio button: another of its group has to be checked.
  if (radio && !checked && ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
    return fail(error, "a radio button is unchecked by checking another of its group");
  if (!PfAutoCheck(control, checked))
    return fail(error, std::string("clicking the control does not ") + (checked ? "check" : "uncheck") + " it");
  return true;
}

bool doCheck(const Step& step, StepContext& context, std::string& error) {
  return setCheck(step, context, error, TRUE);
}

bool doUncheck(const Step& step, StepContext& context, std::string& error) {
  return setCheck(step, context, error, FALSE);
}

bool doClick(const Step& step, StepContext& context, std::string& error) {
  HWND control = usableControl(context, step.words[1], error);
  return control != nullptr && PfAutoClick(control);
}

bool doClose(const Step&, StepContext& context, std::string& error) {
  if (!openDialog(context, error)) return false;
  if (!(::GetWindowLongA(context.dialog, GWL_STYLE) & WS_SYSMENU)) return fail(error, "the dialog has no close box");
  ::SendMessageA(context.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

HWND stepWindow(const Step& step, size_t word, StepContext& context, std::string& error) {
  if (step.words.size() > word) return findControl(context, step.words[word], error);
  return openDialog(context, error) ? context.dialog : nullptr;
}

bool doMouse(const Step& step, StepContext& context, std::string& error) {
  HWND target = stepWindow(step, 1, context, error);
  if (target == nullptr) return false;
  RECT client{};
  ::GetClientRect(target, &client);
  POINT at{client.right / 2, client.bottom / 2};
  POINT screen = at;
  ::ClientToScreen(target, &screen);
  PfSetCursorScreenPos(screen);
  ::PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  pump(context);
  return true;
}

bool doPng(const Step& step, StepContext& context, std::string& error) {
  HWND target = stepWindow(step, 2, context, error);
  if (target == nullptr) return false;
  std::string host;
  if (!PfHostPath(step.words[1].c_str(), host)) return fail(error, "invalid file name " + step.words[1]);
  if (!PfSaveWindowPng(target, host.c_str())) return fail(error, "the picture cannot be written to " + step.words[1]);
  return true;
}

// --- Palettes ---

CAdUiPaletteSet* paletteSetOf(HWND hWnd) { return DYNAMIC_DOWNCAST(CAdUiPaletteSet, CWnd::FromHandlePermanent(hWnd)); }

HWND findPaletteSetIn(HWND parent, const std::string& title) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (paletteSetOf(child) != nullptr && PfAutoGetText(child) == title) return child;
    if (HWND found = findPaletteSetIn(child, title)) return found;
  }
  return nullptr;
}

struct PaletteSearch {
  const std::string* title;
  HWND found;
};

BOOL CALLBACK matchFloatingSet(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<PaletteSearch*>(lParam);
  if (paletteSetOf(hWnd) == nullptr || PfAutoGetText(hWnd) != *search->title) return TRUE;
  search->found = hWnd;
  return FALSE;
}

// A palette set by its title: docked in the host's frame, or floating.
HWND findPaletteSet(const std::string& title) {
  if (HWND docked = findPaletteSetIn(adsw_acadMainWnd(), title)) return docked;
  PaletteSearch search{&title, nullptr};
  ::EnumWindows(matchFloatingSet, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

CAdUiPaletteSet* chosenPaletteSet(const StepContext& context, std::string& error) {
  CAdUiPaletteSet* set =
      context.dialog != nullptr && ::IsWindow(context.dialog) ? paletteSetOf(context.dialog) : nullptr;
  if (set == nullptr) fail(error, "no palette set was chosen (\"> palette\")");
  return set;
}

// A click of the left button at a point of the window's client area, as the mouse gives it.
void clickAt(HWND hWnd, POINT at, const StepContext& context) {
  POINT screen = at;
  ::ClientToScreen(hWnd, &screen);
  PfSetCursorScreenPos(screen);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, where);
  ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
  ::PostMessageA(hWnd, WM_LBUTTONUP, 0, where);
  pump(context);
}

POINT middleOf(HWND hWnd) {
  RECT client{};
  ::GetClientRect(hWnd, &client);
  return POINT{client.right / 2, client.bottom / 2};
}

// --- Mouse buttons at a point of a window, the wheel, a dialog's tabs ---

struct MouseButton {
  const char* name;
  UINT down, up, doubleClick;
  WPARAM flag;
  int key;
};

const MouseButton kButtons[] = {
    {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON, VK_LBUTTON},
    {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON, VK_RBUTTON},
    {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON, VK_MBUTTON},
};

// The buttons a "> mdown" holds until its "> mup": mouse moves carry them, as the mouse reports held buttons.
WPARAM& heldButtons() {
  static WPARAM held = 0;
  return held;
}

const MouseButton* buttonNamed(const std::string& word, std::string& error) {
  for (const MouseButton& button : kButtons)
    if (word == button.name) return &button;
  fail(error, "there is no mouse button " + word + " (left, right, middle)");
  return nullptr;
}

// "x,y": two numbers separated by a comma.
bool parsePair(const std::string& word, double& x, double& y) {
  const size_t comma = word.find(',');
  if (comma == std::string::npos) return false;
  char* end = nullptr;
  const std::string first = word.substr(0, comma), second = word.substr(comma + 1);
  x = std::strtod(first.c_str(), &end);
  if (first.empty() || *end != '\0') return false;
  y = std::strtod(second.c_str(), &end);
  return !second.empty() && *end == '\0';
}

bool clientPoint(const std::string& word, POINT& at, std::string& error) {
  double x = 0, y = 0;
  if (!parsePair(word, x, y)) return fail(error, "\"" + word + "\" is no client point x,y");
  at = POINT{LONG(std::lround(x)), LONG(std::lround(y))};
  return true;
}

// The window of a mouse step: its control word when it has one before the point, else the dialog.
HWND mouseWindow(const Step& step, size_t pointWord, StepContext& context, std::string& error) {
  if (pointWord > 2) return findControl(context, step.words[2], error);
  return openDialog(context, error) ? context.dialog : nullptr;
}

void postMouse(HWND hWnd, UINT message, WPARAM buttons, POINT at) {
  POINT screen = at;
  ::ClientToScreen(hWnd, &screen);
  PfSetCursorScreenPos(screen);
  ::PostMessageA(hWnd, message, buttons, MAKELPARAM(at.x, at.y));
}

// "> mclick|mdown|mup BUTTON [CTL] X,Y": the point is the last word.
bool mouseStep(const Step& step, StepContext& context, std::string& error, const MouseButton*& button, HWND& target,
               POINT& at) {
  button = buttonNamed(step.words[1], error);
  if (button == nullptr) return false;
  const size_t pointWord = step.words.size() - 1;
  target = mouseWindow(step, pointWord, context, error);
  return target != nullptr && clientPoint(step.words[pointWord], at, error);
}

void press(HWND target, const MouseButton& button, POINT at) {
  heldButtons() |= button.flag;
  PfSetKeyDown(button.key, true);
  postMouse(target, WM_MOUSEMOVE, heldButtons() & ~button.flag, at);
  postMouse(target, button.down, heldButtons(), at);
}

void release(HWND target, const MouseButton& button, POINT at) {
  heldButtons() &= ~button.flag;
  postMouse(target, button.up, heldButtons(), at);
  PfSetKeyDown(button.key, false);
}

// A quick click: the release is queued before the press is handled, as a fast hand gives it.
bool doMouseClick(const Step& step, StepContext& context, std::string& error) {
  const MouseButton* button = nullptr;
  HWND target = nullptr;
  POINT at{};
  if (!mouseStep(step, context, error, button, target, at)) return false;
  press(target, *button, at);
  release(target, *button, at);
  pump(context);
  return true;
}

bool doMouseDown(const Step& step, StepContext& context, std::string& error) {
  const MouseButton* button = nullptr;
  HWND target = nullptr;
  POINT at{};
  if (!mouseStep(step, context, error, button, target, at)) return false;
  press(target, *button, at);
  pump(context);
  return true;
}

bool doMouseUp(const Step& step, StepContext& context, std::string& error) {
  const MouseButton* button = nullptr;
  HWND target = nullptr;
  POINT at{};
  if (!mouseStep(step, context, error, button, target, at)) return false;
  postMouse(target, WM_MOUSEMOVE, heldButtons(), at);
  release(target, *button, at);
  pump(context);
  return true;
}

// "> mdrag BUTTON [CTL] X1,Y1 X2,Y2": pressed at the first point, moved there in steps, released.
bool doMouseDrag(const Step& step, StepContext& context, std::string& error) {
  const MouseButton* button = buttonNamed(step.words[1], error);
  if (button == nullptr) return false;
  const size_t last = step.words.size() - 1;
  HWND target = mouseWindow(step, last - 1, context, error);
  POINT from{}, to{};
  if (target == nullptr || !clientPoint(step.words[last - 1], from, error) || !clientPoint(step.words[last], to, error))
    return false;
  press(target, *button, from);
  pump(context);
  // The moves and the release are queued together, as a hand gives them: a window that starts a drag-and-drop loop
  // at the first move (which takes its messages from the queue) finds the rest of the gesture there.
  const int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    const POINT at{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
    postMouse(target, WM_MOUSEMOVE, heldButtons(), at);
  }
  heldButtons() &= ~button->flag;
  postMouse(target, button->up, heldButtons(), to);
  pump(context);
  PfSetKeyDown(button->key, false);
  return true;
}

// "> wheel [CTL] X,Y DELTA": a turn of the wheel over that point (120 a notch, positive away from the user).
bool doWheel(const Step& step, StepContext& context, std::string& error) {
  const size_t last = step.words.size() - 1;
  HWND target = last - 1 > 1 ? findControl(context, step.words[1], error)
                             : (openDialog(context, error) ? context.dialog : nullptr);
  POINT at{};
  if (target == nullptr || !clientPoint(step.words[last - 1], at, error)) return false;
  char* end = nullptr;
  const long delta = std::strtol(step.words[last].c_str(), &end, 10);
  if (step.words[last].empty() || *end != '\0' || delta < -32768 || delta > 32767)
    return fail(error, "\"" + step.words[last] + "\" is no wheel turn");
  POINT screen = at;
  ::ClientToScreen(target, &screen);
  PfSetCursorScreenPos(screen);
  ::PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(heldButtons(), short(delta)), MAKELPARAM(screen.x, screen.y));
  pump(context);
  return true;
}

// A shown tab control of the dialog with a tab of that text.
HWND findDialogTabs(HWND parent, const std::string& name, int& index) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    if (classOf(child) == "SYSTABCONTROL32") {
      const int count = int(::SendMessageA(child, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[256] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (::SendMessageA(child, TCM_GETITEMA, i, (LPARAM)&item) && name == text) {
          index = i;
          return child;
        }
      }
    }
    if (HWND found = findDialogTabs(child, name, index)) return found;
  }
  return nullptr;
}

bool pickDialogTab(const std::string& name, StepContext& context, std::string& error) {
  if (!openDialog(context, error)) return false;
  int index = -1;
  HWND tabs = findDialogTabs(context.dialog, name, index);
  if (tabs == nullptr) return fail(error, "the dialog has no tab " + name);
  if (!::IsWindowEnabled(tabs)) return fail(error, "the tabs are disabled");
  RECT rect{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, index, (LPARAM)&rect);
  clickAt(tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, context);
  if (int(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) != index) return fail(error, "the tab was not chosen");
  return true;
}

// --- The drawing: a double-click and a right-click at a drawing point ---

bool drawingPoint(const std::string& word, POINT& at, std::string& error) {
  double x = 0, y = 0;
  if (!parsePair(word, x, y)) return fail(error, "\"" + word + "\" is no drawing point x,y");
  at = PfViewWorldToClient(AcGePoint3d(x, y, 0.0));
  return true;
}

bool doDoubleClick(const Step& step, StepContext& context, std::string& error) {
  POINT at{};
  if (!drawingPoint(step.words[1], at, error)) return false;
  HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  const MouseButton& left = kButtons[0];
  press(view, left, at);
  release(view, left, at);
  postMouse(view, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  postMouse(view, WM_LBUTTONUP, 0, at);
  pump(context);
  return true;
}

// "> rclick X,Y [ITEM]": the item is the choice the shortcut menu takes (as the menu shows it, or "a>b" through a
// sub-menu); without one the menu closes without a choice.
bool doRightClick(const Step& step, StepContext& context, std::string& error) {
  POINT at{};
  if (!drawingPoint(step.words[1], at, error)) return false;
  const size_t queued = PfAutomationPendingCount();
  if (step.words.size() > 2) PfAutomationPush("popupmenu", "", step.words[2]);
  HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  press(view, kButtons[1], at);
  release(view, kButtons[1], at);
  pump(context);
  // A choice no menu took must not answer a later one.
  std::string unused;
  if (PfAutomationPendingCount() > queued && PfAutomationTake("popupmenu", "", unused))
    return fail(error, "no shortcut menu showed for the choice " + unused);
  return true;
}

bool doPalette(const Step& step, StepContext& context, std::string& error) {
  HWND set = findPaletteSet(step.words[1]);
  if (set == nullptr) return fail(error, "no palette set " + step.words[1] + " exists");
  if (!::IsWindowVisible(set)) return fail(error, "the palette set " + step.words[1] + " is hidden");
  context.dialog = set;
  return true;
}

bool doTab(const Step& step, StepContext& context, std::string& error) {
  if (context.dialog != nullptr && ::IsWindow(context.dialog) && paletteSetOf(context.dialog) == nullptr)
    return pickDialogTab(step.words[1], context, error);
  CAdUiPaletteSet* set = chosenPaletteSet(context, error);
  if (set == nullptr) return false;
  for (int i = 0; i < set->GetPaletteCount(); ++i) {
    if ((LPCSTR)set->GetPalette(i)->GetName() != step.words[1]) continue;
    const CRect tab = set->GetTabRect(i);
    clickAt(set->m_hWnd, tab.CenterPoint(), context);
    if (set->GetActivePalette() != set->GetPalette(i)) return fail(error, "the tab did not become active");
    return true;
  }
  return fail(error, "the palette set has no tab " + step.words[1]);
}

// A thumbnail of the active tab: a shown static control that tells mouse clicks (SS_NOTIFY), by its text, or
// "#k" the k-th (from 0) in the tab's order.
HWND findThumbnail(const StepContext& context, const std::string& word, std::string& error) {
  CAdUiPaletteSet* set = chosenPaletteSet(context, error);
  if (set == nullptr) return nullptr;
  CAdUiPalette* tab = set->GetActivePalette();
  if (tab == nullptr) {
    fail(error, "the palette set has no tabs");
    return nullptr;
  }
  const bool byIndex = word.size() > 1 && word[0] == '#' && isNumber(word.substr(1));
  int index = byIndex ? std::atoi(word.c_str() + 1) : -1;
  for (HWND child = ::GetWindow(tab->m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = ::GetWindowLongA(child, GWL_STYLE);
    if (classOf(child) != "STATIC" || !(style & SS_NOTIFY) || !::IsWindowVisible(child)) continue;
    if (byIndex ? index-- == 0 : PfAutoGetText(child) == word) return child;
  }
  fail(error, "the tab " + std::string((LPCSTR)tab->GetName()) + " shows no thumbnail " + word);
  return nullptr;
}

bool doThumb(const Step& step, StepContext& context, std::string& error) {
  HWND thumb = findThumbnail(context, step.words[1], error);
  if (thumb == nullptr) return false;
  clickAt(thumb, middleOf(thumb), context);
  return true;
}

bool doHover(const Step& step, StepContext& context, std::string& error) {
  HWND thumb = findThumbnail(context, step.words[1], error);
  if (thumb == nullptr) return false;
  const POINT at = middleOf(thumb);
  POINT screen = at;
  ::ClientToScreen(thumb, &screen);
  PfSetCursorScreenPos(screen);
  ::PostMessageA(thumb, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  pump(context);
  return true;
}

// The frame as the screen shows it: the floating toolbars (windows of their own over it) drawn on top.
bool saveFramePng(const std::string& hostPath) {
  HWND frame = adsw_acadMainWnd();
  HBITMAP picture = PfCaptureWindow(frame);
  if (picture == nullptr) return false;
  RECT frameRect{};
  ::GetWindowRect(frame, &frameRect);
  HDC target = ::CreateCompatibleDC(nullptr), source = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldTarget = ::SelectObject(target, picture);
  for (const PfToolbarInfo& toolbar : PfHostToolbars()) {
    if (toolbar.side != acToolbarFloating || !::IsWindowVisible(toolbar.window)) continue;
    HBITMAP shot = PfCaptureWindow(toolbar.window);
    if (shot == nullptr) continue;
    RECT rect{};
    ::GetWindowRect(toolbar.window, &rect);
    HGDIOBJ oldSource = ::SelectObject(source, shot);
    ::BitBlt(target, rect.left - frameRect.left, rect.top - frameRect.top, rect.right - rect.left,
             rect.bottom - rect.top, source, 0, 0, SRCCOPY);
    ::SelectObject(source, oldSource);
    ::DeleteObject(shot);
  }
  ::SelectObject(target, oldTarget);
  ::DeleteDC(source);
  ::DeleteDC(target);
  const BOOL saved = PfSaveBitmapPng(picture, hostPath.c_str());
  ::DeleteObject(picture);
  return saved != FALSE;
}

bool doFramePng(const Step& step, StepContext&, std::string& error) {
  std::string host;
  if (!PfHostPath(step.words[1].c_str(), host)) return fail(error, "invalid file name " + step.words[1]);
  if (!saveFramePng(host)) return fail(error, "the picture cannot be written to " + step.words[1]);
  return true;
}

// --- Toolbars of the menu group ACAD ---

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string placeOf(const PfToolbarInfo& toolbar) {
  static const char* const kSides[] = {"docked top", "docked bottom", "docked left", "docked right"};
  if (toolbar.side >= acToolbarDockTop && toolbar.side <= acToolbarDockRight) return kSides[toolbar.side];
  return "floating " + std::to_string(toolbar.top) + "," + std::to_string(toolbar.left);
}

std::string itemLine(size_t index, const PfToolbarItemInfo& item) {
  std::string line = "  " + std::to_string(index) + (item.separator ? " separator" : " button " + quoted(item.name));
  if (item.separator) return line;
  line += " macro " + quoted(item.macro) + " bitmaps ";
  line += item.smallBitmap.empty() ? "none" : quoted(item.smallBitmap) + " " + quoted(item.largeBitmap);
  return line;
}

bool doToolbars(const Step&, StepContext&, std::string&) {
  const std::vector<PfToolbarInfo> toolbars = PfHostToolbars();
  std::string text = "\nToolbars of the menu group ACAD: " + std::to_string(toolbars.size());
  for (const PfToolbarInfo& toolbar : toolbars) {
    text += "\nToolbar " + quoted(toolbar.name) + ": " + placeOf(toolbar) + ", " +
            std::to_string(toolbar.items.size()) + " items";
    for (size_t i = 0; i < toolbar.items.size(); ++i) text += "\n" + itemLine(i, toolbar.items[i]);
  }
  PfEditorWrite(text + "\n");
  return true;
}

// Presses a button of a toolbar (named ignoring case, as the menu group names them): the mouse goes down and up on
// it through the message loop, and the button types its macro.
bool doToolButton(const Step& step, StepContext& context, std::string& error) {
  for (const PfToolbarInfo& toolbar : PfHostToolbars()) {
    if (CString(toolbar.name.c_str()).CompareNoCase(step.words[1].c_str()) != 0) continue;
    const std::string& word = step.words[2];
    const bool byIndex = word.size() > 1 && word[0] == '#' && isNumber(word.substr(1));
    for (size_t i = 0; i < toolbar.items.size(); ++i) {
      const PfToolbarItemInfo& item = toolbar.items[i];
      if (byIndex ? std::atoi(word.c_str() + 1) != int(i) : (item.separator || item.name != word)) continue;
      if (item.separator) return fail(error, "the item " + word + " of the toolbar is a separator");
      if (!::IsWindowVisible(toolbar.window)) return fail(error, "the toolbar " + step.words[1] + " is hidden");
      const RECT& r = item.rect;
      clickAt(toolbar.window, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, context);
      return true;
    }
    return fail(error, "the toolbar " + step.words[1] + " has no button " + word);
  }
  return fail(error, "the menu group ACAD has no toolbar " + step.words[1]);
}

bool doOn(const Step& step, StepContext&, std::string&) {
  const std::string key = dialogKey(step.words[1]);
  const std::vector<Step> block = step.block;
  PfAutoOnNextDialog(key, [key, block](HWND hDlg) {
    StepContext inside{hDlg, true};
    runSteps(block, inside);
    if (::IsWindow(hDlg) && !PfIsDialogEnded(hDlg, nullptr))
      PfEditorWrite("\nThe dialog " + key + " is still open after its steps: it is cancelled.");
  });
  return true;
}

bool doEnd(const Step&, StepContext&, std::string& error) { return fail(error, "no \"> on\" block is open"); }

// Lets the loop run for the milliseconds given: timers fire, posted messages and paints are handled, as while the
// user waits.
bool doWait(const Step& step, StepContext& context, std::string& error) {
  const std::string& word = step.words[1];
  if (!isNumber(word)) return fail(error, "the time " + word + " is no number of milliseconds");
  const DWORD wait = DWORD(std::atol(word.c_str()));
  const DWORD start = ::GetTickCount();
  for (;;) {
    pump(context);
    const DWORD passed = ::GetTickCount() - start;
    if (passed >= wait) break;
    ::Sleep(std::min<DWORD>(wait - passed, kWaitSliceMs));
  }
  return true;
}

struct ActionDef {
  const char* name;
  size_t minWords;
  size_t maxWords;
  Action action;
};

const ActionDef kActions[] = {
    {"dialog", 2, 2, doDialog},     {"type", 3, 3, doType},         {"key", 2, 2, doKey},
    {"chars", 2, 2, doChars},       {"select", 3, 3, doSelect},     {"check", 2, 2, doCheck},
    {"uncheck", 2, 2, doUncheck},   {"click", 2, 2, doClick},       {"close", 1, 1, doClose},
    {"mouse", 1, 2, doMouse},       {"png", 2, 3, doPng},           {"on", 2, 2, doOn},
    {"end", 1, 1, doEnd},           {"wait", 2, 2, doWait},         {"palette", 2, 2, doPalette},
    {"tab", 2, 2, doTab},           {"thumb", 2, 2, doThumb},       {"hover", 2, 2, doHover},
    {"framepng", 2, 2, doFramePng}, {"toolbars", 1, 1, doToolbars}, {"toolbutton", 3, 3, doToolButton},
    {"mclick", 3, 4, doMouseClick}, {"mdown", 3, 4, doMouseDown},   {"mup", 3, 4, doMouseUp},
    {"mdrag", 4, 5, doMouseDrag},   {"wheel", 3, 4, doWheel},       {"dblclick", 2, 2, doDoubleClick},
    {"rclick", 2, 3, doRightClick},
};

}  // namespace

bool runStep(const Step& step, StepContext& context, std::string& error) {
  for (const ActionDef& def : kActions) {
    if (step.words[0] != def.name) continue;
    if (step.words.size() < def.minWords || step.words.size() > def.maxWords)
      return fail(error, "\"" + step.words[0] + "\" takes " + std::to_string(def.minWords - 1) +
                             (def.maxWords > def.minWords ? " or " + std::to_string(def.maxWords - 1) : "") +
                             " words after it");
    if (!def.action(step, context, error)) return false;
    // What the action posted (a close box's cancel, say) is handled as the loop would handle it next.
    pump(context);
    return true;
  }
  return fail(error, "there is no step \"" + step.words[0] + "\"");
}

namespace {

// How a control shows to a designer: its id (or the name steps give it), its kind and caption, and its state.
std::string controlLine(HWND control) {
  const int id = ::GetDlgCtrlID(control);
  std::string name = std::to_string(id);
  for (const char* named : {"IDOK", "IDCANCEL", "IDYES", "IDNO", "IDCLOSE", "IDHELP"})
    if (namedId(named) == id) name = named;
  const std::string kind = classOf(control);
  std::string line = "  " + name + " ";
  const std::string text = "\"" + PfAutoGetText(control) + "\"";
  if (kind == "BUTTON" && isCheckable(control)) {
    const bool checked = ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    line += std::string("check ") + text + (checked ? " checked" : " unchecked");
  } else if (kind == "BUTTON") {
    line += "button " + text;
  } else if (kind == "EDIT") {
    line += "edit " + text;
  } else if (kind == "COMBOBOX" || kind == "LISTBOX") {
    const bool combo = kind == "COMBOBOX";
    const int chosen = int(::SendMessageA(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    const std::vector<std::string> texts = entries(control, combo);
    line += std::string(combo ? "combo box " : "list ") +
            (combo ? text : "\"" + (chosen >= 0 && chosen < int(texts.size()) ? texts[size_t(chosen)] : "") + "\"");
    std::string all;
    for (size_t i = 0; i < texts.size(); ++i) all += (i == 0 ? "" : " | ") + texts[i];
    line += " entries: " + all;
  } else {
    line += (kind == "STATIC" ? std::string("text ") : kind + " ") + text;
  }
  if (!::IsWindowEnabled(control)) line += " (disabled)";
  return line;
}

void describeChildren(HWND parent, std::string& text) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    const std::string kind = classOf(child);
    const bool container = kind == PF_DIALOG_CLASS || kind == "SYSTABCONTROL32";
    // Pictures and frames without a caption ("#259" names a bitmap resource) say nothing to the designer.
    const std::string caption = PfAutoGetText(child);
    const bool silent = ::GetDlgCtrlID(child) == -1 && (caption.empty() || caption[0] == '#');
    if (!container && !silent) text += "\n" + controlLine(child);
    if (container) describeChildren(child, text);
  }
}

}  // namespace

std::string describeDialog(HWND dialog) {
  std::string text = "Dialog " + PfAutoDialogKey(dialog) + " \"" + PfAutoGetText(dialog) +
                     "\" (type steps such as \"> click IDOK\" until it ends):";
  describeChildren(dialog, text);
  return text;
}

}  // namespace dialogsteps
