// The changes made to each open drawing and how many of them its file holds.
#include <map>
#include <mutex>

#include "pfdrawingchanges.h"

namespace {

// Two counters per drawing tell whether it has unsaved changes: each change raises made, and
// saving copies made into saved, so unequal counters mean unsaved work. One mutex guards the map.
struct Changes {
  unsigned long made = 0;
  unsigned long saved = 0;
};

std::mutex& changesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<const AcDbDatabase*, Changes>& changes() {
  // Never freed, so the map has no destructor to run at program exit.
  static auto* byDrawing = new std::map<const AcDbDatabase*, Changes>;
  return *byDrawing;
}

}  // namespace

void PfNoteDrawingChange(const AcDbDatabase* db) {
  std::lock_guard<std::mutex> guard(changesMutex());
  ++changes()[db].made;
}

void PfMarkDrawingSaved(const AcDbDatabase* db) {
  std::lock_guard<std::mutex> guard(changesMutex());
  Changes& counts = changes()[db];
  counts.saved = counts.made;
}

bool PfDrawingHasUnsavedChanges(const AcDbDatabase* db) {
  std::lock_guard<std::mutex> guard(changesMutex());
  const auto found = changes().find(db);
  // A drawing with no entry counts as unchanged.
  return found != changes().end() && found->second.made != found->second.saved;
}

void PfForgetDrawingChanges(const AcDbDatabase* db) {
  std::lock_guard<std::mutex> guard(changesMutex());
  changes().erase(db);
}
