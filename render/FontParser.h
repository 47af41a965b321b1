#pragma once

#include "base/String.h"

#include <vector>

namespace pr {

// One line of a "[ZEKFONT]" description, as the loader sees it.
struct FontLine {
    enum class Kind { Bitmap, Char, Other, Malformed };
    Kind kind = Kind::Other;
    // Bitmap: the image file named by the line.
    ph::string bitmap;
    // Char: the code and the glyph's rectangle and spacings.
    int code = 0;
    int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

// Reading font descriptions, line by line; nothing here touches graphics.
class FontParser {
public:
    // Splits at carriage returns and line feeds, skipping runs of them (no
    // empty lines); the text ends at its first NUL byte.
    static std::vector<ph::string> SplitLines(const ph::string& text);
    // Whether the first line is exactly "[ZEKFONT]".
    static bool IsHeader(const ph::string& line);
    // Classifies one line after the header. A Bitmap line without a file
    // name, or a Char line without a code (or above 255) or lacking one of
    // its six numbers, is Malformed and skipped by the loader.
    static FontLine ParseLine(const ph::string& line);
    // The glyph image's path: the font's name with everything after its
    // last "\\" (else its last "/", else the whole name) replaced by file.
    static ph::string ImagePath(const ph::string& fontName, const ph::string& file);
};

} // namespace pr
