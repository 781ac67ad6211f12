// The SysDateTimePick32 class: a date or a time shown by a format picture (the style's format in the user's locale,
// or one set with DTM_SETFORMAT) and edited field by field from the keyboard, or with the up-down buttons.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commctrl.h"
#include "ctlcommon.h"

namespace {

// Keeps one PickerState per window: the time, the picture cut into tokens, and the field being
// edited. Parse makes the tokens at WM_CREATE and DTM_SETFORMATA, and the window text, the
// painting and the hit testing all come from TextOfToken over them. Keys, characters and button
// clicks end in Change, which clamps the value, stores it with SetValue, refreshes the window
// through Show and then tells the parent with NotifyChange. DTM_SETSYSTEMTIME writes the time
// directly and sends no notification. From WM_CREATE on the stored time must stay a valid date,
// because DaysIn and DayOfWeek index tables by its month.
enum class Part { Literal, Year, Month, Day, Hour24, Hour12, Minute, Second, AmPm };

// A literal has width 0 and is drawn as its text; a field leaves text empty and is worked out from
// the time.
struct Token {
  Part part = Part::Literal;
  int width = 0;     // letters in the picture: 1 "M", 2 "MM", 4 "yyyy"...
  std::string text;  // a literal
};

struct PickerState {
  SYSTEMTIME time{};
  std::vector<Token> tokens;
  // In "H:mm:ss" the minutes are field 1, although they are token 2.
  int field = 0;      // index among the tokens that are fields
  std::string typed;  // digits typed into the field so far
  HFONT font = nullptr;
  bool hasFocus = false;
};

// Built on first use and never deleted, so it does not depend on the order in which statics are
// initialised or destroyed.
pfctl::StateTable<PickerState>& Pickers() {
  static auto* table = new pfctl::StateTable<PickerState>;
  return *table;
}

const int kFirstYear = 1601, kLastYear = 9999;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Sunday 0, as SYSTEMTIME counts.
WORD DayOfWeek(int year, int month, int day) {
  // January and February count with the year before, so that the leap day ends the counted year.
  // For 29 February 2024: 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7 = 4, a Thursday.
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return WORD((year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7);
}

// The month is tested before DaysIn uses it as an index, so the order matters. wDayOfWeek and
// wMilliseconds are not looked at, because DTM_SETSYSTEMTIME replaces both.
bool IsValid(const SYSTEMTIME& t) {
  return t.wYear >= kFirstYear && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysIn(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

// The picture's tokens: runs of y, M, d, H, h, m, s, t are fields; 'quoted' text and other characters literals.
std::vector<Token> Parse(const std::string& picture) {
  std::vector<Token> tokens;
  // Joins neighbouring literals, so that two literal tokens never stand side by side.
  auto literal = [&](const std::string& text) {
    if (!tokens.empty() && tokens.back().part == Part::Literal)
      tokens.back().text += text;
    else
      tokens.push_back(Token{Part::Literal, 0, text});
  };
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      // A quote without a partner runs to the end of the picture.
      const size_t end = picture.find('\'', i + 1);
      literal(picture.substr(i + 1, (end == std::string::npos ? picture.size() : end) - i - 1));
      i = end == std::string::npos ? picture.size() : end + 1;
      continue;
    }
    static const std::pair<char, Part> kLetters[] = {{'y', Part::Year},   {'M', Part::Month},  {'d', Part::Day},
                                                     {'H', Part::Hour24}, {'h', Part::Hour12}, {'m', Part::Minute},
                                                     {'s', Part::Second}, {'t', Part::AmPm}};
    const auto letter = std::find_if(std::begin(kLetters), std::end(kLetters),
                                     [c](const std::pair<char, Part>& l) { return l.first == c; });
    if (letter == std::end(kLetters)) {
      literal(std::string(1, c));
      ++i;
      continue;
    }
    // The run's length becomes the width: "yyyy-M-d" gives Year 4, "-", Month 1, "-", Day 1.
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    tokens.push_back(Token{letter->second, int(run), ""});
    i += run;
  }
  return tokens;
}

std::string PictureOfStyle(DWORD style) {
  // DTS_TIMEFORMAT shares a bit with DTS_UPDOWN, so all its bits are compared; a plain & would
  // take a date picker with up-down buttons for a time picker.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return "H:mm:ss";
  if (style & DTS_LONGDATEFORMAT) return "yyyy'年'M'月'd'日'";
  return "yyyy-M-d";
}

// Maps a field number to its index among all tokens: "yyyy-M-d" gives 0, 2, 4.
std::vector<int> FieldTokens(const PickerState& state) {
  std::vector<int> fields;
  for (size_t i = 0; i < state.tokens.size(); ++i)
    if (state.tokens[i].part != Part::Literal) fields.push_back(int(i));
  return fields;
}

int ValueOf(const SYSTEMTIME& t, Part part) {
  switch (part) {
    case Part::Year:
      return t.wYear;
    case Part::Month:
      return t.wMonth;
    case Part::Day:
      return t.wDay;
    case Part::Hour24:
      return t.wHour;
    case Part::Hour12:
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      return t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    case Part::Minute:
      return t.wMinute;
    case Part::Second:
      return t.wSecond;
    case Part::AmPm:
      return t.wHour >= 12 ? 1 : 0;
    default:
      return 0;
  }
}

void RangeOf(const SYSTEMTIME& t, Part part, int& low, int& high) {
  switch (part) {
    case Part::Year:
      low = kFirstYear, high = kLastYear;
      return;
    case Part::Month:
      low = 1, high = 12;
      return;
    case Part::Day:
      // The upper end moves with the month and year: 28 in February 2023.
      low = 1, high = DaysIn(t.wYear, t.wMonth);
      return;
    case Part::Hour24:
      low = 0, high = 23;
      return;
    case Part::Hour12:
      low = 1, high = 12;
      return;
    case Part::Minute:
    case Part::Second:
      low = 0, high = 59;
      return;
    default:
      low = 0, high = 1;
      return;
  }
}

// The time with one field set (the day cut to the month's length).
void SetValue(SYSTEMTIME& t, Part part, int value) {
  switch (part) {
    case Part::Year:
      t.wYear = WORD(value);
      break;
    case Part::Month:
      t.wMonth = WORD(value);
      break;
    case Part::Day:
      t.wDay = WORD(value);
      break;
    case Part::Hour24:
      t.wHour = WORD(value);
      break;
    case Part::Hour12:
      // Keeps the half of the day: a 12 gives hour 12 when it was 15:00, and hour 0 when it was
      // 09:00.
      t.wHour = WORD(value % 12 + (t.wHour >= 12 ? 12 : 0));
      break;
    case Part::Minute:
      t.wMinute = WORD(value);
      break;
    case Part::Second:
      t.wSecond = WORD(value);
      break;
    case Part::AmPm:
      t.wHour = WORD(t.wHour % 12 + (value ? 12 : 0));
      break;
    default:
      break;
  }
  // Done after any field, since a new month or year can have fewer days: 31 January moved to month
  // 2 of 2023 becomes the 28th. The weekday comes last because it needs the final day.
  t.wDay = WORD(std::min<int>(t.wDay, DaysIn(t.wYear, t.wMonth)));
  t.wDayOfWeek = DayOfWeek(t.wYear, t.wMonth, t.wDay);
}

std::string TextOfToken(const SYSTEMTIME& t, const Token& token) {
  if (token.part == Part::Literal) return token.text;
  if (token.part == Part::AmPm) {
    const char* mark = t.wHour >= 12 ? "PM" : "AM";
    return token.width == 1 ? std::string(1, mark[0]) : std::string(mark);
  }
  int value = ValueOf(t, token.part);
  // One or two letters drop the century: 2005 gives "05" for yy and "5" for y.
  if (token.part == Part::Year && token.width <= 2) value %= 100;
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", token.width >= 2 ? std::min(token.width, 4) : 1, value);
  return text;
}

std::string TextOf(const PickerState& state) {
  std::string text;
  for (const Token& token : state.tokens) text += TextOfToken(state.time, token);
  return text;
}

const Token* CurrentField(const PickerState& state) {
  const std::vector<int> fields = FieldTokens(state);
  if (fields.empty()) return nullptr;
  return &state.tokens[size_t(fields[size_t(std::clamp(state.field, 0, int(fields.size()) - 1))])];
}

// Goes straight to DefWindowProcA, because this class's own WM_SETTEXT refuses every text.
void Show(HWND hWnd, PickerState& state) {
  DefWindowProcA(hWnd, WM_SETTEXT, 0, (LPARAM)TextOf(state).c_str());
  InvalidateRect(hWnd, NULL, TRUE);
}

// SendMessageA returns after the parent has handled the message, so the structure can live on the
// stack. The parent can already read the new time from the control, or set another.
void NotifyChange(HWND hWnd, const PickerState& state) {
  HWND parent = GetParent(hWnd);
  if (parent == nullptr) return;
  NMDATETIMECHANGE change{};
  change.nmhdr.hwndFrom = hWnd;
  change.nmhdr.idFrom = (UINT_PTR)GetDlgCtrlID(hWnd);
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.dwFlags = GDT_VALID;
  change.st = state.time;
  SendMessageA(parent, WM_NOTIFY, change.nmhdr.idFrom, (LPARAM)&change);
}

// A new value for the current field, when it differs: shown and told.
void Change(HWND hWnd, PickerState& state, int value) {
  const Token* field = CurrentField(state);
  if (field == nullptr) return;
  int low = 0, high = 0;
  RangeOf(state.time, field->part, low, high);
  // Typed numbers can be out of range: 13 in a month field becomes 12.
  value = std::clamp(value, low, high);
  // Nothing is sent for an equal value, for instance when Up is pressed at year 9999.
  if (value == ValueOf(state.time, field->part)) return;
  SetValue(state.time, field->part, value);
  Show(hWnd, state);
  NotifyChange(hWnd, state);
}

// Up and Down step through the field's range and wrap, except the year, which stops at its ends.
void Step(HWND hWnd, PickerState& state, int delta) {
  // Drops half-typed digits, so that the next digit starts a new number.
  state.typed.clear();
  const Token* field = CurrentField(state);
  if (field == nullptr) return;
  int low = 0, high = 0;
  RangeOf(state.time, field->part, low, high);
  int value = ValueOf(state.time, field->part) + delta;
  // Wrapping touches no other field: month 12 stepped up becomes 1 of the same year. A year past
  // its end is left for Change to clamp.
  if (field->part != Part::Year) value = value > high ? low : value < low ? high : value;
  Change(hWnd, state, value);
}

void MoveField(HWND hWnd, PickerState& state, int delta) {
  state.typed.clear();
  const int count = int(FieldTokens(state).size());
  // The inner max keeps the upper bound at 0 when the picture has no field, as clamp needs low <=
  // high.
  state.field = std::clamp(state.field + delta, 0, std::max(0, count - 1));
  InvalidateRect(hWnd, NULL, TRUE);
}

// The year takes four digits even where the picture shows two.
int DigitsOf(const Token& field) { return field.part == Part::Year ? 4 : 2; }

// A digit typed into the current field: the digits so far make its value (a year once all four are in); a field
// that can take no further digit passes on to the next field.
void TypeDigit(HWND hWnd, PickerState& state, char digit) {
  const Token* field = CurrentField(state);
  if (field == nullptr || field->part == Part::AmPm) return;
  state.typed += digit;
  const int value = std::stoi(state.typed);
  int low = 0, high = 0;
  RangeOf(state.time, field->part, low, high);
  // A field is also full when one more digit would pass the range: 3 in a month field is full at
  // once, as 30 > 12, while 1 waits for a possible 10, 11 or 12.
  const bool full = int(state.typed.size()) >= DigitsOf(*field) || value * 10 > high;
  if (field->part != Part::Year || full) {
    std::string typed = state.typed;
    // A leading 0 in a month or day is below the range and waits for the second digit instead of
    // being clamped to 1. A complete year goes on in any case, and Change raises 0001 to 1601.
    if (value >= low || field->part == Part::Year) Change(hWnd, state, value);
    // The parent may answer the notification with DTM_SETSYSTEMTIME, which empties typed; the copy
    // lets the number go on with the next digit.
    state.typed = typed;
  }
  if (full) MoveField(hWnd, state, 1);
}

void OnChar(HWND hWnd, PickerState& state, char c) {
  const Token* field = CurrentField(state);
  if (c >= '0' && c <= '9') {
    TypeDigit(hWnd, state, c);
  } else if (field != nullptr && field->part == Part::AmPm && (c == 'a' || c == 'A' || c == 'p' || c == 'P')) {
    Change(hWnd, state, c == 'p' || c == 'P' ? 1 : 0);
  } else if (c == '/' || c == '-' || c == ':' || c == '.' || c == ' ' || c == ',') {
    MoveField(hWnd, state, 1);
  }
}

void OnKeyDown(HWND hWnd, PickerState& state, WPARAM key) {
  const Token* field = CurrentField(state);
  int low = 0, high = 0;
  // Without a field both stay 0 and go unused, as Change returns early.
  if (field != nullptr) RangeOf(state.time, field->part, low, high);
  switch (key) {
    case VK_LEFT:
      MoveField(hWnd, state, -1);
      break;
    case VK_RIGHT:
      MoveField(hWnd, state, 1);
      break;
    case VK_UP:
    case VK_ADD:
      Step(hWnd, state, 1);
      break;
    case VK_DOWN:
    case VK_SUBTRACT:
      Step(hWnd, state, -1);
      break;
    case VK_HOME:
      state.typed.clear();
      Change(hWnd, state, low);
      break;
    case VK_END:
      state.typed.clear();
      Change(hWnd, state, high);
      break;
    default:
      break;
  }
}

// 0 without DTS_UPDOWN, which gives the text the whole width.
int UpDownWidth(HWND hWnd) { return (pfctl::StyleOf(hWnd) & DTS_UPDOWN) ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

// FieldAt and Paint must both start from this inset, or clicks would miss the drawn fields.
const int kTextInset = 2;

// The field whose text lies under the client x, or -1.
int FieldAt(HWND hWnd, const PickerState& state, int x) {
  HDC hdc = GetDC(hWnd);
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  // Adds up the same widths in the same font as Paint. field skips literals, so the result is
  // numbered like PickerState::field.
  int left = kTextInset, field = -1, found = -1;
  for (const Token& token : state.tokens) {
    const std::string text = TextOfToken(state.time, token);
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), int(text.size()), &size);
    if (token.part != Part::Literal) ++field;
    if (token.part != Part::Literal && x >= left && x < left + size.cx) found = field;
    left += size.cx;
  }
  SelectObject(hdc, previous);
  ReleaseDC(hWnd, hdc);
  return found;
}

void Paint(HWND hWnd, const PickerState& state) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  RECT client;
  GetClientRect(hWnd, &client);
  const int upDown = UpDownWidth(hWnd);
  RECT text = client;
  text.right -= upDown;
  const bool enabled = IsWindowEnabled(hWnd) != FALSE;
  // WM_ERASEBKGND erases nothing, so the background is filled here before the text.
  FillRect(hdc, &text, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  SetBkMode(hdc, TRANSPARENT);
  const Token* current = state.hasFocus ? CurrentField(state) : nullptr;
  int left = kTextInset;
  for (const Token& token : state.tokens) {
    const std::string piece = TextOfToken(state.time, token);
    SIZE size{};
    GetTextExtentPoint32A(hdc, piece.c_str(), int(piece.size()), &size);
    RECT cell{left, text.top, left + size.cx, text.bottom};
    // Comparing addresses works because the loop and CurrentField both refer to the elements of
    // state.tokens.
    const bool chosen = &token == current;
    if (chosen) FillRect(hdc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawTextA(hdc, piece.c_str(), int(piece.size()), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    left += size.cx;
  }
  SelectObject(hdc, previous);
  if (upDown > 0) {
    // The halves meet at the same middle line by which OnLButtonDown tells up from down.
    RECT up{client.right - upDown, client.top, client.right, (client.top + client.bottom) / 2};
    RECT down{up.left, up.bottom, client.right, client.bottom};
    DrawFrameControl(hdc, &up, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(hdc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
  }
  EndPaint(hWnd, &ps);
}

void OnLButtonDown(HWND hWnd, PickerState& state, LPARAM lParam) {
  SetFocus(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  if (x >= client.right - UpDownWidth(hWnd)) {
    Step(hWnd, state, y < (client.top + client.bottom) / 2 ? 1 : -1);
    return;
  }
  const int field = FieldAt(hWnd, state, x);
  // MoveField takes a distance: a click on field 2 while on field 0 gives +2. A click on a literal
  // gives -1 and moves nothing.
  if (field >= 0) MoveField(hWnd, state, field - state.field);
}

LRESULT CALLBACK DateTimeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message creates the entry, and the reference is good until Forget in WM_NCDESTROY.
  PickerState& state = Pickers().Of(hWnd);
  switch (message) {
    case WM_CREATE:
      GetLocalTime(&state.time);
      state.time.wMilliseconds = 0;
      state.tokens = Parse(PictureOfStyle(pfctl::StyleOf(hWnd)));
      Show(hWnd, state);
      return 0;
    case DTM_GETSYSTEMTIME:
      if (lParam == 0) return GDT_ERROR;
      *(SYSTEMTIME*)lParam = state.time;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
      const SYSTEMTIME* time = (const SYSTEMTIME*)lParam;
      // Only GDT_VALID with a valid date is taken; a refused call leaves the old time in place.
      if (wParam != GDT_VALID || time == nullptr || !IsValid(*time)) return FALSE;
      state.time = *time;
      state.time.wMilliseconds = 0;
      state.time.wDayOfWeek = DayOfWeek(time->wYear, time->wMonth, time->wDay);
      state.typed.clear();
      Show(hWnd, state);
      return TRUE;
    }
    case DTM_SETFORMATA:
      state.tokens = Parse(lParam != 0 ? (const char*)lParam : PictureOfStyle(pfctl::StyleOf(hWnd)));
      // The old number counted the fields of the old picture.
      state.field = 0;
      Show(hWnd, state);
      return TRUE;
    case WM_SETTEXT:  // the text follows the time; a program sets the time, not the text
      return FALSE;
    case WM_GETDLGCODE:
      // Makes a dialog hand over the arrow keys instead of moving the focus with them.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      return pfctl::SetFont(hWnd, state.font, wParam, lParam);
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state.hasFocus = message == WM_SETFOCUS;
      state.typed.clear();
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hWnd, state, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hWnd, state, (char)wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks comes as a double click; handled
    // as a press, it still steps the value.
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(hWnd, state, lParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hWnd, state);
      return 0;
    case WM_NCDESTROY:
      Pickers().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// Initialising this constant is what registers the class.
const bool kRegistered = pfctl::RegisterControlClass(DATETIMEPICK_CLASSA, DateTimeProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
