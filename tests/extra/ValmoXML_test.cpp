// CValmoXML over the MSXML DOM: a document made, saved, read by an independent parser and loaded back; the wrapper's
// answers without an element, for missing attributes and for null names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <pftext.h>

#include "Shell.h"
#include "TempDir.h"
#include "ValmoXML.h"

namespace {

// COM for the test's thread.
class ValmoXMLTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL))); }
  void TearDown() override { CoUninitialize(); }

  IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr document;
    EXPECT_EQ(S_OK, document.CreateInstance("Msxml2.DOMDocument.3.0"));
    return document;
  }
  // A new document whose top element is `tag`.
  IXMLDOMElementPtr NewRoot(IXMLDOMDocumentPtr document, const char16_t* tag) {
    IXMLDOMElementPtr root;
    BSTR name = SysAllocString(tag);
    EXPECT_EQ(S_OK, document->createElement(name, &root));
    SysFreeString(name);
    EXPECT_EQ(S_OK, document->appendChild(root, NULL));
    return root;
  }
  static VARIANT PathVariant(const std::string& windowsPath) {
    VARIANT path;
    VariantInit(&path);
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    path.vt = VT_BSTR;
    path.bstrVal = SysAllocString(wide);
    return path;
  }
  static HRESULT CodeOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const _com_error& e) {
      return e.Error();
    }
    return S_OK;
  }

  TempDir dir;
};

TEST_F(ValmoXMLTest, MadeSavedReadElsewhereAndLoadedBack) {
  IXMLDOMDocumentPtr document = NewDocument();
  IXMLDOMElementPtr root = NewRoot(document, u"设备");

  CValmoXML xml(document, root);
  xml.SetAttribute("名称", "交换机");
  xml.SetAttribute("数量", "24");
  xml.SetAttribute("备注", "a<b & \"c\"");
  xml.SetAttribute("数量", "48");  // replaced
  VARIANT path = PathVariant(dir.WindowsFile("device.xml"));
  ASSERT_EQ(S_OK, document->save(path));

  // An independent parser reads the file as UTF-8.
  std::string script = "import xml.etree.ElementTree as E; r = E.parse('" + dir.HostFile("device.xml") +
                       "').getroot(); print(r.tag, r.get('名称'), r.get('数量'), r.get('备注'))";
  std::string read = PfUtf8ToGbk(RunShell(PfGbkToUtf8("python3 -c \"" + script + "\"")));
  EXPECT_EQ("设备 交换机 48 a<b & \"c\"\n", read);

  IXMLDOMDocumentPtr loaded = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, loaded->load(path, &ok));
  EXPECT_EQ(VARIANT_TRUE, ok);
  VariantClear(&path);
  IXMLDOMElementPtr loadedRoot;
  ASSERT_EQ(S_OK, loaded->get_documentElement(&loadedRoot));
  CValmoXML back(loaded, loadedRoot);
  EXPECT_STREQ("交换机", back.GetAttribute("名称"));
  EXPECT_STREQ("48", back.GetAttribute("数量"));
  EXPECT_STREQ("a<b & \"c\"", back.GetAttribute("备注"));
  EXPECT_STREQ("", back.GetAttribute("型号"));  // no such attribute
}

TEST_F(ValmoXMLTest, WideTextsConvertAsOnWindows) {
  IXMLDOMDocumentPtr document = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  BSTR text = SysAllocString(u"<?xml version=\"1.0\" encoding=\"GBK\"?><a t=\"泰\u0E01\" n=\"\"/>");
  ASSERT_EQ(S_OK, document->loadXML(text, &ok));
  SysFreeString(text);
  IXMLDOMElementPtr root;
  ASSERT_EQ(S_OK, document->get_documentElement(&root));
  CValmoXML xml(document, root);
  EXPECT_STREQ("泰?", xml.GetAttribute("t"));  // a character without a GBK form becomes '?'
  EXPECT_STREQ("", xml.GetAttribute("n"));
}

TEST_F(ValmoXMLTest, FailuresRaiseOnWritingAndReadEmpty) {
  CValmoXML empty;
  EXPECT_STREQ("", empty.GetAttribute("a"));
  EXPECT_EQ(E_POINTER, CodeOf([&] { empty.SetAttribute("a", "b"); }));
  EXPECT_EQ(nullptr, empty.GetXMLElement().GetInterfacePtr());

  IXMLDOMDocumentPtr document = NewDocument();
  IXMLDOMElementPtr element;
  BSTR tag = SysAllocString(u"e");
  ASSERT_EQ(S_OK, document->createElement(tag, &element));
  SysFreeString(tag);
  CValmoXML xml;
  EXPECT_EQ(element.GetInterfacePtr(), xml.SetXMLElement(element).GetInterfacePtr());
  EXPECT_EQ(element.GetInterfacePtr(), xml.SetXMLElement(element).GetInterfacePtr());  // the one held already
  EXPECT_EQ(document.GetInterfacePtr(), xml.SetXMLDocument(document).GetInterfacePtr());
  EXPECT_EQ(E_INVALIDARG, CodeOf([&] { xml.SetAttribute(NULL, "b"); }));
  EXPECT_EQ(E_INVALIDARG, CodeOf([&] { xml.SetAttribute("a", NULL); }));
  EXPECT_EQ(E_FAIL, CodeOf([&] { xml.SetAttribute("1 a", "b"); }));  // no XML name
  EXPECT_STREQ("", xml.GetAttribute(NULL));
  xml.SetAttribute("a", "");
  EXPECT_STREQ("", xml.GetAttribute("a"));
}

// A value holding a character XML cannot carry is refused, and the document still saves as XML that an independent
// parser and the DOM itself read; tabs and line ends are kept.
TEST_F(ValmoXMLTest, AValueXmlCannotCarryIsRefused) {
  IXMLDOMDocumentPtr document = NewDocument();
  CValmoXML xml(document, NewRoot(document, u"e"));
  struct Case {
    const char* name;
    const char* value;
    bool refused;
  };
  const Case cases[] = {{"ctl", "a\x01z", true},
                        {"esc", "\x1b[0m", true},
                        {"formfeed", "\x0c", true},
                        {"tab", "a\tz", false},
                        {"lines", "a\r\nz", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.refused, FAILED(CodeOf([&] { xml.SetAttribute(c.name, c.value); }))) << c.name;
    EXPECT_STREQ(c.refused ? "" : c.value, xml.GetAttribute(c.name)) << c.name;
  }
  VARIANT path = PathVariant(dir.WindowsFile("ctl.xml"));
  ASSERT_EQ(S_OK, document->save(path));
  std::string script = "import xml.etree.ElementTree as E; r = E.parse('" + dir.HostFile("ctl.xml") +
                       "').getroot(); print(sorted(r.attrib.items()))";
  EXPECT_EQ("[('lines', 'a\\r\\nz'), ('tab', 'a\\tz')]\n", RunShell("python3 -c \"" + script + "\""));
  IXMLDOMDocumentPtr loaded = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, loaded->load(path, &ok));
  EXPECT_EQ(VARIANT_TRUE, ok);
  VariantClear(&path);
}

// Internal entities expand as far as a document of that size reasonably needs: 26 KB that would grow to 48 MB in
// an attribute (an entity of 8,000 characters referenced 6,000 times) are refused when they are loaded, while
// ordinary entities read as their text.
TEST_F(ValmoXMLTest, EntitiesThatExpandBeyondReasonAreRefused) {
  std::string bomb = "<!DOCTYPE a [<!ENTITY e \"" + std::string(8000, 'x') + "\">]><a v=\"";
  for (int i = 0; i < 6000; ++i) bomb += "&e;";
  bomb += "\"/>";
  struct Case {
    const char* what;
    std::string text;
    bool loads;
    const char* value;
  };
  const Case cases[] = {
      {"ordinary entities", "<!DOCTYPE a [<!ENTITY co \"Valmo\"><!ENTITY v \"&co; v2\">]><a v=\"&v; &amp; &co;\"/>",
       true, "Valmo v2 & Valmo"},
      {"entities that grow to 48 MB", bomb, false, ""},
  };
  for (const Case& c : cases) {
    dir.Write("entities.xml", c.text);
    VARIANT path = PathVariant(dir.WindowsFile("entities.xml"));
    IXMLDOMDocumentPtr document = NewDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    document->load(path, &ok);
    VariantClear(&path);
    EXPECT_EQ(c.loads ? VARIANT_TRUE : VARIANT_FALSE, ok) << c.what;
    IXMLDOMElementPtr root;
    document->get_documentElement(&root);
    CValmoXML xml(document, root);
    const CString value = xml.GetAttribute("v");
    EXPECT_TRUE(value == c.value) << c.what << ": " << value.GetLength() << " characters";
  }
}

}  // namespace
