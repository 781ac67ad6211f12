// How far a document's internal entities expand where they are referenced. The tree keeps references unexpanded,
// and reading an attribute expands them: a few hundred bytes of nested entities can grow to gigabytes there.
#include <libxml/entities.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "domobjects.h"

namespace {

constexpr size_t kEndless = SIZE_MAX;
constexpr int kDeepest = 64;

size_t Add(size_t a, size_t b) { return a > kEndless - b ? kEndless : a + b; }

class EntityExpansion {
 public:
  explicit EntityExpansion(xmlDocPtr doc) : doc_(doc) {}

  // The bytes the entity references of the node, its attributes and its descendants expand to.
  size_t OfTree(xmlNodePtr node) {
    size_t total = 0;
    for (; node && total != kEndless; node = node->next) {
      if (node->type == XML_ENTITY_REF_NODE) {
        total = Add(total, OfEntity(xmlGetDocEntity(doc_, node->name), 0));
        continue;
      }
      if (node->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
          total = Add(total, OfTree(attribute->children));
      if (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE) total = Add(total, OfTree(node->children));
    }
    return total;
  }

 private:
  // An entity's replacement text with the entities it references expanded in turn; a loop counts as endless.
  size_t OfEntity(xmlEntityPtr entity, int depth) {
    if (!entity || !entity->content) return 0;
    auto known = sizes_.find(entity);
    if (known != sizes_.end()) return known->second;
    if (depth > kDeepest) return kEndless;
    sizes_[entity] = kEndless;
    size_t size = 0;
    const char* text = reinterpret_cast<const char*>(entity->content);
    for (const char* at = text; *at && size != kEndless;) {
      const char* end = at[0] == '&' && at[1] != '#' ? std::strchr(at, ';') : nullptr;
      if (!end) {
        ++size;
        ++at;
        continue;
      }
      std::string name(at + 1, end);
      size = Add(size, OfEntity(xmlGetDocEntity(doc_, BAD_CAST name.c_str()), depth + 1));
      at = end + 1;
    }
    sizes_[entity] = size;
    return size;
  }

  xmlDocPtr doc_;
  std::map<xmlEntityPtr, size_t> sizes_;
};

}  // namespace

bool DomEntitiesFit(xmlDocPtr doc, size_t inputBytes) {
  const size_t limit =
      Add(kEntityBudgetBase, inputBytes > kEndless / kEntityBudgetFactor ? kEndless : inputBytes * kEntityBudgetFactor);
  return EntityExpansion(doc).OfTree(reinterpret_cast<xmlNodePtr>(doc)) <= limit;
}
