// The selection filter: parsed once into a tree, each item tested against the entity's list with its extended
// data. Names (types, layers, blocks, texts) match as wildcards without regard to case; a group the list lacks
// takes the host's default (colour 256, thickness 0, linetype "BYLAYER").
#include "ssfilter.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "db/objecttable.h"
#include "db/rbvalue.h"
#include "pfdbaccess.h"
#include "pfwcmatch.h"

struct PfSelectionFilter::Node {
  enum Kind { Item, And, Or, Xor, Not, XData } kind = And;
  const resbuf* item = nullptr;
  std::vector<std::string> apps;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = PfSelectionFilter::Node;

int groupOf(const resbuf* rb) { return rb->restype == RTDXF0 ? 0 : rb->restype; }

// The logical operators are written in either case ("<AND", "<and").
bool isOperator(const resbuf* rb, const char* op) {
  if (rb->restype != -4 || rb->resval.rstring == nullptr) return false;
  const char* text = rb->resval.rstring;
  size_t i = 0;
  for (; op[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != op[i]) return false;
  return text[i] == '\0';
}

struct Parser {
  const resbuf* cursor;

  // Items up to the closing operator (or the end when closing is null) into parent.
  bool parseSequence(Node& parent, const char* closing) {
    while (cursor != nullptr) {
      if (closing != nullptr && isOperator(cursor, closing)) {
        cursor = cursor->rbnext;
        return true;
      }
      auto child = std::make_unique<Node>();
      if (!parseOne(*child)) return false;
      parent.children.push_back(std::move(child));
    }
    return closing == nullptr;
  }

  bool parseOne(Node& node) {
    const resbuf* rb = cursor;
    cursor = cursor->rbnext;
    if (rb->restype == -4) {
      static const struct {
        const char* open;
        const char* close;
        Node::Kind kind;
      } groups[] = {{"<AND", "AND>", Node::And},
                    {"<OR", "OR>", Node::Or},
                    {"<XOR", "XOR>", Node::Xor},
                    {"<NOT", "NOT>", Node::Not}};
      for (const auto& group : groups) {
        if (!isOperator(rb, group.open)) continue;
        node.kind = group.kind;
        if (!parseSequence(node, group.close)) return false;
        if (node.kind == Node::Not && node.children.size() != 1) return false;
        if (node.kind == Node::Xor && node.children.size() != 2) return false;
        return !node.children.empty();
      }
      return false;  // relational tests and stray closings are not supported
    }
    if (rb->restype == -3) {
      node.kind = Node::XData;
      while (cursor != nullptr && cursor->restype == 1001 && cursor->resval.rstring != nullptr) {
        node.apps.push_back(cursor->resval.rstring);
        cursor = cursor->rbnext;
      }
      return !node.apps.empty();
    }
    node.kind = Node::Item;
    node.item = rb;
    return true;
  }
};

bool nearlyEqual(double a, double b) {
  return std::fabs(a - b) <= 1e-10 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

bool valueMatches(const resbuf* want, const resbuf* have) {
  switch (pfRbValueOf(want->restype)) {
    case PfRbValue::String:
      return have->resval.rstring != nullptr && want->resval.rstring != nullptr &&
             pfWcMatch(have->resval.rstring, want->resval.rstring, true);
    case PfRbValue::Real:
      return nearlyEqual(want->resval.rreal, have->resval.rreal);
    case PfRbValue::Point:
      return nearlyEqual(want->resval.rpoint[0], have->resval.rpoint[0]) &&
             nearlyEqual(want->resval.rpoint[1], have->resval.rpoint[1]) &&
             nearlyEqual(want->resval.rpoint[2], have->resval.rpoint[2]);
    case PfRbValue::Short:
      return want->resval.rint == have->resval.rint;
    case PfRbValue::Long:
      return want->resval.rlong == have->resval.rlong;
    case PfRbValue::Name:
      return want->resval.rlname[0] == have->resval.rlname[0];
    default:
      return false;
  }
}

// The default value of a group an entity list leaves out, as a node of the filter item's kind.
bool defaultMatches(const resbuf* want) {
  switch (groupOf(want)) {
    case 62:
      return want->resval.rint == 256;
    case 39:
      return nearlyEqual(want->resval.rreal, 0.0);
    case 6:
      return want->resval.rstring != nullptr && pfWcMatch("BYLAYER", want->resval.rstring, true);
    default:
      return false;
  }
}

bool itemMatches(const resbuf* want, const resbuf* list) {
  const int group = groupOf(want);
  bool present = false;
  for (const resbuf* rb = list; rb != nullptr && rb->restype != -3; rb = rb->rbnext) {
    if (rb->restype != group) continue;
    present = true;
    resbuf probe = *rb;
    probe.restype = short(group);
    if (valueMatches(want, &probe)) return true;
  }
  return !present && defaultMatches(want);
}

bool hasApps(const std::vector<std::string>& apps, const resbuf* list) {
  for (const std::string& app : apps) {
    bool found = false;
    for (const resbuf* rb = list; rb != nullptr && !found; rb = rb->rbnext)
      found = rb->restype == 1001 && rb->resval.rstring != nullptr && pfWcMatch(rb->resval.rstring, app.c_str(), true);
    if (!found) return false;
  }
  return true;
}

bool evaluate(const Node& node, const resbuf* list) {
  switch (node.kind) {
    case Node::Item:
      return itemMatches(node.item, list);
    case Node::XData:
      return hasApps(node.apps, list);
    case Node::And:
      for (const auto& child : node.children)
        if (!evaluate(*child, list)) return false;
      return true;
    case Node::Or:
      for (const auto& child : node.children)
        if (evaluate(*child, list)) return true;
      return false;
    case Node::Xor:
      return evaluate(*node.children[0], list) != evaluate(*node.children[1], list);
    case Node::Not:
      return !evaluate(*node.children[0], list);
  }
  return false;
}

bool testsItems(const Node& node) {
  if (node.kind == Node::Item) return true;
  for (const auto& child : node.children)
    if (testsItems(*child)) return true;
  return false;
}

void collectApps(const Node& node, std::vector<std::string>& apps, bool& all) {
  for (const std::string& app : node.apps) {
    if (app.find_first_of("*?#@.~[]`,") != std::string::npos) all = true;
    apps.push_back(app);
  }
  for (const auto& child : node.children) collectApps(*child, apps, all);
}

}  // namespace

PfSelectionFilter::PfSelectionFilter() = default;
PfSelectionFilter::~PfSelectionFilter() = default;

bool PfSelectionFilter::parse(const resbuf* filter) {
  mRoot = std::make_unique<Node>();
  Parser parser{filter};
  if (!parser.parseSequence(*mRoot, nullptr)) {
    mRoot.reset();
    return false;
  }
  mApps.clear();
  mAllApps = false;
  collectApps(*mRoot, mApps, mAllApps);
  mAppsOnly = !testsItems(*mRoot);
  mAllOfApps = mAppsOnly && !mAllApps && !mApps.empty() && mApps.size() <= 64 && mRoot->kind == Node::And;
  for (const auto& child : mRoot->children) mAllOfApps = mAllOfApps && child->kind == Node::XData;
  return true;
}

bool PfSelectionFilter::empty() const { return mRoot == nullptr || mRoot->children.empty(); }

// What the entity list would show the filter: the (1001 . app) nodes of the applications it asks for, in the
// object's order, read where they lie.
bool PfSelectionFilter::matchesApps(const AcDbObjectId& id) const {
  const AcDbObject* object = pfPeek<AcDbObject>(id);
  if (object == nullptr || !object->objectId().isValid()) return false;
  if (mAllOfApps) return hasAllApps(PfDbAccess::xDataChain(object));
  std::vector<resbuf> names;
  for (const resbuf* rb = PfDbAccess::xDataChain(object); rb != nullptr; rb = rb->rbnext) {
    if (rb->restype != AcDb::kDxfRegAppName) continue;
    bool wanted = mAllApps;
    for (size_t i = 0; i < mApps.size() && !wanted; ++i) wanted = pfSameName(mApps[i].c_str(), rb->resval.rstring);
    if (wanted) names.push_back(*rb);
  }
  for (size_t i = 0; i < names.size(); ++i) names[i].rbnext = i + 1 < names.size() ? &names[i + 1] : nullptr;
  return evaluate(*mRoot, names.empty() ? nullptr : names.data());
}

// A filter that only asks for applications by name, all of them: the object's groups are read until each has been
// seen (a device carries many, the one asked for among the first), as the list of the wanted nodes would answer.
bool PfSelectionFilter::hasAllApps(const resbuf* chain) const {
  uint64_t found = 0;
  size_t missing = mApps.size();
  for (const resbuf* rb = chain; rb != nullptr && missing > 0; rb = rb->rbnext) {
    if (rb->restype != AcDb::kDxfRegAppName) continue;
    bool wanted = false;
    for (size_t i = 0; i < mApps.size() && !wanted; ++i) wanted = pfSameName(mApps[i].c_str(), rb->resval.rstring);
    for (size_t i = 0; i < mApps.size() && wanted; ++i) {
      if ((found >> i & 1) != 0 || !pfWcMatch(rb->resval.rstring, mApps[i].c_str(), true)) continue;
      found |= uint64_t(1) << i;
      --missing;
    }
  }
  return missing == 0;
}

bool PfSelectionFilter::matches(const AcDbObjectId& id) const {
  if (empty()) return true;
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return false;
  if (mAppsOnly) return matchesApps(id);
  // The list carries what the filter can see: the applications it names (every one for a pattern), or none.
  std::vector<resbuf> wanted(mAllApps ? 1 : mApps.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    wanted[i].restype = RTSTR;
    wanted[i].resval.rstring = const_cast<char*>(mAllApps ? "*" : mApps[i].c_str());
    wanted[i].rbnext = i + 1 < wanted.size() ? &wanted[i + 1] : nullptr;
  }
  resbuf* list = wanted.empty() ? acdbEntGet(name) : acdbEntGetX(name, wanted.data());
  if (list == nullptr) return false;
  const bool result = evaluate(*mRoot, list);
  acutRelRb(list);
  return result;
}
