// The staged toolbar icons: every command of the design database that names an icon finds it under
// support\ToolBarBmp, with the default icon beside them, each file an icon of a 16 x 16 and a 32 x 32 picture
// (32-bit, with transparent corners), and no two commands showing the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SqliteReader.h"

namespace {

std::string ToolBarIconsPath(const std::string& name) {
  return VALMO_PROGRAM_DIR "/support/ToolBarBmp/" + name + ".ico";
}

uint32_t ToolBarIconsLe(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | (unsigned char)bytes[at + i];
  return value;
}

// An icon file's pictures by size: the 32-bit pixels (BGRA, bottom-up) of each image; empty when the file is no
// icon of that shape.
std::map<int, std::string> ToolBarIconsImages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<int, std::string> images;
  if (file.size() < 6 || ToolBarIconsLe(file, 2, 2) != 1) return images;
  const int count = (int)ToolBarIconsLe(file, 4, 2);
  for (int i = 0; i < count && 6 + 16 * (i + 1) <= (int)file.size(); ++i) {
    const size_t entry = 6 + 16 * i;
    const int size = (unsigned char)file[entry];
    const size_t offset = ToolBarIconsLe(file, entry + 12, 4), length = ToolBarIconsLe(file, entry + 8, 4);
    if (offset + length > file.size() || length < 40 + size * size * 4u) continue;
    if (ToolBarIconsLe(file, offset + 4, 4) != (uint32_t)size || ToolBarIconsLe(file, offset + 14, 2) != 32) continue;
    images[size] = file.substr(offset + 40, size * size * 4);
  }
  return images;
}

TEST(ToolBarIcons, EveryCommandIconAndTheDefaultAreStagedInBothSizes) {
  SqliteReader db(DesignDatabasePath());
  ASSERT_TRUE(db.IsOpen());
  std::vector<std::string> names = {"Tw"};
  for (const SqlRow& row : db.Query("SELECT DISTINCT IconFileName FROM S_Command WHERE IconFileName <> ''"))
    names.push_back(row[0]);
  ASSERT_GT(names.size(), 30u);
  std::map<std::string, std::string> seen;  // the 32 x 32 picture -> its icon
  for (const std::string& name : names) {
    const std::map<int, std::string> images = ToolBarIconsImages(ToolBarIconsPath(name));
    ASSERT_EQ(1u, images.count(16)) << name;
    ASSERT_EQ(1u, images.count(32)) << name;
    const std::string& large = images.at(32);
    EXPECT_EQ(0, (unsigned char)large[3]) << name << ": the bottom left corner shows the toolbar through it";
    int opaque = 0;
    for (size_t p = 3; p < large.size(); p += 4) opaque += (unsigned char)large[p] == 255;
    EXPECT_GT(opaque, 32 * 32 / 16) << name << ": hardly anything drawn";
    const auto [previous, fresh] = seen.emplace(large, name);
    EXPECT_TRUE(fresh) << name << " shows the picture of " << previous->second;
  }
}

}  // namespace
