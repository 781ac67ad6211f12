// The palette strip: the device size box and the wire-breaking check box, each tab's strip showing the settings in
// force when the tab becomes active.
#include <gtest/gtest.h>

#include <aced.h>
#include <pfautowin.h>

#include "DlgPaletteProp.h"
#include "GloableVar.h"
#include "PaletteTestSupport.h"

namespace {

class PaletteStrip : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    savedScale = g_CGloableVar.devScale;
    g_CGloableVar.devScale = 10.0f;
    WriteSettings("[plan]\ndevScale=10.0\n");
    WriteImage("交换机/接入交换机.bmp", RGB(0, 128, 255));
    WriteImage("配线架/数据配线架.bmp", RGB(255, 128, 0));
    MakePalette();
    ASSERT_EQ(2, set->GetPaletteCount());
    strip = Tab(0)->GetPropStrip();
    ASSERT_NE(nullptr, strip);
  }
  void TearDown() override {
    g_CGloableVar.devScale = savedScale;
    PaletteTest::TearDown();
  }

  HWND Box() const { return Item(*strip, IDC_PALETTE_DEVSCALE); }
  HWND Check() const { return Item(*strip, IDC_PALETTE_BREAKLINE); }
  // Types into the size box and leaves it, as the designer does by clicking elsewhere.
  void Enter(const char* text) {
    PfAutoType(Box(), "");
    PfAutoSetText(Box(), text);
    ::SetFocus(Check());
  }

  float savedScale = 0;
  CDlgPaletteProp* strip = nullptr;
};

TEST_F(PaletteStrip, ShowsTheDeviceSizeAndTheBreakFlagInForce) {
  EXPECT_EQ("10.00", PfAutoGetText(Box()));
  EXPECT_FALSE(PfAutoIsChecked(Check()));
  EXPECT_EQ("图块尺寸：", PfAutoGetText(PfAutoFindWindow("Static", "图块尺寸：")));
  EXPECT_EQ("打断块下线", PfAutoGetText(Check()));
  CRect place;
  strip->GetWindowRect(&place);
  Tab(0)->ScreenToClient(&place);
  EXPECT_EQ(0, place.top);
  EXPECT_LE(place.bottom, 35) << "above the first row of thumbnails";
}

// A size a plan can take takes effect and is written with two decimals, or with the digits it needs when two would
// change it; 0 or less, a vanishing or endless size, or no number, puts the size in force back into the box; the
// size in force typed again writes nothing.
TEST_F(PaletteStrip, TheSizeBoxTakesASizeAboveZeroAndPutsBackAnythingElse) {
  struct Case {
    const char* typed;
    float scale;
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"12.5", 12.5f, "12.50", "12.50"},
      {"0", 12.5f, "12.50", "12.50"},
      {"-3", 12.5f, "12.50", "12.50"},
      {"abc", 12.5f, "12.50", "12.50"},
      {"", 12.5f, "12.50", "12.50"},
      {"7", 7.0f, "7.00", "7.00"},
      {"3.14159", 3.14159f, "3.14159", "3.14159"},
      {"0.004", 0.004f, "0.004", "0.004"},
      {"1e-30", 0.004f, "0.004", "0.004"},
      {"inf", 0.004f, "0.004", "0.004"},
      {"2.50", 2.5f, "2.50", "2.50"},
  };
  for (const Case& c : cases) {
    Enter(c.typed);
    EXPECT_FLOAT_EQ(c.scale, g_CGloableVar.devScale) << c.typed;
    EXPECT_EQ(c.shown, PfAutoGetText(Box())) << c.typed;
    EXPECT_EQ(c.stored, Setting("plan", "devScale")) << c.typed;
  }
}

TEST_F(PaletteStrip, LeavingTheSizeInForceWritesNothing) {
  for (const char* typed : {"10.00", "10", "10.0", " 10"}) {
    WriteSettings("[plan]\ndevScale=10.0\n");
    Enter(typed);
    EXPECT_EQ("[plan]\ndevScale=10.0\n", Settings()) << typed;
    EXPECT_FLOAT_EQ(10.0f, g_CGloableVar.devScale);
    EXPECT_EQ("10.00", PfAutoGetText(Box()));
  }
}

// Enter and Esc in the box do not end the strip: Enter takes the size, Esc gives back the size in force.
TEST_F(PaletteStrip, EnterTakesTheSizeAndEscPutsBackTheSizeInForce) {
  PfAutoType(Box(), "");
  PfAutoSetText(Box(), "15");
  PfAutoPressKey(Box(), VK_RETURN);
  EXPECT_TRUE(strip->IsWindowVisible());
  EXPECT_FLOAT_EQ(15.0f, g_CGloableVar.devScale);
  EXPECT_EQ("15.00", Setting("plan", "devScale"));
  PfAutoSetText(Box(), "99");
  PfAutoPressKey(Box(), VK_ESCAPE);
  EXPECT_TRUE(strip->IsWindowVisible());
  EXPECT_EQ("15.00", PfAutoGetText(Box()));
  EXPECT_FLOAT_EQ(15.0f, g_CGloableVar.devScale);
}

TEST_F(PaletteStrip, TheBreakFlagTakesEffectAtOnceAndIsNotKept) {
  for (const BOOL checked : {TRUE, FALSE, TRUE}) {
    PfAutoCheck(Check(), checked);
    EXPECT_EQ(checked ? 1 : 0, g_CGloableVar.breakLine);
  }
  EXPECT_EQ("[plan]\ndevScale=10.0\n", Settings());
}

// Another tab's strip shows what this one changed as soon as that tab becomes active.
TEST_F(PaletteStrip, AStripShowsTheSettingsInForceWhenItsTabBecomesActive) {
  CDlgPaletteProp* other = Tab(1)->GetPropStrip();
  ASSERT_NE(nullptr, other);
  set->SetActivePalette(0);
  Enter("25");
  PfAutoCheck(Check(), TRUE);
  set->SetActivePalette(1);
  EXPECT_EQ("25.00", PfAutoGetText(Item(*other, IDC_PALETTE_DEVSCALE)));
  EXPECT_TRUE(PfAutoIsChecked(Item(*other, IDC_PALETTE_BREAKLINE)));
  SavePicture(set->GetSafeHwnd(), "palette_strip");
}

}  // namespace
