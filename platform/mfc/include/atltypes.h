// CPoint, CSize and CRect: the geometric records of windows with MFC's members and operators, all inline.
#pragma once

#include <windows.h>

// Declared ahead because CSize's operators return both types by value. A declaration may name an
// incomplete return type, but the bodies need the full classes, so they stand after CRect.
class CPoint;
class CRect;

// Adds no data and no virtual functions, so an object has exactly the layout of a SIZE and can be
// passed wherever one is expected.
class CSize : public tagSIZE {
 public:
  CSize() { cx = cy = 0; }
  CSize(int initCX, int initCY) {
    cx = initCX;
    cy = initCY;
  }
  CSize(SIZE initSize) {
    cx = initSize.cx;
    cy = initSize.cy;
  }
  CSize(POINT initPt) {
    cx = initPt.x;
    cy = initPt.y;
  }
  // The low word is the width and the high word the height. The casts to short keep the sign:
  // 0xFFFF0005 gives cx 5 and cy -1, not 65535. It is explicit so that a plain integer does not
  // silently become a size.
  explicit CSize(DWORD dwSize) {
    cx = (short)LOWORD(dwSize);
    cy = (short)HIWORD(dwSize);
  }

  BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }
  void SetSize(int CX, int CY) {
    cx = CX;
    cy = CY;
  }

  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  inline CPoint operator+(POINT point) const;
  inline CPoint operator-(POINT point) const;
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

// Must stay exactly two LONGs, x then y, without virtual functions: CRect's TopLeft and
// BottomRight view pairs of its own edges as CPoint objects.
class CPoint : public tagPOINT {
 public:
  CPoint() { x = y = 0; }
  CPoint(int initX, int initY) {
    x = initX;
    y = initY;
  }
  CPoint(POINT initPt) {
    x = initPt.x;
    y = initPt.y;
  }
  CPoint(SIZE initSize) {
    x = initSize.cx;
    y = initSize.cy;
  }
  // As MAKEPOINTS takes a message's lParam: the coordinates are signed 16-bit values.
  CPoint(LPARAM dwPoint) {
    x = (short)LOWORD(dwPoint);
    y = (short)HIWORD(dwPoint);
  }

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
  BOOL operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) {
    x += size.cx;
    y += size.cy;
  }
  void operator-=(SIZE size) {
    x -= size.cx;
    y -= size.cy;
  }
  void operator+=(POINT point) {
    x += point.x;
    y += point.y;
  }
  void operator-=(POINT point) {
    x -= point.x;
    y -= point.y;
  }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance, hence a CSize: (9,7) - (4,5) gives cx 5, cy 2.
  // Subtracting a SIZE instead gives another CPoint.
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

// The right and bottom edges lie just outside the rectangle, so a width is simply right - left.
// Nothing forces left <= right or top <= bottom: constructors and setters store what they are
// given, and only NormalizeRect puts the edges in order.
class CRect : public tagRECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& srcRect) { CopyRect(&srcRect); }
  // Reads through the pointer at once, so it must not be null.
  CRect(LPCRECT lpSrcRect) { CopyRect(lpSrcRect); }
  CRect(POINT point, SIZE size) {
    left = point.x;
    top = point.y;
    // Uses the left edge stored just above: point (10,20) with size (30,40) gives the edges 10,
    // 20, 40, 60.
    right = left + size.cx;
    bottom = top + size.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) {
    left = topLeft.x;
    top = topLeft.y;
    right = bottomRight.x;
    bottom = bottomRight.y;
  }

  // Negative while the edges are the wrong way round; call NormalizeRect first where a true width
  // is needed.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(right - left, bottom - top); }
  // A live view of left and top, not a copy: writing to it moves that corner alone and so changes
  // the size. It relies on RECT's field order left, top, right, bottom.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
  // One CPoint further on lie right and bottom, the second pair of the RECT.
  CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
  // The sum is formed first, so both edges together must fit in a LONG.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  // Hands out the object itself, so a Windows function that takes an LPRECT writes straight into
  // this rectangle. The pointer lives only as long as the object.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Empty: no area (a right or bottom edge at or before its left or top); null: all four edges zero.
  BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // Left and top edges count as inside, right and bottom as outside: edges 0 and 10 hold x from 0
  // to 9. Rectangles side by side therefore never share a point, and one with reversed edges
  // contains none.
  BOOL PtInRect(POINT point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }
  BOOL EqualRect(LPCRECT lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  void CopyRect(LPCRECT lpSrcRect) {
    left = lpSrcRect->left;
    top = lpSrcRect->top;
    right = lpSrcRect->right;
    bottom = lpSrcRect->bottom;
  }

  // Each side moves outward, so the width grows by twice x: edges 10 and 20 with x = 3 become 7
  // and 23, width 16. Negative amounts shrink, and nothing stops the edges from crossing.
  void InflateRect(int x, int y) {
    left -= x;
    top -= y;
    right += x;
    bottom += y;
  }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The four fields of the argument are amounts for each side, not coordinates: its left widens
  // the left side, its bottom the lower side.
  void InflateRect(LPCRECT lpRect) {
    left -= lpRect->left;
    top -= lpRect->top;
    right += lpRect->right;
    bottom += lpRect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) {
    left += lpRect->left;
    top += lpRect->top;
    right -= lpRect->right;
    bottom -= lpRect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
  }

  void OffsetRect(int x, int y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  // The two axes are checked apart, so only a reversed one is swapped: (30,5,10,25) becomes
  // (10,5,30,25).
  void NormalizeRect() {
    if (left > right) SwapLeftRight();
    if (top > bottom) {
      LONG temp = top;
      top = bottom;
      bottom = temp;
    }
  }
  void MoveToY(int y) {
    // The bottom edge goes first because Height() still needs the old top. With top 10, bottom 30
    // and y = 100 it becomes 120; had top been set first, the height would have come out as -70.
    bottom = Height() + y;
    top = y;
  }
  void MoveToX(int x) {
    // Right before left for the same reason: Width() reads the old left edge.
    right = Width() + x;
    left = x;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

  // The Windows functions themselves: an empty result is set to all zeros and answers FALSE; a subtraction shrinks
  // the first rectangle only when the second covers it fully across one side.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
  BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return ::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

  void operator=(const RECT& srcRect) { CopyRect(&srcRect); }
  BOOL operator==(const RECT& rect) const { return EqualRect(&rect); }
  BOOL operator!=(const RECT& rect) const { return !EqualRect(&rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  // The operand's type decides the meaning: a point or size moves the rectangle, while a rectangle
  // pointer grows it side by side.
  void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
  // This rectangle is both the first source and the destination, so with no overlap it ends up all
  // zeros.
  void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) { UnionRect(this, &rect); }

  CRect operator+(POINT pt) const {
    CRect rect(*this);
    rect.OffsetRect(pt);
    return rect;
  }
  CRect operator-(POINT pt) const {
    CRect rect(*this);
    rect.OffsetRect(-pt.x, -pt.y);
    return rect;
  }
  CRect operator+(SIZE size) const {
    CRect rect(*this);
    rect.OffsetRect(size);
    return rect;
  }
  CRect operator-(SIZE size) const {
    CRect rect(*this);
    rect.OffsetRect(-size.cx, -size.cy);
    return rect;
  }
  CRect operator+(LPCRECT lpRect) const {
    // The pointer constructor copies the edges, so this rectangle stays as it is and only the copy
    // grows.
    CRect rect(this);
    rect.InflateRect(lpRect);
    return rect;
  }
  CRect operator-(LPCRECT lpRect) const {
    CRect rect(this);
    rect.DeflateRect(lpRect);
    return rect;
  }
  CRect operator&(const RECT& rect2) const {
    CRect rect;
    rect.IntersectRect(this, &rect2);
    return rect;
  }
  CRect operator|(const RECT& rect2) const {
    CRect rect;
    rect.UnionRect(this, &rect2);
    return rect;
  }
  CRect MulDiv(int nMultiplier, int nDivisor) const;
};

inline CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
// Despite the order of the operands this is the rectangle moved back by the size, not the size
// minus the rectangle.
inline CRect CSize::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }

// Each edge scaled with rounding, as the Windows MulDiv rounds; a zero divisor gives -1 edges, as MulDiv answers.
inline CRect CRect::MulDiv(int nMultiplier, int nDivisor) const {
  auto scale = [&](LONG value) -> LONG {
    if (nDivisor == 0) return -1;
    // Widened before multiplying, since the product of two 32-bit values may need 64 bits.
    long long product = (long long)value * nMultiplier;
    long long half = (nDivisor > 0 ? nDivisor : -nDivisor) / 2;
    // Half the divisor is added away from zero, because the division below cuts toward zero. For 7
    // * 1 / 2 that is (7 + 1) / 2 = 4, for -7 it is (-7 - 1) / 2 = -4. The sign tests give the
    // same result when the divisor is negative: 7 / -2 becomes 8 / -2 = -4.
    long long rounded = (product >= 0) == (nDivisor > 0) ? product + (nDivisor > 0 ? half : -half)
                                                         : product - (nDivisor > 0 ? half : -half);
    return (LONG)(rounded / nDivisor);
  };
  return CRect(scale(left), scale(top), scale(right), scale(bottom));
}
