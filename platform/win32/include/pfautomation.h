// The automation interface: how tests and host scripts answer what the program would ask a user (message boxes,
// file dialogs, folder browsers; later dialogs and controls), and the record of what was asked.
// Only tests and the host include this header; the system's code asks through the Windows-shaped functions.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "windef.h"

// Kinds of request. A kind is a plain string so that later stand-ins add their own without touching this header.
#define PF_ASK_MESSAGEBOX "MessageBox"
#define PF_ASK_OPENFILE "GetOpenFileName"
#define PF_ASK_SAVEFILE "GetSaveFileName"
#define PF_ASK_BROWSEFOLDER "SHBrowseForFolder"

// One request as a stand-in made it: its kind, its key (the caption or title, or an id as text), its text (the
// message, the initial file name...), the choices it offered (button names; for a file dialog the filter entries,
// each "display name|pattern"), and how it ended.
struct PfRequest {
  std::string kind;
  std::string key;
  std::string text;
  std::vector<std::string> choices;
  bool answered = false;  // an answer came from the queue or the handler; otherwise the default was taken
  std::string answer;     // the answer as it was queued or given by the handler; empty when unanswered
};

// Queues an answer for the next request of `kind` whose key is `key`; an empty key answers any request of that kind.
// Answers are taken first-in first-out among those that match. All texts are GBK.
// Answers by kind: MessageBox "IDOK", "IDCANCEL", "IDYES", "IDNO", "IDABORT", "IDRETRY", "IDIGNORE" (or the number);
// GetOpenFileName/GetSaveFileName a Windows path; SHBrowseForFolder a Windows folder path, or "virtual:<name>" for
// an item with no file-system path (a network neighbourhood, say).
// The host's stand-in adds "acedSetColorDialog" (a colour index, "ByLayer", "ByBlock") and "acedLinetypeDialog" (the
// name of a line type of the working drawing).
PF_API void PfAutomationPush(const std::string& kind, const std::string& key, const std::string& answer);

// Takes the oldest queued answer that matches; false when none does. Stand-ins call PfAutomationAsk instead.
PF_API bool PfAutomationTake(const std::string& kind, const std::string& key, std::string& answer);

// Consulted when the queue has no answer (an interactive host asks on its terminal); returns false to decline.
typedef std::function<bool(const PfRequest& request, std::string& answer)> PfAutomationHandler;
PF_API void PfAutomationSetHandler(PfAutomationHandler handler);

// What a stand-in calls: answers the request from the queue, else from the handler, records it, and returns whether
// an answer was found (the request's answer field then holds it). The stand-in logs what it showed.
PF_API bool PfAutomationAsk(PfRequest& request);

// The requests made so far, oldest first, and the answers still queued.
PF_API std::vector<PfRequest> PfAutomationRequests();
PF_API size_t PfAutomationPendingCount();

// Forgets the queue, the record and the handler (between tests); the file of PLATFORM_AUTOMATION_FILE is read
// again before the next request.
PF_API void PfAutomationReset();

// Reads answers from a file, one per line "kind:key=answer" (UTF-8; '#' starts a comment line; the key may be
// empty), and appends them to the queue. The file named by PLATFORM_AUTOMATION_FILE is read this way on the first
// request of a process. Returns false when the file cannot be read or a line is malformed (nothing is queued then).
PF_API bool PfAutomationLoadFile(const std::string& hostPath);
