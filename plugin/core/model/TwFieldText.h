// Copying texts into the fixed text fields of the code-table records.
#pragma once

// Copies text into a field of size bytes: at most size - 1 bytes, cut before a double-byte character that would not
// fit whole, always terminated.
void copyFieldText(char* field, int size, const char* text);
