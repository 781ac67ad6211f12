// The storage object through which the provider hands out a BLOB: a read-only ISequentialStream over a copy.
#pragma once

#include <oledb.h>

#include <string>

// A new stream (one reference) over the bytes.
ISequentialStream* JetCreateBlobStream(std::string bytes);

// Reads a consumer's stream to its end, as the provider does for a BLOB being written.
HRESULT JetReadWholeStream(ISequentialStream* stream, std::string& bytes);
