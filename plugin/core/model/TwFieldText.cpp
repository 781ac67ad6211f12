// Copying texts into the fixed text fields of the code-table records.
#include "TwFieldText.h"

#include <mbstring.h>

#include <cstring>

void copyFieldText(char* field, int size, const char* text) {
  if (size <= 0) return;
  int kept = 0;
  if (text) {
    while (text[kept]) {
      const int width = _ismbblead((unsigned char)text[kept]) ? 2 : 1;
      // A lead byte without its second byte (a text cut before) is dropped too.
      if (width == 2 && !text[kept + 1]) break;
      if (kept + width > size - 1) break;
      kept += width;
    }
    memcpy(field, text, kept);
  }
  field[kept] = '\0';
}
