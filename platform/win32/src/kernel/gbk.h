// Byte classes of GBK (code page 936), shared by every text walk of the library: a lead byte and the trail byte
// after it form one character, and a trail byte may look like '\' or a letter.
#pragma once

namespace pf {

inline bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace pf
