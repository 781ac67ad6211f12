// WinINet's per-connection options: lists checked whole, options written where Windows keeps them, texts handed out
// in global memory.
#include <gtest/gtest.h>
#include <wininet.h>

#include <string>

#include "ScopedRegistryFile.h"

namespace {

// Hands per-connection option lists to InternetSetOptionA and InternetQueryOptionA and compares
// the results, the error codes and the registry text. ListOf wraps an array the test owns: the
// list holds only its address, so the array must outlive it, and a query's answers land in that
// array. A null connection means the LAN, a name that connection's own settings. Both tests end by
// finding no ProxyServer text under the Internet Settings key.
INTERNET_PER_CONN_OPTION_LISTA ListOf(INTERNET_PER_CONN_OPTIONA* options, DWORD count, LPSTR connection = NULL) {
  return INTERNET_PER_CONN_OPTION_LISTA{sizeof(INTERNET_PER_CONN_OPTION_LISTA), connection, count, 0, options};
}

TEST(ConnSettings, ListsOfAnotherSizeOrUnknownOptionsAreRefused) {
  ScopedRegistryFile registry;
  INTERNET_PER_CONN_OPTIONA options[2];
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[0].Value.dwValue = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
  options[1].dwOption = 99;
  options[1].Value.dwValue = 0;
  // Count 1 keeps option 99 out of this call, leaving the size as the reason for refusal: 20 is
  // five 4-byte fields, while 8-byte pointers make the struct 32.
  INTERNET_PER_CONN_OPTION_LISTA list = ListOf(options, 1);
  list.dwSize = 20;  // the 32-bit size
  EXPECT_FALSE(InternetSetOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, 20));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  // Building the list anew restores dwSize and sets dwOptionError to 0, so the 1 expected below,
  // the index of option 99, must come from the call.
  list = ListOf(options, 2);
  EXPECT_FALSE(InternetSetOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof list));
  EXPECT_EQ(1u, list.dwOptionError);
  int handle = 0;
  EXPECT_FALSE(InternetSetOptionA(&handle, INTERNET_OPTION_REFRESH, NULL, 0));
  EXPECT_EQ((DWORD)ERROR_INTERNET_INCORRECT_HANDLE_TYPE, GetLastError());
  EXPECT_FALSE(InternetSetOptionA(NULL, 2 /* a connection time-out */, NULL, 0));
  EXPECT_EQ((DWORD)ERROR_INTERNET_INVALID_OPTION, GetLastError());
  // Nothing was written by the refused lists.
  EXPECT_EQ("<none>", registry.Text(HKEY_CURRENT_USER,
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyServer"));
}

TEST(ConnSettings, ConnectionsKeepTheirOwnSettings) {
  ScopedRegistryFile registry;
  INTERNET_PER_CONN_OPTIONA set[2];
  set[0].dwOption = INTERNET_PER_CONN_FLAGS;
  set[0].Value.dwValue = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
  set[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  set[1].Value.pszValue = const_cast<LPSTR>("proxy:80");
  char dialUp[] = "拨号连接";
  INTERNET_PER_CONN_OPTION_LISTA list = ListOf(set, 2, dialUp);
  ASSERT_TRUE(InternetSetOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof list));

  INTERNET_PER_CONN_OPTIONA query[2];
  query[0].dwOption = INTERNET_PER_CONN_FLAGS;
  query[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  INTERNET_PER_CONN_OPTION_LISTA asked = ListOf(query, 2, dialUp);
  DWORD size = sizeof asked;
  ASSERT_TRUE(InternetQueryOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &asked, &size));
  EXPECT_EQ((DWORD)(PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY), query[0].Value.dwValue);
  ASSERT_NE(nullptr, query[1].Value.pszValue);
  EXPECT_STREQ("proxy:80", query[1].Value.pszValue);
  GlobalFree(query[1].Value.pszValue);

  // query still holds the flags and the freed pointer of the first answer, so the checks below
  // pass only if this call overwrites both values, the missing server with null.
  asked = ListOf(query, 2);  // the LAN is untouched
  ASSERT_TRUE(InternetQueryOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &asked, &size));
  EXPECT_EQ((DWORD)PROXY_TYPE_DIRECT, query[0].Value.dwValue);
  EXPECT_EQ(nullptr, query[1].Value.pszValue);
  EXPECT_EQ("<none>", registry.Text(HKEY_CURRENT_USER,
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyServer"));
}

}  // namespace
