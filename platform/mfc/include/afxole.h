// OLE drag and drop and the OLE clipboard: COleDataSource holds global memory blocks by clipboard format, runs a drag
// with them over the windows registered as drop targets (COleDropTarget) and puts them on the clipboard;
// COleDataObject reads the data of a drag or of the clipboard. Drags run within the process, as between the windows
// of one program on Windows.
#pragma once

#include <vector>

#include "afxwin.h"

typedef WORD CLIPFORMAT;

// What a drop did, as the OLE headers define the values.
typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

// The Alt key in a drag's key state, beside the MK_ flags of the mouse messages.
#define MK_ALT 0x20

class COleDataObject;

// Marks OLE as started for the process; drag and drop and the OLE clipboard need nothing more here. TRUE.
PF_API BOOL AfxOleInit();

class PF_API COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)

 public:
  COleDataSource();
  // Frees the memory blocks it holds.
  ~COleDataSource() override;

  // Takes over the block (its owner from now on) as the data of the format, replacing what the format had.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
  // The block held for the format, still owned here; null when none.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
  // Frees every block.
  void Empty();

  // Runs the drag from the mouse button that is down: takes the queued mouse and key messages until that button
  // is released (a drop) or Escape is pressed (a cancel); with no button down it ends at once. The drop target
  // registered for the window under the mouse (or its nearest ancestor that has one) is told of the drag entering,
  // moving (also when Ctrl or Shift changes), leaving and dropping, each point in that window's client coordinates;
  // its answer, cut to the effects offered, is the drag's effect. The answer of the drop (DROPEFFECT_NONE for a
  // cancel, a release over no target or a refused drop). dwEffects must name at least one effect.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = NULL);

  // Puts the blocks on the clipboard (copies of each, so that plain clipboard readers see them) and hands this
  // source to the clipboard, which deletes it when other data replaces it or at FlushClipboard. Create it with new.
  void SetClipboard();
  // The source that the clipboard holds, while its data is still there; null otherwise.
  static COleDataSource* PASCAL GetClipboardOwner();
  // Leaves the data on the clipboard and deletes the source that the clipboard holds.
  static void PASCAL FlushClipboard();

 private:
  struct Cached {
    CLIPFORMAT format;
    HGLOBAL memory;
  };
  std::vector<Cached> m_cached;
};

// The data of a drag (attached by the drag loop for its drop target) or of the clipboard (AttachClipboard).
class PF_API COleDataObject {
 public:
  COleDataObject();
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // Reads the clipboard from now on; TRUE.
  BOOL AttachClipboard();
  // Detaches from what it read.
  void Release();
  // Whether the data has the format.
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, void* lpFormatEtc = NULL);
  // A copy of the data of the format in new global memory, which the caller frees (GlobalFree); null when the data
  // has no such format.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, void* lpFormatEtc = NULL);

 private:
  friend class COleDataSource;
  const COleDataSource* m_source = nullptr;
  bool m_clipboard = false;
};

// A window's drop target: Register makes the window take drops; the drag loop of COleDataSource::DoDragDrop calls
// the handlers below. Their defaults accept nothing.
class PF_API COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)

 public:
  COleDropTarget();
  // Revokes a registration still in force.
  ~COleDropTarget() override;

  // Makes this object the window's drop target (replacing another's). FALSE without a window or when this object
  // is registered for another window already.
  BOOL Register(CWnd* pWnd);
  // The window no longer takes drops through this object.
  virtual void Revoke();

  // The drag comes over the window (point in its client coordinates): the effect a drop would have.
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  // The drag moves over the window, or the key state changed: the effect a drop would have.
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  // The drop, with the effect of the last OnDragOver: whether the data was taken.
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // Asked first at a drop, with the effect of the last OnDragOver and the effects the source offers: the effect,
  // or (DROPEFFECT)-1 to have OnDrop asked instead.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  // The drag leaves the window, or it is cancelled over it.
  virtual void OnDragLeave(CWnd* pWnd);
  // Asked as the drag moves: DROPEFFECT_SCROLL with an effect when the window scrolls under the drag; none here.
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  // The drop target registered for the window, or null (for the drag loop).
  static COleDropTarget* TargetOf(HWND hWnd);

 protected:
  HWND m_hWnd = NULL;
};
