// CDialog from a resource template: modal dialogs driven through the automation (typing, clicking, DDX reading the
// values), Enter and Esc routed as Windows routes them, the default button, DDV refusals that keep the dialog open,
// dialogs that nothing answers, and modeless dialogs.
#include <string>
#include <vector>

#include "WndTestSupport.h"

namespace {

// The dialog that most tests here run. Its overrides and handlers append a word to m_events as
// they are called, so a test can check which commands arrived and in what order.
class CDataDlg : public CDialog {
 public:
  explicit CDataDlg(CWnd* pParent = NULL) : CDialog(IDD_DATA, pParent) {}

  CString m_name;
  // The start value lies within the 1 to 99 that the exchange demands, so OK on an untouched
  // dialog is accepted.
  int m_count = 1;
  int m_agree = 0;
  int m_size = 0;
  int m_side = -1;
  std::vector<std::string> m_events;
  bool m_postNcDestroy = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_COUNT, m_count);
    // Must directly follow the DDX_Text for the count: a failed check puts the focus on the
    // control exchanged last.
    DDV_MinMaxInt(pDX, m_count, 1, 99);
    DDX_Check(pDX, IDC_AGREE, m_agree);
    DDX_Radio(pDX, IDC_SIZE_SMALL, m_size);
    DDX_Radio(pDX, IDC_SIDE_LEFT, m_side);
  }
  BOOL OnInitDialog() override {
    // Recorded before the base class runs, because its exchange fills the name box and that
    // already records "name".
    m_events.push_back("init");
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    // Recorded before the base class reads the controls, so a refused OK leaves an "ok" in the
    // list too. The entry means that the command arrived, not that the dialog closed.
    m_events.push_back("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    m_events.push_back("cancel");
    CDialog::OnCancel();
  }
  // Only sets a flag; the tests keep their dialogs on the stack, so the object must not delete
  // itself here.
  void PostNcDestroy() override { m_postNcDestroy = true; }
  afx_msg void OnApply() {
    m_events.push_back("apply");
    // Ends the dialog without an exchange, so typed values do not reach the members. The result 77
    // differs from IDOK and IDCANCEL and tells the tests that this handler closed it.
    EndDialog(77);
  }
  afx_msg void OnNameChange() { m_events.push_back("name"); }

  DECLARE_MESSAGE_MAP()
};

// IDOK and IDCANCEL have no entries here: CDialog's own map routes them to the virtual OnOK and
// OnCancel.
BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
ON_BN_CLICKED(IDC_APPLY, OnApply)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

using DialogTest = WndTest;

// Selects the whole text first, so that the typing replaces it instead of being added to it.
void Retype(HWND hEdit, LPCSTR text) {
  ::SendMessage(hEdit, EM_SETSEL, 0, -1);
  PfAutoType(hEdit, text);
}

TEST_F(DialogTest, ModalDialogTakesTypedValuesThroughDataExchange) {
  CDataDlg dlg;
  dlg.m_count = 3;
  dlg.m_side = 1;
  std::string shownCount;
  // The handler has to be registered before DoModal, which returns only when the dialog has ended.
  // It runs while the dialog is open, so everything about the controls is read or captured inside
  // it.
  PfAutoOnDialog(IDD_DATA, [&](HWND hDlg) {
    shownCount = PfAutoGetText(Item(hDlg, IDC_COUNT));
    EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SIDE_RIGHT), (UINT)BST_CHECKED);
    Retype(Item(hDlg, IDC_NAME), "张三 li");
    Retype(Item(hDlg, IDC_COUNT), "42");
    PfAutoCheck(Item(hDlg, IDC_AGREE), TRUE);
    PfAutoClick(Item(hDlg, IDC_SIZE_LARGE));
    PfAutoClick(Item(hDlg, IDC_SIDE_LEFT));
    PfAutoClick(Item(hDlg, IDOK));
  });

  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shownCount, "3");  // OnInitDialog filled the controls
  EXPECT_STREQ(dlg.m_name, "张三 li");
  EXPECT_EQ(dlg.m_count, 42);
  EXPECT_EQ(dlg.m_agree, 1);
  EXPECT_EQ(dlg.m_size, 1);
  EXPECT_EQ(dlg.m_side, 0);
  EXPECT_EQ(dlg.m_events.front(), "init");
  EXPECT_EQ(dlg.m_events.back(), "ok");
  EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
  EXPECT_TRUE(dlg.m_postNcDestroy);
}

// Enter clicks the default button (or the focused push button), Esc cancels: both through the message map.
struct KeyRoute {
  // Becomes the last part of the test's name, where gtest allows only letters, digits and
  // underscores.
  const char* name;
  int key;
  int focusId;     // 0: the name box keeps the focus
  int newDefault;  // 0: the template's default (IDOK)
  INT_PTR result;
  const char* lastEvent;
};

class DialogKeyTest : public WndTest, public ::testing::WithParamInterface<KeyRoute> {};

TEST_P(DialogKeyTest, KeyEndsTheDialogThroughTheRightCommand) {
  const KeyRoute& route = GetParam();
  CDataDlg dlg;
  PfAutoOnDialog(IDD_DATA, [&](HWND hDlg) {
    // Moves the default button before the key is pressed. With Apply as default, Enter in the name
    // box gives 77, while Esc still gives IDCANCEL.
    if (route.newDefault != 0) ::SendMessage(hDlg, DM_SETDEFID, route.newDefault, 0);
    HWND hFocus = Item(hDlg, route.focusId != 0 ? route.focusId : IDC_NAME);
    ::SetFocus(hFocus);
    PfAutoPressKey(hFocus, route.key);
  });
  EXPECT_EQ(dlg.DoModal(), route.result);
  EXPECT_EQ(dlg.m_events.back(), route.lastEvent);
}

// The fourth case leaves IDOK as the template's default but focuses Apply: Enter presses the
// focused button, and the result is 77, not IDOK.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyRoute{"EnterPressesDefault", VK_RETURN, 0, 0, IDOK, "ok"},
                                           KeyRoute{"EscapeCancels", VK_ESCAPE, 0, 0, IDCANCEL, "cancel"},
                                           KeyRoute{"EnterPressesNewDefault", VK_RETURN, 0, IDC_APPLY, 77, "apply"},
                                           KeyRoute{"EnterPressesFocusedButton", VK_RETURN, IDC_APPLY, 0, 77, "apply"},
                                           KeyRoute{"EscapeIgnoresDefault", VK_ESCAPE, 0, IDC_APPLY, IDCANCEL,
                                                    "cancel"}),
                         [](const ::testing::TestParamInfo<KeyRoute>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, DefaultButtonMovesWithSetDefId) {
  CDataDlg dlg;
  DWORD before = 0, after = 0;
  LONG okStyle = 0, applyStyle = 0;
  PfAutoOnDialog(IDD_DATA, [&](HWND hDlg) {
    // The permanent map holds the test's own dialog object, so this yields that object and not a
    // temporary wrapper.
    CDialog* pDlg = (CDialog*)CWnd::FromHandlePermanent(hDlg);
    before = pDlg->GetDefID();
    pDlg->SetDefID(IDC_APPLY);
    after = pDlg->GetDefID();
    // The mask leaves only the kind of button, so other style bits do not disturb the comparison.
    // The styles are read here because the buttons are gone once DoModal returns.
    okStyle = ::GetWindowLong(Item(hDlg, IDOK), GWL_STYLE) & BS_TYPEMASK;
    applyStyle = ::GetWindowLong(Item(hDlg, IDC_APPLY), GWL_STYLE) & BS_TYPEMASK;
    pDlg->EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  // GetDefID packs the button's id in the low word and DC_HASDEFID in the high word.
  EXPECT_EQ(before, (DWORD)MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(after, (DWORD)MAKELONG(IDC_APPLY, DC_HASDEFID));
  EXPECT_EQ(okStyle, BS_PUSHBUTTON);
  EXPECT_EQ(applyStyle, BS_DEFPUSHBUTTON);
}

TEST_F(DialogTest, RefusedValueKeepsTheDialogOpenWithTheControlFocused) {
  CDataDlg dlg;
  bool openAfterRefusal = false;
  bool countFocused = false;
  std::string refusal;
  // Three tries in one run: 120 is an integer but above 99, so the range check refuses it; "x1"
  // already fails in DDX_Text; 12 passes both and closes the dialog.
  PfAutoOnDialog(IDD_DATA, [&](HWND hDlg) {
    Retype(Item(hDlg, IDC_COUNT), "120");
    PfAutoClick(Item(hDlg, IDOK));
    openAfterRefusal = PfAutoFindDialog(IDD_DATA) == hDlg;
    countFocused = ::GetFocus() == Item(hDlg, IDC_COUNT);
    // Copied now, because the next refusal replaces the last message.
    refusal = LastMessageBoxText();
    Retype(Item(hDlg, IDC_COUNT), "x1");
    PfAutoClick(Item(hDlg, IDOK));
    EXPECT_EQ(LastMessageBoxText(), "Please enter an integer.");
    Retype(Item(hDlg, IDC_COUNT), "12");
    PfAutoClick(Item(hDlg, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_TRUE(countFocused);
  EXPECT_EQ(refusal, "Please enter an integer between 1 and 99.");
  EXPECT_EQ(dlg.m_count, 12);
}

TEST_F(DialogTest, DialogThatNothingAnswersIsCancelled) {
  CDataDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The dialog is ended through the cancel command, so OnCancel runs as it would for a user.
  EXPECT_EQ(dlg.m_events.back(), "cancel");
  std::vector<PfRequest> requests = PfAutomationRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().kind, PF_ASK_DIALOG);
  // The key under which a dialog made from IDD_DATA asks for its answer; the next test queues its
  // answer under the same key.
  EXPECT_EQ(requests.back().key, "#500");
  EXPECT_FALSE(requests.back().answered);
}

TEST_F(DialogTest, QueuedAnswerClicksItsButton) {
  // Queued before DoModal, so no handler is needed. The name survives because the exchange loads
  // it into the box and OK reads it back.
  PfAutomationPush(PF_ASK_DIALOG, "#500", "IDOK");
  CDataDlg dlg;
  dlg.m_name = "预设";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_name, "预设");
  EXPECT_EQ(dlg.m_events.back(), "ok");
}

TEST_F(DialogTest, HandlerByTitleFindsControlsByClassAndText) {
  CDataDlg dlg;
  HWND found = NULL;
  PfAutoOnDialogTitle("数据", [&](HWND hDlg) {
    found = PfAutoFindWindow("button", "应用");  // classes compare without regard to case
    EXPECT_EQ(PfAutoFindControl(hDlg, IDC_APPLY), found);
    PfAutoClick(found);
  });
  EXPECT_EQ(dlg.DoModal(), 77);
  EXPECT_NE(found, (HWND)NULL);
}

// A dialog whose OnCancel refuses to close is still ended, so that nothing waits.
class CStubbornDlg : public CDialog {
 public:
  CStubbornDlg() : CDialog(IDD_BARE) {}
  // Does not call the base class, so the cancel command alone would leave the dialog open.
  void OnCancel() override {}
};

TEST_F(DialogTest, UnansweredDialogIsEndedEvenWhenCancelIsRefused) {
  CStubbornDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRuns) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "主", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
  CDataDlg dlg(&owner);
  bool ownerEnabled = true;
  HWND dialogOwner = NULL;
  PfAutoOnDialog(IDD_DATA, [&](HWND hDlg) {
    // Sampled inside the handler because the owner is enabled again by the time DoModal returns.
    ownerEnabled = owner.IsWindowEnabled() != FALSE;
    dialogOwner = ::GetWindow(hDlg, GW_OWNER);
    ::EndDialog(hDlg, 3);  // ended behind MFC's back: the modal loop still sees it
  });
  EXPECT_EQ(dlg.DoModal(), 3);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(dialogOwner, owner.m_hWnd);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
  // No template has this id, so DoModal returns -1 without running a dialog.
  CDialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, ModelessDialogStaysUntilDestroyed) {
  CDataDlg dlg;
  dlg.m_name = "初始";
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  HWND hDlg = dlg.m_hWnd;
  EXPECT_EQ(PfAutoFindDialog(IDD_DATA), hDlg);
  EXPECT_EQ(PfAutoFindDialogByTitle("数据"), hDlg);
  EXPECT_EQ(PfAutoGetText(Item(hDlg, IDC_NAME)), "初始");
  EXPECT_EQ(dlg.m_events, std::vector<std::string>({"init", "name"}));  // the exchange set the name box

  EXPECT_TRUE(::IsWindowVisible(hDlg));
  ::SendMessage(Item(hDlg, IDC_NAME), EM_SETSEL, 100, 100);  // the caret after the text
  PfAutoType(Item(hDlg, IDC_NAME), "x");
  // Enter in the name box presses the default button: OnOK saves the controls, so m_name gains the
  // x, and then calls EndDialog.
  PfAutoPressKey(Item(hDlg, IDC_NAME), VK_RETURN);
  EXPECT_EQ(dlg.m_events.back(), "ok");
  EXPECT_STREQ(dlg.m_name, "初始x");
  EXPECT_TRUE(::IsWindow(hDlg));  // EndDialog only hides a modeless dialog
  EXPECT_FALSE(::IsWindowVisible(hDlg));

  // Only this destroys the window, clears m_hWnd and leads to PostNcDestroy.
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(::IsWindow(hDlg));
  EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
  EXPECT_TRUE(dlg.m_postNcDestroy);
}

TEST_F(DialogTest, TabMovesTheFocusAlongTheTabStops) {
  CDataDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  HWND hDlg = dlg.m_hWnd;
  EXPECT_EQ(::GetFocus(), Item(hDlg, IDC_NAME));  // the first tab stop after OnInitDialog
  PfAutoPressKey(NULL, VK_TAB);
  EXPECT_EQ(::GetFocus(), Item(hDlg, IDC_COUNT));
  // With the extra TRUE, Tab goes backwards, from the count to the name.
  PfAutoPressKey(NULL, VK_TAB, TRUE);
  EXPECT_EQ(::GetFocus(), Item(hDlg, IDC_NAME));
  // Apply is the last tab stop, so the next Tab wraps to the first.
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_APPLY));
  PfAutoPressKey(NULL, VK_TAB);
  EXPECT_EQ(::GetFocus(), Item(hDlg, IDC_NAME));  // round the end
  dlg.DestroyWindow();
}

TEST_F(DialogTest, DialogUnitsAreSixByThirteenPixels) {
  CDataDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  CRect units(4, 8, 204, 128);
  dlg.MapDialogRect(&units);
  // Horizontal units scale by 6/4 and vertical ones by 13/8: 204 becomes 306 and 128 becomes 208.
  EXPECT_EQ(units, CRect(6, 13, 306, 208));
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(300, 195));
  CRect name;
  dlg.GetDlgItem(IDC_NAME)->GetWindowRect(&name);
  // GetWindowRect gives screen coordinates, while the expected rectangle is relative to the
  // dialog's client area.
  dlg.ScreenToClient(&name);
  EXPECT_EQ(name, CRect(75, 11, 225, 31));
  EXPECT_EQ(::GetDialogBaseUnits(), MAKELONG(6, 13));
  dlg.DestroyWindow();
}

}  // namespace
