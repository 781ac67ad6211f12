// CValmoProxyCfg: addresses checked as dotted decimals, the settings archived, and the LAN's proxy switched on and
// off where another process reads it.
#include <gtest/gtest.h>

#include <pfautomation.h>

#include <string>
#include <vector>

#include "ScopedRegistryFile.h"
#include "Shell.h"
#include "TempDir.h"
#include "ValmoProxyCfg.h"

namespace {

// The texts of the message boxes shown since the last call.
std::vector<std::string> TakeMessageBoxes() {
  // The texts are copied out before the reset, because the reset empties the request log. Each
  // call therefore returns only boxes shown after the previous one.
  std::vector<std::string> texts;
  for (const PfRequest& request : PfAutomationRequests())
    if (request.kind == PF_ASK_MESSAGEBOX) texts.push_back(request.text);
  PfAutomationReset();
  return texts;
}

// What another process reads of the LAN's proxy settings.
std::string PeerReads() { return RunShell(VALMO_PROXY_PEER); }

TEST(ValmoProxyCfg, OnlyDottedDecimalAddressesAreTaken) {
  struct Case {
    const char* address;
    bool taken;
  } cases[] = {
      {"10.0.0.1", true},  {"255.255.255.255", true}, {"192.168.001.010", true}, {"10.0.1", false},
      {".1.2.3", false},   {"a.b.c.d", false},        {"256.1.1.1", false},      {"1.2.3.4.5", false},
      {"1..2.3", false},   {"1.2.3.4 ", false},       {"1234.1.1.1", false},     {"", false},
      {"-1.2.3.4", false}, {"1.2.3.", false},
  };
  for (const Case& c : cases) {
    CValmoProxyCfg cfg;
    cfg.SetProxyServer("1.1.1.1");
    // Drops whatever the baseline call logged, so the count below belongs to the address under
    // test alone.
    TakeMessageBoxes();
    cfg.SetProxyServer(CString(c.address));
    EXPECT_STREQ(c.taken ? c.address : "1.1.1.1", cfg.GetProxyServer()) << c.address;
    std::vector<std::string> shown = TakeMessageBoxes();
    if (c.taken) {
      EXPECT_TRUE(shown.empty()) << c.address;
    } else {
      // Fatal on purpose, since shown[0] below needs an element.
      ASSERT_EQ(1u, shown.size()) << c.address;
      EXPECT_EQ("请确认IP地址的格式为:xxx.xxx.xxx.xxx!", shown[0]);
    }
  }
  CValmoProxyCfg cfg;
  cfg.SetProxyServer(192, 168, 0, 1);
  cfg.SetProxyPort(8080);
  EXPECT_STREQ("192.168.0.1", cfg.GetProxyServer());
  EXPECT_STREQ("8080", cfg.GetProxyPort());
}

TEST(ValmoProxyCfg, SettingsRoundTripThroughAnArchive) {
  TempDir dir;
  std::string path = dir.WindowsFile("proxy.bin");
  CValmoProxyCfg cfg;
  cfg.SetProxyServer("10.1.2.3");
  cfg.SetProxyPort(CString("3128"));
  {
    // The inner block destroys the archive before the file, which flushes and then closes it;
    // otherwise the bytes read below could be incomplete.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    cfg.Serialize(ar);
  }
  // Each string is a length byte followed by its text: 8 for the server, 1 for the colon, 4 for
  // the port. The literals are split because a hex escape takes every hex digit after it, so \x08
  // joined to 10 would be read as one escape.
  EXPECT_EQ(std::string("\x08"
                        "10.1.2.3"
                        "\x01:"
                        "\x04"
                        "3128"),
            dir.Read("proxy.bin"));
  CValmoProxyCfg back;
  {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
  }
  EXPECT_STREQ("10.1.2.3", back.GetProxyServer());
  EXPECT_STREQ("3128", back.GetProxyPort());

  // The explicit length 11 is 1 + 8 for the server and 1 + 1 for the colon, so loading runs out of
  // data at the port.
  dir.Write("short.bin", std::string("\x08"
                                     "10.9.9.9"
                                     "\x01:",
                                     11));  // the port is missing
  CFile file(dir.WindowsFile("short.bin").c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  try {
    back.Serialize(ar);
    ADD_FAILURE() << "a short archive was taken";
  } catch (CArchiveException* e) {
    e->Delete();
  }
  EXPECT_STREQ("10.1.2.3", back.GetProxyServer());  // unchanged
}

TEST(ValmoProxyCfg, AnotherProcessReadsTheProxyItSwitches) {
  ScopedRegistryFile registry;
  EXPECT_EQ("flags=1 server= bypass= enable=0\n", PeerReads());  // nothing set yet: direct
  CValmoProxyCfg cfg;
  EXPECT_NE(0, cfg.SetIEProxy("10.1.2.3:8080"));
  // The flags go from 1 to 3: the direct bit stays set and the proxy bit 2 is added to it.
  EXPECT_EQ("flags=3 server=10.1.2.3:8080 bypass=<local> enable=1\n", PeerReads());
  EXPECT_NE(0, cfg.DisableIEProxy());
  // Direct again; the server stays on record, as Windows keeps it.
  EXPECT_EQ("flags=1 server=10.1.2.3:8080 bypass=<local> enable=0\n", PeerReads());
  // A null server is answered with 0, the failure value, instead of being treated as a request to
  // switch off.
  EXPECT_EQ(0, cfg.SetIEProxy(NULL));
}

}  // namespace
