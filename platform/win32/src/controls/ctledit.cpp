// The EDIT class: a text box edited by WM_CHAR (GBK double-byte characters kept whole, backspace), the caret keys,
// selection and replacement, a length limit, read-only and number-only boxes, password characters; EN_CHANGE is
// sent for every change of the text, also one made by SetWindowText.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "ctlcommon.h"

namespace {

// Keeps the text of the box as the window text and only positions, flags and the undo copy in
// EditState. Typing, deleting, pasting and EM_REPLACESEL all go through ReplaceSelection, which
// applies the limit, saves the undo text, stores the result and reports it with Changed. It stores
// by calling DefWindowProcA directly, since a WM_SETTEXT sent to the window would run EditProc's
// handler and reset the caret, the undo and the modified flag. Positions are byte offsets that
// must lie on character boundaries. A password box paints a masked copy, so ShownPos and
// PositionAt translate between the offsets of the two texts.
struct EditState {
  int selStart = 0;  // the anchor of the selection (bytes)
  int selEnd = 0;    // the caret
  // Counted in bytes, so a double-byte character uses two.
  int limit = 0x7FFE;
  bool modified = false;
  bool focused = false;
  // 0 shows the text itself.
  char passwordChar = 0;
  char pendingLead = 0;  // the lead byte of a double-byte character whose trail byte has not come yet
  int firstVisible = 0;  // horizontal scrolling (bytes)
  HFONT font = nullptr;
  // The whole text before the last change; undoing swaps it with the current text, so there is one
  // level.
  std::string undoText;
  bool canUndo = false;
};

// Never deleted, so that it outlasts the destruction of statics.
pfctl::StateTable<EditState>& Edits() {
  static auto* table = new pfctl::StateTable<EditState>;
  return *table;
}

// Means something only at the start of a character: a trail byte can have the same values, or look
// like ASCII. That is why CharStart and PrevChar scan from the beginning of the text.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string TextOf(HWND hWnd) {
  int length = GetWindowTextLengthA(hWnd);
  // One byte more for the terminator that GetWindowTextA writes; the resize below cuts it off.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hWnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Positions never fall between the two bytes of a character.
int CharStart(const std::string& text, int pos) {
  int start = 0;
  for (int i = 0; i < pos && i < (int)text.size();) {
    start = i;
    // With the bytes A, lead, trail, B and pos 2, the second round jumps from 1 to 3, past pos, so
    // start stays at 1, the lead byte. A lead byte that ends the text counts as a character of one
    // byte.
    i += IsLeadByte((unsigned char)text[(size_t)i]) && i + 1 < (int)text.size() ? 2 : 1;
    if (i <= pos) start = i;
  }
  return start > pos ? pos : start;
}

// pos must be the start of a character; at the end of the text it stays there.
int NextChar(const std::string& text, int pos) {
  if (pos >= (int)text.size()) return (int)text.size();
  return pos + (IsLeadByte((unsigned char)text[(size_t)pos]) && pos + 1 < (int)text.size() ? 2 : 1);
}

// Returns the last character start before pos, and 0 for 0.
int PrevChar(const std::string& text, int pos) {
  int previous = 0;
  for (int i = 0; i < pos;) {
    previous = i;
    i = NextChar(text, i);
  }
  return previous;
}

// The caret may lie before the anchor, so ranges are taken through SelMin and SelMax.
int SelMin(const EditState& state) { return state.selStart < state.selEnd ? state.selStart : state.selEnd; }
int SelMax(const EditState& state) { return state.selStart < state.selEnd ? state.selEnd : state.selStart; }

// Called once the text and the selection are stored, because the parent can read the box while it
// handles these notifications.
void Changed(HWND hWnd) {
  InvalidateRect(hWnd, NULL, TRUE);
  pfctl::NotifyParent(hWnd, EN_UPDATE);
  pfctl::NotifyParent(hWnd, EN_CHANGE);
}

// Replaces the selection by the text as far as the limit allows; false (EN_MAXTEXT) when nothing fits.
bool ReplaceSelection(HWND hWnd, std::string insert, bool byUser) {
  EditState& state = Edits().Of(hWnd);
  std::string text = TextOf(hWnd);
  int from = SelMin(state), to = SelMax(state);
  // The selected bytes make room too: limit 10, text 8 and selection 3 leave 10 - (8 - 3) = 5. The
  // room is negative when the limit was set below the present length.
  int room = state.limit - ((int)text.size() - (to - from));
  if ((int)insert.size() > room) {
    // Cuts at a character boundary: of three double-byte characters, 5 bytes of room take two,
    // which is 4 bytes.
    insert.resize(room > 0 ? (size_t)CharStart(insert, room) : 0);
    pfctl::NotifyParent(hWnd, EN_MAXTEXT);
    // With a selection the work goes on even if nothing of the new text fits, and the selection is
    // deleted.
    if (insert.empty() && from == to) return false;
  }
  state.undoText = text;
  state.canUndo = true;
  text.replace((size_t)from, (size_t)(to - from), insert);
  DefWindowProcA(hWnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
  state.selStart = state.selEnd = from + (int)insert.size();
  // EM_REPLACESEL passes false and leaves the flag as it was.
  if (byUser) state.modified = true;
  Changed(hWnd);
  return true;
}

// Asked only by TypeCharacter; pasted text and EM_REPLACESEL go in without it.
bool Accepts(HWND hWnd, unsigned char ch) {
  if (pfctl::StyleOf(hWnd) & ES_NUMBER) return ch >= '0' && ch <= '9';
  return true;
}

void TypeCharacter(HWND hWnd, unsigned char ch) {
  EditState& state = Edits().Of(hWnd);
  DWORD style = pfctl::StyleOf(hWnd);
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (ch == '\b') {
    std::string text = TextOf(hWnd);
    if (SelMin(state) == SelMax(state)) {
      if (state.selEnd == 0) return;
      // Stretches the selection back over the previous character, both bytes of it if it has two,
      // and lets ReplaceSelection delete it.
      state.selStart = PrevChar(text, state.selEnd);
    }
    ReplaceSelection(hWnd, std::string(), true);
    return;
  }
  // Must come before the tests below: a trail byte can look like a letter, which the case styles
  // would change, or like another lead byte.
  if (state.pendingLead != 0) {
    std::string pair{state.pendingLead, (char)ch};
    state.pendingLead = 0;
    if (!ReplaceSelection(hWnd, pair, true)) MessageBeep(0);
    return;
  }
  if (IsLeadByte(ch)) {
    // Nothing is stored yet, so the text never holds half of a typed character.
    state.pendingLead = (char)ch;
    return;
  }
  if (ch == '\r' && (style & ES_MULTILINE)) {
    if (!ReplaceSelection(hWnd, "\r\n", true)) MessageBeep(0);
    return;
  }
  if (ch < 0x20) return;  // other control characters are keys, not text
  if (!Accepts(hWnd, ch)) {
    MessageBeep(0);
    return;
  }
  if (style & ES_UPPERCASE) ch = (unsigned char)std::toupper(ch);
  if (style & ES_LOWERCASE) ch = (unsigned char)std::tolower(ch);
  if (!ReplaceSelection(hWnd, std::string(1, (char)ch), true)) MessageBeep(0);
}

void SetSelection(HWND hWnd, int start, int end) {
  EditState& state = Edits().Of(hWnd);
  std::string text = TextOf(hWnd);
  int length = (int)text.size();
  if (start == -1) {
    state.selStart = state.selEnd;  // the selection goes; the caret stays
  } else {
    // An end of -1 also lands here, so EM_SETSEL with 0 and -1 selects the whole text.
    if (start < 0 || start > length) start = length;
    if (end < 0 || end > length) end = length;
    state.selStart = CharStart(text, start);
    state.selEnd = CharStart(text, end);
  }
  InvalidateRect(hWnd, NULL, FALSE);
}

// Without extend the anchor follows and the selection is gone. pos must already be a character
// boundary, as PrevChar, NextChar and PositionAt give it.
void MoveCaret(HWND hWnd, int pos, bool extend) {
  EditState& state = Edits().Of(hWnd);
  state.selEnd = pos;
  if (!extend) state.selStart = pos;
  InvalidateRect(hWnd, NULL, FALSE);
}

void KeyDown(HWND hWnd, WPARAM key) {
  EditState& state = Edits().Of(hWnd);
  std::string text = TextOf(hWnd);
  // GetKeyState sets the top bit while the key is down, which makes the value negative.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_LEFT:
      MoveCaret(hWnd, PrevChar(text, state.selEnd), shift);
      break;
    case VK_RIGHT:
      MoveCaret(hWnd, NextChar(text, state.selEnd), shift);
      break;
    case VK_HOME:
      MoveCaret(hWnd, 0, shift);
      break;
    case VK_END:
      MoveCaret(hWnd, (int)text.size(), shift);
      break;
    case VK_DELETE:
      if (pfctl::StyleOf(hWnd) & ES_READONLY) {
        MessageBeep(0);
        break;
      }
      if (SelMin(state) == SelMax(state)) {
        if (state.selEnd >= (int)text.size()) break;
        // The mirror of backspace: the anchor goes past the next character, and ReplaceSelection
        // deletes the range.
        state.selStart = NextChar(text, state.selEnd);
      }
      ReplaceSelection(hWnd, std::string(), true);
      break;
    default:
      break;
  }
}

// --- The clipboard ---
void CopySelection(HWND hWnd) {
  const EditState& state = Edits().Of(hWnd);
  // Returns before the clipboard is opened, so its old contents stay.
  if (SelMin(state) == SelMax(state) || (pfctl::StyleOf(hWnd) & ES_PASSWORD)) return;
  std::string selected = TextOf(hWnd).substr((size_t)SelMin(state), (size_t)(SelMax(state) - SelMin(state)));
  if (!OpenClipboard(hWnd)) return;
  EmptyClipboard();
  // CF_TEXT ends with a zero byte, hence one byte more.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
  if (memory != NULL) {
    char* bytes = (char*)GlobalLock(memory);
    std::copy(selected.c_str(), selected.c_str() + selected.size() + 1, bytes);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the memory belongs to the system, so it is freed here only on
    // failure.
    if (SetClipboardData(CF_TEXT, memory) == NULL) GlobalFree(memory);
  }
  CloseClipboard();
}

void Paste(HWND hWnd) {
  if ((pfctl::StyleOf(hWnd) & ES_READONLY) || !OpenClipboard(hWnd)) return;
  HANDLE memory = GetClipboardData(CF_TEXT);
  std::string text;
  if (memory != NULL) {
    const char* bytes = (const char*)GlobalLock(memory);
    // Copied while the clipboard is open, because the memory is the clipboard's and not this
    // window's.
    if (bytes != nullptr) text = bytes;
    GlobalUnlock(memory);
  }
  CloseClipboard();
  // A single-line box takes the first line only: "ab\r\ncd" gives "ab". Without a line break
  // find_first_of returns npos, and substr keeps everything.
  if (!(pfctl::StyleOf(hWnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
  // An empty text must not reach ReplaceSelection, which would delete the selection.
  if (!text.empty()) ReplaceSelection(hWnd, text, true);
}

// --- Painting ---
std::string Shown(const EditState& state, const std::string& text) {
  if (state.passwordChar == 0) return text;
  std::string masked;
  // One mark for each character, not for each byte.
  for (int i = 0; i < (int)text.size(); i = NextChar(text, i)) masked += state.passwordChar;
  return masked;
}

// The position of a byte of the text in the shown text (a password shows one mark per character).
int ShownPos(const EditState& state, const std::string& text, int pos) {
  if (state.passwordChar == 0) return pos;
  int count = 0;
  // In a password text of A, lead, trail, B, position 3 becomes 2.
  for (int i = 0; i < pos; i = NextChar(text, i)) ++count;
  return count;
}

int TextWidth(HDC hdc, const std::string& text, int from, int to) {
  if (to <= from) return 0;
  SIZE size = {0, 0};
  GetTextExtentPoint32A(hdc, text.c_str() + from, to - from, &size);
  return size.cx;
}

// With ES_AUTOHSCROLL the text scrolls so that the caret stays inside the box.
void KeepCaretVisible(HDC hdc, EditState& state, const std::string& shown, int caret, int width) {
  if (caret < state.firstVisible) state.firstVisible = caret;
  // Drops characters on the left until the caret fits. With characters 10 pixels wide, width 50
  // and the caret after the eighth, firstVisible goes from 0 to 4, as 40 is the first distance not
  // above 48.
  while (state.firstVisible < caret && TextWidth(hdc, shown, state.firstVisible, caret) > width - 2) {
    state.firstVisible = NextChar(shown, state.firstVisible);
  }
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  EditState& state = Edits().Of(hWnd);
  DWORD style = pfctl::StyleOf(hWnd);
  bool enabled = IsWindowEnabled(hWnd);
  // Read-only and disabled boxes are coloured as statics, as Windows asks their parent.
  bool asStatic = (style & ES_READONLY) || !enabled;
  // Sets the DC's colours as well, so it must run before the grey text colour of a disabled box is
  // chosen below.
  HBRUSH brush = pfctl::ParentBrush(hWnd, hdc, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                    asStatic ? COLOR_3DFACE : COLOR_WINDOW);
  RECT client;
  GetClientRect(hWnd, &client);
  FillRect(hdc, &client, brush);
  HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  std::string text = TextOf(hWnd);
  std::string shown = Shown(state, text);
  int caret = ShownPos(state, text, state.selEnd);
  int from = ShownPos(state, text, SelMin(state)), to = ShownPos(state, text, SelMax(state));
  const int margin = 1;
  if (style & ES_AUTOHSCROLL) KeepCaretVisible(hdc, state, shown, caret, client.right - client.left - 2 * margin);
  // The shown text may have become shorter than the scrolled part.
  if (state.firstVisible > (int)shown.size()) state.firstVisible = 0;
  // Where byte 0 would be drawn, left of the box once it is scrolled: 40 pixels scrolled away give
  // 1 - 40 = -39. All further positions are measured from here.
  int x0 = client.left + margin - TextWidth(hdc, shown, 0, state.firstVisible);
  SetBkMode(hdc, TRANSPARENT);
  TextOutA(hdc, x0, client.top + margin, shown.c_str(), (int)shown.size());
  // The selected part is drawn a second time over the plain text, and only while the box has the
  // focus.
  if (state.focused && from < to) {
    RECT selection = {x0 + TextWidth(hdc, shown, 0, from), client.top + margin, x0 + TextWidth(hdc, shown, 0, to),
                      client.bottom - margin};
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hdc, &metrics);
    selection.bottom = selection.top + metrics.tmHeight;
    FillRect(hdc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(hdc, selection.left, selection.top, shown.c_str() + from, to - from);
  } else if (state.focused) {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hdc, &metrics);
    // The caret is a line one pixel wide painted with the text, so each caret move has to
    // invalidate the window.
    RECT caretRect = {x0 + TextWidth(hdc, shown, 0, caret), client.top + margin, 0,
                      client.top + margin + metrics.tmHeight};
    caretRect.right = caretRect.left + 1;
    FillRect(hdc, &caretRect, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectObject(hdc, previousFont);
  EndPaint(hWnd, &ps);
}

// The byte position nearest to a point of the client area.
int PositionAt(HWND hWnd, int x) {
  EditState& state = Edits().Of(hWnd);
  std::string text = TextOf(hWnd);
  std::string shown = Shown(state, text);
  HDC hdc = GetDC(hWnd);
  HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  // The same origin as x0 in Paint, with its margin of 1; the two must agree or clicks land beside
  // the text.
  int origin = 1 - TextWidth(hdc, shown, 0, state.firstVisible);
  int shownPos = 0;
  for (int i = 0; i < (int)shown.size(); i = NextChar(shown, i)) {
    int next = NextChar(shown, i);
    // A click right of a character's middle goes behind it. With characters 10 pixels wide and
    // origin 1 the middles are 6, 16 and 26, so x = 17 gives position 2.
    int middle = origin + (TextWidth(hdc, shown, 0, i) + TextWidth(hdc, shown, 0, next)) / 2;
    if (x < middle) break;
    shownPos = next;
  }
  SelectObject(hdc, previousFont);
  ReleaseDC(hWnd, hdc);
  if (state.passwordChar == 0) return shownPos;
  int pos = 0;
  // Turns the number of marks back into a byte offset, the reverse of ShownPos.
  for (int count = 0; count < shownPos && pos < (int)text.size(); ++count) pos = NextChar(text, pos);
  return pos;
}

DWORD DialogCode(HWND hWnd, const MSG* msg) {
  // DLGC_HASSETSEL tells a dialog that the box understands EM_SETSEL.
  DWORD code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (pfctl::StyleOf(hWnd) & ES_MULTILINE) {
    code |= DLGC_WANTALLKEYS;
    // Enter still reaches the dialog's default button unless the box wants it; Esc and Tab always do.
    if (msg != nullptr && msg->message == WM_KEYDOWN &&
        ((msg->wParam == VK_RETURN && !(pfctl::StyleOf(hWnd) & ES_WANTRETURN)) || msg->wParam == VK_ESCAPE ||
         msg->wParam == VK_TAB)) {
      code &= ~(DWORD)DLGC_WANTALLKEYS;
    }
  }
  return code;
}

LRESULT GetSel(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  const EditState& state = Edits().Of(hWnd);
  DWORD from = (DWORD)SelMin(state), to = (DWORD)SelMax(state);
  if (wParam) *(DWORD*)wParam = from;
  if (lParam) *(DWORD*)lParam = to;
  // Each half of the result has 16 bits, so 70000 is returned as 65535; the two pointers receive
  // the full values.
  return MAKELRESULT(from > 0xFFFF ? 0xFFFF : from, to > 0xFFFF ? 0xFFFF : to);
}

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      EditState& state = Edits().Of(hWnd);
      if (pfctl::StyleOf(hWnd) & ES_PASSWORD) state.passwordChar = '*';
      return 0;
    }
    case WM_GETDLGCODE:
      return DialogCode(hWnd, (const MSG*)lParam);
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(hWnd, message, wParam, lParam);
      EditState& state = Edits().Of(hWnd);
      // The old positions and the old undo text belong to the text just replaced, so they are
      // reset before the parent hears of the change.
      state.selStart = state.selEnd = 0;
      state.firstVisible = 0;
      state.modified = false;
      state.canUndo = false;
      Changed(hWnd);
      return result;
    }
    case WM_CHAR:
      TypeCharacter(hWnd, (unsigned char)wParam);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hWnd, wParam);
      return 0;
    case EM_GETSEL:
      return GetSel(hWnd, wParam, lParam);
    case EM_SETSEL:
      SetSelection(hWnd, (int)(INT_PTR)wParam, (int)lParam);
      return 0;
    case EM_REPLACESEL:
      // A null pointer counts as empty text and deletes the selection.
      ReplaceSelection(hWnd, lParam ? (const char*)lParam : "", false);
      return 0;
    case EM_LIMITTEXT:
      // 0 stands for practically no limit. A lower limit does not cut the present text; it only
      // governs later insertions.
      Edits().Of(hWnd).limit = wParam != 0 ? (int)wParam : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return Edits().Of(hWnd).limit;
    case EM_GETMODIFY:
      return Edits().Of(hWnd).modified;
    case EM_SETMODIFY:
      Edits().Of(hWnd).modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      LONG style = GetWindowLongA(hWnd, GWL_STYLE);
      // The style bit is the only record of this state; typing, pasting and Paint read it each
      // time.
      SetWindowLongA(hWnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      Edits().Of(hWnd).passwordChar = (char)wParam;
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return (unsigned char)Edits().Of(hWnd).passwordChar;
    case EM_CANUNDO:
      return Edits().Of(hWnd).canUndo;
    case EM_UNDO:
    case WM_UNDO: {
      EditState& state = Edits().Of(hWnd);
      if (!state.canUndo) return FALSE;
      // Copied first, because the next line overwrites undoText. With "ab" typed on to "abc", one
      // undo gives "ab" and a second gives "abc" again, as canUndo stays true.
      std::string previous = state.undoText;
      state.undoText = TextOf(hWnd);
      DefWindowProcA(hWnd, WM_SETTEXT, 0, (LPARAM)previous.c_str());
      state.selStart = state.selEnd = (int)previous.size();
      Changed(hWnd);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      Edits().Of(hWnd).canUndo = false;
      return 0;
    case EM_SCROLLCARET:
      // The scrolling itself happens in Paint, through KeepCaretVisible.
      InvalidateRect(hWnd, NULL, FALSE);
      return TRUE;
    case EM_GETLINECOUNT: {
      std::string text = TextOf(hWnd);
      // Counts line breaks plus one, so an empty text has one line and "a\r\nb" has two.
      int lines = 1;
      for (char c : text) lines += c == '\n';
      return lines;
    }
    case WM_COPY:
      CopySelection(hWnd);
      return 0;
    case WM_CUT:
      if (pfctl::StyleOf(hWnd) & ES_READONLY) return 0;
      CopySelection(hWnd);
      ReplaceSelection(hWnd, std::string(), true);
      return 0;
    case WM_CLEAR:
      if (!(pfctl::StyleOf(hWnd) & ES_READONLY)) ReplaceSelection(hWnd, std::string(), true);
      return 0;
    case WM_PASTE:
      Paste(hWnd);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hWnd) SetFocus(hWnd);
      int pos = PositionAt(hWnd, GET_X_LPARAM(lParam));
      MoveCaret(hWnd, pos, (wParam & MK_SHIFT) != 0);
      // Keeps mouse moves coming while the pointer is dragged outside the box.
      SetCapture(hWnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Extends from the anchor that the button press set.
      if (GetCapture() == hWnd && (wParam & MK_LBUTTON)) MoveCaret(hWnd, PositionAt(hWnd, GET_X_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      // Set before the parent is told, so the box is up to date if the parent calls back.
      Edits().Of(hWnd).focused = true;
      InvalidateRect(hWnd, NULL, FALSE);
      pfctl::NotifyParent(hWnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Edits().Of(hWnd).focused = false;
      InvalidateRect(hWnd, NULL, FALSE);
      pfctl::NotifyParent(hWnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_SETFONT:
      return pfctl::SetFont(hWnd, Edits().Of(hWnd).font, wParam, lParam);
    case WM_GETFONT:
      return (LRESULT)Edits().Of(hWnd).font;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole box
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // Removes the entry with the window's last message; a later Of for this handle would create
      // a fresh one.
      Edits().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// Initialising this constant registers the class; its value tells whether that worked.
const bool kRegistered = pfctl::RegisterControlClass("EDIT", EditProc, LoadCursorA(NULL, IDC_IBEAM));

}  // namespace
