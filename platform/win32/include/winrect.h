// The rectangle and point helpers of winuser.h (SetRect, InflateRect, IntersectRect, PtInRect...).
#pragma once

#include "windef.h"

PF_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
PF_API BOOL SetRectEmpty(LPRECT lprc);
PF_API BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
PF_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
PF_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
PF_API BOOL IsRectEmpty(const RECT* lprc);
PF_API BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
PF_API BOOL PtInRect(const RECT* lprc, POINT pt);
// An empty result is set to all zeros and answers FALSE.
PF_API BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
PF_API BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
PF_API BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
