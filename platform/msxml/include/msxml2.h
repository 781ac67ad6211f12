// The MSXML DOM as far as the system uses it: documents made, loaded, parsed and saved, elements created and appended,
// attributes set and read. The classes are registered under MSXML's CLSIDs and ProgIDs ("Msxml2.DOMDocument.3.0",
// "Msxml2.DOMDocument.6.0", "Microsoft.XMLDOM") when this library loads. Texts are BSTRs (UTF-16); files are
// written in UTF-8.
#pragma once

#include <comdef.h>
#include <oaidl.h>

// {2933BF80-7B36-11D2-B20E-00C04F983E60}
PF_DEFINE_GUID(IID_IXMLDOMNode, 0x2933BF80, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60);
// {2933BF81-7B36-11D2-B20E-00C04F983E60}
PF_DEFINE_GUID(IID_IXMLDOMDocument, 0x2933BF81, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60);
// {2933BF86-7B36-11D2-B20E-00C04F983E60}
PF_DEFINE_GUID(IID_IXMLDOMElement, 0x2933BF86, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60);
// {2933BF90-7B36-11D2-B20E-00C04F983E60}: "Microsoft.XMLDOM"
PF_DEFINE_GUID(CLSID_DOMDocument, 0x2933BF90, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60);
// {F5078F32-C551-11D3-89B9-0000F81FE221}: "Msxml2.DOMDocument.3.0"
PF_DEFINE_GUID(CLSID_DOMDocument30, 0xF5078F32, 0xC551, 0x11D3, 0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21);
// {88D96A05-F192-11D4-A65F-0040963251E5}: "Msxml2.DOMDocument.6.0"
PF_DEFINE_GUID(CLSID_DOMDocument60, 0x88D96A05, 0xF192, 0x11D4, 0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5);

typedef enum tagDOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_DOCUMENT = 9,
} DOMNodeType;

struct IXMLDOMElement;

// Late binding through IDispatch does not exist here: GetIDsOfNames answers DISP_E_UNKNOWNNAME.
struct IXMLDOMNode : public IDispatch {
  // The tag name of an element, "#document" for a document.
  STDMETHOD(get_nodeName)(BSTR* name) PURE;
  STDMETHOD(get_nodeType)(DOMNodeType* type) PURE;
  // The node and everything in it as XML text.
  STDMETHOD(get_xml)(BSTR* xml) PURE;
  // Moves newChild (an element of the same document) to the end of this node's children; a document takes one
  // element only (E_FAIL for a second), a node never goes inside itself (E_INVALIDARG).
  STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) PURE;

 protected:
  ~IXMLDOMNode() = default;
};

struct IXMLDOMElement : public IXMLDOMNode {
  STDMETHOD(get_tagName)(BSTR* tagName) PURE;
  // The value as VT_BSTR and S_OK, or VT_NULL and S_FALSE when the element has no such attribute.
  STDMETHOD(getAttribute)(BSTR name, VARIANT* value) PURE;
  // The value is converted to text as VariantChangeType does; a name that is no XML name fails with E_FAIL.
  STDMETHOD(setAttribute)(BSTR name, VARIANT value) PURE;
  STDMETHOD(removeAttribute)(BSTR name) PURE;

 protected:
  ~IXMLDOMElement() = default;
};

struct IXMLDOMDocument : public IXMLDOMNode {
  // The root element, or null and S_FALSE when the document has none.
  STDMETHOD(get_documentElement)(IXMLDOMElement** element) PURE;
  STDMETHOD(putref_documentElement)(IXMLDOMElement* element) PURE;
  // A new element of this document, not yet in its tree.
  STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) PURE;
  // Parses a file (VT_BSTR path) or a text; on success S_OK and VARIANT_TRUE, else S_FALSE, VARIANT_FALSE and an
  // empty document. External entities and the network are never reached; whitespace-only text is dropped.
  STDMETHOD(load)(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) PURE;
  STDMETHOD(loadXML)(BSTR xml, VARIANT_BOOL* isSuccessful) PURE;
  // Writes the document to a file (VT_BSTR path) in UTF-8, whole or not at all.
  STDMETHOD(save)(VARIANT destination) PURE;

 protected:
  ~IXMLDOMDocument() = default;
};

_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, IID_IXMLDOMNode);
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, IID_IXMLDOMElement);
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, IID_IXMLDOMDocument);
