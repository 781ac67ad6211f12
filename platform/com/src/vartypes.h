// What the VARIANT and SAFEARRAY sources ask about a VARTYPE: whether a VARIANT may hold it, and its value size.
#pragma once

#include <oleauto.h>

#include <cstddef>

// A VARIANT may hold the base types up to VT_UINT, alone or as VT_ARRAY or VT_BYREF of them (VT_VARIANT only so).
bool PfVariantTypeIsValid(VARTYPE vt);
// Bytes of one value of a base type, as a SAFEARRAY element or behind a VT_BYREF; 0 for a type that has none.
size_t PfVarValueSize(VARTYPE baseType);
