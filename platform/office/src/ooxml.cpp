// Package parts read with libzip, parsed with libxml2.
#include "ooxml.h"

#include <libxml/parser.h>
#include <libxml/xmlwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace office {

// Moves Office packages between zip files and memory, and offers helpers for walking the XML
// inside them. On the read side, an opened archive yields a part's bytes, which are parsed into a
// libxml2 tree; the node helpers then search that tree, and the relationship functions use them to
// turn links between parts into part names. On the write side, XML text is built through a
// streaming writer and collected as named parts, which go into one archive. Node pointers point
// into the parsed document, so its shared pointer must outlive them.
bool PackageReader::Open(const std::string& hostPath, std::string& reason) {
  int error = 0;
  archive_ = zip_open(hostPath.c_str(), ZIP_RDONLY, &error);
  if (archive_) return true;
  // Every open error except a missing file, a permission problem included, is reported as not
  // being a package.
  reason = error == ZIP_ER_NOENT ? "the file does not exist" : "the file is not an Office Open XML package";
  return false;
}

PackageReader::~PackageReader() {
  // Discarding closes the archive without writing anything back.
  if (archive_) zip_discard(archive_);
}

// The lookup uses no flags, so case and the full path must match. Before a successful Open the
// answer is false.
bool PackageReader::Has(const std::string& part) const {
  return archive_ && zip_name_locate(archive_, part.c_str(), 0) >= 0;
}

std::vector<std::string> PackageReader::PartNames() const {
  std::vector<std::string> names;
  const zip_int64_t count = archive_ ? zip_get_num_entries(archive_, 0) : 0;
  for (zip_int64_t i = 0; i < count; ++i)
    if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  return names;
}

// Leaves `bytes` untouched if the part can't be found or opened. After a failed read it has
// already been resized, so callers must check the result before using it.
bool PackageReader::ReadBytes(const std::string& part, std::string& bytes) const {
  zip_stat_t stat;
  // The stat fields hold meaningful values only where `valid` has their bit, and the size is
  // needed to allocate the buffer.
  if (!archive_ || zip_stat(archive_, part.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
  zip_file_t* file = zip_fopen(archive_, part.c_str(), 0);
  if (!file) return false;
  bytes.resize(stat.size);
  // An empty part succeeds without a read. Otherwise a short count or the -1 of an error fails the
  // comparison.
  bool read = stat.size == 0 || zip_fread(file, &bytes[0], stat.size) == static_cast<zip_int64_t>(stat.size);
  zip_fclose(file);
  return read;
}

std::shared_ptr<xmlDoc> PackageReader::ReadXml(const std::string& part) const {
  std::string bytes;
  if (!ReadBytes(part, bytes)) return nullptr;
  // NONET keeps the parser from fetching anything over the network, the next two flags silence its
  // messages, and HUGE lifts its built-in size limits for large parts.
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), part.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!doc) return nullptr;
  return std::shared_ptr<xmlDoc>(doc, xmlFreeDoc);
}

bool PackageWriter::Write(const std::string& hostPath, std::string& reason) const {
  int error = 0;
  // An existing file's contents are ignored rather than merged. libzip writes at zip_close, so
  // discarding earlier leaves the old file as it was.
  zip_t* archive = zip_open(hostPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    reason = "the file cannot be created";
    return false;
  }
  for (const auto& part : parts_) {
    // The final 0 means libzip neither copies nor frees the data; it reads straight from `parts_`,
    // which must stay unchanged until zip_close.
    zip_source_t* source = zip_source_buffer(archive, part.second.data(), part.second.size(), 0);
    // A successful add hands the source to the archive, so it is freed here only on failure.
    // Without an overwrite flag, adding the same part name twice makes the write fail.
    if (!source || zip_file_add(archive, part.first.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      reason = "the part " + part.first + " cannot be written";
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so the message is copied first and the archive
    // discarded after.
    reason = zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

// The writer is built on the buffer, so `buffer_` has to be declared before `writer_`. Freeing the
// writer does not free the buffer.
XmlPartWriter::XmlPartWriter() : buffer_(xmlBufferCreate()), writer_(xmlNewTextWriterMemory(buffer_, 0)) {
  xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", "yes");
}

XmlPartWriter::~XmlPartWriter() {
  if (writer_) xmlFreeTextWriter(writer_);
  xmlBufferFree(buffer_);
}

void XmlPartWriter::Start(const char* name) { xmlTextWriterStartElement(writer_, BAD_CAST name); }

void XmlPartWriter::Attribute(const char* name, const std::string& value) {
  xmlTextWriterWriteAttribute(writer_, BAD_CAST name, BAD_CAST value.c_str());
}

void XmlPartWriter::Text(const std::string& utf8) { xmlTextWriterWriteString(writer_, BAD_CAST utf8.c_str()); }

void XmlPartWriter::Raw(const std::string& xml) { xmlTextWriterWriteRaw(writer_, BAD_CAST xml.c_str()); }

void XmlPartWriter::End() { xmlTextWriterEndElement(writer_); }

void XmlPartWriter::Empty(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes) {
  Start(name);
  for (const auto& attribute : attributes) Attribute(attribute.first, attribute.second);
  End();
}

// Ending the document closes elements still open, and freeing the writer flushes its output, so
// both must precede reading the buffer. The null `writer_` stops the destructor from freeing it
// again; nothing more can be written afterwards.
std::string XmlPartWriter::Finish() {
  xmlTextWriterEndDocument(writer_);
  xmlFreeTextWriter(writer_);
  writer_ = nullptr;
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                     static_cast<size_t>(xmlBufferLength(buffer_)));
}

std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> found;
  if (!parent) return found;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0)
      found.push_back(child);
  return found;
}

xmlNode* Child(xmlNode* parent, const char* name) {
  if (!parent) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0)
      return child;
  return nullptr;
}

// The prefix is ignored, so `id` also matches `r:id`, and the first match in document order wins.
// A missing attribute and an empty one both give an empty string.
std::string Attribute(xmlNode* node, const char* name) {
  if (!node) return std::string();
  for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    if (std::strcmp(reinterpret_cast<const char*>(attribute->name), name) != 0) continue;
    // libxml2 allocates this string for the caller, hence the copy and the xmlFree.
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  return std::string();
}

std::string TextOf(xmlNode* node) {
  if (!node) return std::string();
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

void NoteUnkept(std::vector<std::string>& unkept, const std::string& what) {
  if (std::find(unkept.begin(), unkept.end(), what) == unkept.end()) unkept.push_back(what);
}

// With `what` as "row/", an unknown child `foo` is noted as "row/foo". Text and comments are
// skipped, and a null parent notes nothing.
void NoteUnknownChildren(std::vector<std::string>& unkept, xmlNode* parent, const std::set<std::string>& known,
                         const std::string& what) {
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && !known.count(reinterpret_cast<const char*>(child->name)))
      NoteUnkept(unkept, what + reinterpret_cast<const char*>(child->name));
}

std::string NodeXml(xmlNode* node) {
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> alone(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
  // Copying into a fresh document makes libxml2 redeclare on the copy those namespaces that were
  // declared on ancestors left behind.
  xmlNode* copy = alone ? xmlDocCopyNode(node, alone.get(), 1) : nullptr;
  if (!copy) return std::string();
  // As root, the copy belongs to `alone` and is freed with it.
  xmlDocSetRootElement(alone.get(), copy);
  std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
  if (!buffer || xmlNodeDump(buffer.get(), alone.get(), copy, 0, 0) < 0) return std::string();
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

std::vector<Relationship> Relationships(const PackageReader& package, const std::string& part) {
  // "word/document.xml" splits into "word/" and "document.xml", giving
  // "word/_rels/document.xml.rels". An empty part name gives "_rels/.rels", the package's own
  // relationships.
  size_t slash = part.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  std::vector<Relationship> found;
  std::shared_ptr<xmlDoc> rels = package.ReadXml(folder + "_rels/" + name + ".rels");
  if (!rels) return found;
  for (xmlNode* node : Children(xmlDocGetRootElement(rels.get()), "Relationship")) {
    Relationship relationship{Attribute(node, "Id"), Attribute(node, "Type"), Attribute(node, "Target"),
                              Attribute(node, "TargetMode"), std::string()};
    std::string target = relationship.target;
    if (relationship.targetMode != "External" && !target.empty()) {
      if (target[0] == '/') {
        // Part names carry no leading slash, so a target counted from the package root just loses
        // it.
        relationship.part = target.substr(1);
      } else {
        // Resolve "../" against the folder of the part.
        std::string base = folder;
        // For "xl/worksheets/sheet1.xml" and "../drawings/drawing1.xml", the base goes from
        // "xl/worksheets/" to "xl/", giving "xl/drawings/drawing1.xml". The base keeps its
        // trailing slash, which pop_back removes so that the search finds the slash before it; the
        // empty check protects that pop_back.
        while (target.compare(0, 3, "../") == 0 && !base.empty()) {
          target.erase(0, 3);
          base.pop_back();
          size_t up = base.find_last_of('/');
          base = up == std::string::npos ? "" : base.substr(0, up + 1);
        }
        relationship.part = base + target;
      }
    }
    found.push_back(relationship);
  }
  return found;
}

// Reads and parses the relationships part on every call, so for many ids it is cheaper to call
// Relationships once. An external target also gives an empty string, just like an unknown id.
std::string RelationshipTarget(const PackageReader& package, const std::string& part, const std::string& id) {
  for (const Relationship& relationship : Relationships(package, part))
    if (relationship.id == id) return relationship.part;
  return std::string();
}

}  // namespace office
