// The compiler's COM support: _com_error, the exception of a failed COM call, with _com_issue_error to raise it,
// and the smart pointers of comip.h.
#pragma once

#include <cstdio>
#include <string>

#include "objbase.h"

class _com_error {
 public:
  explicit _com_error(HRESULT hr) noexcept : m_hresult(hr) {}
  _com_error(const _com_error& other) = default;
  _com_error& operator=(const _com_error& other) = default;
  virtual ~_com_error() {}

  HRESULT Error() const noexcept { return m_hresult; }
  WORD WCode() const noexcept {
    return (m_hresult >= (HRESULT)0x80040200 && m_hresult <= (HRESULT)0x8004FFFF) ? (WORD)(m_hresult - 0x80040200) : 0;
  }
  // The system's message for the code, or "Unknown error 0x…" as Windows words it when there is none.
  const char* ErrorMessage() const {
    if (m_message.empty()) {
      char* text = NULL;
      DWORD length =
          FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         NULL, (DWORD)m_hresult, 0, (LPSTR)&text, 0, NULL);
      if (length && text) {
        m_message.assign(text, length);
        while (!m_message.empty() && (m_message.back() == '\n' || m_message.back() == '\r')) m_message.pop_back();
      } else {
        char unknown[32];
        snprintf(unknown, sizeof unknown, "Unknown error 0x%0lX", (unsigned long)(DWORD)m_hresult);
        m_message = unknown;
      }
      if (text) LocalFree(text);
    }
    return m_message.c_str();
  }

 private:
  HRESULT m_hresult;
  mutable std::string m_message;
};

[[noreturn]] inline void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

#include "comip.h"
