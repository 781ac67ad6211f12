// Transparent commands at every kind of input request of a running command: a transparent one runs inside the
// request, which is asked again; one without the flag, or one typed inside a transparent command, is refused with
// the host's message and the request asked again. A prompt for text with blanks takes the apostrophe as text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HostCommands.h"
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbents.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"

namespace {

const char kTransparentRefused[] = "** That command may not be invoked transparently **";

std::function<std::string()> transparentAsk;  // what the command ASKING asks, giving its answer as text
std::string transparentAnswer;

void transparentAsking() { transparentAnswer = transparentAsk(); }

int transparentDragNothing(ads_point, ads_matrix mt) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mt[i][j] = i == j;
  return RTNORM;
}

struct TransparentRequest {
  const char* name;
  const char* prompt;
  const char* typed;     // the answer after the transparent command (a line end follows it)
  const char* expected;  // the answer the request gives
  std::function<std::string()> ask;
};

std::string transparentNumber(double v) { return std::to_string(int(v)); }

const TransparentRequest kTransparentRequests[] = {
    {"Point", "Point: ", "3,4", "3,4",
     [] {
       ads_point p;
       return acedGetPoint(nullptr, "\nPoint: ", p) == RTNORM ? transparentNumber(p[0]) + "," + transparentNumber(p[1])
                                                              : "failed";
     }},
    {"Distance", "Distance: ", "7", "7",
     [] {
       ads_real d = 0;
       return acedGetDist(nullptr, "\nDistance: ", &d) == RTNORM ? transparentNumber(d) : "failed";
     }},
    {"Integer", "Count: ", "5", "5",
     [] {
       int n = 0;
       return acedGetInt("\nCount: ", &n) == RTNORM ? std::to_string(n) : "failed";
     }},
    {"Keyword", "Side [Left/Right]: ", "R", "Right",
     [] {
       char kw[32] = "";
       acedInitGet(0, "Left Right");
       return acedGetKword("\nSide [Left/Right]: ", kw) == RTNORM ? std::string(kw) : "failed";
     }},
    {"Word", "Name: ", "abc", "abc",
     [] {
       char text[133] = "";
       return acedGetString(0, "\nName: ", text) == RTNORM ? std::string(text) : "failed";
     }},
    {"Selection", "Select objects: ", "5,0\n", "1",
     [] {
       ads_name ss;
       if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return std::string("failed");
       Adesk::Int32 n = 0;
       acedSSLength(ss, &n);
       acedSSFree(ss);
       return std::to_string(n);
     }},
    {"Entity", "Select object: ", "5,0", "picked",
     [] {
       ads_name ent;
       ads_point at;
       return acedEntSel("\nSelect object: ", ent, at) == RTNORM ? std::string("picked") : "failed";
     }},
    {"Drag", "Drag: ", "2,2", "2,2",
     [] {
       ads_name ss, ent;
       if (acedSSGet("L", nullptr, nullptr, nullptr, ss) != RTNORM) return std::string("failed");
       ads_point p;
       const int status = acedDragGen(ss, "\nDrag: ", 0, transparentDragNothing, p);
       acedSSFree(ss);
       (void)ent;
       return status == RTNORM ? transparentNumber(p[0]) + "," + transparentNumber(p[1]) : "failed";
     }},
};

class TransparentRequests : public DbTest, public ::testing::WithParamInterface<TransparentRequest> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PfEditorClearInput();
    PfCommandLineSetReader(nullptr);
    PfEditorStartCapture();
    add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    acedRegCmds->addCommand("TRANSPARENTTEST", "ASKING", "ASKING", ACRX_CMD_MODAL, transparentAsking);
    transparentAsk = GetParam().ask;
    transparentAnswer.clear();
  }
  void TearDown() override {
    acedRegCmds->removeGroup("TRANSPARENTTEST");
    PfEditorStopCapture();
    PfEditorClearInput();
    DbTest::TearDown();
  }
  std::string type(const std::string& text) {
    PfCommandLineType(text.c_str());
    while (PfCommandLineStep()) {
    }
    return PfEditorTakeCapture();
  }
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_P(TransparentRequests, ATransparentCommandRunsInsideAndTheRequestIsAskedAgain) {
  const TransparentRequest& r = GetParam();
  const std::string out = type(std::string("ASKING 'REDRAW ") + r.typed + "\n");
  EXPECT_EQ(transparentAnswer, r.expected) << out;
  EXPECT_NE(out.find("Resuming ASKING command.\n" + std::string(r.prompt)), std::string::npos) << out;
}

TEST_P(TransparentRequests, OneWithoutTheFlagOrASecondLevelIsRefusedAndTheRequestAskedAgain) {
  const TransparentRequest& r = GetParam();
  std::string out = type(std::string("ASKING 'LINE ") + r.typed + "\n");
  EXPECT_EQ(transparentAnswer, r.expected) << out;
  EXPECT_NE(out.find(std::string(kTransparentRefused) + "\n" + r.prompt), std::string::npos) << out;
  EXPECT_EQ(out.find("Resuming"), std::string::npos) << out;

  // 'REDRAW typed at ZOOM's prompt while ZOOM runs inside ASKING: refused, ZOOM asks again and goes on.
  transparentAnswer.clear();
  out = type(std::string("ASKING 'ZOOM 'REDRAW E ") + r.typed + "\n");
  EXPECT_EQ(transparentAnswer, r.expected) << out;
  EXPECT_NE(out.find(std::string(kTransparentRefused) + "\nSpecify corner of window"), std::string::npos) << out;
  EXPECT_EQ(count(out, "Resuming ASKING command."), 1u) << out;
}

INSTANTIATE_TEST_SUITE_P(Requests, TransparentRequests, ::testing::ValuesIn(kTransparentRequests),
                         [](const ::testing::TestParamInfo<TransparentRequest>& info) { return info.param.name; });

// A prompt for text with blanks takes everything as it stands, an apostrophe too.
TEST(TransparentRawText, ARawTextKeepsTheApostrophe) {
  PfEditorClearInput();
  PfEditorPushInput("'REDRAW it");
  char text[133] = "";
  EXPECT_EQ(acedGetString(1, "\nText: ", text), RTNORM);
  EXPECT_STREQ(text, "'REDRAW it");
}

}  // namespace
