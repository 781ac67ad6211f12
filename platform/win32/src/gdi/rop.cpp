// Raster operations on 24-bit pixels: the 256 ternary operations of the blits and the 16 binary ones of the pens.
#include "raster.h"

namespace pf {

// A ternary operation's code is a truth table: bit (P << 2 | S << 1 | D) of the code's third byte gives the result
// for those pattern, source and destination bits. The common codes take a short way.
uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result;
  switch (rop >> 16 & 0xFF) {
    case 0xCC:
      result = s;
      break;  // SRCCOPY
    case 0xEE:
      result = s | d;
      break;  // SRCPAINT
    case 0x88:
      result = s & d;
      break;  // SRCAND
    case 0x66:
      result = s ^ d;
      break;  // SRCINVERT
    case 0x44:
      result = s & ~d;
      break;  // SRCERASE
    case 0x33:
      result = ~s;
      break;  // NOTSRCCOPY
    case 0x11:
      result = ~(s | d);
      break;  // NOTSRCERASE
    case 0xC0:
      result = p & s;
      break;  // MERGECOPY
    case 0xBB:
      result = ~s | d;
      break;  // MERGEPAINT
    case 0xF0:
      result = p;
      break;  // PATCOPY
    case 0xFB:
      result = p | ~s | d;
      break;  // PATPAINT
    case 0x5A:
      result = p ^ d;
      break;  // PATINVERT
    case 0x55:
      result = ~d;
      break;  // DSTINVERT
    case 0x00:
      result = 0;
      break;  // BLACKNESS
    case 0xFF:
      result = 0xFFFFFF;
      break;  // WHITENESS
    default: {
      unsigned table = rop >> 16 & 0xFF;
      result = 0;
      for (unsigned i = 0; i < 8; ++i) {
        if (!(table >> i & 1)) continue;
        uint32_t term = (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
        result |= term;
      }
    }
  }
  return result & 0xFFFFFF;
}

// The sixteen mixes of pen and destination that SetROP2 chooses.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  switch (rop2) {
    case R2_BLACK:
      return 0;
    case R2_NOTMERGEPEN:
      return ~(p | d) & 0xFFFFFF;
    case R2_MASKNOTPEN:
      return ~p & d & 0xFFFFFF;
    case R2_NOTCOPYPEN:
      return ~p & 0xFFFFFF;
    case R2_MASKPENNOT:
      return p & ~d & 0xFFFFFF;
    case R2_NOT:
      return ~d & 0xFFFFFF;
    case R2_XORPEN:
      return (p ^ d) & 0xFFFFFF;
    case R2_NOTMASKPEN:
      return ~(p & d) & 0xFFFFFF;
    case R2_MASKPEN:
      return p & d;
    case R2_NOTXORPEN:
      return ~(p ^ d) & 0xFFFFFF;
    case R2_NOP:
      return d;
    case R2_MERGENOTPEN:
      return (~p | d) & 0xFFFFFF;
    case R2_MERGEPENNOT:
      return (p | ~d) & 0xFFFFFF;
    case R2_MERGEPEN:
      return p | d;
    case R2_WHITE:
      return 0xFFFFFF;
    default:
      return p;
  }
}

bool RopUsesSource(DWORD rop) {
  unsigned table = rop >> 16 & 0xFF;
  return ((table >> 2) & 0x33) != (table & 0x33);
}

bool RopUsesPattern(DWORD rop) {
  unsigned table = rop >> 16 & 0xFF;
  return ((table >> 4) & 0x0F) != (table & 0x0F);
}

}  // namespace pf
