// π for the tests' angles: one definition, since a batched (unity) test program compiles many test files as one.
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
