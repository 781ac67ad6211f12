// The DOM element over a libxml2 node: its name, attributes, children and XML text.
#include <libxml/parser.h>
#include <pflog.h>
#include <pftext.h>

#include "domobjects.h"

namespace {

// The attribute name of a call as UTF-8; empty when there is none.
std::string NameOf(BSTR name) { return name ? DomUtf8(name) : std::string(); }

}  // namespace

// Answers calls on one element straight from its libxml2 node, keeping no copy of the node's data.
// The constructor takes a reference on the document and the destructor gives it back, because the
// document owns the tree in which the node lies. Names and values turn into UTF-8 on the way in
// and into new BSTRs on the way out, and a change is checked before it reaches the tree.
DomElement::DomElement(DomDocument* document, xmlNodePtr node) : m_document(document), m_node(node) {
  m_document->AddRef();
}

DomElement::~DomElement() { m_document->Release(); }

STDMETHODIMP DomElement::get_nodeName(BSTR* name) { return DomAnswerText(m_node->name, name); }

STDMETHODIMP DomElement::get_tagName(BSTR* tagName) { return DomAnswerText(m_node->name, tagName); }

STDMETHODIMP DomElement::get_nodeType(DOMNodeType* type) {
  if (!type) return E_POINTER;
  *type = NODE_ELEMENT;
  return S_OK;
}

STDMETHODIMP DomElement::get_xml(BSTR* xml) {
  if (!xml) return E_POINTER;
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return E_OUTOFMEMORY;
  xmlNodeDump(buffer, m_node->doc, m_node, 0, 0);
  HRESULT hr = DomAnswerText(xmlBufferContent(buffer), xml);
  xmlBufferFree(buffer);
  return hr;
}

STDMETHODIMP DomElement::appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) {
  if (outNewChild) *outNewChild = NULL;
  if (!newChild) return E_INVALIDARG;
  xmlNodePtr child = m_document->ElementNodeOf(newChild);
  // After a load this object's node may lie in a replaced tree; such an element takes no children,
  // because child belongs to the current tree.
  if (!child || m_node->doc != m_document->Tree()) return E_INVALIDARG;
  for (xmlNodePtr above = m_node; above; above = above->parent) {
    if (above == child) return E_INVALIDARG;  // a node never goes inside itself
  }
  // The child may still hang elsewhere in the tree, so it is taken out first: appending moves a
  // node and does not copy it.
  xmlUnlinkNode(child);
  if (!xmlAddChild(m_node, child)) return E_FAIL;
  if (outNewChild) {
    *outNewChild = newChild;
    newChild->AddRef();
  }
  return S_OK;
}

STDMETHODIMP DomElement::getAttribute(BSTR name, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  std::string attribute = NameOf(name);
  if (attribute.empty()) return E_INVALIDARG;
  xmlChar* text = xmlGetProp(m_node, BAD_CAST attribute.c_str());
  // A missing attribute answers VT_NULL with S_FALSE, unlike an empty one, which gives an empty
  // BSTR with S_OK.
  if (!text) {
    value->vt = VT_NULL;
    return S_FALSE;
  }
  value->bstrVal = DomBstr(text);
  xmlFree(text);
  if (!value->bstrVal) return E_OUTOFMEMORY;
  // The type is set last, so a failed allocation leaves the variant VT_EMPTY.
  value->vt = VT_BSTR;
  return S_OK;
}

STDMETHODIMP DomElement::setAttribute(BSTR name, VARIANT value) {
  std::string attribute = NameOf(name);
  if (attribute.empty()) return E_INVALIDARG;
  if (xmlValidateName(BAD_CAST attribute.c_str(), 0) != 0) return E_FAIL;
  VARIANT text;
  VariantInit(&text);
  HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  // The BSTR's own length is passed, so the check is also given what follows an embedded null,
  // where DomUtf8 would stop.
  if (!PfIsXmlText(text.bstrVal, SysStringLen(text.bstrVal))) {
    VariantClear(&text);
    PfLog("MSXML: the value of attribute %s holds a character XML cannot carry", PfUtf8ToGbk(attribute).c_str());
    return E_INVALIDARG;
  }
  std::string utf8 = DomUtf8(text.bstrVal);
  VariantClear(&text);
  return xmlSetProp(m_node, BAD_CAST attribute.c_str(), BAD_CAST utf8.c_str()) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP DomElement::removeAttribute(BSTR name) {
  std::string attribute = NameOf(name);
  if (attribute.empty()) return E_INVALIDARG;
  // The result is not looked at: removing an attribute the element does not have also answers
  // S_OK.
  xmlUnsetProp(m_node, BAD_CAST attribute.c_str());
  return S_OK;
}
