// The stand-in's side of the input point monitors and input context reactors: every point the cursor reaches, and
// the end of every selection and entity pick, goes through here.
#pragma once

#include <string>
#include <vector>
#include "dbid.h"
#include "gepnt3d.h"

// Tells the monitors of the current document of a point (world coordinates), with the entities within the
// aperture around it.
void pfMonitorInputPoint(const AcGePoint3d& world);
// Tells the input context reactors of the current document that a selection ended with the status (RTNORM,
// RTCAN, ...) and the objects selected, or that an entity pick ended with the object and point picked (a keyword
// given when the status is RTKWORD).
void pfSelectionEnded(int status, const std::vector<AcDbObjectId>& ids);
void pfEntityPickEnded(int status, const AcDbObjectId& picked, const AcGePoint3d& point,
                       const std::string& keyword = std::string());
