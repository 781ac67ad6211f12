// The layer scheme reader: fuzzed text in the format of "图层管理.txt" read by CValmoLayerOpr, and every layer it
// names created in a drawing with the scheme's colour.
#include <dbapserv.h>

#include <cstdlib>

#include "FuzzScratch.h"
#include "ValmoLayerOpr.h"

namespace {

// The reader is the class's own; the fuzz target reaches it as a derived class would.
struct SchemeReader : CValmoLayerOpr {
  using CValmoLayerOpr::Init;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Write("scheme.txt", data, size);
  CLayerInfMap map(10);
  map.InitHashTable(17);
  SchemeReader::Init(map, scratch.WindowsFile("scheme.txt").c_str());

  AcDbDatabase drawing(true, true);
  POSITION position = map.GetStartPosition();
  while (position != NULL) {
    CString key;
    LAYER_INF inf;
    map.GetNextAssoc(position, key, inf);
    if (CValmoLayerOpr::CreateLayer(inf.strName, (unsigned short)inf.iColor, &drawing) == 1 &&
        !CValmoLayerOpr::CheckLayerExist(inf.strName, &drawing)) {
      fuzz::Finding("a layer created is not found");
    }
  }
  return 0;
}
