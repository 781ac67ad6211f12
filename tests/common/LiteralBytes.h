// The bytes of a literal that holds zeros, shared by the test files that a batched (unity) test program compiles as
// one.
#pragma once

#include <cstddef>
#include <string>

// Without the literal's own terminating zero.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}
