// OutputDebugString: what a debugger would show, kept in the platform log where tests and users can read it.
#include "debugapi.h"

#include <string>

#include "pflog.h"
#include "pftext.h"

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  PfLogText(std::string("OutputDebugString: ") + lpOutputString);
}

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (!lpOutputString) return;
  OutputDebugStringA(PfWideToAnsi(lpOutputString).c_str());
}
