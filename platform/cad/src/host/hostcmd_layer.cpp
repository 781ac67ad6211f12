// -LAYER: the host's command-line layer command, with the options that turn layers on and off, freeze and thaw, lock
// and unlock them, and list them. Layer names are given as lists of wildcard patterns ("*" for all, commas between).
#include <algorithm>
#include <string>

#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "hostcommands.h"
#include "pfeditorinput.h"

using hostcmd::cancelled;

namespace {

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

std::string layerName(const AcDbLayerTableRecord* layer) {
  const char* name = "";
  layer->getName(name);
  return name != nullptr ? name : "";
}

// What one option does to a matching layer; false when the layer is left as it was (the reason printed).
using LayerChange = bool (*)(AcDbLayerTableRecord* layer, bool current);

bool turnOn(AcDbLayerTableRecord* layer, bool) {
  layer->setIsOff(false);
  return true;
}

// The host asks before it turns the layer being drawn on off.
bool turnOff(AcDbLayerTableRecord* layer, bool current) {
  if (current) {
    acedInitGet(0, "Yes No");
    char answer[8] = "";
    const int status =
        acedGetKword(("\nReally want layer " + layerName(layer) + " (the CURRENT layer) off? <N>: ").c_str(), answer);
    if (status != RTNORM || std::string(answer) != "Yes") return false;
  }
  layer->setIsOff(true);
  return true;
}

bool freeze(AcDbLayerTableRecord* layer, bool current) {
  if (current) {
    PfEditorWrite("\nCannot freeze layer \"" + layerName(layer) + "\".  It is the CURRENT layer.");
    return false;
  }
  layer->setIsFrozen(true);
  return true;
}

bool thaw(AcDbLayerTableRecord* layer, bool) {
  layer->setIsFrozen(false);
  return true;
}

bool lock(AcDbLayerTableRecord* layer, bool) {
  layer->setIsLocked(true);
  return true;
}

bool unlock(AcDbLayerTableRecord* layer, bool) {
  layer->setIsLocked(false);
  return true;
}

struct LayerOption {
  const char* keyword;
  const char* what;  // "Enter name list of layer(s) to ...: "
  LayerChange change;
};

const LayerOption kOptions[] = {
    {"ON", "turn On", turnOn}, {"OFF", "turn Off", turnOff}, {"Freeze", "freeze", freeze},
    {"Thaw", "thaw", thaw},    {"LOck", "lock", lock},       {"Unlock", "unlock", unlock},
};

// Calls visit for every layer of the drawing whose name matches the patterns, open for write; how many matched.
template <class Visit>
int forMatchingLayers(const std::string& patterns, Visit visit) {
  AcDbLayerTable* table = nullptr;
  if (drawing()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbLayerTableIterator* it = nullptr;
  table->newIterator(it);
  table->close();
  int matched = 0;
  for (; it != nullptr && !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) continue;
    if (acutWcMatchEx(layerName(layer).c_str(), patterns.c_str(), true) == RTNORM) {
      ++matched;
      visit(layer);
    }
    layer->close();
  }
  delete it;
  return matched;
}

// The names typed, or "" when none were (Enter) or the command was cancelled.
std::string nameList(const std::string& prompt) {
  char names[512] = "";
  const int status = acedGetString(0, prompt.c_str(), names);
  if (cancelled(status) || status != RTNORM) return "";
  return names;
}

void applyOption(const LayerOption& option) {
  const std::string patterns = nameList(std::string("\nEnter name list of layer(s) to ") + option.what + ": ");
  if (patterns.empty()) return;
  const AcDbObjectId current = drawing()->clayer();
  const int matched = forMatchingLayers(
      patterns, [&](AcDbLayerTableRecord* layer) { option.change(layer, layer->objectId() == current); });
  if (matched == 0) PfEditorWrite("\nNo matching layer names found.");
}

void listLayers() {
  std::string patterns = nameList("\nEnter layer name(s) to list <*>: ");
  if (patterns.empty()) patterns = "*";
  PfEditorWrite("\nLayer name                       State");
  forMatchingLayers(patterns, [](AcDbLayerTableRecord* layer) {
    std::string line = "\n" + layerName(layer);
    line.resize(std::max<size_t>(line.size() + 1, 34), ' ');
    line += std::string(layer->isOff() ? "Off" : "On") + (layer->isFrozen() ? " Frozen" : "") +
            (layer->isLocked() ? " Locked" : "");
    PfEditorWrite(line);
  });
}

// Asks for options until Enter, as the host does.
void cmdLayer() {
  for (;;) {
    acedInitGet(0, "? ON OFF Freeze Thaw LOck Unlock");
    char option[16] = "";
    const int status = acedGetKword("\nEnter an option [?/ON/OFF/Freeze/Thaw/LOck/Unlock]: ", option);
    if (cancelled(status) || status != RTNORM) return;
    if (std::string(option) == "?") {
      listLayers();
      continue;
    }
    for (const LayerOption& candidate : kOptions)
      if (std::string(option) == candidate.keyword) applyOption(candidate);
  }
}

}  // namespace

const std::vector<HostCommand> kLayerCommands = {
    {"-LAYER", cmdLayer},
};
