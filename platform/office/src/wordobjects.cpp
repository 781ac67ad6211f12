// The Word server's automation objects: the application, its Documents collection, documents, the selection with
// its font, inline shapes, ranges and comments, and the class that CoCreateInstance of "Word.Application" makes.
#include <pfautomation.h>
#include <pfcom.h>
#include <pflog.h>
#include <pfoffice.h>
#include <pfpath.h>
#include <pftext.h>
#include <stb_image.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dispatch.h"
#include "wordmodel.h"

namespace office {

namespace {

// Exposes Word documents held in memory to automation clients as a tree of COM objects that starts
// at the application. Each object lists its members in a static table and handles them in Call,
// where the index is the position in that table, so the enums must keep the table's order. The
// objects share one session, which owns the open documents and knows the active one. The
// selection, its font and the inline shape collection look up the active document at each call,
// while ranges, comment collections and document objects stay bound to the document they were made
// for.
const Param kOptionalAny{ArgType::Any, true};
const Param kOptionalLong{ArgType::Long, true};

// State shared by the objects of one application, which keep it alive through their shared
// pointers. The documents list owns the open documents in the order they were opened; active is
// weak, so it points at one of them without keeping a closed document in memory.
struct WordSession {
  static constexpr const char* kProgramName = "Microsoft Word";
  bool running = true;
  bool visible = false;
  int documentsAdded = 0;
  std::string userName;
  std::vector<std::shared_ptr<WordDocument>> documents;
  std::weak_ptr<WordDocument> active;

  std::shared_ptr<WordDocument> ActiveDocument() const {
    std::shared_ptr<WordDocument> document = active.lock();
    if (!document)
      throw AutomationError{"This command is not available because no document is open.",
                            static_cast<HRESULT>(0x800A1098)};
    return document;
  }
};

typedef SessionObject<WordSession> WordObject;

// Converts the path to GBK for PfHostPath, which fills hostPath by reference. An empty path is
// refused before the lookup. The code after Raise counts on Raise leaving by an exception.
std::string HostPathOf(const std::string& utf8Path) {
  std::string hostPath;
  if (utf8Path.empty() || !PfHostPath(Utf8ToGbk(utf8Path).c_str(), hostPath))
    Raise("The file name or path is not valid: " + utf8Path);
  return hostPath;
}

// Refuses a text that a document cannot hold: control characters other than tabs, line ends and the line break.
void CheckDocumentText(const std::string& utf8) {
  // The check runs on a copy, so the text itself is not altered. U+0001 is refused with the other
  // control characters, which keeps typed text from containing a kPictureMark that has no picture
  // behind it.
  std::u16string units = Utf8ToWide(utf8);
  // XML 1.0 does not allow the vertical tab, so the line break is turned into a space to let it
  // pass.
  std::replace(units.begin(), units.end(), kLineBreak, u' ');
  if (!PfIsXmlText(units.data(), units.size()))
    Raise("The text holds a control character that a document cannot hold.");
}

// A save-changes argument: True, False or a WdSaveOptions value; left out, Word asks.
long SaveOption(const Arguments& args, size_t index) {
  if (!args.Has(index)) return wdPromptToSaveChanges;
  const VARIANT& given = args.Raw(index);
  if (given.vt == VT_BOOL) return given.boolVal ? wdSaveChanges : wdDoNotSaveChanges;
  VARIANT number;
  VariantInit(&number);
  // Types other than Boolean are converted to an integer: the string "0" becomes 0, which is
  // wdDoNotSaveChanges, while a text that is not a number is a type mismatch.
  if (FAILED(VariantChangeType(&number, &given, 0, VT_I4)))
    throw AutomationError{"Type mismatch.", DISP_E_TYPEMISMATCH};
  if (number.lVal != wdSaveChanges && number.lVal != wdDoNotSaveChanges && number.lVal != wdPromptToSaveChanges)
    Raise("The requested member of the collection does not exist.");
  return number.lVal;
}

// A document read from a file is not saved over it without what this Word does not keep of it.
void CheckNothingUnkeptIsLost(const WordDocument& document) {
  if (document.carried.unkept.empty()) return;
  std::string what;
  for (const std::string& item : document.carried.unkept) what += (what.empty() ? "" : ", ") + item;
  Raise("Word cannot save over " + document.name + ": it holds what this Word cannot keep (" + what + ").");
}

// A document never saved asks for its file name, as Word's Save As dialog does.
void SaveDocument(WordDocument& document) {
  if (document.hostPath.empty()) {
    PfRequest request;
    request.kind = PF_ASK_SAVEFILE;
    request.key = Utf8ToGbk(u8"另存为");
    request.text = Utf8ToGbk(document.name + ".docx");
    request.choices = {Utf8ToGbk(u8"Word 文档") + "|*.docx"};
    if (!PfAutomationAsk(request)) Raise("Command failed");  // the dialog was cancelled
    document.hostPath = HostPathOf(PfGbkToUtf8(request.answer));
  }
  // Checked before SaveDocx writes anything, so a refused save leaves the file on disk as it was.
  CheckNothingUnkeptIsLost(document);
  std::string reason;
  if (!SaveDocx(document, document.hostPath, reason)) Raise("Word cannot save this file: " + reason);
  // Reached only when SaveDocx succeeded; after a failed save the document stays dirty and will be
  // asked about again on closing.
  document.dirty = false;
}

// Closes a document as Word does with the save option given: unchanged documents close at once.
void CloseDocument(WordSession& session, const std::shared_ptr<WordDocument>& document, long option) {
  // Asks only about unsaved changes, and only when the caller left the choice open. The answer
  // turns option into a plain save or discard, so the code below has two cases left.
  if (document->dirty && option == wdPromptToSaveChanges) {
    PfRequest request;
    request.kind = PF_ASK_MESSAGEBOX;
    request.key = "Microsoft Word";
    request.text = Utf8ToGbk(u8"是否将更改保存到“" + document->name + u8"”中？");
    request.choices = {"IDYES", "IDNO", "IDCANCEL"};
    // A request that gets no answer counts as Save, so changes are not dropped silently. Any
    // answer other than IDCANCEL and IDNO saves as well.
    std::string answer = PfAutomationAsk(request) ? request.answer : "IDYES";  // Save is the default button
    if (answer == "IDCANCEL") Raise("Command failed");
    option = answer == "IDNO" ? wdDoNotSaveChanges : wdSaveChanges;
  }
  // SaveDocument can raise, for a failed write or a cancelled file dialog; the document then stays
  // in the list with its changes.
  if (document->dirty && option == wdSaveChanges) SaveDocument(*document);
  auto& documents = session.documents;
  documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
  if (session.active.lock() == document)
    session.active = documents.empty() ? std::weak_ptr<WordDocument>() : documents.back();
}

// A start and an end that are fixed when the object is made. The text is read from the document at
// each call, so it shows what stands at these positions then. Other objects recognise this class
// by dynamic_cast and compare Document() with their own document before they use the positions.
class WordRange final : public WordObject {
 public:
  WordRange(std::shared_ptr<WordSession> session, std::shared_ptr<WordDocument> document, long start, long end)
      : WordObject(std::move(session)), document_(std::move(document)), start_(start), end_(end) {}

  std::shared_ptr<WordDocument> Document() const { return document_; }
  long Start() const { return start_; }
  long End() const { return end_; }

 private:
  enum { StartMember, EndMember, Text };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Start", MemberKind::ReadOnly, {}}, {"End", MemberKind::ReadOnly, {}}, {"Text", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments&, VARIANT* result) override {
    if (index == StartMember) ReturnLong(result, start_);
    if (index == EndMember) ReturnLong(result, end_);
    if (index == Text) {
      std::u16string units = document_->Units(start_, end_);
      ReturnText(result, WideToUtf8(units.data(), static_cast<int>(units.size())));
    }
    return S_OK;
  }

  std::shared_ptr<WordDocument> document_;
  long start_, end_;
};

// Holds no font of its own. At an insertion point it reads and writes the document's typing font;
// with text selected it reads and writes the fonts of the characters, and the typing font stays as
// it is.
class WordFontObject final : public WordObject {
 public:
  explicit WordFontObject(std::shared_ptr<WordSession> session) : WordObject(std::move(session)) {}

 private:
  enum { Name, Size, Color, Bold, Italic };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Name", MemberKind::ReadWrite, {}, ArgType::Text},
                                        {"Size", MemberKind::ReadWrite, {}, ArgType::Double},
                                        {"Color", MemberKind::ReadWrite, {}, ArgType::Long},
                                        {"Bold", MemberKind::ReadWrite, {}, ArgType::Long},
                                        {"Italic", MemberKind::ReadWrite, {}, ArgType::Long}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    std::shared_ptr<WordDocument> document = session_->ActiveDocument();
    const long start = document->SelectionStart(), end = document->SelectionEnd();
    if (!put) {
      // A selection with mixed fonts reports the font of its first character. In that case start
      // is below end, and so inside the text.
      const WordFont font =
          start == end ? document->typingFont
                       : document->Fonts()[static_cast<size_t>(document->Text()[static_cast<size_t>(start)].font)];
      if (index == Name) ReturnText(result, font.name);
      if (index == Size) ReturnDouble(result, font.size);
      if (index == Color) ReturnLong(result, font.color);
      if (index == Bold) ReturnLong(result, font.bold ? -1 : 0);  // Word's True
      if (index == Italic) ReturnLong(result, font.italic ? -1 : 0);
      return S_OK;
    }
    // Values are checked before edit runs, since SetFont applies it character by character and a
    // raise halfway would leave the selection half changed.
    if (index == Size && (args.Double(0) < 1 || args.Double(0) > 1638)) Raise("Value out of range");
    if (index == Name) CheckDocumentText(args.Text(0));
    // Changes one property and leaves the rest of the font as it was, so a mixed selection keeps
    // its other differences. The same function serves the typing font and, through SetFont, each
    // selected character.
    auto edit = [&](WordFont& font) {
      switch (index) {
        case Name:
          font.name = font.eastAsianName = args.Text(0);
          break;
        case Size:
          font.size = args.Double(0);
          break;
        case Color:
          font.color = args.Long(0);
          break;
        case Bold:
          // wdToggle inverts the font at hand, and SetFont calls this once per character, so each
          // character flips by its own state. Other values count as true when nonzero, which
          // accepts both 1 and -1.
          font.bold = args.Long(0) == wdToggle ? !font.bold : args.Long(0) != 0;
          break;
        case Italic:
          font.italic = args.Long(0) == wdToggle ? !font.italic : args.Long(0) != 0;
          break;
      }
    };
    // At an insertion point the font is what the next typed text takes.
    if (start == end)
      edit(document->typingFont);
    else
      document->SetFont(start, end, edit);
    return S_OK;
  }
};

// Reports the size a picture was given when it was inserted. Pixels at 96 dpi become points at 72
// per inch by the factor 0.75: a width of 553 pixels is 414.75 points.
class InlineShapeObject final : public WordObject {
 public:
  InlineShapeObject(std::shared_ptr<WordSession> session, int widthPixels, int heightPixels)
      : WordObject(std::move(session)), width_(widthPixels * 0.75), height_(heightPixels * 0.75) {}

 private:
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Width", MemberKind::ReadOnly, {}}, {"Height", MemberKind::ReadOnly, {}}};
    return members;
  }
  HRESULT Call(size_t index, bool, const Arguments&, VARIANT* result) override {
    ReturnDouble(result, index == 0 ? width_ : height_);
    return S_OK;
  }

  double width_, height_;  // points
};

bool ReadFile(const std::string& hostPath, std::string& bytes) {
  std::ifstream file(hostPath, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  bytes = contents.str();
  return true;
}

// Tells the format from the leading bytes and not from the file name. compare clamps its length to
// the string, so data shorter than a signature does not match it and cannot be read past its end.
// The result is empty for an unknown format.
std::string PictureExtension(const std::string& bytes) {
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "png";
  if (bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) return "jpeg";
  if (bytes.compare(0, 4, "GIF8") == 0) return "gif";
  if (bytes.compare(0, 2, "BM") == 0) return "bmp";
  return std::string();
}

class InlineShapesObject final : public WordObject {
 public:
  explicit InlineShapesObject(std::shared_ptr<WordSession> session) : WordObject(std::move(session)) {}

 private:
  enum { AddPicture, Count };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"AddPicture",
         MemberKind::Method,
         {{ArgType::Text}, {ArgType::Bool, true}, {ArgType::Bool, true}, {ArgType::Object, true}}},
        {"Count", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    std::shared_ptr<WordDocument> document = session_->ActiveDocument();
    if (index == Count) {
      ReturnLong(result, static_cast<LONG>(document->Pictures().size()));
      return S_OK;
    }
    // A link is accepted when the picture is also to be saved with the document; it is then
    // embedded like any other picture.
    if (args.Bool(1) && !args.Bool(2))
      Raise("Linked pictures are not available here: the picture must be saved with the document.");
    WordPicture picture;
    std::string path = HostPathOf(args.Text(0));
    if (!ReadFile(path, picture.bytes)) Raise("The file " + args.Text(0) + " cannot be found.");
    picture.extension = PictureExtension(picture.bytes);
    int components = 0;
    // stbi_info_from_memory reads the size from the header and does not decode the pixels. The
    // signature test comes first, so formats that stb_image knows but PictureExtension does not
    // are refused.
    if (picture.extension.empty() || !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(picture.bytes.data()),
                                                            static_cast<int>(picture.bytes.size()),
                                                            &picture.widthPixels, &picture.heightPixels, &components))
      Raise("Word cannot read the picture " + args.Text(0) + ".");
    if (picture.widthPixels > kTextWidthPixels) {
      // Keeps the proportions: 1106 by 800 pixels becomes 553 by 400. The height has to be
      // computed before the width is overwritten. Integer division gives 0 for a very flat
      // picture, which max raises to 1.
      picture.heightPixels = std::max(1, picture.heightPixels * kTextWidthPixels / picture.widthPixels);
      picture.widthPixels = kTextWidthPixels;
    }
    long start = document->SelectionStart(), end = document->SelectionEnd();
    if (args.Has(3)) PlaceOfRange(args.Object(3), document, start, end);
    // Copied now because picture is moved away in the Replace call below.
    const int width = picture.widthPixels, height = picture.heightPixels;
    int font = document->InternFont(document->typingFont);
    // AddPicture yields the index that the inserted mark carries; as an argument it runs before
    // Replace changes the text.
    document->Replace(start, end, std::u16string(1, kPictureMark), font, document->AddPicture(std::move(picture)));
    document->Collapse(start + 1);
    ReturnObject(result, new InlineShapeObject(session_, width, height));
    return S_OK;
  }

  // Overwrites start and end with the range's positions. The cast gives null for any other kind of
  // object, and positions from another document would mean nothing here.
  static void PlaceOfRange(IDispatch* object, const std::shared_ptr<WordDocument>& document, long& start, long& end) {
    auto* range = dynamic_cast<WordRange*>(object);
    if (!range || range->Document() != document) Raise("The range is not in this document.");
    start = range->Start();
    end = range->End();
  }
};

class CommentObject final : public WordObject {
 public:
  CommentObject(std::shared_ptr<WordSession> session, std::string author)
      : WordObject(std::move(session)), author_(std::move(author)) {}

 private:
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Author", MemberKind::ReadOnly, {}}};
    return members;
  }
  HRESULT Call(size_t, bool, const Arguments&, VARIANT* result) override {
    ReturnText(result, author_);
    return S_OK;
  }

  std::string author_;
};

class CommentsObject final : public WordObject {
 public:
  CommentsObject(std::shared_ptr<WordSession> session, std::shared_ptr<WordDocument> document)
      : WordObject(std::move(session)), document_(std::move(document)) {}

 private:
  enum { Add, Count };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Add", MemberKind::Method, {{ArgType::Object}, {ArgType::Text, true}}},
                                        {"Count", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    if (index == Count) {
      ReturnLong(result, static_cast<LONG>(document_->Comments().size()));
      return S_OK;
    }
    auto* range = dynamic_cast<WordRange*>(args.Object(0));
    if (!range || range->Document() != document_) Raise("The range is not in this document.");
    WordComment comment;
    comment.start = range->Start();
    comment.end = range->End();
    comment.author = session_->userName;
    comment.initials = session_->userName.substr(0, 1);
    comment.text = args.Text(1);
    // Checked before push_back, so a refused text adds no comment and leaves the dirty flag alone.
    CheckDocumentText(comment.text);
    document_->Comments().push_back(comment);
    document_->dirty = true;
    ReturnObject(result, new CommentObject(session_, comment.author));
    return S_OK;
  }

  std::shared_ptr<WordDocument> document_;
};

// Edits go through WordDocument::Replace, which does not move the selection, so each edit has to
// collapse it to the right place afterwards. Moves end in Place, which also updates the typing
// font.
class SelectionObject final : public WordObject {
 public:
  explicit SelectionObject(std::shared_ptr<WordSession> session) : WordObject(std::move(session)) {}

 private:
  enum {
    TypeText,
    TypeBackspace,
    Delete,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    Font,
    InlineShapes,
    Range,
    Start,
    End,
    Text
  };
  const MemberTable& Members() const override {
    static const std::vector<Param> move = {kOptionalLong, kOptionalLong, kOptionalLong};
    static const MemberTable members = {{"TypeText", MemberKind::Method, {{ArgType::Text}}},
                                        {"TypeBackspace", MemberKind::Method, {}},
                                        {"Delete", MemberKind::Method, {kOptionalLong, kOptionalLong}},
                                        {"MoveLeft", MemberKind::Method, move},
                                        {"MoveRight", MemberKind::Method, move},
                                        {"MoveUp", MemberKind::Method, move},
                                        {"MoveDown", MemberKind::Method, move},
                                        {"Font", MemberKind::ReadOnly, {}},
                                        {"InlineShapes", MemberKind::ReadOnly, {}},
                                        {"Range", MemberKind::ReadOnly, {}},
                                        {"Start", MemberKind::ReadOnly, {}},
                                        {"End", MemberKind::ReadOnly, {}},
                                        {"Text", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    std::shared_ptr<WordDocument> document = session_->ActiveDocument();
    switch (index) {
      case TypeText:
        CheckDocumentText(args.Text(0));
        Type(*document, args.Text(0));
        return S_OK;
      case TypeBackspace:
        Backspace(*document);
        return S_OK;
      case Delete:
        ReturnLong(result, DeleteUnits(*document, args.Long(0, wdCharacter), args.Long(1, 1)));
        return S_OK;
      case MoveLeft:
      case MoveRight:
        ReturnLong(result, MoveCharacters(*document, index == MoveLeft ? -1 : 1, args));
        return S_OK;
      case MoveUp:
      case MoveDown:
        ReturnLong(result, MoveLines(*document, index == MoveUp ? -1 : 1, args));
        return S_OK;
      case Font:
        ReturnObject(result, new WordFontObject(session_));
        return S_OK;
      case InlineShapes:
        ReturnObject(result, new InlineShapesObject(session_));
        return S_OK;
      case Range:
        // The range takes the positions as they are now and does not follow later moves of the
        // selection.
        ReturnObject(result, new WordRange(session_, document, document->SelectionStart(), document->SelectionEnd()));
        return S_OK;
      case Start:
        ReturnLong(result, document->SelectionStart());
        return S_OK;
      case End:
        ReturnLong(result, document->SelectionEnd());
        return S_OK;
      case Text: {
        std::u16string units = document->Units(document->SelectionStart(), document->SelectionEnd());
        ReturnText(result, WideToUtf8(units.data(), static_cast<int>(units.size())));
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Line ends typed as "\r", "\n" or "\r\n" start new paragraphs.
  static void Type(WordDocument& document, const std::string& text) {
    std::u16string units;
    std::u16string given = Utf8ToWide(text);
    for (size_t i = 0; i < given.size(); ++i) {
      // In "\r\n" the "\r" is skipped and the "\n" becomes the paragraph mark, so "a\r\nb" gives
      // three units from four. A lone "\r" already is the mark and is copied as it stands.
      if (given[i] == u'\r' && i + 1 < given.size() && given[i + 1] == u'\n') continue;
      units += given[i] == u'\n' ? kParagraphMark : given[i];
    }
    const long start = document.SelectionStart();
    document.Replace(start, document.SelectionEnd(), units, document.InternFont(document.typingFont));
    // Advances by the units stored, not by the length given: typing "a\r\nb" at 0 leaves the
    // insertion point at 3.
    document.Collapse(start + static_cast<long>(units.size()));
  }

  static void Backspace(WordDocument& document) {
    long start = document.SelectionStart(), end = document.SelectionEnd();
    // A selection is deleted as it stands; an insertion point takes one unit before it. At
    // position 0 there is nothing to remove, and returning here leaves dirty as it was.
    if (start == end) {
      if (start == 0) return;
      --start;
    }
    document.Replace(start, end, std::u16string(), 0);
    document.Collapse(start);
  }

  // Returns how many units were deleted, except that a selection counts as 1 whatever its length,
  // and count is then ignored. A positive count deletes after the insertion point, a negative one
  // before it: at position 5, -2 removes [3, 5) and returns 2.
  static long DeleteUnits(WordDocument& document, long unit, long count) {
    if (unit != wdCharacter) Raise("Only characters can be deleted by count here.");
    long start = document.SelectionStart(), end = document.SelectionEnd();
    if (start != end) {
      document.Replace(start, end, std::u16string(), 0);
      document.Collapse(start);
      return 1;
    }
    long from = count >= 0 ? start : std::max(0L, start + count);
    // Stopping at LastPosition keeps the returned number true: when 10 units are asked for and 4
    // are left before the final mark, 4 are deleted and reported.
    long to = count >= 0 ? std::min(document.LastPosition(), start + count) : start;
    document.Replace(from, to, std::u16string(), 0);
    document.Collapse(from);
    return to - from;
  }

  // After a move the insertion point types in the font of the character before it, as Word does.
  static void FollowFont(WordDocument& document) {
    if (document.anchor != document.active) return;
    // At position 5 the font of character 4 is taken. At position 0 there is no character before,
    // so the first one serves; even an empty document has its final paragraph mark there.
    long at = document.active > 0 ? document.active - 1 : 0;
    document.typingFont = document.Fonts()[static_cast<size_t>(document.Text()[static_cast<size_t>(at)].font)];
  }

  // Extending leaves the anchor where it is, so the selection grows or shrinks with its active
  // end. FollowFont compares both ends and so has to run last.
  static void Place(WordDocument& document, long position, bool extend) {
    document.active = position;
    if (!extend) document.anchor = position;
    FollowFont(document);
  }

  static bool Extends(const Arguments& args) {
    long extend = args.Long(2, wdMove);
    if (extend != wdMove && extend != wdExtend) Raise("Bad parameter");
    return extend == wdExtend;
  }

  // Returns the units really moved, which may be fewer than asked for at either end of the text.
  // With [2, 5) selected in a longer text, a move right by 2 without extending collapses to 5 for
  // the first unit and goes on to 6 for the second.
  static long MoveCharacters(WordDocument& document, int direction, const Arguments& args) {
    if (args.Long(0, wdCharacter) != wdCharacter) Raise("Bad parameter");
    long count = args.Long(1, 1);
    const bool extend = Extends(args);
    long moved = 0;
    long position = document.active;
    // Without extending, a selection first collapses towards the move, which counts as one unit.
    if (!extend && document.anchor != document.active && count > 0) {
      position = direction < 0 ? document.SelectionStart() : document.SelectionEnd();
      --count;
      ++moved;
    }
    for (; count > 0; --count) {
      long next = position + direction;
      if (next < 0 || next > document.LastPosition()) break;
      position = next;
      ++moved;
    }
    Place(document, position, extend);
    return moved;
  }

  // Finds the first position of the paragraph: just after the previous mark, or 0. A position on a
  // paragraph mark belongs to the paragraph which that mark ends.
  static long ParagraphStart(const WordDocument& document, long position) {
    while (position > 0 && document.Text()[static_cast<size_t>(position - 1)].unit != kParagraphMark) --position;
    return position;
  }

  // Needs no bound of its own, because the text ends with a paragraph mark that Replace does not
  // remove; position must not lie past that mark.
  static long ParagraphMarkAt(const WordDocument& document, long position) {
    while (document.Text()[static_cast<size_t>(position)].unit != kParagraphMark) ++position;
    return position;
  }

  // Without a page layout, each paragraph is one line: moving up or down keeps the offset within the paragraph.
  static long MoveLines(WordDocument& document, int direction, const Arguments& args) {
    long unit = args.Long(0, wdLine);
    if (unit != wdLine && unit != wdParagraph) Raise("Bad parameter");
    const bool extend = Extends(args);
    long position = document.active, moved = 0;
    for (long count = args.Long(1, 1); count > 0; --count) {
      long start = ParagraphStart(document, position);
      // Moves by paragraph land on a paragraph's start, so they carry no offset. For lines the
      // offset is taken anew at each step, so a short paragraph on the way shortens it for the
      // rest of the move.
      long offset = unit == wdParagraph ? 0 : position - start;
      long target;
      if (direction < 0) {
        if (start == 0) break;
        // start - 1 is the mark that ends the previous paragraph, which leads to that paragraph's
        // start.
        target = ParagraphStart(document, start - 1);
      } else {
        long mark = ParagraphMarkAt(document, position);
        if (mark >= document.LastPosition()) break;
        target = mark + 1;
      }
      // A paragraph shorter than the offset stops the move at its mark. In "ab\rcdef\r", going up
      // from position 6 has offset 3; the paragraph above starts at 0 and has its mark at 2, so
      // the move ends at 2.
      position = std::min(target + offset, ParagraphMarkAt(document, target));
      ++moved;
    }
    Place(document, position, extend);
    return moved;
  }
};

// Shares ownership of its document, so members such as Name and Saved still answer after the
// document is closed.
class DocumentObject final : public WordObject {
 public:
  DocumentObject(std::shared_ptr<WordSession> session, std::shared_ptr<WordDocument> document)
      : WordObject(std::move(session)), document_(std::move(document)) {}

 private:
  enum { Close, Application, Comments, Name, FullName, Saved };
  const MemberTable& Members() const override {
    static const MemberTable members = {{"Close", MemberKind::Method, {kOptionalAny, kOptionalAny, kOptionalAny}},
                                        {"Application", MemberKind::ReadOnly, {}},
                                        {"Comments", MemberKind::ReadOnly, {}},
                                        {"Name", MemberKind::ReadOnly, {}},
                                        {"FullName", MemberKind::ReadOnly, {}},
                                        {"Saved", MemberKind::ReadOnly, {}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Close:
        // A closed document is no longer in the session's list, so a second Close raises here.
        if (std::find(session_->documents.begin(), session_->documents.end(), document_) == session_->documents.end())
          Raise("The object has been deleted.");
        CloseDocument(*session_, document_, SaveOption(args, 0));
        return S_OK;
      case Application:
        ReturnObject(result, NewApplication());
        return S_OK;
      case Comments:
        ReturnObject(result, new CommentsObject(session_, document_));
        return S_OK;
      case Name:
        ReturnText(result, document_->name);
        return S_OK;
      case FullName:
        ReturnText(result, document_->hostPath.empty() ? document_->name : document_->hostPath);
        return S_OK;
      case Saved:
        ReturnBool(result, !document_->dirty);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Defined further down, because WordApplication is not yet declared at this point.
  DispatchObject* NewApplication();

  std::shared_ptr<WordDocument> document_;
};

class DocumentsObject final : public WordObject {
 public:
  explicit DocumentsObject(std::shared_ptr<WordSession> session) : WordObject(std::move(session)) {}

 private:
  enum { Open, Add, Close, Count, Item };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Open", MemberKind::Method, {{ArgType::Text}, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny}},
        {"Add", MemberKind::Method, {kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny}},
        {"Close", MemberKind::Method, {kOptionalAny, kOptionalAny, kOptionalAny}},
        {"Count", MemberKind::ReadOnly, {}},
        {"Item", MemberKind::ReadOnly, {{ArgType::Long}}}};
    return members;
  }

  HRESULT Call(size_t index, bool, const Arguments& args, VARIANT* result) override {
    std::shared_ptr<WordDocument> document;
    switch (index) {
      case Open:
        document = OpenDocument(args.Text(0));
        break;
      case Add:
        if (args.Has(0)) Raise("Templates are not available here.");
        document = std::make_shared<WordDocument>();
        // The counter is raised first, so the first new document is number 1. Closing a document
        // does not lower it, so the next one is number 2 even when the first is gone.
        document->name = u8"文档" + std::to_string(++session_->documentsAdded);
        session_->documents.push_back(document);
        break;
      case Close: {
        const long option = SaveOption(args, 0);
        while (!session_->documents.empty()) CloseDocument(*session_, session_->documents.back(), option);
        return S_OK;
      }
      case Count:
        ReturnLong(result, static_cast<LONG>(session_->documents.size()));
        return S_OK;
      case Item: {
        LONG position = args.Long(0);
        // Positions count from 1: with two documents open, 1 and 2 are valid, and 2 gives
        // documents[1].
        if (position < 1 || static_cast<size_t>(position) > session_->documents.size()) return DISP_E_BADINDEX;
        ReturnObject(result, new DocumentObject(session_, session_->documents[static_cast<size_t>(position - 1)]));
        return S_OK;
      }
    }
    // Only Open and Add get here; the other members return inside the switch, so looking up a
    // document with Item does not make it active.
    session_->active = document;
    ReturnObject(result, new DocumentObject(session_, document));
    return S_OK;
  }

  // A path that is already open gives the document in memory with its unsaved edits, and the file
  // is not read again. Paths are compared as text after the conversion to a host path.
  std::shared_ptr<WordDocument> OpenDocument(const std::string& path) {
    std::string hostPath = HostPathOf(path);
    for (const auto& open : session_->documents)
      if (open->hostPath == hostPath) return open;
    auto document = std::make_shared<WordDocument>();
    std::string reason;
    if (!LoadDocx(hostPath, *document, reason)) Raise("Word cannot open " + path + ": " + reason);
    document->hostPath = hostPath;
    size_t slash = hostPath.find_last_of('/');
    document->name = hostPath.substr(slash == std::string::npos ? 0 : slash + 1);
    // Added only after LoadDocx succeeded, so a failed open leaves no half-read document in the
    // list.
    session_->documents.push_back(document);
    return document;
  }
};

class WordApplication final : public WordObject {
 public:
  explicit WordApplication(std::shared_ptr<WordSession> session) : WordObject(std::move(session)) {}

 private:
  enum { Visible, Documents, Selection, CheckSpelling, CheckGrammar, Quit, ActiveDocument, Name, UserName };
  const MemberTable& Members() const override {
    static const MemberTable members = {
        {"Visible", MemberKind::ReadWrite, {}, ArgType::Bool},
        {"Documents", MemberKind::ReadOnly, {}},
        {"Selection", MemberKind::ReadOnly, {}},
        {"CheckSpelling",
         MemberKind::Method,
         {{ArgType::Text}, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny}},
        {"CheckGrammar", MemberKind::Method, {{ArgType::Text}}},
        {"Quit", MemberKind::Method, {kOptionalAny, kOptionalAny, kOptionalAny}},
        {"ActiveDocument", MemberKind::ReadOnly, {}},
        {"Name", MemberKind::ReadOnly, {}},
        {"UserName", MemberKind::ReadWrite, {}, ArgType::Text}};
    return members;
  }

  HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) override {
    switch (index) {
      case Visible:
        if (put)
          session_->visible = args.Bool(0);
        else
          ReturnBool(result, session_->visible);
        return S_OK;
      case Documents:
        ReturnObject(result, new DocumentsObject(session_));
        return S_OK;
      case Selection:
        // Called for its raise alone: without an open document the client gets the error here and
        // not at the first use of the selection.
        session_->ActiveDocument();
        ReturnObject(result, new SelectionObject(session_));
        return S_OK;
      case CheckSpelling:
      case CheckGrammar: {
        bool correct = false;
        std::string reason;
        // There are two results: checked says whether the check could be made, correct whether the
        // text passed. Without a dictionary the reason is raised and not reported as a
        // misspelling.
        bool checked = index == CheckSpelling ? SpellingIsCorrect(args.Text(0), correct, reason)
                                              : GrammarIsCorrect(args.Text(0), correct, reason);
        if (!checked) Raise(reason);
        ReturnBool(result, correct);
        return S_OK;
      }
      case Quit: {
        const long option = SaveOption(args, 0);
        while (!session_->documents.empty()) CloseDocument(*session_, session_->documents.back(), option);
        // Set only when the list is empty; a cancelled prompt or a failed save raises inside the
        // loop and leaves the application running.
        session_->running = false;
        return S_OK;
      }
      case ActiveDocument:
        ReturnObject(result, new DocumentObject(session_, session_->ActiveDocument()));
        return S_OK;
      case Name:
        ReturnText(result, "Microsoft Word");
        return S_OK;
      case UserName:
        if (put) {
          // The name becomes the author of new comments, so it has to meet the same rule as
          // document text.
          CheckDocumentText(args.Text(0));
          session_->userName = args.Text(0);
        } else {
          ReturnText(result, session_->userName);
        }
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

// Makes a new object over the same session, so it shows the same documents and settings as the
// application object the client began with.
DispatchObject* DocumentObject::NewApplication() { return new WordApplication(session_); }

// Each call starts a session of its own, so two applications created this way share no documents.
HRESULT CreateWordApplication(IUnknown* outer, REFIID riid, void** ppv) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto session = std::make_shared<WordSession>();
  const char* user = std::getenv("USER");
  session->userName = user && *user ? user : "User";
  DispatchObject* application = new WordApplication(session);
  HRESULT hr = application->QueryInterface(riid, ppv);
  // Drops the reference held since new. After a successful QueryInterface the caller's reference
  // remains; after a failure the object is freed here, and the session with it.
  application->Release();
  return hr;
}

}  // namespace

}  // namespace office

// Ties the class id and the ProgID to the factory above. It stands outside the namespace, hence
// the qualified name of the function.
PF_REGISTER_COM_LOCAL_SERVER(WordApplication, CLSID_PfWordApplication, PF_WORD_PROGID, office::CreateWordApplication)
