// The grid's geometry and scrolling: the cell under a point with hidden rows and columns, scroll bars, line, page
// and end scrolling, the wheel, stretching and fitting.
#include "GridCtrlTestSupport.h"

namespace {

class GridPaintTest : public GridCtrlTest {
 protected:
  // The vertical position is in pixels, not rows: scrolling past a row of height 35 makes it 35.
  int VPos() { return grid_.GetScrollPos(SB_VERT); }
  // The scroll requests queued for the grid, taken off the queue.
  std::vector<WPARAM> QueuedScrolls(UINT message) {
    // The filter takes only the given message and leaves others in the queue. The codes come back
    // in the order they were posted, and a second call finds none of them again.
    std::vector<WPARAM> codes;
    MSG msg;
    while (::PeekMessage(&msg, grid_.m_hWnd, message, message, PM_REMOVE)) codes.push_back(msg.wParam);
    return codes;
  }
};

TEST_F(GridPaintTest, HiddenRowsAndColumnsAreNeverUnderThePointAndHideNothingBehindThem) {
  grid_.SetColumnWidth(2, 0);
  grid_.SetRowHeight(3, 0);
  // Columns: fixed 0..59, 1 at 60..119, 2 hidden, 3 at 120..179; rows: fixed 0..19, 1, 2, 3 hidden, 4 at 60..79.
  struct Case {
    CPoint point;
    // TRUE lets the answer name fixed cells. With FALSE a point over the fixed row or column gives
    // -1 for that part, as (125,10) gives (-1,3).
    BOOL fixed;
    CCellID expected;
  };
  const Case cases[] = {
      {CPoint(119, 50), TRUE, CCellID(2, 1)},   {CPoint(120, 50), TRUE, CCellID(2, 3)},
      {CPoint(125, 60), TRUE, CCellID(4, 3)},   {CPoint(125, 59), TRUE, CCellID(2, 3)},
      {CPoint(10, 10), TRUE, CCellID(0, 0)},    {CPoint(125, 10), FALSE, CCellID(-1, 3)},
      {CPoint(10, 65), FALSE, CCellID(4, -1)},  {CPoint(-1, 65), TRUE, CCellID(4, -1)},
      {CPoint(5000, 65), TRUE, CCellID(4, -1)},
  };
  // The points lie on both sides of the hidden column and row: x 119 is still column 1 and 120
  // already column 3, y 59 is row 2 and 60 already row 4. Points left or right of the grid keep
  // their row and get column -1.
  for (const Case& c : cases) {
    CCellID cell = grid_.GetCellFromPoint(c.point, c.fixed);
    EXPECT_EQ(c.expected, cell) << c.point.x << "," << c.point.y << " gave " << cell.row << "," << cell.col;
  }
  // A click on the edge after a hidden column selects the column behind it.
  Click(CPoint(120, 65));
  // The click at (120,65) falls where hidden column 2 and column 3 both begin, and must go to the
  // one that is shown.
  EXPECT_EQ(CCellID(4, 3), grid_.GetCurrentCell());
  // Nothing divides by the hidden sizes.
  grid_.StretchColumnsToFit();
  grid_.StretchRowsToFit();
  EXPECT_EQ(0, grid_.GetColumnWidth(2));
  EXPECT_EQ(0, grid_.GetRowHeight(3));
}

TEST_F(GridPaintTest, TheTopLeftRowFollowsScrollingAndHeightChangesAnywhere) {
  grid_.SetRowCount(300);
  // Every seventh row is hidden and the others are 10 to 22 pixels high, so a top row worked out
  // from one common height would be wrong.
  for (int row = 0; row < 300; row++) grid_.SetRowHeight(row, row % 7 == 0 ? 0 : 10 + row % 13);
  // Adds up heights from the first row that isn't fixed until they reach the position, so a
  // position inside a row counts as the row after it. Rows 1 and 2 are 11 and 12 high: position 0
  // gives row 1, positions 1 to 11 give row 2 and position 12 gives row 3.
  auto expectedTopRow = [&](int pos) {
    int row = grid_.GetFixedRowCount(), top = 0;
    while (top < pos && row < grid_.GetRowCount() - 1) top += grid_.GetRowHeight(row++);
    return row;
  };
  // The positions jump in both directions, include neighbours, and go past the end with 100000,
  // which is more than 300 rows of at most 22 pixels can fill.
  const int positions[] = {0, 5000, 37, 2500, 2501, 4999, 100, 100000, 1};
  for (int pos : positions) {
    grid_.SetScrollPosition(SB_VERT, pos);
    // The position is read back because the grid may limit the one asked for.
    int actual = grid_.GetScrollPos(SB_VERT);
    EXPECT_EQ(expectedTopRow(actual), grid_.GetTopLeftCell().row) << pos;
    if (pos == 2500) grid_.SetRowHeight(3, 200);  // a row above the top changes height
    // Taking out a row above the top shifts the rows behind it, so the next positions fail if the
    // grid still goes by a top row found before.
    if (pos == 4999) grid_.DeleteRow(10);
  }
}

TEST_F(GridPaintTest, FixedCellsFillingTheWindowHideBothScrollBars) {
  // Checks that the bar is there to begin with, so that its absence below is a change.
  EXPECT_TRUE(grid_.GetStyle() & WS_VSCROLL);
  grid_.SetFixedRowCount(kRows);
  grid_.UpdateScrollBars();
  EXPECT_FALSE(grid_.GetStyle() & WS_VSCROLL);
  // Only the rows were made fixed, yet the horizontal bar goes too, as no scrollable cell is left
  // to bring into view.
  EXPECT_FALSE(grid_.GetStyle() & WS_HSCROLL);
}

TEST_F(GridPaintTest, LineScrollingPassesHiddenRowsAndStopsAtTheEnds) {
  grid_.SetRowHeight(1, 0);
  grid_.SetRowHeight(2, 35);
  grid_.UpdateScrollBars();
  ASSERT_EQ(0, VPos());
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(35, VPos());  // by the height of row 2, the first row shown
  EXPECT_EQ(3, grid_.GetTopLeftCell().row);
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_LINEUP);
  EXPECT_EQ(0, VPos());
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_TOP);
  EXPECT_EQ(0, VPos());
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_BOTTOM);
  int bottom = VPos();
  EXPECT_GT(bottom, 0);
  // Paints what the earlier scrolling left invalid, so that an update region found below can only
  // come from the line scroll at the end.
  grid_.UpdateWindow();
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(bottom, VPos());
  CRect pending;
  EXPECT_FALSE(::GetUpdateRect(grid_.m_hWnd, &pending, FALSE))
      << pending.left << "," << pending.top << "," << pending.right << ","
      << pending.bottom;  // nothing moved, nothing repainted
  // The last row is in view at the bottom.
  EXPECT_TRUE(grid_.IsCellVisible(kRows - 1, 1));
  PfAutoScroll(grid_.m_hWnd, SB_VERT, SB_PAGEUP);
  EXPECT_LT(VPos(), bottom);
}

TEST_F(GridPaintTest, TheWheelPostsLineScrollsForItsNotches) {
  ASSERT_EQ(3, CGridCtrl::ReadWheelScrollLines());
  // Empties the queue of scroll messages left from the setup, which would otherwise be counted
  // with those of the wheel.
  QueuedScrolls(WM_VSCROLL);
  // A notch is 120, so 240 is two notches of three lines each: six line scrolls up.
  grid_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  EXPECT_EQ(std::vector<WPARAM>(6, SB_LINEUP), QueuedScrolls(WM_VSCROLL));
  // The delta is the signed high word of wParam, so -120 is cut to 16 bits before it is packed. It
  // gives one notch down, three lines.
  grid_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
  EXPECT_EQ(std::vector<WPARAM>(3, SB_LINEDOWN), QueuedScrolls(WM_VSCROLL));
  // A quarter of a notch is too little for a line and posts nothing.
  grid_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 30), 0);
  EXPECT_TRUE(QueuedScrolls(WM_VSCROLL).empty());
}

TEST_F(GridPaintTest, StretchingSharesTheMissingWidthAmongTheShownColumns) {
  grid_.SetColumnCount(5);
  grid_.ShowScrollBarState(SB_HORZ, FALSE);
  CRect client;
  grid_.GetClientRect(client);
  // Columns 1..4 ten pixels too narrow together.
  int width = (client.Width() - kWidth - 10) / 4;
  // The division may leave up to three pixels, which go to column 1, so that the columns together
  // are exactly ten pixels short of the client width.
  int rest = client.Width() - kWidth - 10 - 4 * width;
  for (int col = 1; col < 5; col++) grid_.SetColumnWidth(col, width + (col == 1 ? rest : 0));
  grid_.StretchColumnsToFit();
  EXPECT_EQ(kWidth, grid_.GetColumnWidth(0));
  // Ten missing pixels over four columns are two each, and the two left over go to the first two
  // columns: 3, 3, 2, 2. The fixed column gets no share.
  EXPECT_EQ(width + rest + 3, grid_.GetColumnWidth(1));
  EXPECT_EQ(width + 3, grid_.GetColumnWidth(2));
  EXPECT_EQ(width + 2, grid_.GetColumnWidth(3));
  EXPECT_EQ(width + 2, grid_.GetColumnWidth(4));
  EXPECT_EQ(client.Width(), grid_.GetTotalWidth());
}

TEST_F(GridPaintTest, FittingAllColumnsGivesEachTheWidestOfItsCellsInTheStyleRows) {
  // Columns shown in another order than stored, one hidden, texts of different widths in header and data rows.
  DWORD* layout = NULL;
  const int size = grid_.SaveColumnLayout(&layout);
  // The column order starts after two leading values, so this swaps the columns shown at 1 and 4.
  std::swap(layout[2 + 1], layout[2 + 4]);
  grid_.RestoreColumnLayout(layout);
  // The block that SaveColumnLayout allocates belongs to the caller, who frees it with delete[].
  delete[] layout;
  ASSERT_EQ(2 + 2 * kCols, size);
  grid_.SetColumnWidth(3, 0);
  grid_.SetCellText(0, 2, "一个很宽的列标题 heading");
  grid_.SetCellText(7, 4, "a long data text, wider than the rest");
  CClientDC dc(&grid_);
  for (UINT style : {GRAS_HEADER, GRAS_DATA, GRAS_BOTH}) {
    SCOPED_TRACE(style);
    // The widths are set back before each style, so a result can't be left over from the style
    // before. Column 3 is passed over, since giving it a width would show it.
    for (int col = 0; col < kCols; col++)
      if (col != 3) grid_.SetColumnWidth(col, kWidth);
    grid_.FitAllColumnWidths(style);
    // Row 0 is the header: GRAS_HEADER measures it alone, GRAS_DATA measures rows 1 to the last,
    // and GRAS_BOTH measures all of them.
    const int first = style == GRAS_DATA ? 1 : 0, last = style == GRAS_HEADER ? 0 : kRows - 1;
    for (int col = 0; col < kCols; col++) {
      int widest = 0;
      // For the hidden column the loop never runs, so the expected width stays 0.
      for (int row = first; row <= last && col != 3; row++)
        widest = std::max(widest, (int)grid_.GetCell(row, col)->GetCellExtent(&dc).cx);
      EXPECT_EQ(widest, grid_.GetColumnWidth(col)) << "column " << col;
    }
  }
}

TEST_F(GridPaintTest, FittingMeasuresTheCellsButLeavesHiddenColumnsHidden) {
  grid_.SetColumnWidth(3, 0);
  EXPECT_FALSE(grid_.FitColumnWidth(3));
  EXPECT_EQ(0, grid_.GetColumnWidth(3));
  grid_.SetCellText(5, 2, "一段很长的文字 in a cell");
  ASSERT_TRUE(grid_.FitColumnWidth(2));
  CClientDC dc(&grid_);
  EXPECT_EQ(grid_.GetCell(5, 2)->GetCellExtent(&dc).cx, grid_.GetColumnWidth(2));
  EXPECT_FALSE(grid_.FitColumnWidth(kCols));
  ASSERT_TRUE(grid_.FitRowHeight(5));
  int height = 0;
  // The height is the largest over every column, the hidden column 3 included.
  for (int col = 0; col < kCols; col++) height = std::max(height, (int)grid_.GetCell(5, col)->GetCellExtent(&dc).cy);
  EXPECT_EQ(height, grid_.GetRowHeight(5));
}

// Virtual mode: the cell texts come from the owner; the painting reads only the cells in view.
BOOL CALLBACK CountReads(NMGRIDDISPINFO* info, LPARAM lParam) {
  // The counter comes in through lParam as a pointer to an int, which has to live as long as the
  // grid may call back. TRUE tells the grid that the text was filled in.
  info->item.strText.Format("%d", info->item.row);
  ++*reinterpret_cast<int*>(lParam);
  return TRUE;
}

TEST_F(GridPaintTest, PaintingAVirtualGridReadsOnlyTheCellsInView) {
  int reads = 0;
  CGridCtrl big;
  big.SetVirtualMode(TRUE);
  big.SetDisplayCallback(CountReads, (LPARAM)&reads);
  ASSERT_TRUE(big.Create(CRect(0, 0, 300, 200), &dialog_, IDC_GRID + 1));
  big.SetRowCount(100000);
  big.SetColumnCount(20);
  big.SetFixedRowCount(1);
  big.SetFixedColumnCount(1);
  // The counter isn't reset before this paint, so cells read while the grid was set up count
  // against the limit too.
  big.Invalidate();
  big.UpdateWindow();
  CCellBlock visible = big.GetVisibleBlock();
  // Max minus min plus one is the number of visible rows, and one more is for the fixed row. The
  // columns are counted the same way, so the product is the most a paint may read if it asks for
  // each cell once.
  int cells = (visible.GetMaxRow() - visible.GetMinRow() + 2) * (visible.GetMaxCol() - visible.GetMinCol() + 2);
  EXPECT_GT(reads, 0);
  EXPECT_LE(reads, cells);
  PfAutoScroll(big.m_hWnd, SB_VERT, SB_BOTTOM);
  // Reset after the scrolling, so that the count covers the repaint at the bottom. Reading the
  // rows passed over would go far beyond the limit.
  reads = 0;
  big.UpdateWindow();
  EXPECT_LE(reads, cells);
  EXPECT_TRUE(big.IsCellVisible(99999, 1));
  big.DestroyWindow();
}

}  // namespace
