#pragma once

#include "base/String.h"

// Reading the link files below the data root.
// The line (0-based) of the text file, without blanks and CR at its ends;
// false when the file is missing (logged by the file system) or shorter.
bool ReadLinkLine(const ph::string& file, int line, ph::string* text);
// The play address: line 1 of "play.url" with the first "URL=" removed;
// false without "URL=" or when line 0 cannot be read.
bool ReadPlayAddress(const ph::string& file, ph::string* address);
