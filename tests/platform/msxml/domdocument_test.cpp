// The MSXML stand-in: documents found by ProgID, one top-level element, parse failures leaving an empty document,
// entities that are never fetched, and saves that never leave half a file.
#include <gtest/gtest.h>
#include <msxml2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempDir.h"

namespace {

// Each test gets its own COM initialisation, a new document and a temporary folder. The members
// outlive TearDown, so the document has to be let go there, while COM is still up.
class DomDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which CoInitialize returns on a thread that is already
    // initialised; that call still needs its CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL)));
    ASSERT_EQ(S_OK, document.CreateInstance("Microsoft.XMLDOM"));
  }
  void TearDown() override {
    // This releases the document before COM closes; left to the member's destructor, the release
    // would come after CoUninitialize.
    document = nullptr;
    CoUninitialize();
  }
  // loadXML of a UTF-8 source text (u"" literals keep their characters whatever the program's code page).
  HRESULT LoadXml(const char16_t* text, VARIANT_BOOL* ok) {
    BSTR bstr = SysAllocString(text);
    HRESULT hr = document->loadXML(bstr, ok);
    SysFreeString(bstr);
    return hr;
  }
  IXMLDOMElementPtr NewElement(const char16_t* name) {
    BSTR bstr = SysAllocString(name);
    IXMLDOMElementPtr element;
    document->createElement(bstr, &element);
    SysFreeString(bstr);
    return element;
  }
  // The caller owns the BSTR inside the returned VARIANT and frees it with VariantClear.
  static VARIANT PathVariant(const std::string& path) {
    VARIANT var;
    VariantInit(&var);
    std::u16string wide(path.begin(), path.end());  // an ASCII path
    var.vt = VT_BSTR;
    var.bstrVal = SysAllocString(wide.c_str());
    return var;
  }
  static std::string Xml(IXMLDOMNode* node) {
    BSTR xml = NULL;
    node->get_xml(&xml);
    std::string text;
    // A NULL string gives "" because xml is tested before its length. Each UTF-16 unit is cut to
    // one byte, so comparisons hold for ASCII content.
    for (UINT i = 0; xml && i < SysStringLen(xml); ++i) text += (char)xml[i];
    SysFreeString(xml);
    return text;
  }

  IXMLDOMDocumentPtr document;
  TempDir dir;
};

TEST_F(DomDocumentTest, EveryProgIdMakesADocument) {
  // The last name differs from the one in SetUp in case alone, so the lookup must disregard case.
  for (const char* progId : {"Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument.6.0", "microsoft.xmldom"}) {
    IXMLDOMDocumentPtr other;
    EXPECT_EQ(S_OK, other.CreateInstance(progId)) << progId;
  }
}

TEST_F(DomDocumentTest, ElementsNestOnceAndNeverInsideThemselves) {
  IXMLDOMElementPtr root = NewElement(u"root");
  IXMLDOMElementPtr child = NewElement(u"child");
  BSTR bad = SysAllocString(u"1 bad");
  IXMLDOMElementPtr none;
  EXPECT_EQ(E_FAIL, document->createElement(bad, &none));  // no XML name
  SysFreeString(bad);
  ASSERT_EQ(S_OK, document->appendChild(root, NULL));
  EXPECT_EQ(E_FAIL, document->appendChild(child, NULL));  // one top-level element
  ASSERT_EQ(S_OK, root->appendChild(child, NULL));
  // Both calls would close a cycle: root already holds child, and child cannot hold itself. The
  // XML compared afterwards shows that the refused calls left the tree as it was.
  EXPECT_EQ(E_INVALIDARG, child->appendChild(root, NULL));
  EXPECT_EQ(E_INVALIDARG, child->appendChild(child, NULL));
  EXPECT_EQ("<root><child/></root>", Xml(root));
}

TEST_F(DomDocumentTest, AFailedParseLeavesAnEmptyDocumentAndFetchesNothing) {
  VARIANT_BOOL ok = VARIANT_TRUE;
  // A good document is loaded first, so the empty result below shows that the failed parse dropped
  // the old content.
  ASSERT_EQ(S_OK, LoadXml(u"<a x=\"1\"/>", &ok));
  EXPECT_EQ(S_FALSE, LoadXml(u"<a><b></a>", &ok));
  EXPECT_EQ(VARIANT_FALSE, ok);
  IXMLDOMElementPtr root;
  EXPECT_EQ(S_FALSE, document->get_documentElement(&root));
  EXPECT_FALSE(root);
  // An external entity is neither read nor expanded.
  dir.Write("secret.txt", "TOPSECRET");
  std::u16string text = u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file://";
  std::string secret = dir.HostFile("secret.txt");
  text += std::u16string(secret.begin(), secret.end());
  text += u"\">]><a>&e;</a>";
  // The load must succeed with the reference in place: the entity stays unexpanded, but the
  // document is not refused for it.
  ASSERT_EQ(S_OK, LoadXml(text.c_str(), &ok));
  EXPECT_EQ(std::string::npos, Xml(document).find("TOPSECRET")) << Xml(document);
}

TEST_F(DomDocumentTest, SavesWholeKeepTheModeAndRefuseWhatCannotBeXml) {
  VARIANT path = PathVariant(dir.HostFile("out.xml"));
  EXPECT_EQ(E_FAIL, document->save(path));  // no element: no XML
  EXPECT_FALSE(dir.Exists("out.xml"));
  VARIANT_BOOL ok;
  ASSERT_EQ(S_OK, LoadXml(u"<a/>", &ok));
  dir.Write("out.xml", "old");
  // The old file gets a mode of its own, so a save that puts a new file in its place has to carry
  // 0640 over.
  chmod(dir.HostFile("out.xml").c_str(), 0640);
  ASSERT_EQ(S_OK, document->save(path));
  struct stat saved;
  ASSERT_EQ(0, stat(dir.HostFile("out.xml").c_str(), &saved));
  EXPECT_EQ(0640u, saved.st_mode & 0777);
  EXPECT_NE(std::string::npos, dir.Read("out.xml").find("<a/>"));
  chmod(dir.HostFile("out.xml").c_str(), 0440);
  if (geteuid() != 0) {  // root may write anything
    EXPECT_EQ(E_ACCESSDENIED, document->save(path));
  }
  VariantClear(&path);
}

}  // namespace
