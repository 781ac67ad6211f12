// A resbuf chain released with acutRelRb when it goes out of scope.
#pragma once

#include <memory>

#include <acutads.h>

struct RbChainReleaser {
  void operator()(resbuf* pRb) const { acutRelRb(pRb); }
};
using RbChain = std::unique_ptr<resbuf, RbChainReleaser>;
