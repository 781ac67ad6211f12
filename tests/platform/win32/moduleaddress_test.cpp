// Module handles from addresses: each loaded object has its own base address.
#include <gtest/gtest.h>

#include <cstring>

#include "pfmodule.h"
#include "winbase.h"

namespace {

// Copies the pointer's bytes, because standard C++ does not guarantee a cast from a function
// pointer to an object pointer.
template <typename Function>
const void* CodeAddress(Function* function) {
  const void* address;
  std::memcpy(&address, &function, sizeof address);
  return address;
}

}  // namespace

TEST(ModuleAddress, EachObjectHasItsOwnBase) {
  HINSTANCE library = PfModuleOfAddress(CodeAddress(&GetLastError));
  HINSTANCE program = PfThisModuleHandle();
  ASSERT_NE(nullptr, library);
  ASSERT_NE(nullptr, program);
  EXPECT_NE(library, program);
  // Two functions of the same library must lead to one handle, whatever their own addresses are.
  EXPECT_EQ(library, PfModuleOfAddress(CodeAddress(&SetLastError)));
  EXPECT_EQ(nullptr, PfModuleOfAddress(nullptr));
}
