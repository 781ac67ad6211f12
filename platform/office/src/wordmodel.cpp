// The Word document model: text edits that keep comments attached, fonts of ranges, pictures.
#include <functional>

#include "wordmodel.h"

namespace office {

// Holds the text as one array of units, each pointing into shared tables of fonts and pictures.
// Fonts are interned: the tables only grow, so an index once given stays valid, and index 0 is the
// default font. Edits go through Replace, which keeps the final paragraph mark and shifts the
// comments.
WordDocument::WordDocument() {
  fonts_.push_back(WordFont());
  fontIndex_.emplace(WordFont(), 0);
  text_.push_back({kParagraphMark, 0, -1});
}

int WordDocument::InternFont(const WordFont& font) {
  auto found = fontIndex_.find(font);
  if (found != fontIndex_.end()) return found->second;
  int index = static_cast<int>(fonts_.size());
  fonts_.push_back(font);
  fontIndex_.emplace(font, index);
  return index;
}

void WordDocument::Replace(long start, long end, const std::u16string& units, int font, int picture) {
  start = std::max(0L, std::min(start, LastPosition()));
  // A reversed range becomes empty at start, and neither end can pass the final paragraph mark.
  end = std::max(start, std::min(end, LastPosition()));
  text_.erase(text_.begin() + start, text_.begin() + end);
  std::vector<WordChar> inserted;
  for (char16_t unit : units) inserted.push_back({unit, font, unit == kPictureMark ? picture : -1});
  text_.insert(text_.begin() + start, inserted.begin(), inserted.end());
  const long removed = end - start, added = static_cast<long>(units.size());
  // Replacing [2, 4) with five units moves a comment at 6 to 9; an end inside the range falls back
  // to 2. The selection is left to the caller.
  auto shift = [&](long& position) {
    if (position >= end)
      position += added - removed;
    else if (position > start)
      position = start;
  };
  for (WordComment& comment : comments_) {
    shift(comment.start);
    shift(comment.end);
  }
  dirty = true;
}

int WordDocument::AddPicture(WordPicture picture) {
  pictures_.push_back(std::move(picture));
  return static_cast<int>(pictures_.size() - 1);
}

void WordDocument::SetFont(long start, long end, const std::function<void(WordFont&)>& edit) {
  for (long at = start; at < end && at < Length(); ++at) {
    // Edits a copy, because other characters may share this table entry.
    WordFont font = fonts_[static_cast<size_t>(text_[static_cast<size_t>(at)].font)];
    edit(font);
    text_[static_cast<size_t>(at)].font = InternFont(font);
  }
  dirty = true;
}

std::u16string WordDocument::Units(long start, long end) const {
  std::u16string units;
  for (long at = std::max(0L, start); at < end && at < Length(); ++at) units += text_[static_cast<size_t>(at)].unit;
  return units;
}

void WordDocument::AppendForReading(char16_t unit, const WordFont& font, int picture) {
  text_.insert(text_.end() - 1, {unit, InternFont(font), picture});
}

}  // namespace office
