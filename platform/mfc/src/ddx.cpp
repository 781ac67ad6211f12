// Dialog data exchange and validation: DDX_ moves values between members and controls, DDV_ checks them, and a
// refusal tells the user with MFC's own prompt and keeps the dialog open with the control focused.
#include <afxwin.h>

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "itemtext.h"
#include "pflog.h"

// Moves values between dialog controls and variables, with m_bSaveAndValidate choosing the
// direction. A DDX_ function first has CDataExchange look up its control and remember it, then
// either reads and parses the text or fills the control. A refused value goes through Refuse,
// which shows a prompt and calls Fail; that focuses the remembered control and throws
// CUserException, ending the exchange. A DDV_ check therefore has to follow directly after the
// DDX_ call for the same control.
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

CUserException::CUserException() : CSimpleException("", TRUE) {}
CUserException::~CUserException() = default;

// Thrown as a pointer in the MFC manner, so handlers catch CUserException* and delete the object
// through its Delete method.
void AfxThrowUserException() { throw new CUserException(); }

// --- CDataExchange ---
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = NULL;
  // This overload yields the bare window handle, so no CWnd wrapper is made for the control.
  m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
  if (hWndCtrl == NULL) {
    PfLog("data exchange: the dialog has no control %d", nIDC);
    AfxThrowNotSupportedException();
  }
  // Remembered only once the control is known to exist; Fail and DDV_MaxChars act on this id.
  m_idLastControl = (UINT)nIDC;
  // Clears what an earlier edit control left behind. PrepareEditCtrl sets the flag after calling
  // here, so that order matters.
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  // When filling, the user has typed nothing to correct, so the focus stays put and the refusal is
  // only logged before the throw.
  if (!m_bSaveAndValidate) {
    PfLog("data exchange: a value was refused while filling the controls");
  } else if (m_idLastControl != 0) {
    HWND hWndLastControl = NULL;
    m_pDlgWnd->GetDlgItem((int)m_idLastControl, &hWndLastControl);
    if (hWndLastControl != NULL) {
      // For an edit control the whole text is selected (0 to -1), so that typing replaces it.
      // Other controls get the focus through WM_NEXTDLGCTL, which also lets the dialog update its
      // default button; the 1 says that wParam is a window handle.
      if (m_bEditLastControl) {
        ::SetFocus(hWndLastControl);
        ::SendMessage(hWndLastControl, EM_SETSEL, 0, -1);
      } else {
        ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, (WPARAM)hWndLastControl, 1L);
      }
    }
  }
  // Thrown in both directions. Exchanges after this point do not run, while members stored before
  // it keep their new values, including one that a DDV_ check has just refused.
  AfxThrowUserException();
}

namespace {

// MFC's prompts (its English resources), with %1 and %2 replaced.
const char* PromptText(UINT nIDPrompt) {
  switch (nIDPrompt) {
    case AFX_IDP_PARSE_INT:
      return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL:
      return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE:
      return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE:
      return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE:
      return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON:
      return "Please select a button.";
    case AFX_IDP_PARSE_BYTE:
      return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT:
      return "Please enter a positive integer.";
    default:
      return "";
  }
}

// With "1" and "10" the integer range prompt reads "Please enter an integer between 1 and 10."
// Each search starts again at the beginning, so an argument must not contain its own marker; the
// callers here pass formatted numbers.
std::string FormatPrompt(UINT nIDPrompt, const std::string& first, const std::string& second) {
  std::string text = PromptText(nIDPrompt);
  size_t at;
  while ((at = text.find("%1")) != std::string::npos) text.replace(at, 2, first);
  while ((at = text.find("%2")) != std::string::npos) text.replace(at, 2, second);
  return text;
}

// Never returns, because Fail always throws. Callers rely on this and store the parsed value on
// the next line without an else. The message box comes first so that the focus is set after it has
// closed.
[[noreturn]] void Refuse(CDataExchange* pDX, UINT nIDPrompt, const std::string& first = "",
                         const std::string& second = "") {
  AfxMessageBox(FormatPrompt(nIDPrompt, first, second).c_str(), MB_ICONEXCLAMATION);
  pDX->Fail();
}

CString ControlText(HWND hWndCtrl) {
  CString text;
  // The reported length can be larger than the real text, so it serves only as a buffer size;
  // ReleaseBuffer then cuts the string at its terminator.
  int length = ::GetWindowTextLength(hWndCtrl);
  ::GetWindowText(hWndCtrl, text.GetBufferSetLength(length), length + 1);
  text.ReleaseBuffer();
  return text;
}

// MFC sets a control's text only when it changes, so that it does not flicker (and no EN_CHANGE comes).
void SetControlText(HWND hWndCtrl, LPCSTR text) {
  if (ControlText(hWndCtrl).Compare(text) != 0) ::SetWindowText(hWndCtrl, text);
}

bool OnlyBlanksFrom(const char* end) {
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

// As MFC's simple scanner: leading blanks, an optional sign, digits, trailing blanks; nothing else.
bool ParseSigned(const char* text, long long& value) {
  while (*text == ' ' || *text == '\t') ++text;
  // An empty or blank field is refused, not read as zero.
  if (*text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text, &end, 10);
  // All three tests are needed: "abc" leaves end at the start, a number too large for long long
  // sets errno, and "12x" or "1.5" leaves characters that are not blanks. errno is cleared
  // beforehand because strtoll never resets it.
  return end != text && errno == 0 && OnlyBlanksFrom(end);
}

bool ParseUnsigned(const char* text, unsigned long long& value) {
  while (*text == ' ' || *text == '\t') ++text;
  // strtoull would accept a minus sign and wrap the result, turning "-1" into
  // 18446744073709551615, so the sign is refused before parsing.
  if (*text == '\0' || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return end != text && errno == 0 && OnlyBlanksFrom(end);
}

bool ParseReal(const char* text, double& value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '\0') return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && OnlyBlanksFrom(end);
}

template <typename T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, long long minValue, long long maxValue, UINT nIDPrompt) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long parsed = 0;
    // The limits are checked in the wide type before the cast below narrows the value. On refusal
    // the variable keeps its old content.
    if (!ParseSigned(ControlText(hWndCtrl), parsed) || parsed < minValue || parsed > maxValue) Refuse(pDX, nIDPrompt);
    value = (T)parsed;
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", (long long)value);
    SetControlText(hWndCtrl, text);
  }
}

template <typename T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxValue, UINT nIDPrompt) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long parsed = 0;
    // For a BYTE, "300" is refused here; cast without the check, it would be stored as 44.
    if (!ParseUnsigned(ControlText(hWndCtrl), parsed) || parsed > maxValue) Refuse(pDX, nIDPrompt);
    value = (T)parsed;
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%llu", (unsigned long long)value);
    SetControlText(hWndCtrl, text);
  }
}

template <typename T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double parsed = 0;
    if (!ParseReal(ControlText(hWndCtrl), parsed)) Refuse(pDX, AFX_IDP_PARSE_REAL);
    value = (T)parsed;
  } else {
    char text[64];
    // Limiting the digits to what T holds hides the noise of binary fractions: the float 0.1
    // widened to double is 0.100000001..., but prints as "0.1" with FLT_DIG.
    std::snprintf(text, sizeof text, "%.*g", digits, (double)value);
    SetControlText(hWndCtrl, text);
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = ControlText(hWndCtrl);
  } else {
    SetControlText(hWndCtrl, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeSigned(pDX, nIDC, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  // long has 32 bits on Windows, so it shares the limits of int.
  ExchangeSigned(pDX, nIDC, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  ExchangeSigned(pDX, nIDC, value, INT16_MIN, INT16_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  ExchangeUnsigned(pDX, nIDC, value, UINT32_MAX, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  ExchangeUnsigned(pDX, nIDC, value, 255, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, DBL_DIG); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Gives 0 for unchecked, 1 for checked and 2 for the indeterminate state of a three-state box.
    value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
  } else {
    if (value < 0 || value > 2) value = 0;  // MFC resets a value that is no button state
    ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
  }
}

// The group runs from the control nIDC (which starts it) to the next control with WS_GROUP; only its radio buttons
// count. Saving gives the index of the checked one, or -1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // Stays -1 if no button turns out to be checked. When filling, the same -1 matches no index, so
  // all buttons of the group are cleared.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The test comes after the body because the first control normally carries WS_GROUP itself and
  // would end the loop at once.
  do {
    // Other controls in the group are passed over without using up an index: with radio, static,
    // radio, the two buttons are 0 and 1.
    if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = index;
      } else {
        ::SendMessage(hWndCtrl, BM_SETCHECK, index == value, 0);
      }
      index++;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl != NULL && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Exchanges run again and again over the life of a dialog, but the control is attached only on
  // the first. Later passes return before PrepareCtrl, so the remembered last control does not
  // change.
  if (rControl.m_hWnd != NULL) return;
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) {
    PfLog("DDX_Control: control %d already has an object of its own", nIDC);
    AfxThrowNotSupportedException();
  }
}

// --- Validation (only when saving; the check applies to the control of the previous DDX_ call) ---
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  // Saving checks the length; filling instead limits what the user can type into the edit control,
  // so that a longer text is mostly prevented beforehand.
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    Refuse(pDX, AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars));
  } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
    ::SendDlgItemMessage(pDX->m_pDlgWnd->m_hWnd, (int)pDX->m_idLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
  }
}

namespace {

template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, UINT nIDPrompt, const char* format) {
  // Written as a test for being inside the range, so a NaN, which strtod reads from the text
  // "nan", fails both comparisons and is refused.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  char low[64], high[64];
  std::snprintf(low, sizeof low, format, minVal);
  std::snprintf(high, sizeof high, format, maxVal);
  Refuse(pDX, nIDPrompt, low, high);
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%d");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%u");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%ld");
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  DDV_MinMaxUInt(pDX, value, minVal, maxVal);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  // The explicit int matches the "%d" format and lets one template serve the narrow type; the byte
  // and float versions widen in the same way.
  CheckRange<int>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%d");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  CheckRange<unsigned>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%u");
}
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  CheckRange<double>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, "%.6g");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, "%.15g");
}

// --- List and combo boxes ---
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Without a selection this is LB_ERR, which is -1; filling with -1 clears the selection, so
    // the state survives a round trip.
    index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
  } else {
    ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
  } else {
    ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
  }
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    // No selection gives an empty string. When filling, LB_SELECTSTRING matches the beginning of
    // an item, and the selection is cleared if nothing matches.
    value = index >= 0 ? pfmfc::ItemText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, index) : CString();
  } else if (::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == LB_ERR) {
    ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
  }
}

// The edit part's text when there is one; else the chosen item's. Setting selects the first item that begins
// with the value, or, for a combo box with an edit part, writes the value there.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // For a list without an edit part, the window text is that of the selected item, so one call
    // serves both kinds. After filling with "Re" has selected "Red", saving returns "Red".
    value = ControlText(hWndCtrl);
  } else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR) {
    SetControlText(hWndCtrl, value);
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) return DDX_CBString(pDX, nIDC, value);
  // Compares whole items without regard to case, so "Re" does not select "Red"; -1 starts the
  // search at the first item.
  int index = (int)::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
  if (index >= 0) {
    ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
  } else {
    SetControlText(hWndCtrl, value);
  }
}
