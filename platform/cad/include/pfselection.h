// The host's side of selections and display: the pickfirst set and the selection of the running command, which
// the host's commands set, the ids of a selection set, and the recorded display state.
#pragma once

#include <vector>
#include "adsdef.h"
#include "dbid.h"

// Replaces the pickfirst set (objects picked with no command running) and tells the editor reactors.
PF_API void pfSetPickfirst(const std::vector<AcDbObjectId>& ids);
PF_API const std::vector<AcDbObjectId>& pfPickfirst();
// The objects the running command selected (acedGetCurrentSelectionSet answers them).
PF_API void pfSetCurrentSelection(const std::vector<AcDbObjectId>& ids);
// Whether the entity lies on a locked layer; the ids without those, reported as the host's editing commands report
// them ("2 were on a locked layer.").
PF_API bool pfOnLockedLayer(const AcDbObjectId& id);
PF_API void pfReportLocked(size_t count);
PF_API std::vector<AcDbObjectId> pfWithoutLocked(const std::vector<AcDbObjectId>& ids);
// Whether the name is that of a selection set; the members of a selection set, empty for an unknown set.
PF_API bool pfIsSelectionSet(const ads_name ss);
PF_API std::vector<AcDbObjectId> pfSelectionIds(const ads_name ss);

// The display state the host records for tests: highlighted entities and how often each was drawn on request.
PF_API bool pfIsHighlighted(const AcDbObjectId& id);
PF_API int pfDrawCount(const AcDbObjectId& id);
// Entities undrawn by acedRedraw (mode 2), which the drawing window leaves out until they are drawn again.
PF_API bool pfIsUndrawn(const AcDbObjectId& id);
PF_API void pfSetUndrawn(const AcDbObjectId& id, bool undrawn);
