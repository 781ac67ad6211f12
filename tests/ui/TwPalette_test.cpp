// The block image palette: a tab per image folder, the images a tab lists, the thumbnails' grid and scrolling,
// hovering, clicking, the pictures the installation ships, and the palette as the designer sees it.
#include <gtest/gtest.h>

#include <accmd.h>
#include <aced.h>
#include <acedads.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfcommandline.h>
#include <pfpath.h>
#include <pfresource.h>

#include <algorithm>
#include <set>

#include "DlgPaletteProp.h"
#include "PaletteGlue.h"
#include "PaletteTestSupport.h"
#include "SqlFile.h"

namespace {

std::vector<std::string> NamesOf(const CTwPalette* pTab) {
  std::vector<std::string> names;
  for (int i = 0; i < pTab->GetThumbnailCount(); ++i)
    names.push_back(std::string(pTab->GetThumbnail(i)->GetBlockName()));
  return names;
}

std::string FileNameOf(const CString& path) { return std::string(path.Mid(path.ReverseFind('\\') + 1)); }

}  // namespace

// --- Tabs and their images ---

TEST_F(PaletteTest, ATabPerFolderOfTheImageRootInTheFoldersOrder) {
  WriteImage("交换机/接入交换机.bmp", RGB(0, 128, 255));
  WriteImage("配线架/数据配线架.bmp", RGB(255, 128, 0));
  WriteImage(".隐藏/隐藏块.bmp", RGB(0, 255, 0));  // a hidden folder is a tab too
  MakeImageFolder("空");
  WriteImage("不是文件夹.bmp", RGB(255, 0, 0));  // a file at the root is no tab
  MakePalette();

  ASSERT_EQ(4, set->GetPaletteCount());
  std::vector<std::string> names;
  for (int i = 0; i < set->GetPaletteCount(); ++i) names.push_back(TabName(i));
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.size(), std::set<std::string>(names.begin(), names.end()).size());
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), ".隐藏"));
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "空"));
  for (int i = 0; i < set->GetPaletteCount(); ++i) {
    const CTwPalette* pTab = Tab(i);
    ASSERT_NE(nullptr, pTab);
    EXPECT_NE(nullptr, pTab->GetPropStrip()) << "every tab has its strip, an empty one too";
    if (TabName(i) == "交换机") {
      EXPECT_EQ(std::vector<std::string>{"接入交换机"}, NamesOf(pTab));
    }
    if (TabName(i) == "空") {
      EXPECT_EQ(0, pTab->GetThumbnailCount());
      EXPECT_FALSE(ScrollBarShown(pTab));
    }
  }
  CString title;
  set->GetWindowText(title);
  EXPECT_EQ(std::string("Wirefold"), std::string(title));
}

// Docked at the frame's left, the tabs leave the keyboard focus to the drawing; floating, they take it.
TEST_F(PaletteTest, DockedAtTheFramesLeftItsTabsTakeTheFocusOnlyWhileItFloats) {
  WriteImage("交换机/接入交换机.bmp", RGB(0, 128, 255));
  MakePalette();
  EXPECT_FALSE(set->IsFloating());
  CRect palette, frame;
  set->GetWindowRect(&palette);
  acedGetAcadFrame()->GetClientRect(&frame);
  acedGetAcadFrame()->ClientToScreen(&frame);
  EXPECT_EQ(frame.left, palette.left) << "at the left edge of the frame";
  EXPECT_FALSE(Tab(0)->CanFrameworkTakeFocus());
  set->RestoreControlBar(AFX_IDW_DOCKBAR_FLOAT);
  ASSERT_TRUE(set->IsFloating());
  EXPECT_TRUE(Tab(0)->CanFrameworkTakeFocus());
}

TEST_F(PaletteTest, WithoutImageFoldersThePaletteIsShownWithNoTabs) {
  MakePalette(dir.WindowsFile("没有这个文件夹"));
  EXPECT_EQ(0, set->GetPaletteCount());
  EXPECT_TRUE(set->IsWindowVisible());
}

// Only whole extensions bmp, wmf, png and jpeg, as written; hidden files and folders are left out.
TEST_F(PaletteTest, ATabListsTheImageFilesOfItsFolderByWholeExtension) {
  struct Case {
    const char* file;
    bool listed;
  };
  const Case cases[] = {
      {"a.bmp", true},   {"b.jpg", false},     {"c.JPEG", false}, {"d.jpeg", true}, {"e.png", true},
      {".f.bmp", false}, {"g.wmf", true},      {"h.mp", false},   {"i.jpe", false}, {"j.f", false},
      {"k", false},      {"l.bmp.txt", false}, {"m.BMP", false},  {"n.pn", false},
  };
  for (const Case& c : cases) WriteImage(std::string("设备/") + c.file, RGB(0, 0, 255));
  MakeImageFolder("设备/o.bmp");  // a folder, whatever its name
  MakePalette();
  ASSERT_EQ(1, set->GetPaletteCount());
  const CTwPalette* pTab = Tab(0);

  std::set<std::string> listed;
  for (INT_PTR i = 0; i < pTab->GetImagePaths().GetSize(); ++i) listed.insert(FileNameOf(pTab->GetImagePaths()[i]));
  for (const Case& c : cases) EXPECT_EQ(c.listed, listed.count(c.file) == 1) << c.file;
  EXPECT_EQ(0u, listed.count("o.bmp"));
  EXPECT_EQ(pTab->GetImagePaths().GetSize(), INT_PTR(pTab->GetThumbnailCount())) << "a thumbnail per image";
  EXPECT_EQ(Root() + "\\设备\\a.bmp", std::string(pTab->GetImagePaths()[0]));
}

// The block name is the file name up to its first dot; the first thumbnail made supplies the current block while
// none is chosen.
TEST_F(PaletteTest, AThumbnailNamesItsBlockAndSuppliesTheFirstChoice) {
  WriteImage("A/DEV.01.bmp", RGB(0, 0, 255));
  WriteImage("A/EQ.bmp", RGB(0, 0, 255));
  WriteImage("B/终端.png", RGB(0, 0, 255));
  struct Case {
    const char* before;
    const char* after;
  };
  for (const Case& c : {Case{"", "DEV"}, Case{"接入交换机", "接入交换机"}}) {
    g_strCurBlkName = c.before;
    MakePalette();
    EXPECT_EQ(std::string(c.after), std::string(g_strCurBlkName)) << "chosen before: " << c.before;
    EXPECT_EQ((std::vector<std::string>{"DEV", "EQ"}), NamesOf(Tab(0)));
    EXPECT_EQ(std::vector<std::string>{"终端"}, NamesOf(Tab(1)));
    delete set;
    set = nullptr;
  }
}

// --- The grid ---

TEST_F(PaletteTest, ThumbnailsOverlapByFifteenPixelsInRowsOfThirtyTwo) {
  for (int i = 0; i < 11; ++i) WriteImage("设备/d" + std::to_string(10 + i) + ".bmp", RGB(20 * i, 100, 200));
  MakePalette();
  CTwPalette* pTab = Tab(0);
  struct Case {
    int width;
    int columns;
  };
  // (width - 15) / 45 columns, at least one.
  for (const Case& c : {Case{250, 5}, Case{105, 2}, Case{104, 1}, Case{59, 1}, Case{20, 1}, Case{600, 13}}) {
    Resize(pTab, c.width, 600);
    ASSERT_EQ(11, pTab->GetThumbnailCount());
    for (int k = 0; k < 11; ++k) {
      const CRect place = PlaceOf(pTab->GetThumbnail(k));
      EXPECT_EQ(CRect(45 * (k % c.columns), 35 + 32 * (k / c.columns), 45 * (k % c.columns) + 60,
                      35 + 32 * (k / c.columns) + 30),
                place)
          << "width " << c.width << ", image " << k;
    }
  }
  // Where neighbours overlap, the right one is in front: its image is not hidden under its left neighbour.
  Resize(pTab, 250, 600);
  EXPECT_EQ(pTab->GetThumbnail(1)->GetSafeHwnd(), ::ChildWindowFromPoint(pTab->GetSafeHwnd(), POINT{50, 40}));
}

// A tab too narrow for a column when it is made still gets every thumbnail; widening it lays them on the grid.
TEST_F(PaletteTest, EveryImageGetsItsThumbnailWhateverTheTabsWidthAtCreation) {
  for (int i = 0; i < 6; ++i) WriteImage("设备/n" + std::to_string(i) + ".bmp", RGB(200, 40 * i, 0));
  MakePalette(dir.WindowsFile("空根"));
  CTwPalette* pTab = new CTwPalette;
  ASSERT_TRUE(pTab->Create(WS_CHILD | WS_VISIBLE, "窄", set, VALMO_PALETTE_TAB_STYLE));
  Resize(pTab, 30, 400);
  pTab->LoadFileList((Root() + "\\设备").c_str());
  pTab->CreateThumbnails();
  ASSERT_EQ(6, pTab->GetThumbnailCount());
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(CRect(0, 35 + 32 * k, 60, 65 + 32 * k), PlaceOf(pTab->GetThumbnail(k))) << k;
    EXPECT_TRUE(pTab->GetThumbnail(k)->GetViewer()->IsValid()) << "decoded when made";
  }
  set->AddPalette(pTab);
  Resize(pTab, 250, 400);
  EXPECT_EQ(CRect(180, 35, 240, 65), PlaceOf(pTab->GetThumbnail(4)));
  EXPECT_EQ(CRect(0, 67, 60, 97), PlaceOf(pTab->GetThumbnail(5)));
}

// --- Scrolling ---

class PaletteScroll : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    for (int i = 0; i < kImages; ++i)
      WriteImage("设备/s" + std::to_string(100 + i) + ".bmp", RGB(8 * i, 255 - 8 * i, 90));
    MakePalette();
    tab = Tab(0);
  }

  // The thumbnails whose whole cell lies in the client area.
  std::set<int> Visible() const {
    CRect client;
    tab->GetClientRect(&client);
    std::set<int> shown;
    for (int k = 0; k < tab->GetThumbnailCount(); ++k) {
      const CRect place = PlaceOf(tab->GetThumbnail(k));
      if (place.top >= 0 && place.bottom <= client.bottom) shown.insert(k);
    }
    return shown;
  }
  int FirstRowTop() const { return PlaceOf(tab->GetThumbnail(0)).top; }
  int LastRowBottom() const { return PlaceOf(tab->GetThumbnail(tab->GetThumbnailCount() - 1)).bottom; }
  int ClientHeight() const {
    CRect client;
    tab->GetClientRect(&client);
    return client.Height();
  }
  void Scroll(int code, int position = 0) { PfAutoScroll(tab->GetSafeHwnd(), SB_VERT, code, position); }

  static const int kImages = 30;
  CTwPalette* tab = nullptr;
};

// The bar shows when the rows (35 + 32 per row) exceed the client height; 30 images in 5 columns make 6 rows.
TEST_F(PaletteScroll, TheBarShowsWhenTheRowsExceedTheClientHeight) {
  struct Case {
    int height;
    bool bar;
  };
  for (const Case& c : {Case{100, true}, Case{226, true}, Case{227, false}, Case{400, false}, Case{0, true}}) {
    Resize(tab, 250, 1000);  // no bar before: a bar shown narrows the client area
    Resize(tab, 250 + (c.bar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0), c.height);
    EXPECT_EQ(c.bar, ScrollBarShown(tab)) << "height " << c.height;
    if (!c.bar) continue;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(tab->GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(35 + 32 * 6 - 1, info.nMax) << "the range covers every row";
    EXPECT_EQ(UINT(ClientHeight()), info.nPage);
  }
}

// Each request moves the thumbnails as far as the bar moves, never past the first or the last row; every
// thumbnail can be brought into view, by the arrows where a row fits between two steps, by the thumb wherever a row
// fits at all; and at any height, 0 included, nothing divides by zero.
TEST_F(PaletteScroll, EveryThumbnailCanBeScrolledIntoViewAndNoFurther) {
  struct Case {
    int height;
    int request;  // SB_LINEDOWN, or SB_THUMBTRACK over every position
    bool allSeen;
  };
  const Case cases[] = {{100, SB_LINEDOWN, true},  {160, SB_LINEDOWN, true},  {39, SB_LINEDOWN, true},
                        {32, SB_THUMBTRACK, true}, {31, SB_THUMBTRACK, true}, {1, SB_LINEDOWN, false},
                        {0, SB_THUMBTRACK, false}};
  for (const Case& c : cases) {
    Resize(tab, 250 + ::GetSystemMetrics(SM_CXVSCROLL), c.height);
    ASSERT_TRUE(ScrollBarShown(tab)) << c.height;
    const int bottom = std::max(ClientHeight(), 1);  // a bar without a page ends one short of the range
    std::set<int> seen = Visible();
    for (int position = 0; position <= 35 + 32 * 6; ++position) {
      if (c.request == SB_LINEDOWN && position % 32 != 0) continue;
      Scroll(c.request, position);
      const std::set<int> now = Visible();
      seen.insert(now.begin(), now.end());
      EXPECT_EQ(35 - tab->GetScrollPos(SB_VERT), FirstRowTop()) << "the thumbnails follow the bar";
      EXPECT_LE(FirstRowTop(), 35);
      EXPECT_GE(LastRowBottom() + 2, bottom) << "never past the last row";
    }
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(c.allSeen, seen.size() == size_t(kImages)) << "height " << c.height << ": " << seen.size() << " seen";
    EXPECT_EQ(bottom, LastRowBottom() + 2) << "the last row ends at the bottom, height " << c.height;
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(bottom, LastRowBottom() + 2) << "no further, height " << c.height;

    for (int step = 0; step < 40; ++step) Scroll(SB_PAGEUP);
    EXPECT_EQ(35, FirstRowTop()) << "back to the first row, height " << c.height;
    EXPECT_EQ(0, tab->GetScrollPos(SB_VERT));
  }
}

TEST_F(PaletteScroll, PagesTheThumbAndTheEndsMoveAsFarAsTheBar) {
  Resize(tab, 250 + ::GetSystemMetrics(SM_CXVSCROLL), 100);
  const int last = 35 + 32 * 6 - ClientHeight();  // the bar's last position
  struct Step {
    int code;
    int position;
    int expected;  // the bar's position afterwards
  };
  const Step steps[] = {
      {SB_PAGEDOWN, 0, 100}, {SB_PAGEDOWN, 0, last},      {SB_PAGEUP, 0, last - 100}, {SB_TOP, 0, 0},
      {SB_BOTTOM, 0, last},  {SB_THUMBTRACK, 50, 50},     {SB_THUMBTRACK, 70, 70},    {SB_THUMBPOSITION, 70, 70},
      {SB_ENDSCROLL, 0, 70}, {SB_THUMBTRACK, 9999, last}, {SB_LINEUP, 0, last - 32},  {SB_THUMBPOSITION, 0, 0},
      {SB_LINEUP, 0, 0},
  };
  for (const Step& s : steps) {
    Scroll(s.code, s.position);
    EXPECT_EQ(s.expected, tab->GetScrollPos(SB_VERT)) << "request " << s.code << " at " << s.position;
    EXPECT_EQ(35 - s.expected, FirstRowTop()) << "request " << s.code << " at " << s.position;
  }
}

TEST_F(PaletteScroll, ASizeChangePutsTheFirstRowBackAtItsPlace) {
  Resize(tab, 250 + ::GetSystemMetrics(SM_CXVSCROLL), 100);
  Scroll(SB_PAGEDOWN);
  ASSERT_NE(35, FirstRowTop());
  SavePicture(tab->GetSafeHwnd(), "palette_scrolled");
  Resize(tab, 250 + ::GetSystemMetrics(SM_CXVSCROLL), 120);
  EXPECT_EQ(35, FirstRowTop());
  EXPECT_EQ(0, tab->GetScrollPos(SB_VERT));
}

TEST_F(PaletteTest, ATabWhoseRowsFitIgnoresScrollRequests) {
  WriteImage("设备/x.bmp", RGB(0, 0, 255));
  MakeImageFolder("空");
  MakePalette();
  for (int i = 0; i < set->GetPaletteCount(); ++i) {
    CTwPalette* pTab = Tab(i);
    for (const int height : {400, 0}) {
      Resize(pTab, 250, height);
      for (const int code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBTRACK, SB_ENDSCROLL})
        PfAutoScroll(pTab->GetSafeHwnd(), SB_VERT, code, 40);
      if (pTab->GetThumbnailCount() > 0 && height > 100) {
        EXPECT_EQ(35, PlaceOf(pTab->GetThumbnail(0)).top);
      }
    }
  }
}

// --- Hovering and clicking ---

TEST_F(PaletteTest, HoveringAThumbnailShowsItsBlockName) {
  WriteImage("交换机/接入交换机.bmp", RGB(0, 128, 255));
  WriteImage("交换机/核心交换机.bmp", RGB(0, 200, 100));
  MakePalette();
  CTwPalette* pTab = Tab(0);
  for (int k = 0; k < pTab->GetThumbnailCount(); ++k)
    EXPECT_NE(nullptr, pTab->GetThumbnail(k)->GetFont()) << "a thumbnail measures the name with its font";
  ::SetFocus(pTab->GetSafeHwnd());

  CImageFileCtrl* pThumb = pTab->GetThumbnail(1);
  PfAutoMouse(pThumb->GetSafeHwnd(), WM_MOUSEMOVE, 20, 10);
  const HWND hTip = PfAutoFindWindow("CValmoTitleTip", nullptr);
  ASSERT_NE(nullptr, hTip);
  ASSERT_TRUE(::IsWindowVisible(hTip)) << "the tip shows at the mouse";
  CRect tip;
  ::GetWindowRect(hTip, &tip);
  CPoint mouse(20, 10);
  pThumb->ClientToScreen(&mouse);
  EXPECT_EQ(mouse, tip.TopLeft());
  EXPECT_GT(tip.Width(), 40) << "wide enough for the name";
  // The name is drawn on the tip: its pixels are not all of one colour.
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(hTip, pixels, width, height));
  EXPECT_GT(std::set<COLORREF>(pixels.begin(), pixels.end()).size(), 2u);
  SavePicture(hTip, "palette_hover_tip");
}

class PaletteClick : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    acedRegCmds->addCommand(kGroup, "drawBlk", "drawBlk", ACRX_CMD_MODAL, drawBlk);
    started.clear();
  }
  void TearDown() override {
    acedRegCmds->removeGroup(kGroup);
    PaletteTest::TearDown();
  }
  // The placement the host starts: it records the block it is asked to place and, as a placement does, asks for a
  // point, which the second blank of the command text answers.
  static void drawBlk() {
    started.push_back(std::string(g_strCurBlkName));
    ads_point point;
    acedGetPoint(nullptr, "\n指定插入点: ", point);
  }
  static bool HasRed(const CImageFileCtrl* pThumb) {
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!PfCapturePixels(pThumb->GetSafeHwnd(), pixels, width, height)) return false;
    return std::count(pixels.begin(), pixels.end(), RGB(255, 0, 0)) >= height;
  }

  static constexpr const char* kGroup = "PALETTECLICKTEST";
  static std::vector<std::string> started;
};

std::vector<std::string> PaletteClick::started;

// A click makes the block current, cancels the running command and starts the placement of the new block; the
// thumbnail clicked last alone keeps its red frame.
TEST_F(PaletteClick, AClickCancelsTheRunningCommandAndPlacesItsBlock) {
  WriteImage("交换机/接入交换机.bmp", RGB(0, 128, 255));
  WriteImage("配线架/数据配线架.bmp", RGB(255, 128, 0));
  MakePalette();
  ASSERT_EQ(2, set->GetPaletteCount());
  CImageFileCtrl* pFirst = Tab(0)->GetThumbnail(0);
  CImageFileCtrl* pSecond = Tab(1)->GetThumbnail(0);

  std::vector<COLORREF> shown;
  int width = 0, height = 0;
  PfCapturePixels(set->GetSafeHwnd(), shown, width, height);  // the palette as the designer sees it before clicking
  const auto run = RunPlacement([&] { PfAutoClick(pFirst->GetSafeHwnd()); });
  EXPECT_EQ(RTCAN, run.pointStatus) << "the cancel ends the command waiting for a point";
  EXPECT_EQ(std::vector<std::string>{"接入交换机"}, started) << "then drawBlk runs with the block chosen";
  EXPECT_EQ(pFirst, g_pSelectedThumb);
  EXPECT_TRUE(HasRed(pFirst));

  set->SetActivePalette(1);
  PfCapturePixels(set->GetSafeHwnd(), shown, width, height);
  const auto again = RunPlacement([&] { PfAutoClick(pSecond->GetSafeHwnd()); });
  EXPECT_EQ(RTCAN, again.pointStatus);
  EXPECT_EQ((std::vector<std::string>{"接入交换机", "数据配线架"}), started);
  EXPECT_EQ("数据配线架", std::string(g_strCurBlkName));
  EXPECT_EQ(pSecond, g_pSelectedThumb);
  EXPECT_TRUE(HasRed(pSecond));
  SavePicture(set->GetSafeHwnd(), "palette_clicked");
  set->SetActivePalette(0);
  EXPECT_FALSE(HasRed(pFirst)) << "the first repaints without its frame";

  delete set;
  set = nullptr;
  EXPECT_EQ(nullptr, g_pSelectedThumb) << "a destroyed thumbnail is forgotten";
}

// --- What the installation ships ---

class ShippedPalette : public PaletteTest {};

// A folder per device type of the catalogue and a square picture per device kind, which the palette shows.
TEST_F(ShippedPalette, APictureForEveryDeviceKindOfTheCatalogue) {
  const std::string database = std::string(VALMO_PROGRAM_DIR) + "/support/TwDb.mdb";
  dir.Write("TwDb.mdb", ReadWholeFile(database));
  const std::string rows = SqlDump(dir.HostFile("TwDb.mdb"), "SELECT Type, ProName FROM InDoorDevTbl ORDER BY ID");
  ASSERT_NE("<none>", rows);
  const std::string shipped = std::string(VALMO_PROGRAM_DIR) + "/support/PaletteImage";
  MakePalette(std::string(PfWindowsPath(shipped).c_str()));

  std::set<std::string> types;
  size_t start = 0;
  while (start < rows.size()) {
    const size_t end = std::min(rows.find('\n', start), rows.size());
    const std::string row = rows.substr(start, end - start);
    start = end + 1;
    const std::string type = row.substr(0, row.find('|'));
    const std::string name = row.substr(row.find('|') + 1);
    types.insert(type);
    bool found = false;
    for (int i = 0; i < set->GetPaletteCount(); ++i) {
      if (TabName(i) != type) continue;
      for (int k = 0; k < Tab(i)->GetThumbnailCount(); ++k) {
        const CImageFileCtrl* pThumb = Tab(i)->GetThumbnail(k);
        if (std::string(pThumb->GetBlockName()) != name) continue;
        found = true;
        ASSERT_TRUE(pThumb->GetViewer()->IsValid()) << name;
        int width = 0, height = 0;
        ASSERT_TRUE(const_cast<mvImage*>(pThumb->GetViewer())->GetPixelSize(width, height));
        EXPECT_EQ(width, height) << name << " is square";
        // Fitted to the thumbnail's height and centred: the symbol is drawn, and the right 15 pixels, which lie
        // under the next cell, stay black.
        std::vector<COLORREF> pixels;
        int shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE(PfCapturePixels(pThumb->GetSafeHwnd(), pixels, shownWidth, shownHeight));
        ASSERT_EQ(60, shownWidth);
        int lit = 0, litAtRight = 0;
        for (int y = 0; y < shownHeight; ++y)
          for (int x = 0; x < shownWidth; ++x) {
            if (pixels[size_t(y * shownWidth + x)] == RGB(0, 0, 0)) continue;
            ++lit;
            if (x >= 45) ++litAtRight;
          }
        EXPECT_GT(lit, 20) << name;
        EXPECT_EQ(0, litAtRight) << name;
      }
    }
    EXPECT_TRUE(found) << type << "\\" << name << ".bmp";
  }
  EXPECT_EQ(int(types.size()), set->GetPaletteCount()) << "no folder but the catalogue's types";
  for (int i = 0; i < set->GetPaletteCount(); ++i) {
    set->SetActivePalette(i);
    SavePicture(set->GetSafeHwnd(), "palette_shipped_" + std::to_string(i));
  }
}

// --- A thumbnail showing a metafile of the module's resources ---

namespace {

const int kEmfResource = 7301;
const int kMissingResource = 7302;

// A metafile of a 60 x 30 frame, one pixel a millimetre: a red rectangle without outline over its left half.
std::vector<BYTE> RedHalfEmf() {
  std::vector<BYTE> bytes;
  auto put = [&bytes](const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  auto record = [&put](DWORD type, std::vector<DWORD> fields) {
    const DWORD size = DWORD(8 + 4 * fields.size());
    put(&type, 4);
    put(&size, 4);
    put(fields.data(), 4 * fields.size());
  };
  ENHMETAHEADER header{};
  header.iType = EMR_HEADER;
  header.nSize = sizeof header;
  header.rclBounds = RECT{0, 0, 59, 29};
  header.rclFrame = RECT{0, 0, 5999, 2999};
  header.dSignature = ENHMETA_SIGNATURE;
  header.nVersion = 0x10000;
  header.nHandles = 2;
  header.szlDevice = SIZE{1000, 1000};
  header.szlMillimeters = SIZE{1000, 1000};
  put(&header, sizeof header);
  record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(255, 0, 0), 0});
  record(EMR_SELECTOBJECT, {1});
  record(EMR_SELECTOBJECT, {0x80000000u | NULL_PEN});
  record(EMR_RECTANGLE, {0, 0, 30, 30});
  record(EMR_EOF, {0, 16, 20});
  ENHMETAHEADER* h = reinterpret_cast<ENHMETAHEADER*>(bytes.data());
  h->nBytes = DWORD(bytes.size());
  h->nRecords = 5;
  return bytes;
}

const std::vector<BYTE>& EmfResourceBytes() {
  static const std::vector<BYTE> bytes = RedHalfEmf();
  return bytes;
}

const PfResourceTable kEmfResources = {
    {}, {}, {{PfResourceId("emf"), kEmfResource, {EmfResourceBytes().data(), EmfResourceBytes().size()}}}, {}};
PF_RESOURCES(kEmfResources);

}  // namespace

TEST_F(PaletteTest, AThumbnailShowsAMetafileOfTheModulesResources) {
  MakePalette(dir.WindowsFile("空根"));
  CImageFileCtrl thumb;
  ASSERT_TRUE(thumb.Create(NULL, WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 60, 30), set, VALMO_THUMB_ID));
  EXPECT_EQ(0, thumb.SetEmfResource(kMissingResource, ::GetModuleHandle(NULL)));
  ASSERT_EQ(1, thumb.SetEmfResource(kEmfResource, ::GetModuleHandle(NULL)));
  EXPECT_EQ(SS_ENHMETAFILE, thumb.GetStyle() & SS_TYPEMASK);
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(thumb.GetSafeHwnd(), pixels, width, height));
  ASSERT_EQ(60, width);
  EXPECT_EQ(RGB(255, 0, 0), pixels[size_t(15 * width + 10)]) << "the metafile's left half";
  EXPECT_NE(RGB(255, 0, 0), pixels[size_t(15 * width + 50)]);
  EXPECT_EQ(1, thumb.SetEmfResource(kEmfResource, ::GetModuleHandle(NULL))) << "again, the first one given up";
}
