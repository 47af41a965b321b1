#pragma once

#include "base/String.h"

#include <cstdint>
#include <vector>

namespace ph {

// Text
// Number of line feeds plus one.
int CountLines(const string& text);
// Reverses the bytes in place.
void ReverseString(string& text);
// Same length and equal byte by byte with ASCII letters folded to lower case.
bool EqualsNoCase(const string& a, const string& b);
// Segments between the delimiters, empty segments kept; an empty delimiter gives
// the whole text as one segment.
std::vector<string> ExplodeString(const string& text, const string& delimiter);
// printf-style formatting; the result is cut at 1023 characters.
string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hexadecimal
// A hexadecimal number after leading white space, either letter case; 0 when
// there is none or it does not fit in 32 bits.
uint32_t ParseHex(const string& text);
// Exactly 8 upper-case digits, zero-filled.
string FormatHex(uint32_t value);

// Paths
// Text after the last "." of the whole path; empty when there is none.
string PathExtension(const string& path);
// Last component without its extension; a trailing "/" is ignored.
string PathBaseName(const string& path);
// Everything before the last "/" (a trailing "/" ignored); empty without one.
string PathDirectory(const string& path);
// Replaces every "\\" by "/" in place.
void NormalizeSlashes(string& path);
// A relative name ("/" or "\\" between parts) that stays inside the folder
// it is taken from: not absolute, no drive, no ".." that climbs above it.
bool StaysInside(const string& relativeName);

} // namespace ph
