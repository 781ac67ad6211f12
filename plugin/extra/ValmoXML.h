// CValmoXML: one element of an MSXML document, held with its document, whose attributes are read and written as
// multi-byte text.
#pragma once

#include <afx.h>
#include <msxml2.h>

#include "KorvelExport.h"

class KORVEL_API CValmoXML : public CObject {
  DECLARE_DYNAMIC(CValmoXML)

 public:
  CValmoXML();
  CValmoXML(IXMLDOMDocumentPtr document, IXMLDOMElementPtr element);
  // Releases the document, then the element.
  ~CValmoXML() override;

  virtual IXMLDOMElementPtr SetXMLElement(IXMLDOMElementPtr element);
  virtual IXMLDOMElementPtr GetXMLElement();
  // Every failure raises _com_error: E_POINTER without an element, E_INVALIDARG for a null name or value, and the
  // DOM's own result (E_FAIL for a name that is no XML name).
  virtual void SetAttribute(const char* name, const char* value);
  // Never raises: the empty text without an element, for a null name, or when the element has no such attribute.
  virtual CString GetAttribute(const char* name);
  virtual IXMLDOMDocumentPtr SetXMLDocument(IXMLDOMDocumentPtr document);
  virtual IXMLDOMDocumentPtr GetXMLDocument();

 private:
  IXMLDOMElementPtr m_pElement;
  IXMLDOMDocumentPtr m_pDocument;
};
