// The editor's list-interface functions: entity lists, registered applications, coordinate transforms, alerts and
// user input (answered from the command line: a script, standard input or the queue that tests fill).
#pragma once

#include "acadstrc.h"
#include "adsdef.h"
#include "dbidar.h"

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
// Redraws what the drawing window shows of an entity or of every member of a selection set, by mode: 1 draws it
// (again), 2 undraws it (the window leaves it out until it is drawn again; the drawing is not changed), 3
// highlights it, 4 removes the highlight. A null name with mode 0 repaints the whole window, undrawn entities
// left out. The window paints at the message loop's next turn (a picture of it paints first). RTNORM, or RTERROR
// for another mode, a name that is no entity or set, or an entity that cannot be read.
PF_API int acedRedraw(const ads_name ent, int mode);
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
// The host's failure report of an application: the message goes to the command line, on a line of its own, and to
// the platform log; the host goes on. RTNORM.
PF_API int acdbFail(const char* str);

// Distances as text in the drawing's linear units, as the host writes them: unit 1 scientific ("1.7500E+01"),
// 2 decimal ("17.50"), 3 engineering ("1'-5.50\""), 4 architectural ("1'-5 1/2\""), 5 fractional ("17 1/2");
// prec is the number of decimals, or for 4 and 5 the power of two of the smallest fraction (0 to 8). -1 takes
// the working drawing's LUNITS or LUPREC. Engineering and architectural units are inches, shown as feet and
// inches; UNITMODE 1 writes them as they are typed ("1'5-1/2\"", "17-1/2"). Zeros are kept as with DIMZIN 0.
// str receives the text (at most 64 bytes with the terminator); RTERROR for an unknown unit or precision or a
// value that is no finite number.
PF_API int acdbRToS(ads_real val, int unit, int prec, char* str);
// Reads a distance written in the unit (-1: LUNITS): in every unit a decimal or scientific number, a fraction or a
// whole number and a fraction ("17 1/2", "17-1/2"); in units 3 and 4 also feet and inches ("1'-5 1/2\"", "1'5.5",
// "1'", "5.5\""), one foot being 12. RTNORM with *v set, or RTERROR (*v untouched) for a text that is no
// distance in that unit or an unknown unit.
PF_API int acdbDisToF(const char* str, int unit, ads_real* v);
// Angles as text in the drawing's angular units, as the host writes them: unit 0 degrees ("45.00"), 1 degrees,
// minutes and seconds ("45d30'15\""), 2 grads ("50.00g"), 3 radians ("0.79r"), 4 surveyor's units ("N 45d E");
// prec is the number of decimals (for unit 1 and 4: 0 degrees only, 1-2 with minutes, 3-4 with seconds, more
// gives decimals of the seconds). -1 takes the working drawing's AUNITS or AUPREC. The angle is turned into
// [0, 2 pi) first. RTERROR for an unknown unit or precision or a value that is no finite number.
PF_API int acdbAngToS(ads_real v, int unit, int prec, char* str);
// Reads an angle written in the unit (-1: AUNITS) into radians in [0, 2 pi): a number in the unit, or in any unit
// a number followed by "d" (degrees, with minutes "'" and seconds "\"" after it), "g" or "r"; in unit 4 also a
// bearing ("N45d30'E", "N 45d E", "E"). RTNORM with *v set, or RTERROR (*v untouched).
PF_API int acdbAngToF(const char* str, int unit, ads_real* v);

// Control bits (RSG_*) and keywords (separated by spaces) for the next input request only.
PF_API int acedInitGet(int val, const char* kwl);
// A text (up to 132 bytes and the terminator); with cronly 0 a space ends the text and a word typed with ' runs
// transparently, with cronly nonzero the text is taken as it stands.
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

// Selection sets. Modes: null or ":S" (single) / ":$" (prompts in pt1 as two texts) interactive; "X" the whole
// drawing; "W"/"C" window and crossing between the corners pt1 and pt2; "WP"/"CP"/"F" polygons and fences given
// as a chain of RTPOINT items in pt1; "L" the last entity; "P" the previous set; "I" the pickfirst set; "." the
// entity at pt1. The filter holds (group . value) items, -3 with 1001 names and -4 logic; names match as
// wildcards without regard to case. RTERROR when nothing is found, RTREJ for a malformed filter, RTCAN on cancel.
PF_API int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
PF_API int acedSSFree(const ads_name sname);
PF_API int acedSSLength(const ads_name sname, Adesk::Int32* len);
PF_API int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// Adds ename to sname (result names the same set); with sname null a new set of ename (or an empty one).
PF_API int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
PF_API int acedSSDel(const ads_name ename, const ads_name ss);
PF_API int acedSSMemb(const ads_name ename, const ads_name ss);
// The gripped and pickfirst sets as new RTPICKS nodes (null when empty); the caller frees nodes and sets.
PF_API int acedSSGetFirst(struct resbuf** gset, struct resbuf** pset);
// Replaces the pickfirst set (null clears it); RTERROR while PICKFIRST is 0.
PF_API int acedSSSetFirst(const ads_name pset, const ads_name unused);
// The objects selected by the running command (for reactors at commandWillStart); empty when none.
PF_API Acad::ErrorStatus acedGetCurrentSelectionSet(AcDbObjectIdArray& sset);

class AcDbViewTableRecord;
class AcDbViewport;
// Makes the view current in the drawing window (pVP must be null: the model-space window is the only viewport);
// eInvalidInput for a view without a positive finite size, a perspective or a paper-space view.
PF_API Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP);

// Drags the selection set: at each cursor sample scnf gives the transform the set is shown with (the set is not
// changed); RTNORM with the picked point, RTNONE for Enter, RTCAN on cancel.
PF_API int acedDragGen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                       ads_point p);

// System variables with their types (RTSHORT, RTREAL, RTPOINT, RT3DPOINT, RTSTR); a text result is allocated
// with the host's allocator. RTERROR for an unknown or read-only variable or a value of another type.
PF_API int acedGetVar(const char* sym, struct resbuf* result);
PF_API int acedSetVar(const char* sym, const struct resbuf* val);

// Runs a command with its answers: pairs of a value type (RTSTR, RTREAL, RTSHORT, RTLONG, RTANG, RTPOINT,
// RT3DPOINT, RTENAME, RTPICKS) and a value, ended by 0 or RTNONE; the first value names the command. An entity
// name answers as a pick of that entity, a selection set as a pick of each member. RTNORM when it ended, RTCAN
// when it was cancelled or its answers ran out before it ended, RTERROR for an unknown command or value type, or a
// name of no live entity or an empty set.
PF_API int acedCommand(int rtype, ...);
