// Searches in a program's output, shared by the test files that a batched (unity) test program compiles as one.
#pragma once

#include <cstddef>
#include <string>

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many times the part appears, overlapping ones included.
inline size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}
