// g_MakeDevPort: the connection-point dialog for a list of block definitions, shown over the host's frame with the
// drawing locked and the plug-in's resources current; its answer as 1 or 0.
#include <gtest/gtest.h>

#include <aced.h>
#include <pfautomation.h>
#include <pfautowin.h>

#include <memory>

#include "DlgInfoSet.h"
#include "DrawingTest.h"
#include "PaletteGlue.h"
#include "ResourceHandles.h"
#include "ValmoSysVar.h"

namespace {

class MakeDevPort : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
    DrawingTest::TearDown();
  }

  // What the dialog saw while it was shown.
  struct Shown {
    int times = 0;
    AcAp::DocLockMode lock = AcAp::kNone;
    HINSTANCE resources = NULL;
    HWND owner = NULL;
  };
  // Answers the dialog as its buttons end it, noting what it saw.
  void AnswerWith(int answer) {
    auto shown = std::make_shared<Shown>();
    AcApDocument* current = doc;
    PfAutoOnDialog(IDD_INFOSET, [shown, current, answer](HWND hDlg) {
      ++shown->times;
      shown->lock = current->lockMode();
      shown->resources = HostResources();
      shown->owner = ::GetWindow(hDlg, GW_OWNER);
      DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hDlg))->EndDialog(answer);
    });
    seen = shown;
  }
  std::shared_ptr<Shown> seen;
};

TEST_F(MakeDevPort, AnswersOneForOkAndZeroOtherwise) {
  const std::pair<int, int> answers[] = {{IDOK, 1}, {IDCANCEL, 0}};
  for (const auto& answer : answers) {
    AnswerWith(answer.first);
    AcArray<AcDbObjectId> ids;
    ids.append(AddPoint());
    EXPECT_EQ(answer.second, g_MakeDevPort(ids)) << "dialog ended with " << answer.first;
    EXPECT_EQ(1, seen->times);
  }
}

TEST_F(MakeDevPort, ShowsTheDialogOverTheFrameWithTheDrawingLockedAndThePluginsResources) {
  const HINSTANCE before = HostResources();
  resbuf pdmode = {};
  pdmode.restype = RTSHORT;
  pdmode.resval.rint = 3;
  ASSERT_EQ(RTNORM, acedSetVar("PDMODE", &pdmode));
  AnswerWith(IDOK);
  ASSERT_EQ(1, g_MakeDevPort(AcArray<AcDbObjectId>()));
  EXPECT_EQ(AcAp::kWrite, seen->lock & AcAp::kWrite);
  EXPECT_EQ(ModuleOfFunction(&g_MakeDevPort), seen->resources);
  EXPECT_EQ(acedGetAcadFrame()->m_hWnd, seen->owner);
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode()) << "unlocked afterwards";
  EXPECT_EQ(before, HostResources()) << "the resources restored";
  int mode = -1;
  CValmoSysVar::Get("PDMODE", mode);
  EXPECT_EQ(0, mode) << "point display left plain";
}

}  // namespace
