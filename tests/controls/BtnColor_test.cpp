// The colour button on a dialog, as its owners embed it: subclassed through data exchange, drawn through the
// reflected WM_DRAWITEM as a black frame around the colour's RGB, and clicked through the reflected BN_CLICKED into
// the host's colour dialog.
#include <gtest/gtest.h>

#include <aced.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfresource.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BtnColor.h"
#include "ControlsTestSupport.h"

namespace {

const int IDD_CTRL_COLOR = 701;
const int IDC_COLOR = 1410;

// BS_OWNERDRAW is what makes Windows send WM_DRAWITEM to the dialog, which reflects it to the
// button; without it the button would be drawn by the system.
const PfResourceTable kColorResources = {{{IDD_CTRL_COLOR,
                                           "颜色",
                                           WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                           0,
                                           0,
                                           0,
                                           120,
                                           60,
                                           "MS Shell Dlg",
                                           8,
                                           {{"STATIC", "颜色：", -1, SS_RIGHT, 0, 7, 22, 30, 8},
                                            {"BUTTON", "", IDC_COLOR, BS_OWNERDRAW | WS_TABSTOP, 0, 40, 20, 40, 14}}}},
                                         {},
                                         {},
                                         {}};

// An owner of the button, as the settings and wire dialogs are.
class CColorOwner : public CDialog {
 public:
  CColorOwner() : CDialog(IDD_CTRL_COLOR) {}
  CBtnColor m_btnColor;
  int m_nClicksSeen = 0;  // clicks that reached the owner instead of the button

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    // The first exchange runs while the dialog is being created and subclasses the control, so
    // m_btnColor has its window by the time Create returns; SetUp relies on that.
    DDX_Control(pDX, IDC_COLOR, m_btnColor);
  }
  // Runs only when the button leaves the reflected BN_CLICKED unhandled, because MFC offers a
  // reflected notification to the child first.
  afx_msg void OnColor() { ++m_nClicksSeen; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorOwner, CDialog)
ON_BN_CLICKED(IDC_COLOR, OnColor)
END_MESSAGE_MAP()

class ColorButton : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    owner_ = std::make_unique<CColorOwner>();
    ASSERT_TRUE(owner_->Create(IDD_CTRL_COLOR));
    button_ = owner_->m_btnColor.m_hWnd;
    ASSERT_NE(nullptr, button_);
  }
  void TearDown() override {
    // The window goes while its C++ object still exists; the base class then pumps the messages
    // left over and drops the temporary window map.
    owner_->DestroyWindow();
    owner_.reset();
    ControlsTest::TearDown();
  }

  // The button's pixels as the screen shows them now.
  struct Picture {
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    // Rows follow one another without padding: in a picture 40 wide, At(3, 2) reads pixels[83].
    COLORREF At(int x, int y) const { return pixels[y * width + x]; }
  };
  Picture Capture() {
    Picture picture;
    EXPECT_TRUE(PfCapturePixels(button_, picture.pixels, picture.width, picture.height));
    return picture;
  }
  // Every pixel of the outer ring is black and every other one is fill.
  static void ExpectFramed(const Picture& picture, COLORREF fill) {
    // With a side of 2 or less every pixel would belong to the frame and the fill would go
    // unchecked.
    ASSERT_GT(picture.width, 2);
    ASSERT_GT(picture.height, 2);
    // Mismatches are counted, so a wrong picture gives one failure for the frame and one for the
    // fill instead of one per pixel.
    int wrongFrame = 0, wrongFill = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const bool edge = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
        if (edge && picture.At(x, y) != RGB(0, 0, 0)) ++wrongFrame;
        if (!edge && picture.At(x, y) != fill) ++wrongFill;
      }
    EXPECT_EQ(0, wrongFrame);
    EXPECT_EQ(0, wrongFill);
  }
  bool RepaintPending() {
    RECT rect;
    // FALSE asks without erasing the background, so the query leaves the pending update as it was.
    return ::GetUpdateRect(button_, &rect, FALSE) != FALSE;
  }

  std::unique_ptr<CColorOwner> owner_;
  HWND button_ = nullptr;
};

TEST_F(ColorButton, StartsAtWhiteInABlackFrame) {
  EXPECT_EQ(7, owner_->m_btnColor.GetColor());
  ExpectFramed(Capture(), acedGetRGB(7));
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_TRUE(PfSaveWindowPng(owner_->m_hWnd, (folder + "/BtnColor.png").c_str()));
}

TEST_F(ColorButton, TheFillIsTheHostsRgbOfTheIndex) {
  for (int index : {1, 2, 5, 8, 30, 140, 250, 255}) {
    SCOPED_TRACE(index);
    owner_->m_btnColor.SetColor(index);
    // SetColor alone leaves the old fill on the screen, so the repaint has to be asked for before
    // the capture.
    owner_->m_btnColor.Invalidate();
    ExpectFramed(Capture(), acedGetRGB(index));
  }
}

TEST_F(ColorButton, SetColorChangesTheColourAtOnceAndTheFillAtTheNextRepaint) {
  // This capture gets the first paint out of the way; otherwise an update left from creating the
  // dialog could be taken for one caused by SetColor.
  Capture();
  ASSERT_FALSE(RepaintPending());
  owner_->m_btnColor.SetColor(3);
  EXPECT_EQ(3, owner_->m_btnColor.GetColor());
  EXPECT_FALSE(RepaintPending()) << "SetColor does not repaint";
  owner_->m_btnColor.Invalidate();
  ExpectFramed(Capture(), acedGetRGB(3));
}

TEST_F(ColorButton, AClickChoosesInTheHostsColourDialogAndRepaints) {
  owner_->m_btnColor.SetColor(4);
  Capture();
  // The answer is queued before the click, because the dialog is asked and answered while the
  // click is being handled.
  PfAutomationPush("acedSetColorDialog", "", "30");
  PfAutoClick(button_);
  EXPECT_EQ(30, owner_->m_btnColor.GetColor());
  ExpectFramed(Capture(), acedGetRGB(30));
  EXPECT_EQ(0, owner_->m_nClicksSeen) << "the button handles its own click";
  const std::vector<PfRequest> asked = PfAutomationRequests();
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("colour 4, layer colour 1", asked[0].text);
  EXPECT_EQ(std::vector<std::string>({"1..255"}), asked[0].choices) << "ByLayer and ByBlock are not offered";
}

TEST_F(ColorButton, CancellingOrAMetaColourChangesNothing) {
  for (const char* answer : {"", "ByLayer", "ByBlock"}) {
    SCOPED_TRACE(answer);
    // Clears what the previous round left, so that an answer is never carried over to the next
    // one.
    PfAutomationReset();
    owner_->m_btnColor.SetColor(6);
    owner_->m_btnColor.Invalidate();
    Capture();
    // The empty entry pushes no answer at all, which is the cancelled dialog; the other two are
    // answers the button must not take as a colour.
    if (*answer) PfAutomationPush("acedSetColorDialog", "", answer);
    PfAutoClick(button_);
    EXPECT_EQ(6, owner_->m_btnColor.GetColor());
    ExpectFramed(Capture(), acedGetRGB(6));
  }
}

}  // namespace

PF_RESOURCES(kColorResources);
