// AfxMessageBox and CException::ReportError: the program's title as caption, MFC's default icons, the answer of the
// automation queue, the exception's message as text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <afxwin.h>
#include <pfautomation.h>

#include <string>

#include "TempDir.h"
#include "pftext.h"

namespace {

// Sends the platform log to a file of the test's own and resets the automation record.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = getenv("PLATFORM_LOG_FILE");
    // Copied into a string because setenv may invalidate the pointer getenv returned. hadLog_
    // keeps a variable that was unset apart from one set to an empty value, so TearDown can
    // restore either state.
    if (previous) savedLog_ = previous;
    hadLog_ = previous != nullptr;
    setenv("PLATFORM_LOG_FILE", temp_.HostFile("platform.log").c_str(), 1);
    PfAutomationReset();
  }
  void TearDown() override {
    if (hadLog_) {
      setenv("PLATFORM_LOG_FILE", savedLog_.c_str(), 1);
    } else {
      unsetenv("PLATFORM_LOG_FILE");
    }
    // Clears answers and requests again so that nothing queued here reaches a later test.
    PfAutomationReset();
  }

  // A log not yet written reads as empty text, so a search in it simply finds nothing.
  std::string Log() const { return temp_.Exists("platform.log") ? temp_.Read("platform.log") : std::string(); }

  PfRequest LastRequest() const {
    std::vector<PfRequest> requests = PfAutomationRequests();
    // back() on an empty vector is undefined, hence the default request when none was recorded.
    return requests.empty() ? PfRequest() : requests.back();
  }

 private:
  TempDir temp_;
  std::string savedLog_;
  bool hadLog_ = false;
};

TEST_F(MessageBoxTest, TheCaptionIsTheProgramsFileTitle) {
  EXPECT_STREQ("test_platform_mfc", AfxGetAppName());
  EXPECT_EQ(IDOK, AfxMessageBox("保存失败"));
  PfRequest request = LastRequest();
  EXPECT_EQ(PF_ASK_MESSAGEBOX, request.kind);
  EXPECT_EQ("test_platform_mfc", request.key);
  EXPECT_EQ("保存失败", request.text);
}

TEST_F(MessageBoxTest, AnIconIsAddedWhereMfcAddsOne) {
  struct Row {
    UINT type;
    const char* answer;
    int expected;
    const char* logged;  // how the log names the icon the box showed
  } rows[] = {
      {MB_OK, "", IDOK, "(warning)"},
      {MB_OKCANCEL, "IDCANCEL", IDCANCEL, "(warning)"},
      {MB_YESNO, "IDNO", IDNO, "(question)"},
      {MB_YESNOCANCEL, "IDYES", IDYES, "(question)"},
      {MB_OK | MB_ICONINFORMATION, "", IDOK, "(information)"},
  };
  for (const Row& row : rows) {
    // An empty answer queues nothing, and the box must then return IDOK by itself.
    if (*row.answer) PfAutomationPush(PF_ASK_MESSAGEBOX, "", row.answer);
    // The log grows through the whole loop, so the type number in the text ties a match to its own
    // row; MB_OK gives "box 0".
    std::string text = "box " + std::to_string(row.type);
    EXPECT_EQ(row.expected, AfxMessageBox(text.c_str(), row.type));
    EXPECT_NE(std::string::npos, Log().find(std::string(row.logged) + ": " + text)) << Log();
  }
  // Retry/cancel gets no default icon, so the text follows the log's bracket directly.
  AfxMessageBox("no icon", MB_RETRYCANCEL);
  EXPECT_NE(std::string::npos, Log().find("]: no icon")) << Log();
}

TEST_F(MessageBoxTest, ReportErrorShowsTheExceptionsMessage) {
  CMemoryException memory;
  EXPECT_EQ(IDOK, memory.ReportError());
  EXPECT_EQ("Out of memory.", LastRequest().text);

  // Overrides nothing, so CException has no message to give and ReportError falls back to its
  // standard text.
  class CSilentException : public CException {};
  CSilentException silent;
  PfAutomationPush(PF_ASK_MESSAGEBOX, "", "IDCANCEL");
  EXPECT_EQ(IDCANCEL, silent.ReportError(MB_OKCANCEL));
  EXPECT_EQ("No error message is available.", LastRequest().text);
}

// Its address lies inside this test's module, which is how PfModuleOfAddress finds the handle to
// compare with.
const int kAnchorOfThisModule = 1;

TEST(ModuleHandles, AreThoseOfTheCallersModule) {
  HINSTANCE self = PfModuleOfAddress(&kAnchorOfThisModule);
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(self, AfxGetInstanceHandle());
  EXPECT_EQ(self, AfxGetResourceHandle());
}

}  // namespace
