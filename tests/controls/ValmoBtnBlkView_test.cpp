// The block previews' registered messages: any module that registers the same text gets the same id.
#include <gtest/gtest.h>

#include <set>

#include <windows.h>

#include "ValmoBtnBlkView.h"

namespace {

TEST(BlockPreviewMessages, AreTheIdsRegisteredForTheirTexts) {
  const struct {
    UINT id;
    const char* text;
  } messages[] = {{BtnBlkView, "BtnBlkView"}, {BtnBlkBigView, "BtnBlkBigView"}, {BtnList, "BtnList"}};
  std::set<UINT> ids;
  for (const auto& m : messages) {
    SCOPED_TRACE(m.text);
    EXPECT_GE(m.id, 0xC000u);  // a registered message, not one of the system's
    EXPECT_EQ(::RegisterWindowMessage(m.text), m.id);
    ids.insert(m.id);
  }
  EXPECT_EQ(3u, ids.size());
}

}  // namespace
