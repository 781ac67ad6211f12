// The grid driven as a user drives it: clicks, drags, Shift and Ctrl, header clicks, divider sizing and
// double-click fitting, auto-scrolling, and the keys that move the current cell.
#include "GridCtrlTestSupport.h"

namespace {

// The divider points come from the cell's rectangle at the time of the call, so a test that
// changes a width or height must ask for them again unless the edge has stayed where it was.
class GridMouseKeysTest : public GridCtrlTest {
 protected:
  // A point on the divider at the right edge of a column, in the fixed row.
  CPoint ColumnDivider(int col, int offset = 0) {
    CRect rect;
    grid_.GetCellRect(0, col, rect);
    // The point is one pixel past the rectangle's right edge, where the next shown column begins.
    // The offset is in pixels, negative to the left.
    return CPoint(rect.right + 1 + offset, rect.CenterPoint().y);
  }
  CPoint RowDivider(int row, int offset = 0) {
    CRect rect;
    grid_.GetCellRect(row, 0, rect);
    return CPoint(rect.CenterPoint().x, rect.bottom + 1 + offset);
  }
  void DragDivider(CPoint from, CPoint to) {
    // The move with no button down comes before the press because hovering alone changes the mouse
    // mode: the double-click test finds OverColumnDivider after just such a move.
    Move(from, 0);
    Press(from);
    Move(to);
    Release(to);
  }
};

TEST_F(GridMouseKeysTest, AClickMakesTheCellCurrentAndSelectedAndTellsTheOwner) {
  Click(3, 2);
  EXPECT_EQ(CCellID(3, 2), grid_.GetCurrentCell());
  EXPECT_EQ(std::vector<std::string>{"3,2"}, Selected());
  // Stops the test here when there are too few notices, as the next line indexes the vector.
  ASSERT_GE(dialog_.notices.size(), 3u);
  EXPECT_EQ(GRN_SELCHANGING, dialog_.notices[0].code);
  EXPECT_EQ(1, dialog_.Count(GRN_SELCHANGED));
  EXPECT_EQ(1, dialog_.Count(NM_CLICK));
  // The queue is pumped before the commands are counted, so that a command that was posted rather
  // than sent has arrived too.
  PfAutoPumpMessages();
  EXPECT_EQ(1, std::count(dialog_.commands.begin(), dialog_.commands.end(), IDC_GRID));
  EXPECT_EQ(GridMouseMode::Idle, grid_.GetMouseMode());
}

TEST_F(GridMouseKeysTest, DraggingShiftAndCtrlBuildTheSelection) {
  Press(Centre(2, 2));
  Move(Centre(3, 2));
  Move(Centre(4, 3));
  Release(Centre(4, 3));
  EXPECT_EQ((std::vector<std::string>{"2,2", "2,3", "3,2", "3,3", "4,2", "4,3"}), Selected());
  EXPECT_EQ(CCellID(4, 3), grid_.GetCurrentCell());

  Click(Centre(5, 1), MK_SHIFT);  // from the anchor (2,2)
  // The Shift click replaces the dragged block instead of adding to it: rows 2 to 5 by columns 1
  // to 2 are eight cells, and column 3 is no longer among them.
  EXPECT_EQ((std::vector<std::string>{"2,1", "2,2", "3,1", "3,2", "4,1", "4,2", "5,1", "5,2"}), Selected());

  Click(Centre(7, 3), MK_CONTROL);  // added to what there was
  EXPECT_EQ(9u, Selected().size());
  Click(Centre(3, 1), MK_CONTROL);  // a selected cell: unselected, made current
  EXPECT_EQ(8u, Selected().size());
  EXPECT_FALSE(grid_.IsCellSelected(3, 1));
  EXPECT_EQ(CCellID(3, 1), grid_.GetCurrentCell());

  // Ctrl and a drag: a second block beside the first.
  Press(Centre(6, 2), MK_CONTROL);
  // A move with flags of its own has to name the left button as well as Ctrl to count as a drag.
  Move(Centre(7, 2), MK_LBUTTON | MK_CONTROL);
  Move(Centre(7, 3), MK_LBUTTON | MK_CONTROL);
  Release(Centre(7, 3), MK_CONTROL);
  // Eight cells were selected, and the block from (6,2) to (7,3) has four, but (7,3) was already
  // selected by the earlier Ctrl click: 8 + 4 - 1 = 11. A selected cell inside the new block stays
  // selected and is not toggled off.
  EXPECT_EQ(11u, Selected().size());
  EXPECT_TRUE(grid_.IsCellSelected(2, 2));
  EXPECT_TRUE(grid_.IsCellSelected(6, 3));
}

TEST_F(GridMouseKeysTest, AShiftClickWithoutAnAnchorExtendsFromTheCurrentCell) {
  grid_.ClearSelection();
  // The current cell is set by code and not by a press, so no mouse anchor exists and the Shift
  // click has to start its block from (3,3).
  grid_.SetCurrentCell(3, 3);
  Click(Centre(4, 4), MK_SHIFT);
  EXPECT_EQ((std::vector<std::string>{"3,3", "3,4", "4,3", "4,4"}), Selected());
}

// With drag and drop on, a press on a selected cell might start a drag, so the selection can only
// be given up once the button is released without one. That shows in the order of the notices:
// NM_CLICK comes before the selection change, while a plain click begins with GRN_SELCHANGING.
TEST_F(GridMouseKeysTest, ClickingASelectedCellWithDragAndDropClearsTheSelection) {
  grid_.EnableDragAndDrop(TRUE);
  Press(Centre(2, 2));
  Move(Centre(3, 3));
  Release(Centre(3, 3));
  ASSERT_EQ(4u, Selected().size());
  // Drops the notices of the drag, so that the indexes below count from the click alone.
  dialog_.notices.clear();
  Click(2, 2);
  EXPECT_TRUE(Selected().empty());
  EXPECT_FALSE(grid_.GetCurrentCell().IsValid());
  ASSERT_EQ(3u, dialog_.notices.size());
  EXPECT_EQ(NM_CLICK, dialog_.notices[0].code);
  EXPECT_EQ(GRN_SELCHANGING, dialog_.notices[1].code);
  EXPECT_EQ(GRN_SELCHANGED, dialog_.notices[2].code);
}

TEST_F(GridMouseKeysTest, HeaderClicksSelectColumnsRowsOrEverything) {
  struct Case {
    int row, col;
    // The expected count leaves out the fixed row and column, since header cells are never part of
    // the selection here.
    size_t cells;
    const char* oneOf;
    const char* notOneOf;
  };
  const Case cases[] = {
      {0, 2, kRows - 1, "7,2", "7,3"},
      {4, 0, kCols - 1, "4,5", "5,5"},
      {0, 0, (kRows - 1) * (kCols - 1), "11,5", "0,1"},
  };
  for (const Case& c : cases) {
    // Each case starts from nothing selected, so its count can't include cells of the case before.
    grid_.ClearSelection();
    Click(c.row, c.col);
    std::vector<std::string> cells = Selected();
    EXPECT_EQ(c.cells, cells.size()) << c.row << "," << c.col;
    EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), c.oneOf));
    EXPECT_EQ(cells.end(), std::find(cells.begin(), cells.end(), c.notOneOf));
  }
  // Dragging over the headers widens a column selection.
  grid_.ClearSelection();
  Press(Centre(0, 1));
  Move(Centre(0, 3));
  Release(Centre(0, 3));
  EXPECT_EQ(3u * (kRows - 1), Selected().size());
}

TEST_F(GridMouseKeysTest, DraggingADividerSizesTheColumnOrRow) {
  // The width grows by the distance dragged: a column of 60 pixels dragged by 25 becomes 85.
  DragDivider(ColumnDivider(2), ColumnDivider(2, 25));
  EXPECT_EQ(kWidth + 25, grid_.GetColumnWidth(2));
  EXPECT_EQ(GridMouseMode::Idle, grid_.GetMouseMode());
  DragDivider(RowDivider(3), RowDivider(3, 12));
  EXPECT_EQ(kHeight + 12, grid_.GetRowHeight(3));
  // Released where it was pressed: unchanged.
  DragDivider(ColumnDivider(1), ColumnDivider(1));
  EXPECT_EQ(kWidth, grid_.GetColumnWidth(1));

  // Narrower than nothing: hidden when hiding is allowed, one pixel otherwise.
  DragDivider(ColumnDivider(1), ColumnDivider(1, -kWidth - 5));
  EXPECT_EQ(0, grid_.GetColumnWidth(1));
  // The column is shown again before the second drag, which needs an edge of its own to take hold
  // of.
  grid_.SetColumnWidth(1, kWidth);
  grid_.EnableColumnHide(FALSE);
  DragDivider(ColumnDivider(1), ColumnDivider(1, -kWidth - 5));
  EXPECT_EQ(1, grid_.GetColumnWidth(1));
  // Without column resizing the divider is a header like any other.
  grid_.SetColumnResize(FALSE);
  DragDivider(ColumnDivider(3), ColumnDivider(3, 30));
  EXPECT_EQ(kWidth, grid_.GetColumnWidth(3));
}

TEST_F(GridMouseKeysTest, WhileADividerIsDraggedTheCursorStaysPastTheEdgeItSizesFrom) {
  struct Case {
    const char* what;
    CPoint divider;
    CRect cell;  // the cell whose width or height the drag sets
    bool column;
  };
  // The rectangles are taken once, before the loop. They stay valid because each drag below is
  // released where it was pressed and so changes no size.
  CRect column2, row3, client;
  grid_.GetCellRect(0, 2, column2);
  grid_.GetCellRect(3, 0, row3);
  grid_.GetClientRect(client);
  const Case cases[] = {{"column", ColumnDivider(2), column2, true}, {"row", RowDivider(3), row3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Move(c.divider, 0);
    Press(c.divider);
    // The range starts one pixel inside the sized cell, so the cursor can't reach its near edge:
    // column 2 begins at 120, so the range begins at 121. Its length is the client size less the
    // width of one column, or the height of one row, and the other direction is left free over the
    // whole client area.
    CRect expected = c.column
                         ? CRect(c.cell.left + 1, client.top, c.cell.left + 1 + client.Width() - kWidth, client.bottom)
                         : CRect(client.left, c.cell.top + 1, client.right, c.cell.top + 1 + client.Height() - kHeight);
    // GetClipCursor answers in screen coordinates, so the expected rectangle is converted before
    // it is compared.
    grid_.ClientToScreen(expected);
    CRect clip;
    ASSERT_TRUE(::GetClipCursor(clip));
    EXPECT_EQ(expected, clip);
    Release(c.divider);
    ASSERT_TRUE(::GetClipCursor(clip));
    // Releasing the button must give the cursor the whole screen back, or it would stay confined
    // after the drag.
    EXPECT_EQ(CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), clip) << "released";
  }
}

TEST_F(GridMouseKeysTest, TheDividerAfterAHiddenColumnUnhidesItOnlyWhenAllowed) {
  grid_.SetColumnWidth(2, 0);
  CPoint divider = ColumnDivider(1);  // also the left edge of column 3: column 2 is hidden between them
  DragDivider(divider, CPoint(divider.x + 30, divider.y));
  // The drag starts from the hidden column's width of 0, so 30 pixels make it 30 wide, and column
  // 1 keeps its width.
  EXPECT_EQ(30, grid_.GetColumnWidth(2));
  EXPECT_EQ(kWidth, grid_.GetColumnWidth(1));

  // Hiding column 2 again puts the edges back where they were, so the point computed above still
  // lies on the divider. With unhiding off the same drag belongs to column 1, which goes from 60
  // to 90.
  grid_.SetColumnWidth(2, 0);
  grid_.EnableHiddenColUnhide(FALSE);
  DragDivider(divider, CPoint(divider.x + 30, divider.y));
  EXPECT_EQ(0, grid_.GetColumnWidth(2));
  EXPECT_EQ(kWidth + 30, grid_.GetColumnWidth(1));
}

TEST_F(GridMouseKeysTest, ADoubleClickOnADividerFitsTheColumnLeftOfIt) {
  grid_.SetCellText(5, 2, "一个比六十个像素宽得多的名称");
  CPoint divider = ColumnDivider(2, 1);  // just right of the divider
  Move(divider, 0);
  ASSERT_EQ(GridMouseMode::OverColumnDivider, grid_.GetMouseMode());
  PfAutoMouse(grid_.m_hWnd, WM_LBUTTONDBLCLK, divider.x, divider.y, MK_LBUTTON);
  Release(divider);
  CClientDC dc(&grid_);
  int widest = 0;
  // The expected width is the largest extent in the column over all rows, the heading's included.
  for (int row = 0; row < kRows; row++) widest = std::max(widest, (int)grid_.GetCell(row, 2)->GetCellExtent(&dc).cx);
  EXPECT_EQ(widest, grid_.GetColumnWidth(2));
  // Without a text wider than the starting width, a double-click that did nothing could look like
  // a fit.
  EXPECT_GT(widest, kWidth);
}

TEST_F(GridMouseKeysTest, DraggingBelowTheWindowScrollsAndExtendsTheSelection) {
  Press(Centre(2, 2));
  Move(Centre(7, 2));
  CRect client;
  grid_.GetClientRect(client);
  CPoint below(Centre(2, 2).x, client.bottom + 20);
  CPoint screen = below;
  // WM_TIMER carries no mouse position, so the cursor itself is placed below the window, and that
  // takes screen coordinates.
  grid_.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  int before = grid_.GetTopLeftCell().row;
  // The timer messages are sent directly, so the test neither waits for the timer nor depends on
  // its interval.
  grid_.SendMessage(WM_TIMER, GRID_AUTOSCROLL_TIMER, 0);
  grid_.SendMessage(WM_TIMER, GRID_AUTOSCROLL_TIMER, 0);
  EXPECT_GT(grid_.GetTopLeftCell().row, before);
  CCellBlock visible = grid_.GetVisibleBlock();
  // The selection must reach the last row now in view and still hold the rows near the anchor,
  // which may have scrolled out.
  EXPECT_TRUE(grid_.IsCellSelected(visible.GetMaxRow(), 2));
  EXPECT_TRUE(grid_.IsCellSelected(3, 2));
  Release(below);
}

TEST_F(GridMouseKeysTest, ArrowsPassHiddenRowsAndShiftExtends) {
  grid_.SetRowHeight(4, 0);
  grid_.SetColumnWidth(3, 0);
  // From row 3, Down lands on row 5 because row 4 has no height, and from column 2, Right lands on
  // column 4 because column 3 has no width. Up and Left pass them the same way.
  Click(3, 2);
  Key(VK_DOWN);
  EXPECT_EQ(CCellID(5, 2), grid_.GetCurrentCell());
  Key(VK_RIGHT);
  EXPECT_EQ(CCellID(5, 4), grid_.GetCurrentCell());
  Key(VK_UP);
  EXPECT_EQ(CCellID(3, 4), grid_.GetCurrentCell());
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_LEFT);  // not into the fixed column
  EXPECT_EQ(CCellID(3, 1), grid_.GetCurrentCell());
  Key(VK_DOWN, TRUE);
  Key(VK_RIGHT, TRUE);
  // The block runs from (3,1) to (5,2) and takes in the cells of the hidden row 4, although the
  // current cell never stops there.
  EXPECT_EQ((std::vector<std::string>{"3,1", "3,2", "4,1", "4,2", "5,1", "5,2"}), Selected());
  Key(VK_HOME, FALSE, TRUE);
  EXPECT_EQ(CCellID(1, 1), grid_.GetCurrentCell());
  Key('A', FALSE, TRUE);
  EXPECT_EQ((size_t)(kRows - 1) * (kCols - 1), Selected().size());
  Key(VK_END, FALSE, TRUE);
  EXPECT_EQ(CCellID(kRows - 1, kCols - 1), grid_.GetCurrentCell());
  EXPECT_TRUE(grid_.IsCellVisible(kRows - 1, kCols - 1));
}

TEST_F(GridMouseKeysTest, TabMovesAlongRowsAndMayLeaveTheGrid) {
  Click(2, kCols - 1);
  Key(VK_TAB);
  EXPECT_EQ(CCellID(3, 1), grid_.GetCurrentCell());  // the next row's first column
  Key(VK_TAB, TRUE);
  EXPECT_EQ(CCellID(2, kCols - 1), grid_.GetCurrentCell());
  Click(kRows - 1, kCols - 1);
  Key(VK_TAB);
  EXPECT_EQ(CCellID(kRows - 1, kCols - 1), grid_.GetCurrentCell());  // the last cell stays

  grid_.SetTabLeavesGrid(TRUE);
  // Ctrl+Home brings the top rows back into view first, as the click on the last cell may have
  // scrolled the grid and the next click needs (2,2) on the screen.
  Key(VK_HOME, FALSE, TRUE);
  Click(2, 2);
  // Even when Tab may leave the grid, Shift+Tab from column 2 still moves one cell left. The plain
  // Tab after it passes the focus to the other control.
  Key(VK_TAB, TRUE);
  EXPECT_EQ(CCellID(2, 1), grid_.GetCurrentCell());
  Key(VK_TAB);
  EXPECT_EQ(dialog_.GetDlgItem(IDC_OTHER)->m_hWnd, ::GetFocus());
}

TEST_F(GridMouseKeysTest, PageKeysMoveByTheScrolledRowsAndStopAtTheEnds) {
  grid_.SetRowCount(60);
  // All rows get one height, those added by the new count included, so a page is the same number
  // of rows anywhere.
  for (int row = 0; row < 60; row++) grid_.SetRowHeight(row, kHeight);
  Click(2, 2);
  Key(VK_NEXT);
  int afterOne = grid_.GetCurrentCell().row;
  EXPECT_GT(afterOne, 2);
  // The current cell and the top row move by the same number of rows. The top row starts at 1
  // below the fixed row, so a current cell that goes from 2 to 12 means a top row of 11.
  EXPECT_EQ(afterOne - 2, grid_.GetTopLeftCell().row - 1);
  for (int i = 0; i < 10; i++) Key(VK_NEXT);
  EXPECT_EQ(59, grid_.GetCurrentCell().row);
  EXPECT_TRUE(grid_.IsCellVisible(59, 2));
  for (int i = 0; i < 10; i++) Key(VK_PRIOR);
  EXPECT_EQ(1, grid_.GetCurrentCell().row);
  EXPECT_EQ(0, grid_.GetScrollPos(SB_VERT));
}

}  // namespace
