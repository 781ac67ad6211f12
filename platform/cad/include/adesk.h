// The host's basic integer and boolean types (Adesk::Int16, Adesk::Boolean, ...), with their fixed widths.
#pragma once

#include <cstdint>
#include "pfapi.h"

struct Adesk {
  typedef int8_t Int8;
  typedef int16_t Int16;
  typedef int32_t Int32;
  typedef int64_t Int64;
  typedef uint8_t UInt8;
  typedef uint16_t UInt16;
  typedef uint32_t UInt32;
  typedef uint64_t UInt64;
  typedef intptr_t LongPtr;
  typedef uintptr_t ULongPtr;
  typedef intptr_t IntPtr;
  typedef uintptr_t UIntPtr;
  // An object id as an integer: it holds the address of the id's record, so it is pointer-sized.
  typedef intptr_t IntDbId;
  // A sub-entity marker of the graphics system.
  typedef intptr_t GsMarker;
  typedef bool Boolean;
  static constexpr bool kFalse = false;
  static constexpr bool kTrue = true;
};
