// CValmoSingleDlgMng: the window list, which lives while the module is mapped.
#include "ValmoSingleDlgMng.h"

namespace {

constexpr INT_PTR kWndListBlockSize = 10;

}  // namespace

CList<CWnd*, CWnd*&> CValmoSingleDlgMng::m_listWnd(kWndListBlockSize);
