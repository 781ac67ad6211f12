// Resource tables: each resource type keeps its own ids, later tables hide earlier ones, names compare without
// regard to case, strings load into buffers as LoadString cuts them, and binary resources come from embedded files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pfresource.h"
#include "windows.h"

namespace {

const unsigned char kBitmapBytes[] = {'B', 'M', 1, 2, 3};
const unsigned char kDataBytes[] = {9, 8, 7};
const PfEmbeddedFile kFiles[] = {{"Logo.bmp", kBitmapBytes, sizeof kBitmapBytes}, {nullptr, nullptr, 0}};

// The same number 100 names a dialog, a string, a bitmap and a menu.
const PfResourceTable kFirst = {
    {{100,
      "对话框",
      WS_POPUP | WS_CAPTION,
      0,
      0,
      0,
      200,
      100,
      "宋体",
      9,
      {{"BUTTON", "确定", IDOK, 0, 0, 10, 10, 50, 14}, {"EDIT", "", 1001, 0, 0, 10, 30, 80, 12}}},
     {"NAMEDDIALOG", "named", WS_POPUP, 0, 0, 0, 10, 10, "", 0, {}}},
    {{100, "字符串一百"}, {101, "short"}},
    {{RT_BITMAP, 100, PfEmbedded(kFiles, "logo.BMP")}, {"PNG", "Splash", PfBytes{kDataBytes, sizeof kDataBytes}}},
    {{100, {{MF_STRING | MF_END, 1, "item"}}}}};
PF_RESOURCES(kFirst);

const PfResourceTable kLater = {{}, {{101, "replaced"}}, {}, {}};
PF_RESOURCES(kLater);

HINSTANCE Self() { return GetModuleHandle(nullptr); }

TEST(Resources, EachTypeHasItsOwnIds) {
  const PfDialogTemplate* dialog = PfFindDialogTemplate(Self(), MAKEINTRESOURCE(100));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caption, "对话框");
  ASSERT_EQ(dialog->items.size(), 2u);
  EXPECT_EQ(dialog->items[1].className, "EDIT");
  const PfStringResource* string = PfFindResourceString(Self(), 100);
  ASSERT_TRUE(string);
  EXPECT_EQ(string->text, "字符串一百");
  const PfBinaryResource* bitmap = PfFindResourceBytes(Self(), RT_BITMAP, MAKEINTRESOURCE(100));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->bytes.data, kBitmapBytes);
  EXPECT_EQ(bitmap->bytes.size, sizeof kBitmapBytes);
  EXPECT_TRUE(PfFindMenuTemplate(Self(), MAKEINTRESOURCE(100)));
  // Ids do not cross types or modules.
  EXPECT_FALSE(PfFindResourceBytes(Self(), RT_ICON, MAKEINTRESOURCE(100)));
  EXPECT_FALSE(PfFindDialogTemplate(Self(), MAKEINTRESOURCE(101)));
  HINSTANCE library = GetModuleHandle("win32.dll");
  ASSERT_TRUE(library);
  EXPECT_FALSE(PfFindResourceString(library, 100));
}

TEST(Resources, NamesAndNumbersAsFindResourceReadsThem) {
  EXPECT_TRUE(PfFindDialogTemplate(Self(), "NamedDialog"));
  EXPECT_TRUE(PfFindDialogTemplate(Self(), "#100"));
  EXPECT_FALSE(PfFindDialogTemplate(Self(), "100"));  // a name, not the number
  HRSRC found = FindResource(Self(), "splash", "png");
  ASSERT_TRUE(found);
  EXPECT_EQ(SizeofResource(Self(), found), sizeof kDataBytes);
  const void* bytes = LockResource(LoadResource(Self(), found));
  EXPECT_EQ(std::memcmp(bytes, kDataBytes, sizeof kDataBytes), 0);
  EXPECT_EQ(FindResource(Self(), "nothing", "PNG"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(PfEmbedded(kFiles, "missing.bmp").data, nullptr);
}

TEST(Resources, LoadStringCutsAndTheLaterTableWins) {
  char buffer[64];
  EXPECT_EQ(LoadString(Self(), 101, buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "replaced");
  EXPECT_EQ(LoadString(nullptr, 101, buffer, sizeof buffer), 8);  // the program's own
  EXPECT_EQ(LoadString(Self(), 101, buffer, 4), 3);
  EXPECT_STREQ(buffer, "rep");
  const char* direct = nullptr;
  EXPECT_EQ(LoadString(Self(), 100, reinterpret_cast<LPSTR>(&direct), 0), 10);  // 5 GBK characters, 10 bytes
  EXPECT_EQ(std::string(direct, 10), "字符串一百");
  EXPECT_EQ(LoadString(Self(), 555, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
