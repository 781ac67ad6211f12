// The item list that list boxes and combo boxes share: texts with their item data, kept in order or sorted
// without regard to case, with the prefix and exact searches of LB_FINDSTRING and CB_FINDSTRING.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace pfctl {

struct ListItem {
  std::string text;
  ULONG_PTR data = 0;
};

class ItemList {
 public:
  int Count() const { return (int)items_.size(); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const ListItem& At(int index) const { return items_[(size_t)index]; }
  ListItem& At(int index) { return items_[(size_t)index]; }

  // Appends, or inserts in order when sorted; the index it went to.
  int Add(const char* text, bool sorted);
  // At the index (-1: at the end); -1 when the index is past the end.
  int Insert(int index, const char* text);
  bool Remove(int index);
  void Clear() { items_.clear(); }
  // The first item after `after` (-1: from the start), wrapping round, whose text begins with (or, exact, equals)
  // the text without regard to case; -1 when none does.
  int Find(int after, const char* text, bool exact) const;
  // Copies an item's text with its terminator; the length, or -1 for an index out of range.
  int CopyText(int index, char* buffer) const;

 private:
  std::vector<ListItem> items_;
};

}  // namespace pfctl
