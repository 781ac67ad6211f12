// The automation queue: answers matched by kind and key (an empty key answers any request of its kind) and taken
// oldest first, the record of what was asked, the fallback handler, and answers read from a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "pfautomation.h"

namespace {

// Each test queues canned answers or installs a fallback, asks as a dialog caller would, and
// checks the text returned, the count still pending and the record of requests. The queue is
// reached through free functions rather than a fixture object, so the fixture resets it before and
// after each test to keep one test's leftovers from answering another. Asking uses up the answer
// it gets, so the order of pushes and asks decides every result here.
class Automation : public ::testing::Test {
 protected:
  void SetUp() override { PfAutomationReset(); }
  void TearDown() override { PfAutomationReset(); }

  static std::string Ask(const std::string& kind, const std::string& key) {
    PfRequest request;
    request.kind = kind;
    request.key = key;
    return PfAutomationAsk(request) ? request.answer : "<none>";
  }
};

}  // namespace

TEST_F(Automation, AnswersMatchByKindAndKeyOldestFirst) {
  PfAutomationPush(PF_ASK_MESSAGEBOX, "确认", "IDNO");
  PfAutomationPush(PF_ASK_MESSAGEBOX, "", "any box");
  PfAutomationPush(PF_ASK_MESSAGEBOX, "确认", "IDYES");
  PfAutomationPush(PF_ASK_OPENFILE, "", "Z:\\a.dwg");
  struct Step {
    const char* kind;
    const char* key;
    const char* expected;
  } steps[] = {
      {PF_ASK_SAVEFILE, "确认", "<none>"},     // no answer of that kind
      {PF_ASK_MESSAGEBOX, "其他", "any box"},  // the empty key answers another caption
      {PF_ASK_MESSAGEBOX, "确认", "IDNO"},     // the oldest that matches
      {PF_ASK_MESSAGEBOX, "其他", "<none>"},   // "IDYES" is for "确认" only
      {PF_ASK_OPENFILE, "打开", "Z:\\a.dwg"}, {PF_ASK_MESSAGEBOX, "确认", "IDYES"},
      {PF_ASK_MESSAGEBOX, "确认", "<none>"},
  };
  // The rows share one queue, so their order matters. Had the second row not taken "any box", the
  // sixth row's "确认" would have got it, being older than "IDYES".
  for (const Step& step : steps) EXPECT_EQ(step.expected, Ask(step.kind, step.key)) << step.kind << " " << step.key;
  // Four pushes met four answered rows; the three refused rows took nothing.
  EXPECT_EQ(0u, PfAutomationPendingCount());
}

TEST_F(Automation, RecordsEveryRequestAndConsultsTheHandlerOnlyWhenTheQueueHasNoAnswer) {
  std::vector<std::string> handled;
  PfAutomationSetHandler([&](const PfRequest& request, std::string& answer) {
    handled.push_back(request.key);
    if (request.key == "declined") return false;
    answer = "from handler";
    return true;
  });
  PfAutomationPush(PF_ASK_MESSAGEBOX, "queued", "IDOK");
  PfRequest request;
  request.kind = PF_ASK_MESSAGEBOX;
  request.key = "queued";
  request.text = "正文";
  request.choices = {"IDOK", "IDCANCEL"};
  EXPECT_TRUE(PfAutomationAsk(request));
  EXPECT_EQ("from handler", Ask(PF_ASK_MESSAGEBOX, "asked"));
  EXPECT_EQ("<none>", Ask(PF_ASK_MESSAGEBOX, "declined"));
  // "queued" is missing because the queue answered it before the handler was tried.
  EXPECT_EQ((std::vector<std::string>{"asked", "declined"}), handled);

  std::vector<PfRequest> record = PfAutomationRequests();
  ASSERT_EQ(3u, record.size());
  EXPECT_EQ("queued", record[0].key);
  EXPECT_EQ("正文", record[0].text);
  EXPECT_EQ((std::vector<std::string>{"IDOK", "IDCANCEL"}), record[0].choices);
  EXPECT_EQ("IDOK", record[0].answer);
  EXPECT_TRUE(record[1].answered);
  EXPECT_FALSE(record[2].answered);
  // A declined request is still recorded; its answered flag, not the empty text, marks it as
  // unanswered.
  EXPECT_EQ("", record[2].answer);
}

TEST_F(Automation, AnswersFileIsReadOnTheFirstRequest) {
  TempDir dir;
  // The second entry's value holds a '=' itself, so the split is at the first one; the first entry
  // ends in CRLF, and the '\r' must not reach the answer.
  dir.Write("answers.txt",
            "# answers of a scripted run\n"
            u8"MessageBox:错误4=IDOK\r\n"
            "GetOpenFileName:=Z:\\tmp\\a=b.dwg\n"
            "\n"
            u8"SHBrowseForFolder:请选择文件夹=virtual:网络\n");
  ScopedEnv file("PLATFORM_AUTOMATION_FILE", dir.HostFile("answers.txt").c_str());
  // SetUp's reset came before the variable was set; this one makes the next request the first
  // again, so it reads the file.
  PfAutomationReset();
  EXPECT_EQ("IDOK", Ask(PF_ASK_MESSAGEBOX, "错误4"));
  EXPECT_EQ("Z:\\tmp\\a=b.dwg", Ask(PF_ASK_OPENFILE, "打开"));
  EXPECT_EQ("virtual:网络", Ask(PF_ASK_BROWSEFOLDER, "请选择文件夹"));
  EXPECT_EQ(0u, PfAutomationPendingCount());

  dir.Write("bad.txt", "MessageBox:x=IDOK\nno separator here\n");
  EXPECT_FALSE(PfAutomationLoadFile(dir.HostFile("bad.txt")));
  // The good first line is not kept when a later line is malformed: a file loads whole or adds
  // nothing.
  EXPECT_EQ(0u, PfAutomationPendingCount());
  EXPECT_FALSE(PfAutomationLoadFile(dir.HostFile("missing.txt")));
}
