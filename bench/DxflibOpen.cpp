// The peer process of the opening benchmark: dxflib reads the DXF file named on the command line, keeping what it
// reads, and the program ends. Prints the number of entities; exit 1 when the file cannot be read.
#include <cstdio>

#include "DxflibKeeper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.dxf\n", argv[0]);
    return 2;
  }
  DxflibKeeper keeper;
  if (!keeper.read(argv[1])) return 1;
  std::printf("%zu\n", keeper.entities());
  return 0;
}
