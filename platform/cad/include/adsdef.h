// The list interface's value records: ads_name (two pointer-sized words, it holds an object id), ads_point and resbuf.
#pragma once

#include <cstdint>
#include "adesk.h"
#include "adscodes.h"

typedef double ads_real;
typedef ads_real ads_point[3];
typedef Adesk::LongPtr ads_name[2];
typedef ads_real ads_matrix[4][4];
typedef ads_real* ads_pointp;
typedef Adesk::LongPtr* ads_namep;

enum { X = 0, Y = 1, Z = 2, T = 3 };

#define PAUSE "\\"

struct ads_binary {
  short clen;  // length of the chunk in bytes
  char* buf;   // allocated with the host's allocator, freed by acutRelRb
};

union resval {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;     // 16 bits
  char* rstring;  // allocated with the host's allocator, freed by acutRelRb
  Adesk::LongPtr rlname[2];
  Adesk::LongPtr mnLongPtr;
  int32_t rlong;  // 32 bits, as on the original platform
  int64_t mnInt64;
  struct ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  struct resbuf* rbnext;
  short restype;
  union resval resval;
};
