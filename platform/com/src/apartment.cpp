// Per-thread COM initialisation: a count of CoInitialize calls and the threading model chosen by the first one.
#include <objbase.h>

#include "apartment.h"

namespace {

struct ThreadApartment {
  int initCount = 0;
  DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadApartment currentApartment;

DWORD ThreadingModel(DWORD coInit) { return coInit & COINIT_APARTMENTTHREADED; }

}  // namespace

bool PfComIsInitialized() { return currentApartment.initCount > 0; }

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  ThreadApartment& apartment = currentApartment;
  if (apartment.initCount == 0) {
    apartment.model = ThreadingModel(dwCoInit);
    apartment.initCount = 1;
    return S_OK;
  }
  if (apartment.model != ThreadingModel(dwCoInit)) return RPC_E_CHANGED_MODE;
  ++apartment.initCount;
  return S_FALSE;
}

void CoUninitialize() {
  // An unbalanced call is ignored, as on Windows.
  if (currentApartment.initCount > 0) --currentApartment.initCount;
}
