// What the Word server keeps of a document: its characters (UTF-16 units, as Word counts positions) each with its
// font, inline pictures standing in the text as one character each, comments anchored to ranges, and the
// selection. Paragraphs end with a paragraph mark ('\r'); the last one can never be deleted.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ooxml.h"

namespace office {

// Word's constants that the server reads (WdUnits, WdMovementType, WdSaveOptions, WdColor).
constexpr long wdCharacter = 1;
constexpr long wdWord = 2;
constexpr long wdParagraph = 4;
constexpr long wdLine = 5;
constexpr long wdMove = 0;
constexpr long wdExtend = 1;
constexpr long wdDoNotSaveChanges = 0;
constexpr long wdSaveChanges = -1;
constexpr long wdPromptToSaveChanges = -2;
constexpr long wdColorAutomatic = -16777216;
constexpr long wdToggle = 9999998;

constexpr char16_t kParagraphMark = u'\r';
constexpr char16_t kPictureMark = u'\x0001';  // where an inline picture stands in the text, as Word marks it
constexpr char16_t kLineBreak = u'\v';

struct WordFont {
  std::string name = "Times New Roman";
  std::string eastAsianName = u8"宋体";
  double size = 10.5;  // points: the Chinese Normal style's 五号
  long color = wdColorAutomatic;
  bool bold = false;
  bool italic = false;
  auto Key() const { return std::tie(name, eastAsianName, size, color, bold, italic); }
  bool operator<(const WordFont& other) const { return Key() < other.Key(); }
  bool operator==(const WordFont& other) const { return Key() == other.Key(); }
};

// The width between the margins of the page the documents are written on (A4, 1.25" margins), at 96 dpi: Word
// shrinks a wider picture to it as the picture is inserted.
constexpr int kTextWidthPixels = 553;

struct WordPicture {
  std::string bytes;
  std::string extension;                  // "png", "jpeg", "gif", "bmp"
  int widthPixels = 0, heightPixels = 0;  // as shown in the document
};

struct WordChar {
  char16_t unit;
  int font = 0;      // index in the document's font table
  int picture = -1;  // index in the pictures, for a kPictureMark
};

struct WordComment {
  long start = 0, end = 0;  // the commented range of the text
  std::string author;
  std::string initials;
  std::string text;  // UTF-8
};

// A part of the file read that the model does not hold, written back unchanged.
struct WordCarriedPart {
  std::string name;         // in the package, without a leading '/'
  std::string contentType;  // as the file declared it
  std::string bytes;
};

// What a document read from a file brings along besides its text: the parts, relationships and section
// properties that are written back as they were, and what would be lost by a save (tables, fields...).
struct WordCarried {
  std::vector<WordCarriedPart> parts;
  // The relationships of the file read that the model does not make itself (styles, settings, headers...).
  std::vector<Relationship> packageRelationships, documentRelationships;
  std::string sectionProperties;  // the body's w:sectPr as XML, empty for a new document
  std::vector<std::string> unkept;
};

class WordDocument {
 public:
  WordDocument();

  std::string hostPath;  // empty until saved or opened
  std::string name;      // "文档1" for a new document, else the file name
  bool dirty = false;
  // The selection runs from its anchor to its active end, which the moves with wdExtend carry.
  long anchor = 0, active = 0;
  WordFont typingFont;  // the font of text typed at a collapsed selection
  WordCarried carried;

  long SelectionStart() const { return std::min(anchor, active); }
  long SelectionEnd() const { return std::max(anchor, active); }
  void Collapse(long position) { anchor = active = position; }

  const std::vector<WordChar>& Text() const { return text_; }
  const std::vector<WordFont>& Fonts() const { return fonts_; }
  const std::vector<WordPicture>& Pictures() const { return pictures_; }
  std::vector<WordComment>& Comments() { return comments_; }
  const std::vector<WordComment>& Comments() const { return comments_; }
  long Length() const { return static_cast<long>(text_.size()); }
  // The last position a selection may reach: before the final paragraph mark.
  long LastPosition() const { return Length() - 1; }

  int InternFont(const WordFont& font);
  // Replaces [start, end) with the units given in one font (pictures: picture >= 0 with a single kPictureMark);
  // comments after the change move with the text.
  void Replace(long start, long end, const std::u16string& units, int font, int picture = -1);
  int AddPicture(WordPicture picture);
  void SetFont(long start, long end, const std::function<void(WordFont&)>& edit);
  std::u16string Units(long start, long end) const;

  // Used by the reader: appends one unit at the end, before the final paragraph mark.
  void AppendForReading(char16_t unit, const WordFont& font, int picture = -1);

 private:
  std::vector<WordChar> text_;
  std::vector<WordFont> fonts_;
  std::map<WordFont, int> fontIndex_;
  std::vector<WordPicture> pictures_;
  std::vector<WordComment> comments_;
};

bool SaveDocx(const WordDocument& document, const std::string& hostPath, std::string& reason);
bool LoadDocx(const std::string& hostPath, WordDocument& document, std::string& reason);

// Whether every word of the text is in the dictionary (words in capitals or with digits are left out, as Word
// leaves them out by default); false with a reason when the dictionary cannot be loaded.
bool SpellingIsCorrect(const std::string& utf8, bool& correct, std::string& reason);
// Spelling, and no word written twice in a row.
bool GrammarIsCorrect(const std::string& utf8, bool& correct, std::string& reason);

}  // namespace office
