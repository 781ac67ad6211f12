// The grid's cells: what a new cell takes from its default cell, copies, font objects, measuring, and how cells
// look on the screen (focus, selection, header edges).
#include <cstring>

#include "GridCtrlTestSupport.h"

namespace {

using GridCellTest = GridCtrlTest;

// The cast is unchecked, so it relies on the grid's default for non-fixed cells being a
// CGridDefaultCell. The pointer refers to the grid's own object: a change made through it shows in
// the cells that still inherit from it.
CGridDefaultCell* Defaults(CGridCtrl& grid) {
  return static_cast<CGridDefaultCell*>(grid.GetDefaultCell(FALSE, FALSE));
}

TEST_F(GridCellTest, ANewCellTakesItsAttributesFromTheDefaultCell) {
  CGridCellBase* cell = grid_.GetCell(3, 3);
  CGridDefaultCell* defaults = Defaults(grid_);
  EXPECT_EQ(defaults->GetFormat(), cell->GetFormat());
  EXPECT_EQ(defaults->GetMargin(), cell->GetMargin());
  // Format and margin come back already resolved, but the background comes back as the marker
  // CLR_DEFAULT; the real colour has to be read from the cell's default cell, as the last checks
  // do.
  EXPECT_EQ(CLR_DEFAULT, cell->GetBackClr());
  EXPECT_TRUE(cell->IsDefaultFont());
  EXPECT_EQ(defaults->GetFontObject(), cell->GetFontObject());
  cell->SetFormat(DT_RIGHT);
  EXPECT_EQ((DWORD)DT_RIGHT, cell->GetFormat());
  // All bits set means "no format of its own", so the cell answers with the default's format again
  // instead of DT_RIGHT.
  cell->SetFormat((DWORD)-1);
  EXPECT_EQ(defaults->GetFormat(), cell->GetFormat());
  // Fixed cells take the fixed defaults: another background.
  EXPECT_EQ(::GetSysColor(COLOR_3DFACE), grid_.GetCell(0, 2)->GetDefaultCell()->GetBackClr());
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), cell->GetDefaultCell()->GetBackClr());
}

TEST_F(GridCellTest, ACopyKeepsTheMarginItsSourceUsedWhenTheDefaultChanges) {
  CGridCell copy;
  copy = *grid_.GetCell(3, 3);
  UINT margin = Defaults(grid_)->GetMargin();
  // The assignment fixed the margin in the copy as a number, while cell (3, 3) still looks it up:
  // after this line the copy answers the old margin and the grid's cell the old margin plus 5.
  Defaults(grid_)->SetMargin(margin + 5);
  EXPECT_EQ(margin, copy.GetMargin());
  EXPECT_EQ(margin + 5, grid_.GetCell(3, 3)->GetMargin());
  EXPECT_STREQ("3,3", copy.GetText());
}

TEST_F(GridCellTest, ACellsFontObjectIsMadeOnceForItsFont) {
  LOGFONT lf = *Defaults(grid_)->GetFont();
  lf.lfHeight = -20;
  CGridCellBase* cell = grid_.GetCell(2, 2);
  cell->SetFont(&lf);
  CFont* first = cell->GetFontObject();
  ASSERT_NE(nullptr, first);
  // The GDI handle is compared, not the CFont pointer, because a CFont can stay at its address
  // while the font inside it is made anew.
  HFONT handle = (HFONT)first->GetSafeHandle();
  // Another cell's font does not replace this one's.
  LOGFONT other = lf;
  other.lfHeight = -30;
  grid_.GetCell(2, 3)->SetFont(&other);
  CFont* second = grid_.GetCell(2, 3)->GetFontObject();
  EXPECT_EQ(handle, (HFONT)cell->GetFontObject()->GetSafeHandle());
  EXPECT_NE(handle, (HFONT)second->GetSafeHandle());
  LOGFONT read;
  ASSERT_TRUE(cell->GetFontObject()->GetLogFont(&read));
  EXPECT_EQ(-20, read.lfHeight);
  cell->SetFont(&lf);  // the same font again: the same object
  EXPECT_EQ(handle, (HFONT)cell->GetFontObject()->GetSafeHandle());
  // NULL takes the cell's own font away, so it shares the default cell's font object again.
  cell->SetFont(NULL);
  EXPECT_EQ(Defaults(grid_)->GetFontObject(), cell->GetFontObject());
}

TEST_F(GridCellTest, AWordBreakingTextIsAsWideAsItsLongestLine) {
  CGridCellBase* cell = grid_.GetCell(2, 2);
  cell->SetFormat(DT_LEFT | DT_WORDBREAK);
  const char* text = "ab\nlonger line";
  CSize extent = cell->GetTextExtent(text);
  CClientDC dc(&grid_);
  // The expected sizes hold only if measured in the cell's own font; the old font goes back before
  // the DC is destroyed.
  CFont* old = dc.SelectObject(cell->GetFontObject());
  int longer = dc.GetTextExtent("longer line", 11).cx;
  int lineHeight = dc.GetTextExtent("ab", 2).cy;
  dc.SelectObject(old);
  int margin = (int)cell->GetMargin();
  // The margin counts on both sides: the width is the longer line plus two margins, the height two
  // lines plus two margins.
  EXPECT_EQ(longer + 2 * margin, extent.cx);
  EXPECT_EQ(2 * lineHeight + 2 * margin, extent.cy);
  // Without a text the default cell's size.
  EXPECT_EQ(CSize(Defaults(grid_)->GetWidth(), Defaults(grid_)->GetHeight()), cell->GetTextExtent(NULL));
}

TEST_F(GridCellTest, FocusSelectionAndHeadersAsTheyLookOnScreen) {
  // The current cell is (2, 2), so the plain header is sampled in column 4 and the tracked one in
  // column 2.
  grid_.SetCurrentCell(2, 2);
  grid_.SelectBlock(3, 3, 4, 4);
  Paint();
  Shot shot = ClientShot(grid_.m_hWnd);
  CRect selected, ordinary, header, focused;
  grid_.GetCellRect(3, 3, selected);
  grid_.GetCellRect(5, 1, ordinary);
  grid_.GetCellRect(0, 4, header);
  grid_.GetCellRect(2, 2, focused);
  // Backgrounds are read a few pixels inside the lower left corner, clear of the border; edges and
  // the focus frame are read on the left border itself.
  EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), shot.At(selected.left + 2, selected.bottom - 2));
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), shot.At(ordinary.left + 2, ordinary.bottom - 2));
  EXPECT_EQ(::GetSysColor(COLOR_3DFACE), shot.At(header.left + 3, header.bottom - 3));
  EXPECT_EQ(::GetSysColor(COLOR_3DHIGHLIGHT), shot.At(header.left, header.top + 5));   // raised edge
  EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), shot.At(focused.left, focused.top + 5));  // focus frame
  // The headers of the current cell's row and column are sunk while the option is on.
  CRect trackedHeader;
  grid_.GetCellRect(0, 2, trackedHeader);
  EXPECT_NE(::GetSysColor(COLOR_3DHIGHLIGHT), shot.At(trackedHeader.left, trackedHeader.top + 5));
  grid_.SetTrackFocusCell(FALSE);
  // The comma makes the repaint happen before the new picture is taken; the earlier shot would
  // still show the sunken header.
  shot = (Paint(), ClientShot(grid_.m_hWnd));
  EXPECT_EQ(::GetSysColor(COLOR_3DHIGHLIGHT), shot.At(trackedHeader.left, trackedHeader.top + 5));
  SavePicture("grid_cells.png");
}

}  // namespace
