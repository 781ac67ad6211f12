// AcDbHandle's text form and AcDbObjectId's questions to the object table.
#include <cstdio>
#include <cstring>

#include "dbhandle.h"
#include "objecttable.h"

// Converts handles between a 64-bit number and hex text, and answers an id's questions from the
// table entry it points to. An id holds just that pointer, so a null id is one without an entry,
// and each question has a plain answer for it. The old-id pair turns an id into its serial number
// and back, which is how the filers store references.
const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle::AcDbHandle(const char* hexText) { *this = hexText; }

AcDbHandle& AcDbHandle::operator=(const char* hexText) {
  mValue = 0;
  // Sixteen hex digits fill 64 bits exactly, so longer text is refused before anything could be
  // shifted out. Empty, null or malformed text gives the handle 0.
  if (hexText == nullptr || *hexText == '\0' || std::strlen(hexText) > 16) return *this;
  uint64_t value = 0;
  for (const char* p = hexText; *p != '\0'; ++p) {
    const char c = *p;
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return *this;
    // Each digit moves the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
    value = value << 4 | uint64_t(digit);
  }
  mValue = value;
  return *this;
}

void AcDbHandle::getIntoAsciiBuffer(char* buf) const {
  // Handles are written by the hundred thousand when a drawing is saved: no formatter is needed for hex.
  static const char digits[] = "0123456789ABCDEF";
  // Digits come out lowest first and are turned round below. The loop runs at least once, so 0 is
  // written as "0". The caller's buffer needs up to 17 characters.
  char reversed[16];
  int n = 0;
  uint64_t value = mValue;
  do {
    reversed[n++] = digits[value & 15];
    value >>= 4;
  } while (value != 0);
  for (int i = 0; i < n; ++i) buf[i] = reversed[n - 1 - i];
  buf[n] = '\0';
}

bool AcDbHandle::getIntoAsciiBuffer(char* buf, size_t bufLen) const {
  char text[17];
  getIntoAsciiBuffer(text);
  // The terminator counts too: "1F" needs a length of 3. If it does not fit, buf is left
  // untouched.
  if (std::strlen(text) + 1 > bufLen) return false;
  std::strcpy(buf, text);
  return true;
}

bool AcDbObjectId::isValid() const { return mStub != nullptr && mStub->database != nullptr; }

// A null id counts as not erased, so callers that must tell the two apart test for null as well.
bool AcDbObjectId::isErased() const { return mStub != nullptr && mStub->erased; }

AcDbDatabase* AcDbObjectId::database() const { return mStub != nullptr ? mStub->database : nullptr; }

AcDbHandle AcDbObjectId::handle() const { return mStub != nullptr ? mStub->handle : AcDbHandle(); }

Adesk::IntDbId AcDbObjectId::asOldId() const { return mStub != nullptr ? Adesk::IntDbId(mStub->serial) : 0; }

AcDbObjectId& AcDbObjectId::setFromOldId(Adesk::IntDbId oldId) {
  mStub = pfStubOfSerial(oldId);
  return *this;
}
