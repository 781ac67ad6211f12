// The host's side of selections: the pickfirst set and the selection of the running command, which the host's
// commands set, and the ids of a selection set.
#pragma once

#include <vector>
#include "adsdef.h"
#include "dbid.h"

// Replaces the pickfirst set (objects picked with no command running) and tells the editor reactors.
PF_API void pfSetPickfirst(const std::vector<AcDbObjectId>& ids);
PF_API const std::vector<AcDbObjectId>& pfPickfirst();
// The objects the running command selected (acedGetCurrentSelectionSet answers them).
PF_API void pfSetCurrentSelection(const std::vector<AcDbObjectId>& ids);
// The members of a selection set, empty for an unknown set.
PF_API std::vector<AcDbObjectId> pfSelectionIds(const ads_name ss);
