// Reads a .docx package into the Word document model: paragraphs of runs with their fonts, inline pictures and
// comments. What the model does not hold (styles, tables, headers) is not kept.
#include <cstdlib>
#include <cstring>
#include <map>

#include "dispatch.h"
#include "ooxml.h"
#include "wordmodel.h"

namespace office {

namespace {

constexpr long kEmuPerPixel = 9525;

xmlNode* Descendant(xmlNode* node, const char* name) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0) return child;
    if (xmlNode* found = Descendant(child, name)) return found;
  }
  return nullptr;
}

bool IsOn(xmlNode* flag) {
  if (!flag) return false;
  std::string value = Attribute(flag, "val");
  return value.empty() || value == "1" || value == "true" || value == "on";
}

long BgrOfHex(const std::string& hex) {
  if (hex.size() != 6 || hex == "auto") return wdColorAutomatic;
  unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
  return static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

std::string ExtensionOf(const std::string& part) {
  size_t dot = part.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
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
      Content(paragraphs[i]);
      if (i + 1 < paragraphs.size()) document_.AppendForReading(kParagraphMark, WordFont());
    }
    ReadComments();
    document_.dirty = false;
    return true;
  }

 private:
  long Position() const { return document_.LastPosition(); }

  // The runs of a paragraph, also inside hyperlinks and tracked insertions.
  void Content(xmlNode* parent) {
    for (xmlNode* child = parent->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      const char* name = reinterpret_cast<const char*>(child->name);
      if (std::strcmp(name, "r") == 0)
        Run(child);
      else if (std::strcmp(name, "hyperlink") == 0 || std::strcmp(name, "ins") == 0 ||
               std::strcmp(name, "smartTag") == 0)
        Content(child);
      else if (std::strcmp(name, "commentRangeStart") == 0)
        starts_[Attribute(child, "id")] = Position();
      else if (std::strcmp(name, "commentRangeEnd") == 0)
        ends_[Attribute(child, "id")] = Position();
    }
  }

  static WordFont FontOf(xmlNode* properties) {
    WordFont font;
    if (!properties) return font;
    if (xmlNode* fonts = Child(properties, "rFonts")) {
      if (!Attribute(fonts, "ascii").empty()) font.name = Attribute(fonts, "ascii");
      if (!Attribute(fonts, "eastAsia").empty()) font.eastAsianName = Attribute(fonts, "eastAsia");
    }
    std::string size = Attribute(Child(properties, "sz"), "val");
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
        for (char16_t unit : Utf8ToWide(TextOf(child))) document_.AppendForReading(unit, font);
      } else if (std::strcmp(name, "tab") == 0) {
        document_.AppendForReading(u'\t', font);
      } else if (std::strcmp(name, "br") == 0) {
        document_.AppendForReading(kLineBreak, font);
      } else if (std::strcmp(name, "drawing") == 0) {
        Picture(child, font);
      }
    }
  }

  void Picture(xmlNode* drawing, const WordFont& font) {
    std::string part =
        RelationshipTarget(package_, "word/document.xml", Attribute(Descendant(drawing, "blip"), "embed"));
    WordPicture picture;
    if (part.empty() || !package_.ReadBytes(part, picture.bytes)) return;
    picture.extension = ExtensionOf(part);
    xmlNode* extent = Descendant(drawing, "extent");
    picture.widthPixels = static_cast<int>(std::atol(Attribute(extent, "cx").c_str()) / kEmuPerPixel);
    picture.heightPixels = static_cast<int>(std::atol(Attribute(extent, "cy").c_str()) / kEmuPerPixel);
    document_.AppendForReading(kPictureMark, font, document_.AddPicture(std::move(picture)));
  }

  void ReadComments() {
    std::shared_ptr<xmlDoc> doc = package_.ReadXml("word/comments.xml");
    if (!doc) return;
    for (xmlNode* node : Children(xmlDocGetRootElement(doc.get()), "comment")) {
      std::string id = Attribute(node, "id");
      WordComment comment;
      comment.author = Attribute(node, "author");
      comment.initials = Attribute(node, "initials");
      for (xmlNode* paragraph : Children(node, "p"))
        comment.text += (comment.text.empty() ? "" : "\r") + TextOf(paragraph);
      comment.start = starts_.count(id) ? starts_[id] : 0;
      comment.end = ends_.count(id) ? ends_[id] : comment.start;
      document_.Comments().push_back(comment);
    }
  }

  const PackageReader& package_;
  WordDocument& document_;
  std::map<std::string, long> starts_, ends_;
};

}  // namespace

bool LoadDocx(const std::string& hostPath, WordDocument& document, std::string& reason) {
  PackageReader package;
  if (!package.Open(hostPath, reason)) return false;
  return DocxReader(package, document).Read(reason);
}

}  // namespace office
