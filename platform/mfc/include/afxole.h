// The OLE drag source: COleDataSource holds global memory blocks by clipboard format and runs a drag with them. No
// window of this platform registers as a drop target, so a drag ends with nothing dropped.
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
  // is released (a drop) or Escape is pressed (a cancel); with no button down it ends at once. No drop target:
  // DROPEFFECT_NONE. dwEffects must name at least one effect.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = NULL);

 private:
  struct Cached {
    CLIPFORMAT format;
    HGLOBAL memory;
  };
  std::vector<Cached> m_cached;
};
