// Selection filters: a resbuf chain of (group code . value) items, -3 with 1001 application names, and -4
// logic ("<AND" ... "AND>", "<OR", "<XOR", "<NOT"), tested against an entity's DXF list.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "adsdef.h"
#include "dbmain.h"

class PfSelectionFilter {
 public:
  PfSelectionFilter();
  ~PfSelectionFilter();
  // False for a malformed filter (unbalanced or unknown -4 operators, -3 without applications).
  bool parse(const resbuf* filter);
  bool matches(const AcDbObjectId& id) const;
  bool empty() const;

  struct Node;

 private:
  std::unique_ptr<Node> mRoot;
  // The applications the filter names, asked for alone when none is a pattern; else every application.
  std::vector<std::string> mApps;
  bool mAllApps = false;
  bool matchesApps(const AcDbObjectId& id) const;
  // Only applications are tested: the entity's fields need not be listed.
  bool mAppsOnly = false;
  // Every application named is asked for (no pattern, no logic): the first of each found is enough.
  bool mAllOfApps = false;
  bool hasAllApps(const resbuf* chain) const;
};
