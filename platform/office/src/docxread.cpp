// Reads a .docx package into the Word document model: paragraphs of runs with their fonts, inline pictures and
// comments. The package's other parts (styles, settings, headers...) and the section properties are carried along
// to be written back unchanged; content of the text that the model does not hold (tables, fields, paragraph
// formats...) is noted, so that the document is not saved over the file without it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "dispatch.h"
#include "ooxml.h"
#include "wordmodel.h"

namespace office {

namespace {

// Walks the body of word/document.xml once, appending each character, break and picture to the
// document model with the font of its run. On the way it collects what the later steps need: where
// each comment's range starts and ends, and which parts were read as pictures. The comments are
// then joined to their ranges, and the remaining parts are copied into the document's carried
// data. What the model cannot hold does not stop the reading but is noted as unkept. LoadDocx
// opens the package and runs a DocxReader for that one read.
constexpr long kEmuPerPixel = 9525;

// Searches depth first in document order, testing a child before what lies below it. libxml2 keeps
// the prefix out of the name, so "blip" finds the element whatever its namespace prefix. A null
// node gives null.
xmlNode* Descendant(xmlNode* node, const char* name) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0) return child;
    if (xmlNode* found = Descendant(child, name)) return found;
  }
  return nullptr;
}

// The presence of the element switches the property on: b without a val is bold, and b with val
// "0" or "false" is not. A missing element is off.
bool IsOn(xmlNode* flag) {
  if (!flag) return false;
  std::string value = Attribute(flag, "val");
  return value.empty() || value == "1" || value == "true" || value == "on";
}

// Swaps the red and blue bytes, since the model's colour keeps red lowest: "FF8000" is read as
// 0xFF8000 and returned as 0x0080FF. Text that is not six characters long, such as "auto" or an
// empty value, means the automatic colour.
long BgrOfHex(const std::string& hex) {
  if (hex.size() != 6 || hex == "auto") return wdColorAutomatic;
  unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
  return static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

std::string ExtensionOf(const std::string& part) {
  size_t dot = part.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
  // Both spellings end up as one: "media/image1.jpg" gives "jpeg".
  return extension == "jpg" ? "jpeg" : extension;
}

class DocxReader {
 public:
  DocxReader(const PackageReader& package, WordDocument& document) : package_(package), document_(document) {}

  bool Read(std::string& reason) {
    std::shared_ptr<xmlDoc> doc = package_.ReadXml("word/document.xml");
    if (!doc) {
      reason = "the package holds no Word document";
      return false;
    }
    xmlNode* body = Child(xmlDocGetRootElement(doc.get()), "body");
    std::vector<xmlNode*> paragraphs = Children(body, "p");
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      Paragraph(paragraphs[i]);
      // The mark goes between paragraphs only: three paragraphs append two marks, and none follows
      // the last.
      if (i + 1 < paragraphs.size()) document_.AppendForReading(kParagraphMark, WordFont());
    }
    NoteBody(body);
    // Must come after the paragraphs, which fill starts_ and ends_.
    ReadComments();
    // Must also follow the paragraphs: a picture not yet in pictureParts_ would be carried as an
    // ordinary part as well.
    CarryPackage();
    // Set at the end, so a document just read counts as unchanged whatever the steps above did to
    // the flag.
    document_.dirty = false;
    return true;
  }

 private:
  // Read at the moment a comment's range mark is met, so it reflects only the text appended before
  // that mark.
  long Position() const { return document_.LastPosition(); }

  void Unkept(const std::string& what) { NoteUnkept(document_.carried.unkept, what); }

  static std::string NameOf(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

  void NoteOthers(xmlNode* parent, const std::set<std::string>& known, const std::string& what) {
    NoteUnknownChildren(document_.carried.unkept, parent, known, what);
  }

  // The body holds paragraphs and the section's properties; anything else (a table, a content control) is unkept.
  void NoteBody(xmlNode* body) {
    NoteOthers(body, {"p", "sectPr", "bookmarkStart", "bookmarkEnd"}, "the document's ");
    // The section's properties are kept as XML text, because the parsed tree is released when Read
    // returns.
    if (xmlNode* section = Child(body, "sectPr")) document_.carried.sectionProperties = NodeXml(section);
  }

  void Paragraph(xmlNode* paragraph) {
    NoteOthers(Child(paragraph, "pPr"), {"rPr"}, "the paragraph format ");
    Content(paragraph);
  }

  // The runs of a paragraph, also inside tracked insertions and smart tags.
  void Content(xmlNode* parent) {
    for (xmlNode* child = parent->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      // A hyperlink is noted as unkept but its runs are still read, so its text stays and only the
      // link is lost. An element such as del reaches the last branch: it is noted and its text is
      // not read.
      const std::string name = NameOf(child);
      if (name == "r")
        Run(child);
      else if (name == "ins" || name == "smartTag")
        Content(child);
      else if (name == "hyperlink")
        Unkept("the paragraph's hyperlink"), Content(child);
      else if (name == "commentRangeStart")
        starts_[Attribute(child, "id")] = Position();
      else if (name == "commentRangeEnd")
        ends_[Attribute(child, "id")] = Position();
      else if (name != "pPr" && name != "bookmarkStart" && name != "bookmarkEnd" && name != "proofErr")
        Unkept("the paragraph's " + name);
    }
  }

  WordFont FontOf(xmlNode* properties) {
    // Only the run's own properties are applied and styles are not followed, so whatever rPr does
    // not name keeps the default of WordFont. A reference to a character style (rStyle) is not in
    // the list below and is noted.
    WordFont font;
    if (!properties) return font;
    NoteOthers(properties, {"rFonts", "b", "bCs", "i", "iCs", "color", "sz", "szCs", "lang", "noProof"},
               "the character format ");
    if (xmlNode* fonts = Child(properties, "rFonts")) {
      if (!Attribute(fonts, "ascii").empty()) font.name = Attribute(fonts, "ascii");
      if (!Attribute(fonts, "eastAsia").empty()) font.eastAsianName = Attribute(fonts, "eastAsia");
    }
    std::string size = Attribute(Child(properties, "sz"), "val");
    // The file gives the size in half points: a val of 21 is 10.5 points.
    if (!size.empty()) font.size = std::atof(size.c_str()) / 2;
    font.color = BgrOfHex(Attribute(Child(properties, "color"), "val"));
    font.bold = IsOn(Child(properties, "b"));
    font.italic = IsOn(Child(properties, "i"));
    return font;
  }

  void Run(xmlNode* run) {
    const WordFont font = FontOf(Child(run, "rPr"));
    for (xmlNode* child = run->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      const char* name = reinterpret_cast<const char*>(child->name);
      if (std::strcmp(name, "t") == 0) {
        // Text is appended by UTF-16 unit, so a character outside the basic plane is appended as
        // two units with the same font.
        for (char16_t unit : Utf8ToWide(TextOf(child))) document_.AppendForReading(unit, font);
      } else if (std::strcmp(name, "tab") == 0) {
        document_.AppendForReading(u'\t', font);
      } else if (std::strcmp(name, "br") == 0) {
        const std::string type = Attribute(child, "type");
        // A page or column break is noted as unkept, and a line break still takes its place in the
        // text.
        if (!type.empty() && type != "textWrapping") Unkept("page and column breaks");
        document_.AppendForReading(kLineBreak, font);
      } else if (std::strcmp(name, "drawing") == 0) {
        Picture(child, font);
      } else if (std::strcmp(name, "rPr") != 0 && std::strcmp(name, "commentReference") != 0 &&
                 std::strcmp(name, "lastRenderedPageBreak") != 0) {
        Unkept(std::string("the run's ") + name);
      }
    }
  }

  void Picture(xmlNode* drawing, const WordFont& font) {
    // The blip's embed attribute holds a relationship id, which the relationships of
    // word/document.xml turn into a part name.
    std::string part =
        RelationshipTarget(package_, "word/document.xml", Attribute(Descendant(drawing, "blip"), "embed"));
    WordPicture picture;
    // A drawing without an embedded part, such as a chart, or whose part cannot be read is noted
    // and leaves no mark in the text.
    if (part.empty() || !package_.ReadBytes(part, picture.bytes)) {
      Unkept("a drawing that is not a picture of the package");
      return;
    }
    // Recorded only once the bytes are held, so CarryPackage leaves out just the parts the model
    // really has.
    pictureParts_.insert(part);
    picture.extension = ExtensionOf(part);
    xmlNode* extent = Descendant(drawing, "extent");
    // Whole division drops the remainder: a cx of 952500 is 100 pixels, and 960000 is 100 as well.
    picture.widthPixels = static_cast<int>(std::atol(Attribute(extent, "cx").c_str()) / kEmuPerPixel);
    picture.heightPixels = static_cast<int>(std::atol(Attribute(extent, "cy").c_str()) / kEmuPerPixel);
    document_.AppendForReading(kPictureMark, font, document_.AddPicture(std::move(picture)));
  }

  void ReadComments() {
    std::shared_ptr<xmlDoc> doc = package_.ReadXml("word/comments.xml");
    // A package without a comments part is normal and does not fail the reading.
    if (!doc) return;
    for (xmlNode* node : Children(xmlDocGetRootElement(doc.get()), "comment")) {
      std::string id = Attribute(node, "id");
      WordComment comment;
      comment.author = Attribute(node, "author");
      comment.initials = Attribute(node, "initials");
      // A carriage return joins the paragraphs: "a" and "b" give "a\rb". Empty paragraphs at the
      // start add nothing, since the test looks at the text gathered so far.
      for (xmlNode* paragraph : Children(node, "p"))
        comment.text += (comment.text.empty() ? "" : "\r") + TextOf(paragraph);
      // A comment without a start mark begins at 0, and one without an end mark ends where it
      // starts, covering no text.
      comment.start = starts_.count(id) ? starts_[id] : 0;
      comment.end = ends_.count(id) ? ends_[id] : comment.start;
      document_.Comments().push_back(comment);
    }
  }

  // The content types the package declares: by part name, and by extension.
  void ReadContentTypes(std::map<std::string, std::string>& byPart, std::map<std::string, std::string>& byExtension) {
    std::shared_ptr<xmlDoc> types = package_.ReadXml("[Content_Types].xml");
    xmlNode* root = types ? xmlDocGetRootElement(types.get()) : nullptr;
    for (xmlNode* node : Children(root, "Override"))
      byPart[Attribute(node, "PartName")] = Attribute(node, "ContentType");
    for (xmlNode* node : Children(root, "Default")) {
      std::string extension = Attribute(node, "Extension");
      // Lower-cased here and again in CarryPackage, so a declared "PNG" matches a part ending in
      // ".png".
      std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
      byExtension[extension] = Attribute(node, "ContentType");
    }
  }

  // Every part the writer does not make again is carried, with the relationships that lead to it.
  // The comments' parts (comments, and the extensions that annotate them) are made again from the model.
  static bool IsCommentsRelationship(const std::string& type) {
    // Tests whether the last segment of the type begins with "comments", so ".../comments" and
    // ".../commentsExtended" both match. A type without a slash is tested from its start.
    const size_t slash = type.find_last_of('/');
    return type.compare(slash == std::string::npos ? 0 : slash + 1, 8, "comments") == 0;
  }

  void CarryPackage() {
    static const char* const kImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    static const char* const kDocument =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
    WordCarried& carried = document_.carried;
    for (const Relationship& relationship : Relationships(package_, ""))
      if (relationship.type != kDocument) carried.packageRelationships.push_back(relationship);
    std::set<std::string> remade = {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                    "word/_rels/document.xml.rels"};
    for (const Relationship& relationship : Relationships(package_, "word/document.xml")) {
      // The part joins the remade set and its relationship is not carried; otherwise the old
      // comments would be written beside those made from the model.
      if (IsCommentsRelationship(relationship.type))
        remade.insert(relationship.part);
      else if (relationship.type != kImage)
        carried.documentRelationships.push_back(relationship);
    }
    std::map<std::string, std::string> byPart, byExtension;
    ReadContentTypes(byPart, byExtension);
    for (const std::string& name : package_.PartNames()) {
      // Names ending in a slash are folder entries of the package and hold no content.
      if (name.empty() || name.back() == '/' || remade.count(name) || pictureParts_.count(name)) continue;
      // Overrides name parts with a leading slash, so "word/styles.xml" is looked up as
      // "/word/styles.xml". A part without an override gets an empty type here and takes the
      // default of its extension below.
      WordCarriedPart part{name, byPart["/" + name], std::string()};
      if (part.contentType.empty()) {
        size_t dot = name.find_last_of('.');
        std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        part.contentType = byExtension[extension];
      }
      // One unreadable part does not end the loading; it is noted as unkept and the loop goes on.
      if (!package_.ReadBytes(name, part.bytes)) {
        Unkept("the part " + name);
        continue;
      }
      carried.parts.push_back(std::move(part));
    }
  }

  const PackageReader& package_;
  WordDocument& document_;
  std::map<std::string, long> starts_, ends_;
  std::set<std::string> pictureParts_;
};

}  // namespace

// On false the document has not been filled at all, because the failures lie in opening the
// package and finding its main part, before the first paragraph is read. Later losses show only in
// the unkept notes, and the result is still true.
bool LoadDocx(const std::string& hostPath, WordDocument& document, std::string& reason) {
  PackageReader package;
  if (!package.Open(hostPath, reason)) return false;
  return DocxReader(package, document).Read(reason);
}

}  // namespace office
