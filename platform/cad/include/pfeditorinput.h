// The command line of the host in a scripted run: the queue of input that the aced input functions read, and the
// capture of what acutPrintf, prompts and alerts write (UTF-8). Tests and the host's script reader fill the queue.
#pragma once

#include <string>
#include "dbid.h"
#include "gepnt3d.h"

// One line as the user would type it (GBK): a text, a number, a keyword, a point "x,y[,z]", or "" (Enter).
PF_API void PfEditorPushInput(const char* lineGbk);
// An entity picked at a point (world coordinates); a null id is a pick that missed.
PF_API void PfEditorPushPick(AcDbObjectId id, const AcGePoint3d& point);
// The cursor moving to a point (world coordinates) while a point is asked for: a drag sample for jigs, seen by
// the input point monitors; scripts write it "~x,y".
PF_API void PfEditorPushSample(const AcGePoint3d& point);
// The user pressing Esc.
PF_API void PfEditorPushCancel();
PF_API void PfEditorClearInput();
// Where input comes from once the queue is empty (the host's script or terminal reader): it gives one line (GBK)
// and answers false at the end of input; a source may queue picks instead (PfEditorPushPick), and its line is
// then not used. Without a source an empty queue is the user cancelling (RTCAN).
typedef bool (*PfEditorLineSource)(std::string& lineGbk);
PF_API void PfEditorSetLineSource(PfEditorLineSource source);
PF_API size_t PfEditorPendingInput();

// While capturing, command-line output is kept instead of being written to standard output.
PF_API void PfEditorStartCapture();
// The output kept since the capture started (UTF-8); the capture goes on.
PF_API std::string PfEditorTakeCapture();
PF_API void PfEditorStopCapture();
// Writes GBK text to the command line (converted to UTF-8).
PF_API void PfEditorWrite(const std::string& gbk);
// Shows input read from a script after its prompt and ends the line, as pressing Enter does: a prompt that follows
// does not open another line.
PF_API void PfEditorEcho(const std::string& gbk);
