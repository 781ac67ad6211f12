// The editor: editor reactors told of commands and saves, the host's windows (main frame, drawing view, docked
// command line), the display and the command prompt.
#pragma once

#include "acdocman.h"
#include "aceduihooks.h"
#include "pfreactorlist.h"
#include "rxevent.h"
#include "rxregsvc.h"
#include "windows.h"

class CMDIFrameWnd;
class CWinApp;
class CView;
class CWnd;
class AcDbIdMapping;

// Notifications of the editor; each does nothing unless overridden. Names are the commands' global names.
class PF_API AcEditorReactor : public AcRxEventReactor {
 public:
  ACRX_DECLARE_MEMBERS(AcEditorReactor);
  virtual void unknownCommand(const char* cmdStr, void* al);
  virtual void commandWillStart(const char* cmdStr);
  virtual void commandEnded(const char* cmdStr);
  virtual void commandCancelled(const char* cmdStr);
  virtual void commandFailed(const char* cmdStr);
  virtual void beginSave(AcDbDatabase* pDwg, const char* pIntendedName);
  virtual void saveComplete(AcDbDatabase* pDwg, const char* pActualName);
  virtual void beginClose(AcDbDatabase* pDwg);
  virtual void pickfirstModified();
  // A deep clone (COPY and the other copies inside one drawing) has made its copies: the map gives each source's
  // copy. The copies are closed and their references translated.
  virtual void endDeepClone(AcDbIdMapping& idMap);
};

// The editor's entry in the system registry (acrxSysRegistry()->at(ACED_EDITOR_OBJ)).
#define ACED_EDITOR_OBJ "AcEditor"

// The one editor object of the host. Its reactors are told of commands and saves in the order they were added;
// a reactor that is not an AcEditorReactor is kept but told nothing.
class PF_API AcEditor : public AcRxEvent {
 public:
  ACRX_DECLARE_MEMBERS(AcEditor);
  void addReactor(AcRxEventReactor* newObj) override;
  void removeReactor(AcRxEventReactor* delObj) override;

 private:
  friend PF_API AcEditor* pfEditor();
  // The host's side, reached through PfEditorAccess (pfeditoraccess.h): tells each editor reactor, safe against
  // reactors added or removed meanwhile.
  friend class PfEditorAccess;
  template <class Notify>
  void pfNotify(Notify notify) {
    mReactors.notify([&notify](AcRxEventReactor* r) {
      if (AcEditorReactor* editorReactor = AcEditorReactor::cast(r)) notify(editorReactor);
    });
  }
  bool pfHasReactor(const AcRxEventReactor* reactor) const { return mReactors.has(reactor); }

  AcEditor() = default;
  PfReactorList<AcRxEventReactor> mReactors;
};

// The editor object, as the system registry holds it (pfhostobjects.h gives the host its own way to it).
#define acedEditor AcEditor::cast(acrxSysRegistry()->at(ACED_EDITOR_OBJ))

// The host's application object; its GetIDispatch gives the automation object that answers IAcadApplication
// (acad16.h).
PF_API CWinApp* acedGetAcadWinApp();
// The host's main frame window; WM_COPYDATA with dwData 1 sent to it is typed on the command line.
PF_API CMDIFrameWnd* acedGetAcadFrame();
PF_API HWND adsw_acadMainWnd();
// The view of the active drawing's window (an MDI child of the frame).
PF_API CView* acedGetAcadDwgView();
// The docked command-line window: WM_CHAR typed on the command line; 27 (Esc) cancels the running command.
PF_API CWnd* acedGetAcadDockCmdLine();

// Updates the drawing window with what changed. Headless, the host's windows are painted when their pixels are
// asked for (a picture, a capture, a DC of them): until then the update waits.
PF_API void acedUpdateDisplay();
// Shows the command prompt again ("Command: ") when no command runs.
PF_API void acedPostCommandPrompt();
// The global name of the command running in the document (the innermost one), copied into a text that the caller
// frees with acutDelString; eNotApplicable (and null) when no command runs, eInvalidInput for no document.
PF_API Acad::ErrorStatus acedGetCommandForDocument(const AcApDocument* pDoc, char*& pGlobalCmdName);

// Hooks on the messages of the host's message loop: a filter sees each message first and takes it (it is then not
// dispatched) by answering TRUE; a watcher sees each message that is dispatched. FALSE when the hook is null or
// already registered (register) or not registered (remove).
typedef BOOL (*AcedFilterWinMsgFn)(MSG* pMsg);
typedef void (*AcedWatchWinMsgFn)(const MSG* pMsg);
PF_API BOOL acedRegisterFilterWinMsg(const AcedFilterWinMsgFn pfn);
PF_API BOOL acedRemoveFilterWinMsg(const AcedFilterWinMsgFn pfn);
PF_API BOOL acedRegisterWatchWinMsg(const AcedWatchWinMsgFn pfn);
PF_API BOOL acedRemoveWatchWinMsg(const AcedWatchWinMsgFn pfn);
// The host's colour dialog: the index chosen (1 to 255, or 0 ByBlock and 256 ByLayer when meta colours are allowed)
// replaces nColor; false, nColor unchanged, when the user cancels. nCurLayerColor is the colour ByLayer shows.
PF_API Adesk::Boolean acedSetColorDialog(int& nColor, Adesk::Boolean bAllowMetaColor, int nCurLayerColor);
// The host's line type dialog on the working drawing's line types (with ByBlock and ByLayer when asked), starting
// at oldLTId: true with the name (freed by the caller with acutDelString) and id of the line type chosen; false,
// the outputs untouched, when the user cancels.
PF_API Adesk::Boolean acedLinetypeDialog(AcDbObjectId oldLTId, Adesk::Boolean IncludeByBlockByLayer, char*& sNewLTName,
                                         AcDbObjectId& newLTId);
// The colour the host shows for a colour index (as RGB() packs it).
PF_API Adesk::UInt32 acedGetRGB(int color);

// The colours of the host's views, as RGB() packs them.
struct AcColorSettings {
  DWORD dwGfxModelBkColor;       // the model space view's background
  DWORD dwGfxLayoutBkColor;      // a layout's background around the paper
  DWORD dwPaperBkColor;          // the paper of a layout
  DWORD dwModelCrossHairColor;   // the cursor over model space
  DWORD dwLayoutCrossHairColor;  // the cursor over a layout
  DWORD dwTextForeColor;         // the command line's text
  DWORD dwTextBkColor;           // and its background
};
// Fills the settings with the colours the views are painted in; false for a null pointer.
PF_API bool acedGetCurrentColors(AcColorSettings* pColorSettings);
