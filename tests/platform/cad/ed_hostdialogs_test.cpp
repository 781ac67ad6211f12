// The host's colour and line type dialogs, answered through the automation interface (cancelled when unanswered
// or answered with what they do not offer), and the colours the host shows for colour indexes.
#include <gtest/gtest.h>

#include <string>

#include "aced.h"
#include "acutads.h"
#include "db_fixture.h"
#include "pfautomation.h"

namespace {

// Runs the host's dialogs without a user. A test queues an answer under the dialog's name, makes
// the call, and then checks the result along with the request that the automation interface
// recorded. Answers and requests are shared state, so they are reset around each test and again
// before each table row. The colour test at the end needs no answers and calls the host directly.
class HostDialogs : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PfAutomationReset();
  }
  void TearDown() override {
    // Drops answers that were never taken, so they cannot reach a dialog in a later test.
    PfAutomationReset();
    DbTest::TearDown();
  }
};

TEST_F(HostDialogs, ColourDialogTakesAnOfferedIndexAndIsCancelledOtherwise) {
  struct Row {
    bool allowMeta;
    const char* answer;  // null: nothing answers
    bool accepted;
    int color;  // after the call, from 7
  };
  // Without the meta colours only 1 to 255 are offered. With them 0 and 256 are offered too, also
  // as ByBlock and ByLayer in any letter case. Blanks around a number do no harm, but a colour's
  // plain name is not an answer.
  const Row rows[] = {
      {false, "3", true, 3},        {false, "255", true, 255},    {false, " 1 ", true, 1},    {false, "0", false, 7},
      {false, "256", false, 7},     {false, "ByLayer", false, 7}, {true, "256", true, 256},   {true, "0", true, 0},
      {true, "bylayer", true, 256}, {true, "ByBlock", true, 0},   {false, "300", false, 7},   {false, "-1", false, 7},
      {false, "red", false, 7},     {false, "", false, 7},        {false, nullptr, false, 7},
  };
  for (const Row& row : rows) {
    // Also clears the recorded requests, so the count of one below belongs to this row alone.
    PfAutomationReset();
    if (row.answer != nullptr) PfAutomationPush("acedSetColorDialog", "", row.answer);
    // Starts from 7 so that a cancelled call can be seen to leave the caller's value alone.
    int color = 7;
    const bool accepted = acedSetColorDialog(color, row.allowMeta ? Adesk::kTrue : Adesk::kFalse, 1) == Adesk::kTrue;
    const std::string what =
        std::string(row.answer != nullptr ? row.answer : "(none)") + (row.allowMeta ? " meta" : "");
    EXPECT_EQ(accepted, row.accepted) << what;
    EXPECT_EQ(color, row.color) << what;
    // A request is recorded even when nothing answers it.
    ASSERT_EQ(PfAutomationRequests().size(), 1u) << what;
    EXPECT_EQ(PfAutomationRequests()[0].kind, "acedSetColorDialog");
  }
}

TEST_F(HostDialogs, LinetypeDialogAnswersALinetypeOfTheWorkingDrawing) {
  AcDbObjectId dashed;
  // The new record comes back open and is closed at once, or the dialog could not open it.
  newRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>("DASHED", dashed)->close();
  AcDbObjectId byLayer;
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLinetypeTable(table, AcDb::kForRead));
  table->getAt("ByLayer", byLayer);
  table->close();

  struct Row {
    bool withMeta;
    const char* answer;  // null: nothing answers
    const char* name;    // the name answered; null: cancelled
  };
  const Row rows[] = {
      {false, "DASHED", "DASHED"}, {false, "dashed", "DASHED"},  {false, "HIDDEN", nullptr},
      {false, "ByLayer", nullptr}, {true, "ByLayer", "ByLayer"}, {false, "", nullptr},
      {false, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    PfAutomationReset();
    if (row.answer != nullptr) PfAutomationPush("acedLinetypeDialog", "", row.answer);
    // Null before the call, so the check for a cancelled row notices a name that was set anyway.
    char* name = nullptr;
    AcDbObjectId chosen;
    const bool accepted =
        acedLinetypeDialog(AcDbObjectId(), row.withMeta ? Adesk::kTrue : Adesk::kFalse, name, chosen) == Adesk::kTrue;
    const std::string what = row.answer != nullptr ? row.answer : "(none)";
    // Asserted because the branch below depends on it: an accepted row reads and frees the name.
    ASSERT_EQ(accepted, row.name != nullptr) << what;
    if (!accepted) {
      EXPECT_EQ(name, nullptr) << what;
      EXPECT_TRUE(chosen.isNull()) << what;
      continue;
    }
    // The name comes back as the table spells it: the answer "dashed" gives "DASHED".
    EXPECT_STREQ(name, row.name) << what;
    EXPECT_EQ(chosen, std::string(row.name) == "DASHED" ? dashed : byLayer) << what;
    // The caller owns the returned name.
    acutDelString(name);
  }
  // What the dialog offered: the drawing's line types, without ByBlock and ByLayer unless asked.
  PfAutomationReset();
  char* name = nullptr;
  AcDbObjectId chosen;
  // No answer is queued, so the call is cancelled; only the choices it recorded matter here.
  acedLinetypeDialog(AcDbObjectId(), Adesk::kFalse, name, chosen);
  ASSERT_EQ(PfAutomationRequests().size(), 1u);
  const std::vector<std::string> offered = PfAutomationRequests()[0].choices;
  EXPECT_NE(std::find(offered.begin(), offered.end(), "DASHED"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "ByLayer"), offered.end());
}

TEST(HostColours, EveryIndexHasTheHostsColour) {
  struct Row {
    int index;
    COLORREF rgb;
  };
  // Some indexes share a colour: 1 and 10 are both red, and 0 and 256 show as white, just like 7
  // and 255.
  const Row rows[] = {{1, RGB(255, 0, 0)},     {2, RGB(255, 255, 0)},    {3, RGB(0, 255, 0)},
                      {4, RGB(0, 255, 255)},   {5, RGB(0, 0, 255)},      {6, RGB(255, 0, 255)},
                      {7, RGB(255, 255, 255)}, {8, RGB(128, 128, 128)},  {9, RGB(192, 192, 192)},
                      {10, RGB(255, 0, 0)},    {250, RGB(51, 51, 51)},   {255, RGB(255, 255, 255)},
                      {0, RGB(255, 255, 255)}, {256, RGB(255, 255, 255)}};
  for (const Row& row : rows) EXPECT_EQ(acedGetRGB(row.index), row.rgb) << row.index;
  // The palette's hues differ from one index to the next within a row of ten.
  for (int index = 10; index < 250; index += 2) EXPECT_NE(acedGetRGB(index), acedGetRGB(index + 2)) << index;
}

}  // namespace
