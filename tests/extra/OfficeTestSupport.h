// What the Office wrappers' tests share: the independent readers of the saved files, and a recorder that stands
// between a wrapper and the Office server to write down every call it makes, with its arguments as they travel.
#pragma once

#include <objbase.h>

#include <string>
#include <vector>

#include "TempDir.h"

// Runs tests/extra/office_read.py ("xlsx" or "docx") on a saved file: one "key=value" line per fact, UTF-8.
std::string ReadOfficeFile(const char* kind, const std::string& hostPath);

// While it lives, the server under `progId` ("Excel.Application", "Word.Application") is reached through a recorder:
// each call is written as "Member flags(arg,arg...)" with the arguments first to last, typed as they travelled
// ("I4:51", "BOOL:-1", "R8:10", "BSTR:text", "DISPATCH"); objects handed back are recorded too.
class OfficeCallRecorder {
 public:
  explicit OfficeCallRecorder(const char* progId);
  ~OfficeCallRecorder();
  OfficeCallRecorder(const OfficeCallRecorder&) = delete;
  OfficeCallRecorder& operator=(const OfficeCallRecorder&) = delete;

  const std::vector<std::string>& Calls() const;
  // The recorded calls of one member, in order.
  std::vector<std::string> CallsOf(const std::string& member) const;

 private:
  CLSID clsid_;
  std::string progId_;
};
