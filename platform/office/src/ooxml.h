// Reading the parts of an Office Open XML package (an .xlsx or .docx file) with libzip and libxml2.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace office {

class PackageReader {
 public:
  // False with a reason when the file is missing or not a zip package.
  bool Open(const std::string& hostPath, std::string& reason);
  ~PackageReader();

  bool Has(const std::string& part) const;
  // Every part's name, folders' entries included, in the package's order.
  std::vector<std::string> PartNames() const;
  bool ReadBytes(const std::string& part, std::string& bytes) const;
  // The part parsed, or null when it is missing or not well-formed XML. The document is freed with the pointer.
  std::shared_ptr<xmlDoc> ReadXml(const std::string& part) const;

 private:
  zip_t* archive_ = nullptr;
};

// Writes a package: its parts are collected, then stored in one zip file.
class PackageWriter {
 public:
  void Add(const std::string& part, std::string bytes) { parts_.emplace_back(part, std::move(bytes)); }
  bool Write(const std::string& hostPath, std::string& reason) const;

 private:
  std::vector<std::pair<std::string, std::string>> parts_;
};

// Builds an XML part with libxml2's writer, which escapes what the texts hold.
class XmlPartWriter {
 public:
  XmlPartWriter();
  ~XmlPartWriter();
  XmlPartWriter(const XmlPartWriter&) = delete;
  XmlPartWriter& operator=(const XmlPartWriter&) = delete;

  void Start(const char* name);
  void Attribute(const char* name, const std::string& value);
  void Text(const std::string& utf8);
  // XML written as it stands, such as an element NodeXml gave.
  void Raw(const std::string& xml);
  void End();
  // One element with attributes given as name/value pairs and no content.
  void Empty(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes = {});
  std::string Finish();

 private:
  xmlBufferPtr buffer_;
  xmlTextWriterPtr writer_;
};

// Children and attributes by local name, whatever their namespace prefix.
std::vector<xmlNode*> Children(xmlNode* parent, const char* name);
xmlNode* Child(xmlNode* parent, const char* name);
std::string Attribute(xmlNode* node, const char* name);
std::string TextOf(xmlNode* node);  // the text of all descendant nodes, in order
// What a reader meets and its model does not keep, each noted once.
void NoteUnkept(std::vector<std::string>& unkept, const std::string& what);
// Notes each element of `parent` that `known` does not name, as `what` followed by its name.
void NoteUnknownChildren(std::vector<std::string>& unkept, xmlNode* parent, const std::set<std::string>& known,
                         const std::string& what);

// An element with its content as XML that stands on its own: the namespaces it uses are declared on it.
std::string NodeXml(xmlNode* node);

struct Relationship {
  std::string id, type, target, targetMode;
  std::string part;  // the target as a part name; empty for an external target
};

// The relationships of `part` (read from the relationships part beside it), in the file's order.
std::vector<Relationship> Relationships(const PackageReader& package, const std::string& part);

// The target of relationship `id` in the relationships part beside `part` (word/_rels/document.xml.rels for
// word/document.xml), resolved to a part name; empty when missing.
std::string RelationshipTarget(const PackageReader& package, const std::string& part, const std::string& id);

}  // namespace office
