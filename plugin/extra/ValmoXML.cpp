// CValmoXML: attribute texts cross between the program's code page and the DOM's wide texts here.
#include "ValmoXML.h"

IMPLEMENT_DYNAMIC(CValmoXML, CObject)

namespace {

// A BSTR of a multi-byte text, freed with the holder.
class CValmoBstr {
 public:
  explicit CValmoBstr(const char* text) : m_bstr(NULL) {
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    if (length > 0) {
      m_bstr = SysAllocStringLen(NULL, (UINT)(length - 1));
      if (m_bstr) MultiByteToWideChar(CP_ACP, 0, text, -1, m_bstr, length);
    }
    if (!m_bstr) _com_issue_error(E_OUTOFMEMORY);
  }
  ~CValmoBstr() { SysFreeString(m_bstr); }
  CValmoBstr(const CValmoBstr&) = delete;
  CValmoBstr& operator=(const CValmoBstr&) = delete;

  BSTR Get() const { return m_bstr; }
  // Hands the text over to a variant, which frees it from then on.
  BSTR Detach() {
    BSTR bstr = m_bstr;
    m_bstr = NULL;
    return bstr;
  }

 private:
  BSTR m_bstr;
};

// A variant cleared with the holder.
class CValmoVariant {
 public:
  CValmoVariant() { VariantInit(&m_var); }
  ~CValmoVariant() { VariantClear(&m_var); }
  CValmoVariant(const CValmoVariant&) = delete;
  CValmoVariant& operator=(const CValmoVariant&) = delete;
  VARIANT* Out() { return &m_var; }
  VARIANT& Get() { return m_var; }

 private:
  VARIANT m_var;
};

}  // namespace

CValmoXML::CValmoXML() {}

CValmoXML::CValmoXML(IXMLDOMDocumentPtr document, IXMLDOMElementPtr element)
    : m_pElement(element), m_pDocument(document) {}

CValmoXML::~CValmoXML() {
  m_pDocument = nullptr;
  m_pElement = nullptr;
}

IXMLDOMElementPtr CValmoXML::SetXMLElement(IXMLDOMElementPtr element) {
  m_pElement = element;  // the smart pointer keeps one that is already held
  return m_pElement;
}

IXMLDOMElementPtr CValmoXML::GetXMLElement() { return m_pElement; }

IXMLDOMDocumentPtr CValmoXML::SetXMLDocument(IXMLDOMDocumentPtr document) {
  m_pDocument = document;
  return m_pDocument;
}

IXMLDOMDocumentPtr CValmoXML::GetXMLDocument() { return m_pDocument; }

void CValmoXML::SetAttribute(const char* name, const char* value) {
  if (!m_pElement) _com_issue_error(E_POINTER);
  if (!name || !value) _com_issue_error(E_INVALIDARG);
  CValmoBstr wideName(name);
  CValmoVariant wideValue;
  wideValue.Get().bstrVal = CValmoBstr(value).Detach();
  wideValue.Get().vt = VT_BSTR;
  HRESULT hr = m_pElement->setAttribute(wideName.Get(), wideValue.Get());
  if (FAILED(hr)) _com_issue_error(hr);
}

CString CValmoXML::GetAttribute(const char* name) {
  if (!m_pElement || !name) return CString();
  try {
    CValmoBstr wideName(name);
    CValmoVariant value;
    if (m_pElement->getAttribute(wideName.Get(), value.Out()) != S_OK || value.Get().vt != VT_BSTR) return CString();
    return CString((LPCWSTR)value.Get().bstrVal);
  } catch (const _com_error&) {
    return CString();
  }
}
