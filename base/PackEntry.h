#pragma once

#include "base/Data.h"
#include "base/String.h"

namespace ph {

// Reads one whole entry of an open minizip archive. "\\" in the name reads
// as "/", and names are compared ignoring ASCII case. Null when the entry is
// missing, cannot be read with the password (ZipCrypto), reads short or
// fails its CRC; an empty entry gives data of 0 elements. The caller owns
// the one reference.
Data<char>* ReadPackEntry(void* archive, const string& name, const string& password);

} // namespace ph
