// The host's growable array template AcArray<T>: logical and physical length, a grow length, index-based editing.
// Header only; elements live in a buffer made by new T[], so T must be default-constructible and assignable.
#pragma once

#include <algorithm>
#include <cassert>
#include <utility>

template <class T>
class AcArray {
 public:
  // Grows by at least this many elements when full; large arrays grow by their own length (capped), as the host does.
  explicit AcArray(int initPhysicalLength = 0, int initGrowLength = 8)
      : mPhysicalLen(std::max(initPhysicalLength, 0)), mGrowLen(std::max(initGrowLength, 1)) {
    if (mPhysicalLen > 0) mpArray = new T[mPhysicalLen];
  }
  AcArray(const AcArray& src) : mPhysicalLen(src.mLogicalLen), mLogicalLen(src.mLogicalLen), mGrowLen(src.mGrowLen) {
    if (mPhysicalLen > 0) {
      mpArray = new T[mPhysicalLen];
      std::copy(src.mpArray, src.mpArray + mLogicalLen, mpArray);
    }
  }
  AcArray(AcArray&& src) noexcept { swapContents(src); }
  ~AcArray() { delete[] mpArray; }

  AcArray& operator=(const AcArray& src) {
    if (this != &src) {
      if (mPhysicalLen < src.mLogicalLen) reallocate(src.mLogicalLen);
      std::copy(src.mpArray, src.mpArray + src.mLogicalLen, mpArray);
      mLogicalLen = src.mLogicalLen;
    }
    return *this;
  }
  AcArray& operator=(AcArray&& src) noexcept {
    if (this != &src) swapContents(src);
    return *this;
  }
  bool operator==(const AcArray& other) const {
    return mLogicalLen == other.mLogicalLen && std::equal(mpArray, mpArray + mLogicalLen, other.mpArray);
  }
  bool operator!=(const AcArray& other) const { return !(*this == other); }

  T& operator[](int i) {
    assert(isValid(i));
    return mpArray[i];
  }
  const T& operator[](int i) const {
    assert(isValid(i));
    return mpArray[i];
  }
  T& at(int i) {
    assert(isValid(i));
    return mpArray[i];
  }
  const T& at(int i) const {
    assert(isValid(i));
    return mpArray[i];
  }
  AcArray& setAt(int i, const T& value) {
    at(i) = value;
    return *this;
  }
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  T& last() { return at(mLogicalLen - 1); }
  const T& last() const { return at(mLogicalLen - 1); }

  // Returns the index of the new element.
  int append(const T& value) {
    insertAt(mLogicalLen, value);
    return mLogicalLen - 1;
  }
  AcArray& append(const AcArray& other) {
    const int count = other.mLogicalLen;
    ensurePhysical(mLogicalLen + count);
    std::copy(other.mpArray, other.mpArray + count, mpArray + mLogicalLen);
    mLogicalLen += count;
    return *this;
  }
  AcArray& insertAt(int index, const T& value) {
    assert(index >= 0 && index <= mLogicalLen);
    T copy(value);  // the value may live in this array's buffer, which may move
    ensurePhysical(mLogicalLen + 1);
    std::move_backward(mpArray + index, mpArray + mLogicalLen, mpArray + mLogicalLen + 1);
    mpArray[index] = std::move(copy);
    ++mLogicalLen;
    return *this;
  }
  AcArray& removeAt(int index) {
    assert(isValid(index));
    std::move(mpArray + index + 1, mpArray + mLogicalLen, mpArray + index);
    --mLogicalLen;
    return *this;
  }
  // Removes the elements from startIndex to endIndex, both included.
  AcArray& removeSubArray(int startIndex, int endIndex) {
    assert(isValid(startIndex) && startIndex <= endIndex && isValid(endIndex));
    std::move(mpArray + endIndex + 1, mpArray + mLogicalLen, mpArray + startIndex);
    mLogicalLen -= endIndex - startIndex + 1;
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() {
    assert(mLogicalLen > 0);
    --mLogicalLen;
    return *this;
  }
  AcArray& removeAll() {
    mLogicalLen = 0;
    return *this;
  }
  bool remove(const T& value, int start = 0) {
    int at = -1;
    if (!find(value, at, start)) return false;
    removeAt(at);
    return true;
  }

  bool contains(const T& value, int start = 0) const { return findFrom(value, start) >= 0; }
  bool find(const T& value, int& foundAt, int start = 0) const {
    const int at = findFrom(value, start);
    if (at < 0) return false;
    foundAt = at;
    return true;
  }
  int find(const T& value) const { return findFrom(value, 0); }
  int findFrom(const T& value, int start) const {
    for (int i = std::max(start, 0); i < mLogicalLen; ++i)
      if (mpArray[i] == value) return i;
    return -1;
  }

  int length() const { return mLogicalLen; }
  int logicalLength() const { return mLogicalLen; }
  int physicalLength() const { return mPhysicalLen; }
  bool isEmpty() const { return mLogicalLen == 0; }
  int growLength() const { return mGrowLen; }
  AcArray& setGrowLength(int n) {
    mGrowLen = std::max(n, 1);
    return *this;
  }
  // Elements gained keep whatever the buffer held (default-constructed or earlier values), as on the host.
  AcArray& setLogicalLength(int n) {
    assert(n >= 0);
    ensurePhysical(n);
    mLogicalLen = n;
    return *this;
  }
  // Shrinking below the logical length drops the elements beyond it.
  AcArray& setPhysicalLength(int n) {
    assert(n >= 0);
    if (n != mPhysicalLen) reallocate(n);
    return *this;
  }

  AcArray& reverse() {
    std::reverse(mpArray, mpArray + mLogicalLen);
    return *this;
  }
  AcArray& swap(int i1, int i2) {
    assert(isValid(i1) && isValid(i2));
    std::swap(mpArray[i1], mpArray[i2]);
    return *this;
  }
  AcArray& setAll(const T& value) {
    std::fill(mpArray, mpArray + mLogicalLen, value);
    return *this;
  }

  T* asArrayPtr() { return mpArray; }
  const T* asArrayPtr() const { return mpArray; }
  bool isValid(int i) const { return i >= 0 && i < mLogicalLen; }

  // Range-for support over the logical elements.
  T* begin() { return mpArray; }
  T* end() { return mpArray + mLogicalLen; }
  const T* begin() const { return mpArray; }
  const T* end() const { return mpArray + mLogicalLen; }

 private:
  // Beyond this many bytes an array grows by a fixed amount instead of doubling.
  static constexpr int kGrowthThresholdBytes = 0x10000;

  void ensurePhysical(int needed) {
    if (needed <= mPhysicalLen) return;
    const int doubling = std::min(mLogicalLen, std::max(1, kGrowthThresholdBytes / int(sizeof(T))));
    reallocate(std::max(needed, mPhysicalLen + std::max(mGrowLen, doubling)));
  }
  void reallocate(int newPhysical) {
    T* fresh = newPhysical > 0 ? new T[newPhysical] : nullptr;
    const int kept = std::min(mLogicalLen, newPhysical);
    std::move(mpArray, mpArray + kept, fresh);
    delete[] mpArray;
    mpArray = fresh;
    mPhysicalLen = newPhysical;
    mLogicalLen = kept;
  }
  void swapContents(AcArray& other) noexcept {
    std::swap(mpArray, other.mpArray);
    std::swap(mPhysicalLen, other.mPhysicalLen);
    std::swap(mLogicalLen, other.mLogicalLen);
    std::swap(mGrowLen, other.mGrowLen);
  }

  T* mpArray = nullptr;
  int mPhysicalLen = 0;
  int mLogicalLen = 0;
  int mGrowLen = 8;
};
