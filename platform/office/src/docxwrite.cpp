// Writes the Word document model as a .docx package (WordprocessingML) with libxml2 and libzip: paragraphs of runs
// with their fonts, inline pictures and comments, and the parts a document read from a file carried along.
#include <ctime>

#include "dispatch.h"
#include "ooxml.h"
#include "savefile.h"
#include "wordmodel.h"

namespace office {

namespace {

// Builds a Word package from the document model and puts it in place through a temporary file.
// SaveDocx has a DocxWriter fill a PackageWriter with parts, and each XML part is built as one
// string by its own XmlPartWriter. The parts refer to each other through indexes: a picture's
// index gives its media name and its relationship id, and a comment's index gives the id used both
// in the text and in the comments part. These derivations have to stay in step, or the references
// between the parts break.
const char* const kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kImageRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const kCommentsRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const char* const kDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr long kEmuPerPixel = 9525;  // at 96 dpi

// The colour has red in its lowest byte, while WordprocessingML wants red first, so the bytes come
// out in reverse: 0x0000FF gives "FF0000". Masking holds each byte to two digits, and six digits
// with the terminator fit the buffer.
std::string Hex6(long bgr) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(bgr & 0xFF),
                static_cast<unsigned>((bgr >> 8) & 0xFF), static_cast<unsigned>((bgr >> 16) & 0xFF));
  return text;
}

// Word measures font sizes in half points. Adding 0.5 before the cast rounds to the nearest one
// instead of cutting off: 10.5 points gives 21, and 10.3 gives 20.6, which also becomes 21.
std::string HalfPoints(double points) { return std::to_string(static_cast<long>(points * 2 + 0.5)); }

std::string Now() {
  char text[32];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

class DocxWriter {
 public:
  explicit DocxWriter(const WordDocument& document) : document_(document) {}

  void Write(PackageWriter& package) {
    package.Add("[Content_Types].xml", ContentTypes());
    package.Add("_rels/.rels", PackageRels());
    package.Add("word/document.xml", DocumentPart());
    // ContentTypes and DocumentRels test the same condition, so the part, its type and its
    // relationship appear together or not at all.
    if (!document_.Comments().empty()) package.Add("word/comments.xml", CommentsPart());
    for (size_t i = 0; i < document_.Pictures().size(); ++i)
      package.Add("word/media/" + PictureName(i), document_.Pictures()[i].bytes);
    package.Add("word/_rels/document.xml.rels", DocumentRels());
    for (const WordCarriedPart& part : document_.carried.parts) package.Add(part.name, part.bytes);
  }

 private:
  // Named apart from the media a read document carries along.
  std::string PictureName(size_t index) const {
    // Index 0 with extension png gives picture1.png. The extension must be one that ContentTypes
    // declares, since pictures get no override of their own.
    return "picture" + std::to_string(index + 1) + "." + document_.Pictures()[index].extension;
  }

  // Carried ids are written unchanged, because carried XML may refer to them. They must differ
  // from the ids made here, as an id has to be unique within its relationships part.
  static void WriteRelationship(XmlPartWriter& xml, const Relationship& relationship) {
    xml.Start("Relationship");
    xml.Attribute("Id", relationship.id);
    xml.Attribute("Type", relationship.type);
    xml.Attribute("Target", relationship.target);
    if (!relationship.targetMode.empty()) xml.Attribute("TargetMode", relationship.targetMode);
    xml.End();
  }

  std::string ContentTypes() const {
    XmlPartWriter xml;
    xml.Start("Types");
    xml.Attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    xml.Empty("Default",
              {{"Extension", "rels"}, {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
    xml.Empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
    for (const char* image : {"png", "jpeg", "gif", "bmp"})
      xml.Empty("Default", {{"Extension", image}, {"ContentType", std::string("image/") + image}});
    xml.Empty("Override",
              {{"PartName", "/word/document.xml"},
               {"ContentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}});
    if (!document_.Comments().empty())
      xml.Empty("Override",
                {{"PartName", "/word/comments.xml"},
                 {"ContentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"}});
    // A carried part without a type of its own falls back on the default for its extension. Part
    // names here start with a slash, which the package entry names lack: word/styles.xml becomes
    // /word/styles.xml.
    for (const WordCarriedPart& part : document_.carried.parts)
      if (!part.contentType.empty())
        xml.Empty("Override", {{"PartName", "/" + part.name}, {"ContentType", part.contentType}});
    xml.End();
    return xml.Finish();
  }

  std::string PackageRels() const {
    XmlPartWriter xml;
    xml.Start("Relationships");
    xml.Attribute("xmlns", kPackageRelationships);
    xml.Empty("Relationship",
              {{"Id", "rIdDocument"}, {"Type", kDocumentRelationship}, {"Target", "word/document.xml"}});
    for (const Relationship& relationship : document_.carried.packageRelationships)
      WriteRelationship(xml, relationship);
    xml.End();
    return xml.Finish();
  }

  // Targets here are relative to the word folder, so media/picture1.png means the entry
  // word/media/picture1.png that Write adds.
  std::string DocumentRels() const {
    XmlPartWriter xml;
    xml.Start("Relationships");
    xml.Attribute("xmlns", kPackageRelationships);
    for (size_t i = 0; i < document_.Pictures().size(); ++i)
      xml.Empty("Relationship", {{"Id", "rIdImage" + std::to_string(i + 1)},
                                 {"Type", kImageRelationship},
                                 {"Target", "media/" + PictureName(i)}});
    if (!document_.Comments().empty())
      xml.Empty("Relationship", {{"Id", "rIdComments"}, {"Type", kCommentsRelationship}, {"Target", "comments.xml"}});
    for (const Relationship& relationship : document_.carried.documentRelationships)
      WriteRelationship(xml, relationship);
    xml.End();
    return xml.Finish();
  }

  // The schema fixes the order of these elements, so a new property has to go in at its place
  // rather than at the end.
  void RunProperties(XmlPartWriter& xml, const WordFont& font) const {
    xml.Start("w:rPr");
    xml.Empty("w:rFonts", {{"w:ascii", font.name}, {"w:hAnsi", font.name}, {"w:eastAsia", font.eastAsianName}});
    if (font.bold) xml.Empty("w:b");
    if (font.italic) xml.Empty("w:i");
    if (font.color != wdColorAutomatic) xml.Empty("w:color", {{"w:val", Hex6(font.color)}});
    xml.Empty("w:sz", {{"w:val", HalfPoints(font.size)}});
    xml.Empty("w:szCs", {{"w:val", HalfPoints(font.size)}});
    xml.End();
  }

  // Tabs and line breaks are elements of their own, so the text is cut around them: a, b, tab, c
  // gives a w:t with ab, a w:tab, then a w:t with c.
  void TextRun(XmlPartWriter& xml, const WordFont& font, const std::u16string& units) const {
    xml.Start("w:r");
    RunProperties(xml, font);
    std::u16string pending;
    auto flush = [&]() {
      if (pending.empty()) return;
      xml.Start("w:t");
      // Without this, a reader may drop spaces at the ends of the text.
      xml.Attribute("xml:space", "preserve");
      xml.Text(WideToUtf8(pending.data(), static_cast<int>(pending.size())));
      xml.End();
      pending.clear();
    };
    for (char16_t unit : units) {
      if (unit == u'\t' || unit == kLineBreak) {
        flush();
        xml.Empty(unit == u'\t' ? "w:tab" : "w:br");
      } else {
        pending += unit;
      }
    }
    flush();
    xml.End();
  }

  // The picture argument counts from 0 and must be below the number of pictures; Paragraphs rules
  // out negative values.
  void PictureRun(XmlPartWriter& xml, const WordFont& font, int picture) {
    const WordPicture& image = document_.Pictures()[static_cast<size_t>(picture)];
    const std::string cx = std::to_string(image.widthPixels * kEmuPerPixel);
    const std::string cy = std::to_string(image.heightPixels * kEmuPerPixel);
    // The counter, not the picture index, gives the id, so a picture placed twice gets two ids
    // while both places embed the same media.
    const std::string id = std::to_string(++drawingId_);
    const std::string name = "Picture " + id;
    xml.Start("w:r");
    RunProperties(xml, font);
    xml.Start("w:drawing");
    xml.Start("wp:inline");
    xml.Empty("wp:extent", {{"cx", cx}, {"cy", cy}});
    xml.Empty("wp:docPr", {{"id", id}, {"name", name}});
    xml.Start("a:graphic");
    xml.Start("a:graphicData");
    xml.Attribute("uri", kPictureUri);
    xml.Start("pic:pic");
    xml.Start("pic:nvPicPr");
    xml.Empty("pic:cNvPr", {{"id", id}, {"name", PictureName(static_cast<size_t>(picture))}});
    xml.Empty("pic:cNvPicPr");
    xml.End();
    xml.Start("pic:blipFill");
    xml.Empty("a:blip", {{"r:embed", "rIdImage" + std::to_string(picture + 1)}});
    xml.Start("a:stretch");
    xml.Empty("a:fillRect");
    xml.End();
    xml.End();
    xml.Start("pic:spPr");
    xml.Start("a:xfrm");
    xml.Empty("a:off", {{"x", "0"}, {"y", "0"}});
    xml.Empty("a:ext", {{"cx", cx}, {"cy", cy}});
    xml.End();
    xml.Start("a:prstGeom");
    xml.Attribute("prst", "rect");
    xml.Empty("a:avLst");
    xml.End();
    xml.End();
    xml.End();  // pic:pic
    xml.End();  // a:graphicData
    xml.End();  // a:graphic
    xml.End();  // wp:inline
    xml.End();  // w:drawing
    xml.End();  // w:r
  }

  // Comment marks that fall at one position: ends first, then starts, as Word writes them.
  void CommentMarks(XmlPartWriter& xml, long position) const {
    const auto& comments = document_.Comments();
    for (size_t i = 0; i < comments.size(); ++i) {
      if (comments[i].end != position) continue;
      xml.Empty("w:commentRangeEnd", {{"w:id", std::to_string(i)}});
      xml.Start("w:r");
      xml.Empty("w:commentReference", {{"w:id", std::to_string(i)}});
      xml.End();
    }
    for (size_t i = 0; i < comments.size(); ++i)
      if (comments[i].start == position) xml.Empty("w:commentRangeStart", {{"w:id", std::to_string(i)}});
  }

  // Cuts the flat text into paragraphs and runs. It relies on the text being empty or ending in a
  // paragraph mark, because the inner loops stop at that mark and not at the end of the vector. A
  // mark straight after another gives an empty w:p.
  void Paragraphs(XmlPartWriter& xml) {
    const std::vector<WordChar>& text = document_.Text();
    long at = 0;
    while (at < static_cast<long>(text.size())) {
      xml.Start("w:p");
      while (text[static_cast<size_t>(at)].unit != kParagraphMark) {
        CommentMarks(xml, at);
        const WordChar& first = text[static_cast<size_t>(at)];
        const WordFont& font = document_.Fonts()[static_cast<size_t>(first.font)];
        if (first.unit == kPictureMark && first.picture >= 0) {
          PictureRun(xml, font, first.picture);
          ++at;
          continue;
        }
        std::u16string units;
        // The first character is taken untested, so the position moves on even for a picture mark
        // without a picture. A run ends at a change of font or where a comment starts or ends: in
        // one font, with a comment starting at 1, abc gives the runs a and bc with the start mark
        // between them.
        do {
          units += text[static_cast<size_t>(at)].unit;
          ++at;
        } while (text[static_cast<size_t>(at)].font == first.font &&
                 text[static_cast<size_t>(at)].unit != kParagraphMark &&
                 text[static_cast<size_t>(at)].unit != kPictureMark && !MarksAt(at));
        TextRun(xml, font, units);
      }
      // A comment that covers the last character of a paragraph ends at the position of the
      // paragraph mark, so marks have to be written once more before the paragraph closes.
      CommentMarks(xml, at);
      xml.End();
      ++at;
    }
  }

  // Must agree with the positions CommentMarks looks for; a position missed here could fall inside
  // a run, and its mark would not be written.
  bool MarksAt(long position) const {
    for (const WordComment& comment : document_.Comments())
      if (comment.start == position || comment.end == position) return true;
    return false;
  }

  std::string DocumentPart() {
    XmlPartWriter xml;
    xml.Start("w:document");
    xml.Attribute("xmlns:w", kWordNamespace);
    xml.Attribute("xmlns:r", kRelationshipsNamespace);
    xml.Attribute("xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    xml.Attribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.Attribute("xmlns:pic", kPictureUri);
    xml.Start("w:body");
    Paragraphs(xml);
    // Section properties come last in the body. Carried ones go in as ready XML, and relationship
    // ids in them resolve through the carried relationships.
    if (document_.carried.sectionProperties.empty())
      DefaultSection(xml);
    else
      xml.Raw(document_.carried.sectionProperties);
    xml.End();
    xml.End();
    return xml.Finish();
  }

  // A new document's page: A4 with Word's default margins.
  static void DefaultSection(XmlPartWriter& xml) {
    // Sizes are in twentieths of a point, 1440 to the inch: 11906 is 210 mm and 1800 is 1.25
    // inches.
    xml.Start("w:sectPr");
    xml.Empty("w:pgSz", {{"w:w", "11906"}, {"w:h", "16838"}});
    xml.Empty("w:pgMar", {{"w:top", "1440"},
                          {"w:right", "1800"},
                          {"w:bottom", "1440"},
                          {"w:left", "1800"},
                          {"w:header", "851"},
                          {"w:footer", "992"},
                          {"w:gutter", "0"}});
    xml.End();
  }

  std::string CommentsPart() const {
    XmlPartWriter xml;
    xml.Start("w:comments");
    xml.Attribute("xmlns:w", kWordNamespace);
    // Taken once, so the comments share one date, the time of saving.
    const std::string date = Now();
    const auto& comments = document_.Comments();
    for (size_t i = 0; i < comments.size(); ++i) {
      xml.Start("w:comment");
      xml.Attribute("w:id", std::to_string(i));
      xml.Attribute("w:author", comments[i].author);
      xml.Attribute("w:date", date);
      xml.Attribute("w:initials", comments[i].initials);
      xml.Start("w:p");
      xml.Start("w:r");
      xml.Start("w:t");
      xml.Attribute("xml:space", "preserve");
      xml.Text(comments[i].text);
      xml.End();
      xml.End();
      xml.End();
      xml.End();
    }
    xml.End();
    return xml.Finish();
  }

  // Held by reference: the document has to outlive the writer.
  const WordDocument& document_;
  int drawingId_ = 0;
};

}  // namespace

// The package is first written in full under a temporary name, and only then does CommitFile get
// the target path. If writing fails, the temporary file is removed and CommitFile is not called.
bool SaveDocx(const WordDocument& document, const std::string& hostPath, std::string& reason) {
  PackageWriter package;
  DocxWriter(document).Write(package);
  const std::string temporary = TemporaryBeside(hostPath);
  if (!package.Write(temporary, reason)) {
    std::remove(temporary.c_str());
    return false;
  }
  return CommitFile(temporary, hostPath, reason);
}

}  // namespace office
