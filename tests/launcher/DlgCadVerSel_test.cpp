// The login dialog driven as a user would, on a copy of the design database and a key store of the test's own:
// what it shows at opening, what OK remembers in startApp (the password only in its protected form), quotes in
// every text, missing rows, an old plain-text password, another user's, and no database at all.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DlgCadVerSel.h"
#include "SqlFile.h"
#include "TempDir.h"

namespace {

// Relative to the folder handed to the dialog's constructor; the dialog finds its database under
// that folder by this same path.
const char kLoginDb[] = "support/TwDb.mdb";

// What the dialog showed when it opened.
struct LoginShown {
  std::vector<std::string> items;
  // Starts at -2 because -1 already means that no item is selected. A value still at -2 shows that
  // the dialog handler never ran.
  int selection = -2;
  std::string version, user, password;
  bool checked = false;
};

// What the user does before pressing a button.
struct LoginInput {
  int select = -1;                     // a combo item to pick, -1 none
  const char* typedVersion = nullptr;  // typed into the combo's edit part instead
  // Null leaves the field as the dialog filled it, while an empty string clears it. An input of {}
  // therefore changes nothing and presses OK.
  const char* user = nullptr;
  const char* password = nullptr;
  int check = -1;  // 1 check, 0 uncheck, -1 leave
  int button = IDOK;
};

// Direct children only: the combo box's own edit part also has the id 1001, as on Windows.
std::string LoginText(HWND dialog, int id) { return PfAutoGetText(::GetDlgItem(dialog, id)); }

class LoginDialogTest : public ::testing::Test {
 protected:
  // The key file and the database copy must be in place before a dialog is made. The support
  // folder is created first because copy_file does not create missing folders.
  void SetUp() override {
    PfAutomationReset();
    keyFile_ = dir_.HostFile("keys/userkey");
    SetKeyFile(keyFile_);
    std::filesystem::create_directories(dir_.HostFile("support"));
    std::filesystem::copy_file(VALMO_PROGRAM_DIR "/support/TwDb.mdb", Db());
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    // The variable belongs to the whole process, so it is removed to keep later tests from using
    // this test's key file.
    unsetenv("PLATFORM_USER_KEY_FILE");
  }
  // The last argument lets a second call replace the value, which is how a test turns into another
  // user halfway through.
  void SetKeyFile(const std::string& file) { setenv("PLATFORM_USER_KEY_FILE", file.c_str(), 1); }
  std::string Db() const { return dir_.HostFile(kLoginDb); }
  std::string Rows() const { return SqlDump(Db(), "select ID, Name, Value from startApp order by ID"); }
  // Name and Value come back joined by a bar, such as "1|CAD2005" for cadVer, where Name holds the
  // state of the check box and Value the version.
  std::string Row(const char* id) const {
    return SqlDump(Db(), std::string("select Name, Value from startApp where ID = '") + id + "'");
  }
  // A failed assertion here returns from this helper only; the calling test is marked as failed
  // but runs on.
  void Exec(const std::string& sql) { ASSERT_EQ("", SqlExec(Db(), sql)); }

  // Opens the dialog offering the versions, records what it shows, acts and presses the button; the result of
  // DoModal, and the version the launcher reads in *chosen.
  int Run(const std::vector<std::string>& offered, const LoginInput& input, LoginShown* shown,
          std::string* chosen = nullptr, const std::function<void(HWND)>& look = nullptr) {
    // A new dialog object for each run, so whatever a second run shows was read back from the
    // database and not left in a member.
    CDlgCadVerSel dialog(NULL, dir_.WindowsPath().c_str());
    for (const std::string& name : offered) dialog.m_arrCadVer.Add(name.c_str());
    // Registered before DoModal, which does not return until the dialog is closed. The handler
    // holds references to this function's arguments, so it is removed again before they go out of
    // scope.
    PfAutoOnDialog(IDD_CADVERSEL, [&](HWND hDlg) {
      HWND combo = ::GetDlgItem(hDlg, IDC_CADVER);
      int count = (int)::SendMessage(combo, CB_GETCOUNT, 0, 0);
      for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so the versions a test offers must stay shorter
        // than 64 bytes.
        char item[64] = "";
        ::SendMessage(combo, CB_GETLBTEXT, i, (LPARAM)item);
        shown->items.push_back(item);
      }
      shown->selection = PfAutoGetSelection(combo);
      shown->version = PfAutoGetText(combo);
      shown->user = LoginText(hDlg, IDC_USERNAME);
      shown->password = LoginText(hDlg, IDC_PASSWORD);
      shown->checked = PfAutoIsChecked(::GetDlgItem(hDlg, IDC_SAVEPASSWORD));
      // Runs after the opening state is recorded and before the input is applied, so it can
      // inspect or type without changing what shown reports.
      if (look) look(hDlg);
      if (input.select >= 0) PfAutoSelectItem(combo, input.select);
      // Applied after the selection, so a typed version replaces the picked one if a test gives
      // both.
      if (input.typedVersion) PfAutoSetText(combo, input.typedVersion);
      if (input.user) PfAutoSetText(::GetDlgItem(hDlg, IDC_USERNAME), input.user);
      if (input.password) PfAutoSetText(::GetDlgItem(hDlg, IDC_PASSWORD), input.password);
      if (input.check >= 0) PfAutoCheck(::GetDlgItem(hDlg, IDC_SAVEPASSWORD), input.check);
      // Pressed last, since OK and Cancel end the dialog and its controls can no longer be filled.
      PfAutoClick(::GetDlgItem(hDlg, input.button));
    });
    int result = (int)dialog.DoModal();
    PfAutoRemoveDialogHandlers();
    if (chosen) *chosen = (LPCSTR)dialog.m_strCadVer;
    return result;
  }

  // The stored password: hexadecimal text that does not hold the password.
  void ExpectProtected(const std::string& password) const {
    // The value starts after the first bar, so the user name stored by the test must not contain
    // one.
    std::string row = Row("Login");
    std::string value = row.substr(row.find('|') + 1);
    // Hexadecimal text takes two digits a byte, so a value longer than that holds more than the
    // password's own bytes written out. For an empty password it still demands some stored text.
    EXPECT_GT(value.size(), 2 * password.size()) << row;
    EXPECT_EQ(std::string::npos, value.find_first_not_of("0123456789ABCDEF")) << row;
    // An empty string is found in every text, so this search would fail for an empty password.
    if (!password.empty()) {
      EXPECT_EQ(std::string::npos, value.find(password)) << row;
    }
  }

  TempDir dir_;
  std::string keyFile_;
};

}  // namespace

TEST_F(LoginDialogTest, FirstStartUncheckedRemembersNothing) {
  // The whole table is compared before and after, so a changed flag, an added row or a touched
  // login would all be noticed.
  const std::string before = Rows();
  LoginShown shown;
  std::string chosen;
  // The versions are offered unsorted, and the picked item 1 counts in the sorted list, which
  // makes it CAD2005 and not CAD2004.
  EXPECT_EQ(IDOK, Run({"CAD2005", "CAD2004"}, {1, nullptr, "张三", "pw", -1, IDOK}, &shown, &chosen));
  // The versions sorted; the shipped memory names 2006, which is not offered; its empty password is no password.
  EXPECT_EQ((std::vector<std::string>{"CAD2004", "CAD2005"}), shown.items);
  EXPECT_EQ(-1, shown.selection);
  EXPECT_EQ("", shown.version);
  EXPECT_EQ("管理员", shown.user);
  EXPECT_EQ("", shown.password);
  EXPECT_FALSE(shown.checked);
  EXPECT_EQ("CAD2005", chosen);
  EXPECT_EQ(before, Rows());
}

TEST_F(LoginDialogTest, CheckedIsRememberedAndShownAgain) {
  std::string chosen;
  LoginShown first, second;
  ASSERT_EQ(IDOK, Run({"CAD2004", "CAD2005"}, {1, nullptr, "张三", "密码 pw", 1, IDOK}, &first, &chosen));
  EXPECT_EQ("CAD2005", chosen);
  EXPECT_EQ("1|CAD2005", Row("cadVer"));
  // A position of 0 means that the row begins with the user name and the bar; the protected
  // password after it is checked on its own.
  EXPECT_EQ(0u, Row("Login").find("张三|"));
  ExpectProtected("密码 pw");

  // Leaves by Cancel and enters nothing, so the fields show purely what the first run stored, with
  // the password turned back into readable text.
  ASSERT_EQ(IDCANCEL, Run({"CAD2004", "CAD2005"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &second, &chosen));
  EXPECT_EQ(1, second.selection);
  EXPECT_EQ("CAD2005", second.version);
  EXPECT_EQ("张三", second.user);
  EXPECT_EQ("密码 pw", second.password);
  EXPECT_TRUE(second.checked);
}

TEST_F(LoginDialogTest, UncheckingLaterStoresOnlyTheFlag) {
  LoginShown shown;
  ASSERT_EQ(IDOK, Run({"CAD2004", "CAD2005"}, {1, nullptr, "张三", "pw", 1, IDOK}, &shown));
  const std::string login = Row("Login");
  // Every field is changed along with the check box, so that anything stored besides the flag
  // would show in the rows below.
  ASSERT_EQ(IDOK, Run({"CAD2004", "CAD2005"}, {0, nullptr, "李四", "other", 0, IDOK}, &shown));
  // The flag goes from 1 to 0, but the version stays CAD2005 although CAD2004 was picked this
  // time.
  EXPECT_EQ("0|CAD2005", Row("cadVer"));
  EXPECT_EQ(login, Row("Login"));
  LoginShown again;
  ASSERT_EQ(IDCANCEL, Run({"CAD2004", "CAD2005"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &again));
  // The remembered texts are still shown with the box unchecked: the flag sets the check box and
  // does not hide the login.
  EXPECT_EQ("张三", again.user);
  EXPECT_EQ("pw", again.password);
  EXPECT_FALSE(again.checked);
  EXPECT_EQ("CAD2005", again.version);
}

TEST_F(LoginDialogTest, ARememberedVersionNoLongerInstalledSelectsNothing) {
  Exec("update startApp set Name = '1', Value = 'CAD2006' where ID = 'cadVer'");
  LoginShown shown;
  // Preset so that the empty result below proves that the version was read from the dialog.
  std::string chosen = "unset";
  ASSERT_EQ(IDOK, Run({"CAD2004", "CAD2005"}, {}, &shown, &chosen));
  EXPECT_EQ(-1, shown.selection);
  EXPECT_EQ("", shown.version);
  EXPECT_TRUE(shown.checked);
  EXPECT_EQ("", chosen);  // the launcher then starts the first version found
  // The box is checked, so OK stores what the combo shows, and the empty version replaces CAD2006.
  EXPECT_EQ("1|", Row("cadVer"));
}

TEST_F(LoginDialogTest, QuotesInEveryTextAreStoredWhole) {
  LoginShown shown;
  std::string chosen;
  // The user name closes a quoted SQL text and goes on with an assignment to Value. It must be
  // stored as plain characters, as must the quote in the version and the quotes and dashes in the
  // password.
  ASSERT_EQ(IDOK, Run({"CAD2004"}, {-1, "CAD'2004", "O'Brien', Value='x", "p'w\"--", 1, IDOK}, &shown, &chosen));
  EXPECT_EQ("CAD'2004", chosen);
  EXPECT_EQ("cadVer|1|CAD'2004", SqlDump(Db(), "select ID, Name, Value from startApp where ID = 'cadVer'"));
  EXPECT_EQ(0u, Row("Login").find("O'Brien', Value='x|"));
  ExpectProtected("p'w\"--");
  // Still just the cadVer and Login rows, so the quotes neither added nor removed any.
  EXPECT_EQ("2", SqlDump(Db(), "select count(*) from startApp"));
  LoginShown again;
  ASSERT_EQ(IDCANCEL, Run({"CAD2004"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &again));
  EXPECT_EQ("O'Brien', Value='x", again.user);
  EXPECT_EQ("p'w\"--", again.password);
}

TEST_F(LoginDialogTest, MissingRowsAreAddedWhenSaved) {
  // With both rows gone, saving has to insert them, since an update alone would match nothing.
  Exec("delete from startApp");
  LoginShown shown;
  ASSERT_EQ(IDOK, Run({"CAD2004"}, {0, nullptr, "张三", "pw", -1, IDOK}, &shown));
  EXPECT_EQ("", shown.user);
  EXPECT_FALSE(shown.checked);
  EXPECT_EQ("<none>", Rows());  // unchecked: nothing remembered, nothing added
  // The password is left empty on purpose: it too is stored in protected form, so the Login row
  // does not reveal that there is none.
  ASSERT_EQ(IDOK, Run({"CAD2004"}, {0, nullptr, "张三", "", 1, IDOK}, &shown));
  EXPECT_EQ("1|CAD2004", Row("cadVer"));
  EXPECT_EQ(0u, Row("Login").find("张三|"));
  ExpectProtected("");
  LoginShown again;
  ASSERT_EQ(IDCANCEL, Run({"CAD2004"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &again));
  EXPECT_EQ("张三", again.user);
  EXPECT_TRUE(again.checked);
  EXPECT_EQ("CAD2004", again.version);
}

TEST_F(LoginDialogTest, APasswordThatDoesNotUnprotectIsNotShownAndIsReplaced) {
  // Plain text of an older database, damaged hexadecimal text, and another user's protected password.
  LoginShown first;
  // Makes a genuine protected value under the first key file; the damaged copy and the other
  // user's value both derive from it.
  ASSERT_EQ(IDOK, Run({"CAD2004"}, {0, nullptr, "张三", "theirs", 1, IDOK}, &first));
  const std::string othersValue = Row("Login").substr(Row("Login").find('|') + 1);
  std::string damaged = othersValue;
  // Changes one digit in the middle to another valid digit. Length and alphabet stay right, so the
  // value can only be refused when it is unprotected.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == '0' ? '1' : '0';
  // From here on the dialog works with a different key file, which turns the value stored above
  // into another user's.
  SetKeyFile(dir_.HostFile("keys/another-user"));
  for (const std::string& stored : {std::string("secret"), damaged, othersValue}) {
    SCOPED_TRACE(stored);
    // The value is put between quotes in the statement as it is, which works because none of the
    // three contains a quote.
    Exec("update startApp set Name = '张三', Value = '" + stored + "' where ID = 'Login'");
    LoginShown shown;
    ASSERT_EQ(IDOK, Run({"CAD2004"}, {}, &shown));
    EXPECT_EQ("张三", shown.user);
    EXPECT_EQ("", shown.password);
    EXPECT_TRUE(shown.checked);
    // Saved unchanged, it is replaced by the protected form of what the dialog showed.
    ExpectProtected("");
    // The protected empty password must differ from what was stored, so the value that could not
    // be read is really gone after OK.
    EXPECT_NE(stored, Row("Login").substr(Row("Login").find('|') + 1));
    LoginShown again;
    ASSERT_EQ(IDCANCEL, Run({"CAD2004"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &again));
    EXPECT_EQ("", again.password);
  }
}

// Texts typed longer than the table holds stop at what comes back whole at the next start.
TEST_F(LoginDialogTest, TypedTextsStopWhereTheTableStillHoldsThemWhole) {
  const std::string longUser(80, 'u');
  std::string longPassword;
  // A running alphabet instead of one repeated letter, so a password with characters lost or
  // reordered is no longer found in the long one.
  for (int i = 0; i < 200; ++i) longPassword += static_cast<char>('a' + i % 26);
  std::string heldUser, heldPassword;
  LoginShown first;
  ASSERT_EQ(IDOK, Run({"CAD2004"}, {0, nullptr, nullptr, nullptr, 1, IDOK}, &first, nullptr, [&](HWND hDlg) {
              // The fields are emptied first because typing adds to what they hold, and the user
              // name is already filled in at opening. The texts are typed because an edit
              // control's limit on Windows applies to typing and not to text set by a program.
              PfAutoSetText(::GetDlgItem(hDlg, IDC_USERNAME), "");
              PfAutoSetText(::GetDlgItem(hDlg, IDC_PASSWORD), "");
              PfAutoType(::GetDlgItem(hDlg, IDC_USERNAME), longUser.c_str());
              PfAutoType(::GetDlgItem(hDlg, IDC_PASSWORD), longPassword.c_str());
              heldUser = LoginText(hDlg, IDC_USERNAME);
              heldPassword = LoginText(hDlg, IDC_PASSWORD);
            }));
  EXPECT_EQ(longUser.substr(0, FERROW_STARTAPP_NAME_BYTES), heldUser);
  // The stored form is more than twice as long as the password, so the field has to stop well
  // before the column's own width. This lower bound keeps that limit from becoming uselessly
  // small.
  EXPECT_GE(heldPassword.size(), 32u) << "room for a real password";
  EXPECT_EQ(0u, longPassword.find(heldPassword));
  LoginShown again;
  ASSERT_EQ(IDCANCEL, Run({"CAD2004"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &again));
  // Comparing with the text held in the field, not the text typed, proves that nothing accepted by
  // the dialog is cut on its way through the table.
  EXPECT_EQ(heldUser, again.user);
  EXPECT_EQ(heldPassword, again.password);
}

TEST_F(LoginDialogTest, WithoutADatabaseOnlyTheVersionsAreOffered) {
  std::filesystem::remove(Db());
  // The answer is queued before the dialog runs, because the message box about the database
  // appears during the run and waits for one.
  PfAutomationPush(PF_ASK_MESSAGEBOX, "", "IDOK");
  LoginShown shown;
  std::string chosen;
  // The box is checked and OK pressed with no table to save to; the dialog must still end with
  // IDOK and hand over the picked version.
  ASSERT_EQ(IDOK, Run({"CAD2006", "CAD2004"}, {1, nullptr, "张三", "pw", 1, IDOK}, &shown, &chosen));
  EXPECT_EQ((std::vector<std::string>{"CAD2004", "CAD2006"}), shown.items);
  EXPECT_EQ("", shown.user);
  EXPECT_FALSE(shown.checked);
  EXPECT_EQ("CAD2006", chosen);
  // Neither the failed connection nor the attempt to save may leave a new database file behind.
  EXPECT_FALSE(std::filesystem::exists(Db()));
  std::vector<PfRequest> requests = PfAutomationRequests();
  ASSERT_FALSE(requests.empty());
  // Only the beginning of the first message is compared, so the rest of its text may vary.
  EXPECT_EQ(0u, requests.front().text.find("连接数据库")) << requests.front().text;
}

TEST_F(LoginDialogTest, LooksAsTheTemplateSays) {
  // The picture is written beside the test program and not in the temporary folder, so it can be
  // looked at after the run.
  const std::string kept = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/login.png";
  LoginShown shown;
  CRect client;
  ASSERT_EQ(IDCANCEL,
            Run({"CAD2004", "CAD2005"}, {-1, nullptr, nullptr, nullptr, -1, IDCANCEL}, &shown, nullptr, [&](HWND hDlg) {
              EXPECT_TRUE(PfSaveWindowPng(hDlg, kept.c_str()));
              EXPECT_EQ("用户登录", PfAutoGetText(hDlg));
              ::GetClientRect(hDlg, &client);
              // The size is given in dialog units, which MapDialogRect turns into pixels by the
              // dialog's font, so the comparison does not depend on one pixel size. It has to
              // happen in the handler, while the window exists.
              CRect units(0, 0, 206, 126);
              ::MapDialogRect(hDlg, &units);
              EXPECT_EQ(units.Width(), client.Width());
              EXPECT_EQ(units.Height(), client.Height());
              EXPECT_EQ("保存密码", LoginText(hDlg, IDC_SAVEPASSWORD));
              EXPECT_EQ("确定", LoginText(hDlg, IDOK));
              EXPECT_EQ("取消", LoginText(hDlg, IDCANCEL));
            }));
  EXPECT_TRUE(std::filesystem::exists(kept));
}
