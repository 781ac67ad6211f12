// AcDbHandle: the 64-bit handle that names an object in its drawing for good, written as hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include "adesk.h"

class PF_API AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high) : mValue((uint64_t(high) << 32) | low) {}
  explicit AcDbHandle(uint64_t value) : mValue(value) {}
  explicit AcDbHandle(int value) : mValue(uint64_t(uint32_t(value))) {}
  // From hexadecimal text such as "1F"; text that is not hexadecimal (or longer than 16 digits) gives the null handle.
  explicit AcDbHandle(const char* hexText);
  AcDbHandle& operator=(const char* hexText);

  bool isNull() const { return mValue == 0; }
  void setNull() { mValue = 0; }
  Adesk::UInt32 low() const { return Adesk::UInt32(mValue); }
  Adesk::UInt32 high() const { return Adesk::UInt32(mValue >> 32); }
  void setLow(Adesk::UInt32 low) { mValue = (mValue & 0xFFFFFFFF00000000ull) | low; }
  void setHigh(Adesk::UInt32 high) { mValue = (mValue & 0xFFFFFFFFull) | (uint64_t(high) << 32); }
  operator Adesk::UInt64() const { return mValue; }

  // Upper-case hexadecimal without leading zeros ("0" for the null handle); buf takes at least 17 bytes.
  void getIntoAsciiBuffer(char* buf) const;
  bool getIntoAsciiBuffer(char* buf, size_t bufLen) const;

  void increment() { ++mValue; }
  AcDbHandle& operator++() {
    ++mValue;
    return *this;
  }
  AcDbHandle operator++(int) {
    AcDbHandle old = *this;
    ++mValue;
    return old;
  }
  AcDbHandle operator+(const AcDbHandle& other) const { return AcDbHandle(mValue + other.mValue); }
  AcDbHandle& operator+=(const AcDbHandle& other) {
    mValue += other.mValue;
    return *this;
  }
  bool operator==(const AcDbHandle& o) const { return mValue == o.mValue; }
  bool operator!=(const AcDbHandle& o) const { return mValue != o.mValue; }
  bool operator<(const AcDbHandle& o) const { return mValue < o.mValue; }
  bool operator>(const AcDbHandle& o) const { return mValue > o.mValue; }
  bool operator<=(const AcDbHandle& o) const { return mValue <= o.mValue; }
  bool operator>=(const AcDbHandle& o) const { return mValue >= o.mValue; }

 private:
  uint64_t mValue = 0;
};
