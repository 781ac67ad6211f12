// Whether a program's output holds the expected parts one after the other.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pftext.h"

// Each part appears in the text, after the one before it. The text is UTF-8 (what the host prints), the parts are
// GBK as the system writes them; the whole text is shown when a part is missing.
inline ::testing::AssertionResult TextInOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const std::string expected = PfGbkToUtf8(part);
    const size_t found = text.find(expected, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "missing after offset " << at << ": " << expected << "\n" << text;
    at = found + expected.size();
  }
  return ::testing::AssertionSuccess();
}
