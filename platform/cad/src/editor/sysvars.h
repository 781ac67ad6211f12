// The system variables of the host as the stand-in itself reads them.
#pragma once

#include "adsdef.h"
#include "gepnt3d.h"
#include "gevec3d.h"

// RTNORM and the value, RTERROR for an unknown name or one of another type.
int pfSysVarReal(const char* name, double& value);
int pfSysVarShort(const char* name, short& value);
int pfSysVarPoint(const char* name, double (&value)[3]);
// The pick box's half size in drawing units (PICKBOX pixels at the current view's scale).
double pfPickTolerance();
// The current view's direction, target, twist, lens and clipping as VIEWDIR, TARGET, VIEWTWIST, LENSLENGTH,
// FRONTZ and BACKZ show them (VIEWCTR and VIEWSIZE follow the drawing window's view).
void pfSetViewVars(const AcGeVector3d& direction, const AcGePoint3d& target, double twist, double lensLength,
                   double frontZ, double backZ);
