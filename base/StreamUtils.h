#pragma once

#include "base/IInputStream.h"
#include "base/String.h"

namespace ph {

// Reads a 32-bit little-endian length and that many bytes; the text is the
// bytes up to the first NUL. False (text unchanged) when the length is 0,
// exceeds what remains, or the bytes cannot be read.
bool ReadSizedString(IInputStream* stream, string& text);
// Reads one line ended by LF, CR LF or CR (not included); the last line may
// lack an end. False when nothing was left to read.
bool ReadLine(IInputStream* stream, string& line);

} // namespace ph
