// The editor's list-interface functions: entity lists, registered applications, coordinate transforms, alerts and
// user input (answered from the command line: a script, standard input or the queue that tests fill).
#pragma once

#include "adsdef.h"

// Entity lists: (-1 . name) (0 . type) then the entity's DXF items (ids as entity names).
PF_API struct resbuf* acdbEntGet(const ads_name ent);
// The same followed by (-3) and the extended data of the applications named in apps (RTSTR nodes, "*" for all).
PF_API struct resbuf* acdbEntGetX(const ads_name ent, const struct resbuf* apps);
// Sets the entity named by the list's -1 item from the list's items and extended data; RTNORM or RTERROR.
PF_API int acdbEntMod(const struct resbuf* ent);
// Where the line from1-to1 meets the line from2-to2 (in space); with teston set both are bounded segments.
// RTNORM with the point, RTNONE when they do not meet (parallel, skew or, with teston, outside a segment).
PF_API int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2,
                      int teston, ads_point result);
// Erases the entity, or restores it when it was erased.
PF_API int acdbEntDel(const ads_name ent);
PF_API int acdbEntLast(ads_name result);
PF_API int acdbEntNext(const ads_name ent, ads_name result);
// The entity of the working database with that handle (hexadecimal text).
PF_API int acdbHandEnt(const char* handle, ads_name entres);
// Registers an application name in the working database; RTERROR when it is already registered or invalid.
PF_API int acdbRegApp(const char* appname);

// Point from one coordinate system to another: an RTSHORT 0 (world), 1 (current UCS), 2 (display: the plan view
// of the world), or an entity name or RT3DPOINT normal for an object system. With disp set, pt is a displacement.
PF_API int acedTrans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp,
                     ads_point result);

// Shows a message to the user: logged and written to the command line.
PF_API int acedAlert(const char* string);

// Control bits (RSG_*) and keywords (separated by spaces) for the next input request only.
PF_API int acedInitGet(int val, const char* kwl);
// A text (up to 132 bytes and the terminator); with cronly 0 a space ends the text.
PF_API int acedGetString(int cronly, const char* prompt, char* result);
PF_API int acedGetInt(const char* prompt, int* result);
PF_API int acedGetReal(const char* prompt, ads_real* result);
PF_API int acedGetDist(const ads_point pt, const char* prompt, ads_real* result);
PF_API int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result);
// A point in the current UCS ("x,y" or "x,y,z", or a picked point).
PF_API int acedGetPoint(const ads_point pt, const char* prompt, ads_point result);
PF_API int acedGetCorner(const ads_point pt, const char* prompt, ads_point result);
PF_API int acedGetKword(const char* prompt, char* result);
// The keyword of the last request that answered RTKWORD.
PF_API int acedGetInput(char* str);
// A picked entity and the point it was picked at; RTERROR when nothing was picked, RTCAN on cancel.
PF_API int acedEntSel(const char* str, ads_name entres, ads_point ptres);
