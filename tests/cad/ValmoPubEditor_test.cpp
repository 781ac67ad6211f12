// Tests of CValmoPub's editor helpers: keyword prompts, text typed on the command line, views, lineweights,
// erasing and the arrow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <acedads.h>
#include <dbpl.h>
#include <pfeditorinput.h>
#include <pfhostaccess.h>
#include <pfselection.h>
#include "DrawingTest.h"
#include "MessageBoxes.h"
#include "TempDir.h"
#include "ValmoPub.h"

namespace {

using ValmoPubEditor = CommandLineDrawingTest;

TEST_F(ValmoPubEditor, KeywordPromptsKeepTheDefaultAndStayBounded) {
  char szResult[64];
  char szDefault[] = "Line";
  // An empty input stands for a bare Enter, which takes the default, or gives an empty string when
  // the default is null.
  PfEditorPushInput("");
  EXPECT_EQ(1, CValmoPub::GetKword(szResult, "\nMode: ", "Line Arc", szDefault));
  EXPECT_STREQ("Line", szResult);
  PfEditorPushInput("");
  EXPECT_EQ(1, CValmoPub::GetKword(szResult, "\nMode: ", "Line Arc", nullptr));
  EXPECT_STREQ("", szResult);
  // The letter "a" is enough to pick Arc, and the full keyword is returned instead of the typed
  // letter.
  PfEditorPushInput("a");
  EXPECT_EQ(1, CValmoPub::GetKword(szResult, "\nMode: ", "Line Arc", szDefault));
  EXPECT_STREQ("Arc", szResult);
  // Cancelling returns 0 but still writes the default. The buffer held "Arc" before, so "Line"
  // shows that it was rewritten.
  PfEditorPushCancel();
  EXPECT_EQ(0, CValmoPub::GetKword(szResult, "\nMode: ", "Line Arc", szDefault));
  EXPECT_STREQ("Line", szResult);
  // A keyword longer than the caller's buffer is cut, not written past it.
  const std::string longWord(100, 'K');
  // The buffer is larger than the 64 bytes GetKword may fill. 63 characters and the terminator
  // take indexes 0 to 63, so index 64 must still hold its 'x'.
  char szGuarded[80];
  std::memset(szGuarded, 'x', sizeof szGuarded);
  PfEditorPushInput(longWord.c_str());
  EXPECT_EQ(1, CValmoPub::GetKword(szGuarded, "\n? ", longWord.c_str(), nullptr));
  EXPECT_EQ(63u, std::strlen(szGuarded));
  EXPECT_EQ('x', szGuarded[64]);

  // Starts at 5, a value neither answer gives, so the 0 for "All" must have been written by the
  // call.
  int iWindow = 5;
  PfEditorPushInput("All");
  EXPECT_EQ(1, CValmoPub::IsWinSelection(iWindow, const_cast<char*>("\nSelect: ")));
  EXPECT_EQ(0, iWindow);
  PfEditorPushInput("w");
  EXPECT_EQ(1, CValmoPub::IsWinSelection(iWindow, const_cast<char*>("\nSelect: ")));
  EXPECT_EQ(1, iWindow);
}

TEST_F(ValmoPubEditor, TextSentToTheMainWindowIsTypedOnTheCommandLine) {
  // The trailing space enters the number, so acedGetInt finds its answer already typed.
  CValmoPub::SendAcadCommand("42 ");
  int iValue = 0;
  ASSERT_EQ(RTNORM, acedGetInt("\nNumber: ", &iValue));
  EXPECT_EQ(42, iValue);
}

TEST_F(ValmoPubEditor, DrawingsOpenOnlyInTheApplicationContext) {
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("other.dwg").c_str()));
  const std::string strPath = dir.WindowsFile("other.dwg");
  // Called directly, the helper runs in the document's context, where it only prints an error
  // naming the current drawing.
  CValmoPub::openDocHelper(const_cast<char*>(strPath.c_str()));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("ERROR: in Document context :Z:\\tmp\\helpers.dwg"));
  const int iBefore = acDocManager->documentCount();
  // The same function serves as the callback here. Its argument is an untyped pointer, so the path
  // is kept in a named string that lives through the call.
  acDocManager->executeInApplicationContext(CValmoPub::openDocHelper, const_cast<char*>(strPath.c_str()));
  ASSERT_EQ(iBefore + 1, acDocManager->documentCount());
  AcApDocument* pOpened = acDocManager->curDocument();
  EXPECT_NE(doc, pOpened);
  const std::string strMissing = dir.WindowsFile("missing.dwg");
  acDocManager->executeInApplicationContext(CValmoPub::openDocHelper, const_cast<char*>(strMissing.c_str()));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("\nERROR: "));
  PfHostAccess::closeDocument(acDocManager, pOpened);
  acDocManager->setCurDocument(doc);
}

TEST_F(ValmoPubEditor, ViewsNeverDivideByZero) {
  // The box is 100 by 50, so the view centres on (50, 25). The bounds below ask for at least one
  // and a half times the box: a height of 75 and a width of 150.
  ASSERT_EQ(1, CValmoPub::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));
  CValmoPub pub;
  double centre[3], dHeight = 0, dWidth = 0;
  pub.GetViewVars(centre, dHeight, dWidth);
  EXPECT_DOUBLE_EQ(50.0, centre[0]);
  EXPECT_DOUBLE_EQ(25.0, centre[1]);
  resbuf screen;
  ASSERT_EQ(RTNORM, acedGetVar("SCREENSIZE", &screen));
  // The view's width follows from its height by the screen's proportions; the comparison has a
  // tolerance because of the division.
  EXPECT_NEAR(dHeight * screen.resval.rpoint[0] / screen.resval.rpoint[1], dWidth, 1e-9);
  EXPECT_GE(dHeight, 75.0);
  EXPECT_GE(dWidth, 150.0 - 1e-9);
  // A box of no height is refused, and the view stays.
  EXPECT_EQ(0, CValmoPub::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  pub.GetViewVars(centre, dHeight, dWidth);
  EXPECT_DOUBLE_EQ(50.0, centre[0]);
  double ptCenter[3] = {500, 500, 0};
  // A size of 10 must give a view at least 12 high, centred on the point.
  CValmoPub::ArxZoom(ptCenter, 10);
  pub.GetViewVars(centre, dHeight, dWidth);
  EXPECT_DOUBLE_EQ(500.0, centre[0]);
  EXPECT_GE(dHeight, 12.0 - 1e-9);
}

TEST_F(ValmoPubEditor, LineweightsSwitchesAndEntities) {
  double dMm = 5;
  CValmoPub::lineWeightTypeToDouble(AcDb::kLnWtByLayer, dMm);
  EXPECT_EQ(-1.0, dMm);
  CValmoPub::lineWeightTypeToDouble(AcDb::kLnWtByLwDefault, dMm);
  EXPECT_EQ(0.0, dMm);
  // Positive line weights count hundredths of a millimetre, so 211 is 2.11 mm.
  CValmoPub::lineWeightTypeToDouble(AcDb::LineWeight(211), dMm);
  EXPECT_EQ(2.11, dMm);
  AcDb::LineWeight weight;
  CValmoPub::DoubleTolineWeightType(0.3, weight);
  EXPECT_EQ(30, int(weight));
  // 31 is not one of the defined line weights, so 0.31 gives 0, while 0.3 above gives 30.
  CValmoPub::DoubleTolineWeightType(0.31, weight);
  EXPECT_EQ(0, int(weight));

  CValmoPub::SetUiDlgShow(0);
  resbuf rb;
  ASSERT_EQ(RTNORM, acedGetVar("FILEDIA", &rb));
  EXPECT_EQ(0, rb.resval.rint);
  // Turns FILEDIA back on, since it is a setting of the session and not of this drawing.
  CValmoPub::SetUiDlgShow(1);

  const AcDbObjectId a = AddPoint(1.0);
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  // The null id comes after a real one: the result is 0, yet the real point is erased.
  ids.append(AcDbObjectId());
  EXPECT_EQ(0, CValmoPub::EarseEntity(ids));
  EXPECT_TRUE(a.isErased());
  const AcDbObjectId b = AddPoint(2.0);
  CValmoPub::highlightEntity(b);
  EXPECT_TRUE(pfIsHighlighted(b));

  CValmoPub::DrawArrow(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0));
  // The arrow is looked up as the last entity added, so nothing may be drawn between the two
  // calls.
  ads_name last;
  ASSERT_EQ(RTNORM, acdbEntLast(last));
  AcDbPolyline* pPline = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pPline, CValmoPub::AdsNameToObjId(last), AcDb::kForRead));
  EXPECT_EQ(4u, pPline->numVerts());
  AcGePoint3d ptBase;
  pPline->getPointAt(1, ptBase);
  // Three points go in and four vertices come out. The extra one at index 1 stands 2 units from
  // the first point towards the second, and the segment leading to it widens to 0.67.
  EXPECT_TRUE(ptBase.isEqualTo(AcGePoint3d(2, 0, 0)));
  double dStart = 0, dEnd = 0;
  pPline->getWidthsAt(0, dStart, dEnd);
  EXPECT_EQ(0.67, dEnd);
  EXPECT_EQ(6, pPline->colorIndex());
  pPline->close();
}

TEST_F(ValmoPubEditor, AboutBoxGivesTheVersionAndShowsOneBox) {
  // Discards texts of earlier boxes, so the count below covers this call alone.
  TakeMessageBoxTexts();
  char szVersion[32];
  // Filling the buffer with 'x' makes the string comparison depend on ShowAbout writing its own
  // terminator.
  std::memset(szVersion, 'x', sizeof szVersion);
  CValmoPub::ShowAbout(szVersion);
  EXPECT_STREQ("1.0.2006.5.15.1", szVersion);
  std::vector<std::string> texts = TakeMessageBoxTexts();
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("1.0.2006.5.15.1"));
  CValmoPub::ShowAbout(nullptr);
  EXPECT_EQ(1u, TakeMessageBoxTexts().size()) << "without a buffer the box is still shown";
}

}  // namespace
