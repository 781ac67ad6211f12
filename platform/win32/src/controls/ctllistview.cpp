// The SysListView32 class in its report view, with the SysHeader32 child that holds its columns: rows of texts
// (one per column), item data, selection and focus states, item and sub-item rectangles and hit tests. The other
// views (icons, list) are not drawn here: a list view in them holds its items but reports no rectangles.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl.h"
#include "ctlcommon.h"

namespace {

// --- Header ---
struct HeaderItem {
  // In pixels. A column's position is not stored; it is the sum of the widths before it.
  int width = 0;
  int format = 0;
  std::string text;
};

// Columns from left to right. This is the one place where they are kept: the list view has no copy
// and asks its header by message.
struct HeaderState {
  std::vector<HeaderItem> items;
  HFONT font = nullptr;
};

pfctl::StateTable<HeaderState>& Headers() {
  static auto* table = new pfctl::StateTable<HeaderState>;
  return *table;
}

// An index past the end appends: with 3 columns, index 10 becomes 3, and 3 is returned. A negative
// index is refused with -1.
LRESULT HeaderInsert(HWND hWnd, int index, const HDITEMA* item) {
  HeaderState& state = Headers().Of(hWnd);
  if (item == nullptr || index < 0) return -1;
  index = std::min(index, (int)state.items.size());
  // Fields that the mask leaves out keep their defaults: width 0, format 0 and an empty text.
  HeaderItem entry;
  if (item->mask & HDI_WIDTH) entry.width = item->cxy;
  if (item->mask & HDI_FORMAT) entry.format = item->fmt;
  if ((item->mask & HDI_TEXT) && item->pszText != nullptr) entry.text = item->pszText;
  state.items.insert(state.items.begin() + index, entry);
  InvalidateRect(hWnd, NULL, TRUE);
  return index;
}

// Writes back just the fields named in the caller's mask. For HDI_TEXT the caller must have filled
// in pszText and cchTextMax, which describe its buffer.
BOOL HeaderGet(HWND hWnd, int index, HDITEMA* item) {
  HeaderState& state = Headers().Of(hWnd);
  if (item == nullptr || index < 0 || index >= (int)state.items.size()) return FALSE;
  const HeaderItem& entry = state.items[(size_t)index];
  if (item->mask & HDI_WIDTH) item->cxy = entry.width;
  if (item->mask & HDI_FORMAT) item->fmt = entry.format;
  if (item->mask & HDI_TEXT) pfctl::CopyText(entry.text, item->pszText, item->cchTextMax);
  return TRUE;
}

BOOL HeaderSet(HWND hWnd, int index, const HDITEMA* item) {
  HeaderState& state = Headers().Of(hWnd);
  if (item == nullptr || index < 0 || index >= (int)state.items.size()) return FALSE;
  HeaderItem& entry = state.items[(size_t)index];
  // A negative width is stored as 0, so that the sums giving the column positions cannot run
  // backwards.
  if (item->mask & HDI_WIDTH) entry.width = std::max(0, item->cxy);
  if (item->mask & HDI_FORMAT) entry.format = item->fmt;
  if ((item->mask & HDI_TEXT) && item->pszText != nullptr) entry.text = item->pszText;
  InvalidateRect(hWnd, NULL, TRUE);
  // The parent list draws its rows by these widths, so it has to be repainted along with the
  // header.
  InvalidateRect(GetParent(hWnd), NULL, TRUE);
  return TRUE;
}

BOOL HeaderItemRect(HWND hWnd, int index, RECT* rect) {
  HeaderState& state = Headers().Of(hWnd);
  if (rect == nullptr || index < 0 || index >= (int)state.items.size()) return FALSE;
  RECT client;
  GetClientRect(hWnd, &client);
  int left = 0;
  // With widths 80, 120 and 60, column 2 starts at 80 + 120 = 200 and ends at 260. Its height is
  // that of the whole header.
  for (int i = 0; i < index; ++i) left += state.items[(size_t)i].width;
  *rect = RECT{left, 0, left + state.items[(size_t)index].width, client.bottom};
  return TRUE;
}

void HeaderPaint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  HeaderState& state = Headers().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < (int)state.items.size(); ++i) {
    RECT rect;
    HeaderItemRect(hWnd, i, &rect);
    DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT);
    // The inset of 6 on both sides keeps the label off the raised edge drawn just before.
    RECT text = {rect.left + 6, rect.top, rect.right - 6, rect.bottom};
    const std::string& label = state.items[(size_t)i].text;
    // DT_NOPREFIX draws an ampersand in a label as it is instead of underlining the next letter.
    DrawTextA(hdc, label.c_str(), (int)label.size(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(hdc, previous);
  EndPaint(hWnd, &ps);
}

LRESULT CALLBACK HeaderProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case HDM_GETITEMCOUNT:
      return (LRESULT)Headers().Of(hWnd).items.size();
    case HDM_INSERTITEMA:
      return HeaderInsert(hWnd, (int)wParam, (const HDITEMA*)lParam);
    case HDM_DELETEITEM: {
      HeaderState& state = Headers().Of(hWnd);
      if ((int)wParam < 0 || (int)wParam >= (int)state.items.size()) return FALSE;
      // The columns after the erased one move up by one index and to the left, since positions are
      // summed from what remains.
      state.items.erase(state.items.begin() + (int)wParam);
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    }
    case HDM_GETITEMA:
      return HeaderGet(hWnd, (int)wParam, (HDITEMA*)lParam);
    case HDM_SETITEMA:
      return HeaderSet(hWnd, (int)wParam, (const HDITEMA*)lParam);
    case HDM_GETITEMRECT:
      return HeaderItemRect(hWnd, (int)wParam, (RECT*)lParam);
    case WM_SETFONT:
      Headers().Of(hWnd).font = (HFONT)wParam;
      return 0;
    case WM_GETFONT:
      return (LRESULT)Headers().Of(hWnd).font;
    case WM_ERASEBKGND:
      // HeaderPaint fills the whole client area itself, so erasing it first would just add
      // flicker.
      return 1;
    case WM_PAINT:
      HeaderPaint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // Drops the header's state with its last message; a later window that gets the same handle
      // must not inherit these columns.
      Headers().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// Registered separately from the list view's class, because the list creates its header as an
// ordinary child window of this class.
const bool kHeaderRegistered = pfctl::RegisterControlClass(WC_HEADERA, HeaderProc, LoadCursorA(NULL, IDC_ARROW));

// --- List view ---
struct Row {
  std::vector<std::string> texts;  // one per column; missing ones are empty
  // LVIS_ bits. Selection and focus live in the row itself, so they move with it when rows are
  // inserted or deleted before it.
  UINT state = 0;
  // The caller's lParam, stored and handed back unread.
  LPARAM data = 0;
};

struct ListState {
  std::vector<Row> rows;
  // Child window created in WM_CREATE. It answers every question about column count and widths.
  HWND header = nullptr;
  // Index of the first row shown under the header. Scrolling moves by whole rows.
  int top = 0;
  HFONT font = nullptr;
};

pfctl::StateTable<ListState>& Lists() {
  static auto* table = new pfctl::StateTable<ListState>;
  return *table;
}

// The view is a number in the masked bits, not a flag: LVS_LIST is 3 and contains the bit of
// LVS_REPORT, which is 1, so the masked value must be compared as a whole.
bool IsReport(HWND hWnd) { return (pfctl::StyleOf(hWnd) & LVS_TYPEMASK) == LVS_REPORT; }

// Font height plus one pixel: a font of 13 gives rows of 14. It is computed on each call, so a
// font change needs no cached value cleared.
int RowHeight(HWND hWnd) { return pfctl::FontHeight(hWnd, Lists().Of(hWnd).font) + 1; }

// Also the y at which the first row starts. A font of 13 gives 20; with LVS_NOCOLUMNHEADER it is 0
// and the rows begin at the top edge.
int HeaderHeight(HWND hWnd) {
  if (pfctl::StyleOf(hWnd) & LVS_NOCOLUMNHEADER) return 0;
  return pfctl::FontHeight(hWnd, Lists().Of(hWnd).font) + 7;
}

int ColumnCount(HWND hWnd) { return (int)SendMessageA(Lists().Of(hWnd).header, HDM_GETITEMCOUNT, 0, 0); }

// Gives 0 when the header refuses the index, so sums over columns are not disturbed by a column
// that does not exist.
int ColumnWidth(HWND hWnd, int column) {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  if (!SendMessageA(Lists().Of(hWnd).header, HDM_GETITEMA, (WPARAM)column, (LPARAM)&item)) return 0;
  return item.cxy;
}

// Whole rows that fit below the header: a client height of 200 with a header of 20 and rows of 14
// gives 180 / 14 = 12. A window lower than its header would give a negative number, hence the
// minimum of 0.
int CountPerPage(HWND hWnd) {
  RECT client;
  GetClientRect(hWnd, &client);
  return std::max(0, (int)(client.bottom - HeaderHeight(hWnd)) / RowHeight(hWnd));
}

// Must run after anything that changes the list's width, its style or its font, since the header's
// size and visibility follow from these three.
void PlaceHeader(HWND hWnd) {
  ListState& state = Lists().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  int height = HeaderHeight(hWnd);
  MoveWindow(state.header, 0, 0, client.right, height, TRUE);
  // SW_SHOWNA shows the header without activating it. Views other than the report hide it.
  ShowWindow(state.header, IsReport(hWnd) && height > 0 ? SW_SHOWNA : SW_HIDE);
}

// As wide as the columns together, not as the client area. With a header of 20, rows of 14 and top
// 3, row 5 spans 20 + 2 * 14 = 48 to 62. A row above the top one gets a position above the
// header's lower edge.
RECT RowBounds(HWND hWnd, int index) {
  int width = 0;
  for (int i = 0; i < ColumnCount(hWnd); ++i) width += ColumnWidth(hWnd, i);
  int top = HeaderHeight(hWnd) + (index - Lists().Of(hWnd).top) * RowHeight(hWnd);
  return RECT{0, top, width, top + RowHeight(hWnd)};
}

// Takes top and bottom from the row and replaces left and right with the column's. With widths 80
// and 120, column 1 spans 80 to 200.
RECT CellRect(HWND hWnd, int index, int column) {
  RECT rect = RowBounds(hWnd, index);
  int left = 0;
  for (int i = 0; i < column; ++i) left += ColumnWidth(hWnd, i);
  rect.left = left;
  rect.right = left + ColumnWidth(hWnd, column);
  return rect;
}

// LVM_GETITEMRECT: bounds, icon and label of a row. Without an image list the icon has no width and the label
// takes column 0.
BOOL ItemRect(HWND hWnd, int index, RECT* rect) {
  ListState& state = Lists().Of(hWnd);
  if (rect == nullptr || index < 0 || index >= (int)state.rows.size() || !IsReport(hWnd)) return FALSE;
  // The caller passes the wanted part in rect->left, so it has to be read before the rectangle is
  // overwritten.
  int code = rect->left;
  RECT bounds = RowBounds(hWnd, index);
  if (code == LVIR_BOUNDS || code == LVIR_SELECTBOUNDS) {
    *rect = bounds;
  } else if (code == LVIR_ICON) {
    *rect = RECT{bounds.left, bounds.top, bounds.left, bounds.bottom};
  } else if (code == LVIR_LABEL) {
    *rect = CellRect(hWnd, index, 0);
  } else {
    // An unknown code leaves the caller's rectangle untouched.
    return FALSE;
  }
  return TRUE;
}

BOOL SubItemRect(HWND hWnd, int index, RECT* rect) {
  ListState& state = Lists().Of(hWnd);
  if (rect == nullptr || index < 0 || index >= (int)state.rows.size() || !IsReport(hWnd)) return FALSE;
  // The rectangle carries the request: the column in top and the LVIR_ code in left. Column 0 with
  // LVIR_BOUNDS means the whole row; every other accepted request gets the single cell.
  int column = rect->top;
  if (column < 0 || column >= ColumnCount(hWnd)) return FALSE;
  *rect = column == 0 && rect->left == LVIR_BOUNDS ? RowBounds(hWnd, index) : CellRect(hWnd, index, column);
  return TRUE;
}

// Rows grow on demand, on reading as well as on writing: a row with one text asked for column 3 is
// extended to four, the new ones empty. The column must not be negative. The reference holds until
// the row's texts grow again or the rows move.
std::string& TextOf(Row& row, int column) {
  if ((int)row.texts.size() <= column) row.texts.resize((size_t)column + 1);
  return row.texts[(size_t)column];
}

// Changes just the bits in the mask: state 3 (focused and selected) with mask 2 and value 0
// becomes 1. Index -1 applies this to every row; any other index out of range changes nothing.
void SetRowState(HWND hWnd, int index, UINT value, UINT mask) {
  ListState& state = Lists().Of(hWnd);
  auto apply = [&](Row& row) { row.state = (row.state & ~mask) | (value & mask); };
  if (index == -1) {
    for (Row& row : state.rows) apply(row);
  } else if (index >= 0 && index < (int)state.rows.size()) {
    // With LVS_SINGLESEL, selecting one row first takes the selection from all of them, so at most
    // this row ends up selected. Focus bits are left alone.
    if ((mask & LVIS_SELECTED) && (value & LVIS_SELECTED) && (pfctl::StyleOf(hWnd) & LVS_SINGLESEL)) {
      for (Row& row : state.rows) row.state &= ~(UINT)LVIS_SELECTED;
    }
    apply(state.rows[(size_t)index]);
  }
  InvalidateRect(hWnd, NULL, TRUE);
}

BOOL SetItem(HWND hWnd, const LVITEMA* item) {
  ListState& state = Lists().Of(hWnd);
  if (item == nullptr || item->iItem < 0 || item->iItem >= (int)state.rows.size() || item->iSubItem < 0) return FALSE;
  Row& row = state.rows[(size_t)item->iItem];
  // A null text leaves the stored one unchanged.
  if ((item->mask & LVIF_TEXT) && item->pszText != nullptr) TextOf(row, item->iSubItem) = item->pszText;
  // Item data and state belong to the row as a whole, so they are accepted through sub-item 0;
  // other sub-items can set a text and nothing else.
  if (item->iSubItem == 0 && (item->mask & LVIF_PARAM)) row.data = item->lParam;
  if (item->iSubItem == 0 && (item->mask & LVIF_STATE)) SetRowState(hWnd, item->iItem, item->state, item->stateMask);
  InvalidateRect(hWnd, NULL, TRUE);
  return TRUE;
}

// Puts in an empty row and lets SetItem fill it, so that insertion and later changes treat the
// mask in the same way. Sub-items cannot be inserted, as they are columns of an existing row.
LRESULT InsertItem(HWND hWnd, const LVITEMA* item) {
  ListState& state = Lists().Of(hWnd);
  if (item == nullptr || item->iSubItem != 0 || item->iItem < 0) return -1;
  int index = std::min(item->iItem, (int)state.rows.size());
  state.rows.insert(state.rows.begin() + index, Row());
  // SetItem needs the index really used, which may differ from the one asked for: with 3 rows,
  // iItem 99 becomes 3. The caller's structure is const, so a copy is changed.
  LVITEMA placed = *item;
  placed.iItem = index;
  SetItem(hWnd, &placed);
  return index;
}

BOOL GetItem(HWND hWnd, LVITEMA* item) {
  ListState& state = Lists().Of(hWnd);
  if (item == nullptr || item->iItem < 0 || item->iItem >= (int)state.rows.size() || item->iSubItem < 0) return FALSE;
  Row& row = state.rows[(size_t)item->iItem];
  if (item->mask & LVIF_TEXT) pfctl::CopyText(TextOf(row, item->iSubItem), item->pszText, item->cchTextMax);
  if (item->mask & LVIF_PARAM) item->lParam = row.data;
  // Only the bits asked for in stateMask are reported; the others read as 0.
  if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
  return TRUE;
}

LRESULT GetItemText(HWND hWnd, int index, LVITEMA* item) {
  ListState& state = Lists().Of(hWnd);
  if (item == nullptr || index < 0 || index >= (int)state.rows.size() || item->iSubItem < 0) return 0;
  const std::string& text = TextOf(state.rows[(size_t)index], item->iSubItem);
  pfctl::CopyText(text, item->pszText, item->cchTextMax);
  // The length that fits in the caller's buffer beside the terminator: 10 characters with
  // cchTextMax 8 give 7. A cchTextMax of 0 gives 0 rather than a negative number.
  return (LRESULT)std::min(text.size(), (size_t)std::max(0, item->cchTextMax - 1));
}

// Searches the rows after `start`, so -1 begins at row 0, and does not wrap round. A row must have
// all the wanted bits; with none wanted, the next row matches at once. Passing each result back as
// `start` visits all selected rows.
LRESULT NextItem(HWND hWnd, int start, UINT flags) {
  ListState& state = Lists().Of(hWnd);
  UINT wanted = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
  for (int i = start + 1; i < (int)state.rows.size(); ++i) {
    if ((state.rows[(size_t)i].state & wanted) == wanted) return i;
  }
  return -1;
}

LRESULT HitTest(HWND hWnd, LVHITTESTINFO* info) {
  ListState& state = Lists().Of(hWnd);
  if (info == nullptr) return -1;
  // The answer is set to "nothing hit" first, so the caller gets defined fields on a miss too.
  info->iItem = -1;
  info->iSubItem = 0;
  info->flags = LVHT_NOWHERE;
  for (int i = state.top; i < (int)state.rows.size(); ++i) {
    RECT bounds = RowBounds(hWnd, i);
    // PtInRect leaves out the right and bottom edges, so a point on the border of two rows belongs
    // to the lower one, and a point to the right of the last column hits no row.
    if (!PtInRect(&bounds, info->pt)) continue;
    info->iItem = i;
    info->flags = LVHT_ONITEMLABEL;
    for (int column = 0; column < ColumnCount(hWnd); ++column) {
      RECT cell = CellRect(hWnd, i, column);
      // The same rule means that a column of width 0 is never hit.
      if (PtInRect(&cell, info->pt)) info->iSubItem = column;
    }
    return i;
  }
  return -1;
}

LRESULT InsertColumn(HWND hWnd, int index, const LVCOLUMNA* column) {
  if (column == nullptr) return -1;
  HDITEMA item = {};
  // Width and format are passed to the header in any case, with 0 and LVCFMT_LEFT standing in for
  // fields the caller's mask leaves out.
  item.mask = HDI_WIDTH | HDI_FORMAT;
  item.cxy = (column->mask & LVCF_WIDTH) ? column->cx : 0;
  item.fmt = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
  // HDI_TEXT is added when there really is a text; otherwise the header keeps an empty label.
  if ((column->mask & LVCF_TEXT) && column->pszText != nullptr) {
    item.mask |= HDI_TEXT;
    item.pszText = column->pszText;
  }
  LRESULT at = SendMessageA(Lists().Of(hWnd).header, HDM_INSERTITEMA, (WPARAM)index, (LPARAM)&item);
  InvalidateRect(hWnd, NULL, TRUE);
  return at;
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  ListState& state = Lists().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  // Done in every view, because WM_ERASEBKGND leaves the background to this function. Outside the
  // report view this is all that is drawn.
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (IsReport(hWnd)) {
    HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
    SetBkMode(hdc, TRANSPARENT);
    // Stops at the first row that starts below the client area; one cut off by the bottom edge is
    // still drawn.
    for (int i = state.top; i < (int)state.rows.size() && RowBounds(hWnd, i).top < client.bottom; ++i) {
      bool selected = (state.rows[(size_t)i].state & LVIS_SELECTED) != 0;
      RECT bounds = RowBounds(hWnd, i);
      // Covers the columns' full width before any text is drawn, so the highlight runs through all
      // cells of the row without gaps.
      if (selected) FillRect(hdc, &bounds, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      for (int column = 0; column < ColumnCount(hWnd); ++column) {
        RECT cell = CellRect(hWnd, i, column);
        // Moves the text in from the cell's left edge, by less in column 0 than in the others.
        cell.left += column == 0 ? 2 : 6;
        const std::string& text = TextOf(state.rows[(size_t)i], column);
        DrawTextA(hdc, text.c_str(), (int)text.size(), &cell,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    }
    // The old font goes back before EndPaint, as the DC must not keep the list's font selected.
    SelectObject(hdc, previous);
  }
  EndPaint(hWnd, &ps);
}

void Click(HWND hWnd, LPARAM lParam) {
  if (GetFocus() != hWnd) SetFocus(hWnd);
  LVHITTESTINFO hit = {};
  hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // A click beside the rows takes the focus but leaves the selection as it was.
  if (HitTest(hWnd, &hit) < 0) return;
  // Selection and focus are cleared from every row before the hit one gets both. The
  // single-selection rule in SetRowState would not be enough, since it does not move the focus
  // bit.
  SetRowState(hWnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetRowState(hWnd, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT CALLBACK ListViewProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListState& state = Lists().Of(hWnd);
  const int index = (int)(INT_PTR)wParam;
  switch (message) {
    case WM_CREATE:
      // Created with no size and without WS_VISIBLE; PlaceHeader then sizes it and decides whether
      // it shows.
      state.header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD, 0, 0, 0, 0, hWnd, NULL, PfThisModuleHandle(), NULL);
      PlaceHeader(hWnd);
      // Returning -1 from WM_CREATE makes the creation of the list itself fail, so no list goes on
      // without a header.
      return state.header != nullptr ? 0 : -1;
    case WM_SIZE:
      PlaceHeader(hWnd);
      return 0;
    case WM_STYLECHANGED:
      // The new style may have changed the view or LVS_NOCOLUMNHEADER, and both decide whether the
      // header shows.
      PlaceHeader(hWnd);
      return 0;
    case LVM_GETHEADER:
      return (LRESULT)state.header;
    case LVM_GETITEMCOUNT:
      return (LRESULT)state.rows.size();
    case LVM_INSERTITEMA:
      return InsertItem(hWnd, (const LVITEMA*)lParam);
    case LVM_SETITEMA:
      return SetItem(hWnd, (const LVITEMA*)lParam);
    case LVM_GETITEMA:
      return GetItem(hWnd, (LVITEMA*)lParam);
    case LVM_SETITEMTEXTA: {
      if (lParam == 0) return FALSE;
      // This message names the row in wParam and always means the text, so iItem and mask are set
      // in a copy and whatever the caller left in them has no effect.
      LVITEMA item = *(const LVITEMA*)lParam;
      item.iItem = index;
      item.mask = LVIF_TEXT;
      return SetItem(hWnd, &item);
    }
    case LVM_GETITEMTEXTA:
      return GetItemText(hWnd, index, (LVITEMA*)lParam);
    case LVM_SETITEMSTATE: {
      if (lParam == 0) return FALSE;
      const LVITEMA* item = (const LVITEMA*)lParam;
      SetRowState(hWnd, index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return index >= 0 && index < (int)state.rows.size() ? (LRESULT)(state.rows[(size_t)index].state & (UINT)lParam)
                                                          : 0;
    case LVM_GETNEXTITEM:
      return NextItem(hWnd, index, (UINT)lParam);
    case LVM_DELETEITEM:
      if (index < 0 || index >= (int)state.rows.size()) return FALSE;
      // No selection index needs correcting here, because each row carries its own state.
      state.rows.erase(state.rows.begin() + index);
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    case LVM_DELETEALLITEMS:
      state.rows.clear();
      state.top = 0;
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    case LVM_GETITEMRECT:
      return ItemRect(hWnd, index, (RECT*)lParam);
    case LVM_GETSUBITEMRECT:
      return SubItemRect(hWnd, index, (RECT*)lParam);
    case LVM_HITTEST:
      return HitTest(hWnd, (LVHITTESTINFO*)lParam);
    case LVM_INSERTCOLUMNA:
      return InsertColumn(hWnd, index, (const LVCOLUMNA*)lParam);
    case LVM_DELETECOLUMN:
      return SendMessageA(state.header, HDM_DELETEITEM, wParam, 0);
    case LVM_GETCOLUMNWIDTH:
      return ColumnWidth(hWnd, index);
    case LVM_SETCOLUMNWIDTH: {
      HDITEMA item = {};
      item.mask = HDI_WIDTH;
      // The low word is read as a signed number. HeaderSet also invalidates its parent, which is
      // this list, so no repaint is asked for here.
      item.cxy = (int)(short)LOWORD(lParam);
      return SendMessageA(state.header, HDM_SETITEMA, wParam, (LPARAM)&item);
    }
    case LVM_GETCOLUMNA: {
      LVCOLUMNA* column = (LVCOLUMNA*)lParam;
      if (column == nullptr) return FALSE;
      HDITEMA item = {};
      // Text is requested only if the caller wants it, since pszText and cchTextMax are otherwise
      // not meant to be used. Width and format are returned whatever the mask says.
      item.mask = HDI_WIDTH | HDI_FORMAT | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
      item.pszText = column->pszText;
      item.cchTextMax = column->cchTextMax;
      if (!SendMessageA(state.header, HDM_GETITEMA, wParam, (LPARAM)&item)) return FALSE;
      column->cx = item.cxy;
      column->fmt = item.fmt;
      return TRUE;
    }
    case LVM_GETTOPINDEX:
      return state.top;
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage(hWnd);
    case LVM_ENSUREVISIBLE:
      if (index < 0 || index >= (int)state.rows.size()) return FALSE;
      if (index < state.top) state.top = index;
      // Scrolls down just far enough to make the row the last whole one: 12 rows per page and
      // index 20 give top 20 - 12 + 1 = 9, so rows 9 to 20 show.
      if (index >= state.top + CountPerPage(hWnd)) state.top = std::max(0, index - CountPerPage(hWnd) + 1);
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    case LVM_SCROLL: {
      // lParam is a distance in pixels, while the list scrolls by whole rows. The division drops
      // the rest: with rows of 14, 30 pixels move 2 rows and 10 pixels move none.
      int rows = (int)lParam / RowHeight(hWnd);
      // Scrolling can go on until the last row stands at the top; an empty list stays at 0.
      state.top = std::clamp(state.top + rows, 0, std::max(0, (int)state.rows.size() - 1));
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      Click(hWnd, lParam);
      return 0;
    case WM_SETFONT:
      state.font = (HFONT)wParam;
      // The header draws its labels with its own font setting, so it must be given the same font.
      // Its height is derived from the list's font, which is why it is placed again afterwards.
      SendMessageA(state.header, WM_SETFONT, wParam, lParam);
      PlaceHeader(hWnd);
      return 0;
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // The header keeps its own entry in a separate table and drops it in its own WM_NCDESTROY.
      // Here `state` must not be used after this line.
      Lists().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

const bool kListRegistered = pfctl::RegisterControlClass(WC_LISTVIEWA, ListViewProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
