// Searches in a program's output, shared by the test files that a batched (unity) test program compiles as one.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many times the part appears, overlapping ones included.
inline size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The lines of a program's output, without the carriage returns of lines that end in one.
inline std::vector<std::string> outputLines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    all.push_back(line);
  }
  return all;
}

// The lines of the output that hold the part.
inline std::vector<std::string> outputLinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : outputLines(text))
    if (contains(line, part)) found.push_back(line);
  return found;
}
