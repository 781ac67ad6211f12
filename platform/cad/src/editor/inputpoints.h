// The stand-in's side of the input point monitors: every point the cursor reaches goes through here.
#pragma once

#include "gepnt3d.h"

// Tells the monitors of the current document of a point (world coordinates), with the entities within the
// aperture around it.
void pfMonitorInputPoint(const AcGePoint3d& world);
