// The DOM objects over libxml2: a document owns its trees (and the trees it replaced, so that element objects handed
// out earlier stay valid); an element object holds a reference to its document and a node of one of its trees.
#pragma once

#include <libxml/tree.h>
#include <msxml2.h>
#include <pfunknown.h>

#include <string>
#include <vector>

// UTF-16 and UTF-8 at the edge between COM and libxml2.
std::string DomUtf8(const WCHAR* text);
BSTR DomBstr(const xmlChar* utf8);
HRESULT DomAnswerText(const xmlChar* utf8, BSTR* out);

// The absent late binding, shared by the document and the element (each answers IDispatch, IXMLDOMNode and its own
// interface).
template <class Interface, const IID& Own>
class DomObject : public PfUnknownObject<Interface, IID_IDispatch, IID_IXMLDOMNode, Own> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 protected:
  DomObject() = default;
  ~DomObject() override = default;
};

class DomElement;

// Whether the internal entities referenced in a parsed document expand to no more than a megabyte and ten times
// the document's size, all references together.
constexpr size_t kEntityBudgetBase = 1 << 20;
constexpr size_t kEntityBudgetFactor = 10;
bool DomEntitiesFit(xmlDocPtr doc, size_t inputBytes);

class DomDocument final : public DomObject<IXMLDOMDocument, IID_IXMLDOMDocument> {
 public:
  DomDocument();
  ~DomDocument();

  STDMETHODIMP get_nodeName(BSTR* name) override;
  STDMETHODIMP get_nodeType(DOMNodeType* type) override;
  STDMETHODIMP get_xml(BSTR* xml) override;
  STDMETHODIMP appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override;
  STDMETHODIMP get_documentElement(IXMLDOMElement** element) override;
  STDMETHODIMP putref_documentElement(IXMLDOMElement* element) override;
  STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** element) override;
  STDMETHODIMP load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) override;
  STDMETHODIMP loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) override;
  STDMETHODIMP save(VARIANT destination) override;

  // The element of another node of this document's current tree, or null (the node is not an element of it).
  xmlNodePtr ElementNodeOf(IXMLDOMNode* node) const;
  xmlDocPtr Tree() const { return m_doc; }

 private:
  // Takes a parsed tree (or an empty one when parsing failed) and answers as load and loadXML do.
  HRESULT Replace(xmlDocPtr parsed, VARIANT_BOOL* isSuccessful);
  HRESULT SetRoot(xmlNodePtr element);

  xmlDocPtr m_doc;
  std::vector<xmlDocPtr> m_retired;      // trees replaced by load or loadXML
  std::vector<xmlNodePtr> m_standalone;  // elements made here; freed at the end unless they joined a tree
};

class DomElement final : public DomObject<IXMLDOMElement, IID_IXMLDOMElement> {
 public:
  DomElement(DomDocument* document, xmlNodePtr node);
  ~DomElement();

  STDMETHODIMP get_nodeName(BSTR* name) override;
  STDMETHODIMP get_nodeType(DOMNodeType* type) override;
  STDMETHODIMP get_xml(BSTR* xml) override;
  STDMETHODIMP appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override;
  STDMETHODIMP get_tagName(BSTR* tagName) override;
  STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override;
  STDMETHODIMP setAttribute(BSTR name, VARIANT value) override;
  STDMETHODIMP removeAttribute(BSTR name) override;

  DomDocument* Document() const { return m_document; }
  xmlNodePtr Node() const { return m_node; }

 private:
  DomDocument* m_document;  // one reference held
  xmlNodePtr m_node;
};
