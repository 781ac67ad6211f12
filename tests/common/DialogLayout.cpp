// The overlap check of dialog templates.
#include "DialogLayout.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace {

const int kClosedComboHeight = 14;  // dialog units of a drop-down combo box's edit part
// A group box's frame runs through the middle of its caption's line, half a line (8 units) below its top.
const int kGroupLine = 4;

struct Box {
  int left, top, right, bottom;
  bool contains(const Box& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  // Inside the frame, below the line its top edge draws.
  bool holds(const Box& other) const { return contains(other) && other.top > top + kGroupLine; }
  bool overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

bool IsClass(const PfDialogItemTemplate& item, const char* name) {
  std::string upper = item.className;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  std::string wanted = name;
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), ::toupper);
  return upper == wanted;
}

bool IsGroupBox(const PfDialogItemTemplate& item) {
  return IsClass(item, "BUTTON") && (item.style & 0xF) == BS_GROUPBOX;
}

Box BoxOf(const PfDialogItemTemplate& item) {
  int height = item.cy;
  const DWORD comboKind = item.style & 0x3;
  if (IsClass(item, "COMBOBOX") && (comboKind == CBS_DROPDOWN || comboKind == CBS_DROPDOWNLIST))
    height = std::min<int>(height, kClosedComboHeight);
  return Box{item.x, item.y, item.x + item.cx, item.y + height};
}

// Two pictures of one place, shown one at a time (the Options tab switches them).
bool IsAlternate(const PfDialogItemTemplate& a, const PfDialogItemTemplate& b) {
  return IsClass(a, "STATIC") && IsClass(b, "STATIC") && (a.style & SS_TYPEMASK) == SS_BITMAP &&
         (b.style & SS_TYPEMASK) == SS_BITMAP && a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

std::string NameOf(const PfDialogItemTemplate& item) {
  return item.className + " " + std::to_string(item.id) + " \"" + item.text + "\"";
}

}  // namespace

std::vector<std::string> OverlappingControls(const PfDialogTemplate& dialog) {
  std::vector<std::string> found;
  const std::vector<PfDialogItemTemplate>& items = dialog.items;
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      const PfDialogItemTemplate &a = items[i], &b = items[j];
      if (IsClass(a, UPDOWN_CLASS) || IsClass(b, UPDOWN_CLASS)) continue;
      const Box boxA = BoxOf(a), boxB = BoxOf(b);
      if (!boxA.overlaps(boxB)) continue;
      if ((IsGroupBox(a) && boxA.holds(boxB)) || (IsGroupBox(b) && boxB.holds(boxA))) continue;
      if (IsAlternate(a, b)) continue;
      found.push_back(dialog.id.Describe() + " " + dialog.caption + ": " + NameOf(a) + " / " + NameOf(b));
    }
  }
  return found;
}
