// A statement assembled from the SQL builders in one buffer of TW_SQL_TEXT_SIZE bytes: each part goes into the room
// left, and a part that does not fit marks the whole statement as failed. Internal to Hollis.
#pragma once

#include <cstring>

#include "TableSql.h"

class ValmoSqlText {
 public:
  ValmoSqlText() : m_nLength(0), m_bFailed(false) { m_szText[0] = '\0'; }

  char* Tail() { return m_szText + m_nLength; }
  int Room() const { return TW_SQL_TEXT_SIZE - m_nLength; }

  // Takes a builder's result (the length it wrote, or its failure) and returns the length added.
  int Add(int built) {
    if (built < 0) {
      m_bFailed = true;
      return 0;
    }
    m_nLength += built;
    return built;
  }

  // Appends text that the accessor writes itself, at most the given number of bytes of it.
  void AddText(const char* text, size_t maxBytes = (size_t)-1) {
    size_t length = 0;
    while (length < maxBytes && text[length]) ++length;
    if ((int)length >= Room()) {
      m_bFailed = true;
      return;
    }
    std::memcpy(Tail(), text, length);
    m_nLength += (int)length;
    m_szText[m_nLength] = '\0';
  }

  const char* Text() const { return m_szText; }
  bool Failed() const { return m_bFailed; }

 private:
  char m_szText[TW_SQL_TEXT_SIZE];
  int m_nLength;
  bool m_bFailed;
};
