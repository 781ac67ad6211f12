// What the grid control, its cells and their in-place editors share: cell addresses and blocks, the item record
// with its mask and state bits, the notifications sent to the grid's owner, the callbacks and the small settings.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

#include <algorithm>

#include "KorvelExport.h"

class CGridCellBase;

// A cell address; -1 in either part means no cell.
class KORVEL_API CCellID {
 public:
  int row, col;

  explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
  int IsValid() const { return row >= 0 && col >= 0; }
  int operator==(const CCellID& rhs) const { return row == rhs.row && col == rhs.col; }
  int operator!=(const CCellID& rhs) const { return !operator==(rhs); }
};

// A rectangle of cells, bounds inclusive; -1 where a bound is unset.
class KORVEL_API CCellBlock {
 public:
  CCellBlock(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
      : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}

  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int minRow) { m_nMinRow = minRow; }
  void SetMinCol(int minCol) { m_nMinCol = minCol; }
  void SetMaxRow(int maxRow) { m_nMaxRow = maxRow; }
  void SetMaxCol(int maxCol) { m_nMaxCol = maxCol; }
  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }

  int IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  int Contains(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  int Contains(const CCellID& cell) const { return Contains(cell.row, cell.col); }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  CCellBlock Intersect(const CCellBlock& rhs) const {
    return CCellBlock(std::max(m_nMinRow, rhs.m_nMinRow), std::max(m_nMinCol, rhs.m_nMinCol),
                      std::min(m_nMaxRow, rhs.m_nMaxRow), std::min(m_nMaxCol, rhs.m_nMaxCol));
  }
  int operator==(const CCellBlock& rhs) const {
    return m_nMinRow == rhs.m_nMinRow && m_nMinCol == rhs.m_nMinCol && m_nMaxRow == rhs.m_nMaxRow &&
           m_nMaxCol == rhs.m_nMaxCol;
  }
  int operator!=(const CCellBlock& rhs) const { return !operator==(rhs); }

 protected:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};

// One cell's contents as the owner and the grid exchange them; the mask says which fields count.
struct GRIDITEM {
  int row, col;
  UINT mask;
  UINT nState;
  UINT nFormat;  // DrawText flags
  int iImage;    // index into the grid's image list, -1 none
  COLORREF crBkClr;
  COLORREF crFgClr;
  LPARAM lParam;
  LOGFONT lfFont;
  UINT nMargin;
  CString strText;
};

// Mask bits of GRIDITEM.
#define GRIF_TEXT 0x001
#define GRIF_IMAGE 0x002
#define GRIF_PARAM 0x004
#define GRIF_STATE 0x008
#define GRIF_BKCLR 0x010
#define GRIF_FGCLR 0x020
#define GRIF_FORMAT 0x040
#define GRIF_FONT 0x080
#define GRIF_MARGIN 0x100

// Cell state bits.
#define GRIS_FOCUSED 0x01  // the current cell
#define GRIS_SELECTED 0x02
#define GRIS_DROPHILITED 0x04  // the target of a drag passing over
#define GRIS_READONLY 0x08
#define GRIS_FIXED 0x10
#define GRIS_FIXEDROW 0x20
#define GRIS_FIXEDCOL 0x40
#define GRIS_MODIFIED 0x80

// What GetNextCell looks for (state bits) and in which direction.
#define GRNI_FOCUSED 0x0001
#define GRNI_SELECTED 0x0002
#define GRNI_DROPHILITED 0x0004
#define GRNI_READONLY 0x0008
#define GRNI_FIXED 0x0010
#define GRNI_MODIFIED 0x0020
#define GRNI_ABOVE 0x0100
#define GRNI_BELOW 0x0200
#define GRNI_TOLEFT 0x0400
#define GRNI_TORIGHT 0x0800
#define GRNI_ALL (GRNI_BELOW | GRNI_TORIGHT | GRNI_TOLEFT)
#define GRNI_AREA (GRNI_BELOW | GRNI_TORIGHT)

// Notifications to the owner (WM_NOTIFY), with the list view's values.
#define GRN_SELCHANGING (-100)  // LVN_ITEMCHANGING: a mouse or keyboard selection starts
#define GRN_SELCHANGED (-101)   // LVN_ITEMCHANGED: a selection ended
#define GRN_BEGINEDIT (-105)    // LVN_BEGINLABELEDITA: a negative reply refuses the edit
#define GRN_ENDEDIT (-106)      // LVN_ENDLABELEDITA: a negative reply rejects the new text
#define GRN_BEGINDRAG (-109)    // LVN_BEGINDRAG
#define GRN_CACHEHINT (-113)    // LVN_ODCACHEHINT: virtual mode, a block is about to be read
#define GRN_GETDISPINFO (-150)  // LVN_GETDISPINFOA: virtual mode, fill in a cell

struct NMGRIDCELL {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

struct NMGRIDDISPINFO {
  NMHDR hdr;
  GRIDITEM item;
};

struct NMGRIDCACHEHINT {
  NMHDR hdr;
  CCellBlock range;
};

// Virtual mode: fills in a cell instead of the owner's GRN_GETDISPINFO.
typedef BOOL(CALLBACK* PFNGRIDDISPINFO)(NMGRIDDISPINFO* pDispInfo, LPARAM lParam);
// Sorting: the two cells (CGridCellBase*, null possible) and the caller's data; negative, 0 or positive.
typedef int(CALLBACK* PFNGRIDCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
// Virtual-mode sorting: true when data row 1 sorts before data row 2.
typedef bool (*PFNGRIDROWCOMPARE)(int nRow1, int nRow2);

// The control id of the in-place editors; their end of edit reaches the grid as WM_NOTIFY GRN_ENDEDIT from it.
#define IDC_GRID_INPLACE 8

// Grid lines.
#define GRL_NONE 0
#define GRL_HORZ 1
#define GRL_VERT 2
#define GRL_BOTH 3

// What auto-sizing measures.
#define GRAS_DEFAULT 0  // the grid's own setting
#define GRAS_HEADER 1   // the fixed rows
#define GRAS_DATA 2     // the other rows
#define GRAS_BOTH 3

// The grid's mouse state.
enum class GridMouseMode {
  Idle = 0,
  SelectAll = 1,
  SelectColumns = 2,
  SelectRows = 3,
  SelectCells = 4,
  OverRowDivider = 6,
  SizingRow = 7,
  OverColumnDivider = 8,
  SizingColumn = 9,
  PrepareEdit = 10,
  PrepareDrag = 11,
  Dragging = 12
};
