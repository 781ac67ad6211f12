// The DOM document over a libxml2 tree: parsing without network or external entities, elements made and placed,
// and saving through a temporary file that replaces the target only when it is whole.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <pfcom.h>
#include <pflog.h>
#include <pfpath.h>
#include <pftext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "domobjects.h"

namespace {

// Parsing as MSXML does by default (whitespace-only text dropped), never reaching the network, never loading or
// expanding external entities, and without libxml2's own error output.
const int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

HRESULT CreateDomDocument(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = NULL;
  if (outer) return CLASS_E_NOAGGREGATION;
  DomDocument* document = new (std::nothrow) DomDocument;
  if (!document) return E_OUTOFMEMORY;
  HRESULT hr = document->Tree() ? document->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
  document->Release();
  return hr;
}

// The host path of a VT_BSTR path variant, or false.
bool HostPathOf(const VARIANT& path, std::string& hostPath) {
  if (path.vt != VT_BSTR || !path.bstrVal || !path.bstrVal[0]) return false;
  return PfHostPath(PfWideToAnsi(path.bstrVal).c_str(), hostPath);
}

// A document whose entities would expand far beyond its size is refused as it is loaded (freed; null answered).
xmlDocPtr RefuseEndlessEntities(xmlDocPtr parsed, size_t inputBytes, const char* what) {
  if (!parsed || DomEntitiesFit(parsed, inputBytes)) return parsed;
  PfLog("MSXML: %s is refused: its entities expand to more than %zu bytes", what,
        kEntityBudgetBase + inputBytes * kEntityBudgetFactor);
  xmlFreeDoc(parsed);
  return NULL;
}

void LogParseFailure(const char* what) {
  const xmlError* error = xmlGetLastError();
  PfLog("MSXML: %s could not be parsed: %s", what,
        error && error->message ? PfUtf8ToGbk(error->message).c_str() : "no document");
}

// Writes the tree to a file beside the target, flushed to disk, then renames it over the target with the
// target's mode; false (the target untouched) when any step fails.
bool WriteWhole(xmlDocPtr doc, const std::string& path) {
  struct stat target;
  bool exists = stat(path.c_str(), &target) == 0;
  if (exists && access(path.c_str(), W_OK) != 0) return false;
  const std::string temporary = path + ".pfsave";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, exists ? (target.st_mode & 07777) : 0644);
  if (fd < 0) return false;
  if (exists) fchmod(fd, target.st_mode & 07777);
  xmlSaveCtxtPtr context = xmlSaveToFd(fd, "UTF-8", 0);
  bool written = context && xmlSaveDoc(context, doc) >= 0;
  if (context) written = xmlSaveClose(context) >= 0 && written;
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

PF_REGISTER_COM_CLASS(DomDocument, CLSID_DOMDocument, "Microsoft.XMLDOM", CreateDomDocument)
PF_REGISTER_COM_CLASS(DomDocument30, CLSID_DOMDocument30, "Msxml2.DOMDocument.3.0", CreateDomDocument)
PF_REGISTER_COM_CLASS(DomDocument60, CLSID_DOMDocument60, "Msxml2.DOMDocument.6.0", CreateDomDocument)

DomDocument::DomDocument() : m_doc(NULL) {
  xmlInitParser();
  m_doc = xmlNewDoc(BAD_CAST "1.0");
}

DomDocument::~DomDocument() {
  // Elements that never joined a tree first, while the trees whose names they may share still exist.
  for (xmlNodePtr node : m_standalone) {
    if (!node->parent) xmlFreeNode(node);
  }
  xmlFreeDoc(m_doc);
  for (xmlDocPtr doc : m_retired) xmlFreeDoc(doc);
}

STDMETHODIMP DomDocument::get_nodeName(BSTR* name) { return DomAnswerText(BAD_CAST "#document", name); }

STDMETHODIMP DomDocument::get_nodeType(DOMNodeType* type) {
  if (!type) return E_POINTER;
  *type = NODE_DOCUMENT;
  return S_OK;
}

STDMETHODIMP DomDocument::get_xml(BSTR* xml) {
  if (!xml) return E_POINTER;
  xmlChar* text = NULL;
  int size = 0;
  xmlDocDumpMemoryEnc(m_doc, &text, &size, "UTF-8");
  HRESULT hr = DomAnswerText(text ? text : BAD_CAST "", xml);
  xmlFree(text);
  return hr;
}

xmlNodePtr DomDocument::ElementNodeOf(IXMLDOMNode* node) const {
  DomElement* element = dynamic_cast<DomElement*>(node);
  if (!element || element->Document() != this || element->Node()->doc != m_doc) return NULL;
  return element->Node();
}

HRESULT DomDocument::SetRoot(xmlNodePtr element) {
  xmlNodePtr root = xmlDocGetRootElement(m_doc);
  if (root == element) return S_OK;
  xmlUnlinkNode(element);
  xmlNodePtr old = xmlDocSetRootElement(m_doc, element);
  if (old) m_standalone.push_back(old);  // out of the tree now: freed at the end unless it joins again
  return S_OK;
}

STDMETHODIMP DomDocument::appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) {
  if (outNewChild) *outNewChild = NULL;
  if (!newChild) return E_INVALIDARG;
  xmlNodePtr element = ElementNodeOf(newChild);
  if (!element) return E_INVALIDARG;
  xmlNodePtr root = xmlDocGetRootElement(m_doc);
  if (root && root != element) {
    PfLog("MSXML: a document takes only one top-level element");
    return E_FAIL;
  }
  HRESULT hr = SetRoot(element);
  if (SUCCEEDED(hr) && outNewChild) {
    *outNewChild = newChild;
    newChild->AddRef();
  }
  return hr;
}

STDMETHODIMP DomDocument::get_documentElement(IXMLDOMElement** element) {
  if (!element) return E_POINTER;
  xmlNodePtr root = xmlDocGetRootElement(m_doc);
  *element = root ? new DomElement(this, root) : NULL;
  return root ? S_OK : S_FALSE;
}

STDMETHODIMP DomDocument::putref_documentElement(IXMLDOMElement* element) {
  if (!element) return E_INVALIDARG;
  xmlNodePtr node = ElementNodeOf(element);
  return node ? SetRoot(node) : E_INVALIDARG;
}

STDMETHODIMP DomDocument::createElement(BSTR tagName, IXMLDOMElement** element) {
  if (!element) return E_POINTER;
  *element = NULL;
  std::string name = DomUtf8(tagName);
  if (name.empty() || xmlValidateName(BAD_CAST name.c_str(), 0) != 0) return E_FAIL;
  xmlNodePtr node = xmlNewDocNode(m_doc, NULL, BAD_CAST name.c_str(), NULL);
  if (!node) return E_OUTOFMEMORY;
  m_standalone.push_back(node);
  *element = new DomElement(this, node);
  return S_OK;
}

HRESULT DomDocument::Replace(xmlDocPtr parsed, VARIANT_BOOL* isSuccessful) {
  bool loaded = parsed != NULL;
  if (!parsed) parsed = xmlNewDoc(BAD_CAST "1.0");  // a failed load leaves an empty document, as MSXML does
  if (!parsed) return E_OUTOFMEMORY;
  m_retired.push_back(m_doc);
  m_doc = parsed;
  if (isSuccessful) *isSuccessful = loaded ? VARIANT_TRUE : VARIANT_FALSE;
  return loaded ? S_OK : S_FALSE;
}

STDMETHODIMP DomDocument::load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  std::string path;
  if (!HostPathOf(xmlSource, path)) return E_INVALIDARG;
  xmlResetLastError();
  xmlDocPtr parsed = xmlReadFile(path.c_str(), NULL, kParseOptions);
  if (!parsed) LogParseFailure(PfUtf8ToGbk(path).c_str());
  struct stat file;
  parsed = RefuseEndlessEntities(parsed, stat(path.c_str(), &file) == 0 ? (size_t)file.st_size : 0,
                                 PfUtf8ToGbk(path).c_str());
  return Replace(parsed, isSuccessful);
}

STDMETHODIMP DomDocument::loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  std::string text = DomUtf8(xml);
  xmlResetLastError();
  // The text is Unicode already: an encoding its declaration names does not apply.
  xmlDocPtr parsed = xmlReadMemory(text.data(), (int)text.size(), NULL, "UTF-8", kParseOptions);
  if (!parsed) LogParseFailure("the text");
  parsed = RefuseEndlessEntities(parsed, text.size(), "the text");
  return Replace(parsed, isSuccessful);
}

STDMETHODIMP DomDocument::save(VARIANT destination) {
  std::string path;
  if (!HostPathOf(destination, path)) return E_INVALIDARG;
  if (!xmlDocGetRootElement(m_doc)) {
    PfLog("MSXML: a document without an element is no XML and is not saved");
    return E_FAIL;
  }
  if (!WriteWhole(m_doc, path)) {
    PfLog("MSXML: %s could not be written", PfUtf8ToGbk(path).c_str());
    return E_ACCESSDENIED;
  }
  return S_OK;
}
