#pragma once

#include <cstddef>

namespace pr {

// The built-in "SystemFont", made by tools/make_system_font.sh.
// Glyph picture: a 512 x 512 PNG, white with the glyph coverage in alpha.
extern const unsigned char systemFontImage[];
extern const size_t systemFontImageSize;
// Its "[ZEKFONT]" description: one Char line per code 32-255, no Bitmap line.
extern const char* const systemFontDescription;

} // namespace pr
