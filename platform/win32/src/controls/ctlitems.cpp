// The item list of list boxes and combo boxes.
#include "ctlitems.h"

#include <cstring>

namespace pfctl {

namespace {

// Windows compares list items with the user's locale; case is ignored for the ASCII letters of our texts.
int CompareNoCase(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b); }

// A text shorter than the prefix is refused before the cut, and the cut part then goes through the
// same comparison as an exact search. An empty prefix matches every text.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  return CompareNoCase(text.substr(0, length), prefix) == 0;
}

}  // namespace

// Sorted adding walks past every item that compares less or equal, so a duplicate lands behind its
// equals: adding "B" to "a", "b", "c" stops at "c" and returns 2.
int ItemList::Add(const char* text, bool sorted) {
  size_t at = items_.size();
  if (sorted) {
    at = 0;
    while (at < items_.size() && CompareNoCase(items_[at].text, text) <= 0) ++at;
  }
  items_.insert(items_.begin() + (std::ptrdiff_t)at, ListItem{text != nullptr ? text : "", 0});
  return (int)at;
}

int ItemList::Insert(int index, const char* text) {
  if (index < -1 || index > Count()) return -1;
  if (index == -1) index = Count();
  items_.insert(items_.begin() + index, ListItem{text != nullptr ? text : "", 0});
  return index;
}

bool ItemList::Remove(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int ItemList::Find(int after, const char* text, bool exact) const {
  if (text == nullptr || items_.empty()) return -1;
  int start = Valid(after) ? after + 1 : 0;
  for (int step = 0; step < Count(); ++step) {
    // The modulo wraps the search round, so the item at `after` is tried last: with 3 items and
    // `after` 1 the order is 2, 0, 1.
    int index = (start + step) % Count();
    const std::string& item = items_[(size_t)index].text;
    if (exact ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) return index;
  }
  return -1;
}

int ItemList::CopyText(int index, char* buffer) const {
  if (!Valid(index)) return -1;
  const std::string& text = items_[(size_t)index].text;
  // No size is passed in, so the caller's buffer must hold the length plus one byte.
  if (buffer != nullptr) std::memcpy(buffer, text.c_str(), text.size() + 1);
  return (int)text.size();
}

}  // namespace pfctl
