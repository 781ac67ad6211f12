// The rectangle helpers of USER: plain arithmetic on RECT records, with Windows' rules for empty rectangles.
#include "winrect.h"

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (lprc == nullptr) return FALSE;
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

// Goes through SetRect, so a null pointer gives FALSE here as well.
BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (lprcDst == nullptr || lprcSrc == nullptr) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

// Negative amounts shrink the rectangle, and nothing stops the sides from crossing. {0,0,4,4} with
// dx = -3 ends with left 3 and right 1, which IsRectEmpty then reports as empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  lprc->left -= dx;
  lprc->top -= dy;
  lprc->right += dx;
  lprc->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return TRUE;
}

// A null pointer counts as empty, and so does a rectangle whose sides meet or cross, whatever its
// coordinates are.
BOOL IsRectEmpty(const RECT* lprc) { return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top; }

// Compares coordinates only, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (lprc1 == nullptr || lprc2 == nullptr) return FALSE;
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
         lprc1->bottom == lprc2->bottom;
}

// The right and bottom edges lie outside: {0,0,10,10} holds (9,9) but not (10,9).
BOOL PtInRect(const RECT* lprc, POINT pt) {
  return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  // Built in a local first, so lprcDst may be the same record as either source. Rectangles that
  // only touch do not intersect: {0,0,5,5} and {5,0,9,5} give left 5 and right 5, which is empty.
  RECT result = {lprcSrc1->left > lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left,
                 lprcSrc1->top > lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top,
                 lprcSrc1->right < lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right,
                 lprcSrc1->bottom < lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom};
  if (IsRectEmpty(&result)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  *lprcDst = result;
  return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  bool empty1 = IsRectEmpty(lprcSrc1);
  bool empty2 = IsRectEmpty(lprcSrc2);
  if (empty1 && empty2) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  // An empty rectangle adds nothing to the union, even when its coordinates lie far outside the
  // other one.
  if (empty1 || empty2) {
    *lprcDst = empty1 ? *lprcSrc2 : *lprcSrc1;
    return TRUE;
  }
  *lprcDst = RECT{lprcSrc1->left < lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left,
                  lprcSrc1->top < lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top,
                  lprcSrc1->right > lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right,
                  lprcSrc1->bottom > lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom};
  return TRUE;
}

// What is left of the first rectangle shrinks only when the second covers it fully across one side.
BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  // The copy is what gets trimmed; lprcDst is written only at the end, so it may be one of the
  // sources.
  RECT source = *lprcSrc1;
  if (IsRectEmpty(&source)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  RECT cut;
  if (!IntersectRect(&cut, lprcSrc1, lprcSrc2)) {
    *lprcDst = source;
    return TRUE;
  }
  if (EqualRect(&cut, &source)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  // The cut spans the full height, so one side can move: {0,0,10,10} less {6,0,20,10} has the cut
  // {6,0,10,10}, and right becomes 6. A cut that touches neither left nor right would leave two
  // pieces, which one RECT cannot hold, so the source stays whole.
  if (cut.top == source.top && cut.bottom == source.bottom) {
    if (cut.left == source.left)
      source.left = cut.right;
    else if (cut.right == source.right)
      source.right = cut.left;
  } else if (cut.left == source.left && cut.right == source.right) {
    if (cut.top == source.top)
      source.top = cut.bottom;
    else if (cut.bottom == source.bottom)
      source.bottom = cut.top;
  }
  *lprcDst = source;
  return TRUE;
}
