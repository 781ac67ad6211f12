// The command line's input queue as the stand-in's own input functions read it (selection, jigs).
#pragma once

#include <string>
#include "adsdef.h"
#include "dbid.h"
#include "gepnt3d.h"

struct PfInputItem {
  enum Kind { Text, Pick, Cancel } kind = Text;
  std::string text;
  AcDbObjectId id;
  AcGePoint3d point;
};

// Writes the prompt and takes the next item; false when the user cancels or the input has ended. Cursor samples
// ("~x,y", the cursor moved there while a point is asked for) go to the input point monitors and are passed
// over unless the caller drags (wantSamples). A command typed with ' ("'ZOOM") runs transparently, after which the
// prompt is asked again; a request for text with blanks (literal) takes such an item as it stands.
bool pfEditorNext(const char* prompt, PfInputItem& item, bool wantSamples = false, bool literal = false);
// Runs the command typed with ' at a prompt of the running command, inside it: RTNORM when it ran, RTCAN when it
// was cancelled (the running command is then cancelled too), RTREJ when it is refused (unknown, not transparent,
// or a transparent command already runs), with the host's message.
int pfRunTransparent(const std::string& typed);
// A cursor sample: its point in world coordinates.
bool pfIsSample(const PfInputItem& item, AcGePoint3d& world);
// A number as typed: no blanks, nothing after it, finite.
bool pfParseNumber(const std::string& text, double& value);
// "x,y" or "x,y,z" in the current UCS.
bool pfParsePoint(const std::string& text, ads_point result);
// A point in world coordinates from a pick or a typed point; false for anything else.
bool pfItemPoint(const PfInputItem& item, AcGePoint3d& world);
// The index of the keyword of the list (as acedInitGet takes it) that the input names, and that keyword; -1 when
// it names none.
int pfMatchKeyword(const char* keywordList, const std::string& input, std::string& keyword);
// The text acedGetInput gives next: a keyword or other input taken outside acedGetKword (a jig's).
void pfKeepInputText(const std::string& text);
