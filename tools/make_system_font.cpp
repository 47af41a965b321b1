// Renders the built-in "SystemFont": a 512 x 512 glyph picture (PNG, white
// with the coverage in alpha) and its "[ZEKFONT]" table for the Windows-1252
// codes 32-255, written as a C++ source file. Run through make_system_font.sh.
//
//   make_system_font <font.ttf> <output.cpp>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

#include "platform/input/Windows1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int imageSize = 512;
const int cellHeight = 32;
const int rowPitch = 33;
const int firstRowY = 1;
// Every glyph gets a one-pixel margin on both sides, which the table's
// pre and post spacings of -1 take back when drawing.
const int margin = 1;

// Unicode code point of a Windows-1252 code; 0 when the code has none.
int CodePointFor(int code)
{
    if (code == 127)
        return 0;
    return static_cast<int>(platform::Windows1252CodePoint(static_cast<unsigned char>(code)));
}

// Writes one line of the table as the font description expects it:
// printable ASCII quoted, everything else as a hexadecimal code.
std::string CharLine(int code, int x, int y, int w, int h)
{
    char head[32];
    if (code < 127)
        std::snprintf(head, sizeof head, "Char = \"%c\"", code);
    else
        std::snprintf(head, sizeof head, "Char = %X", code);
    char line[96];
    std::snprintf(line, sizeof line, "%s, %d, %d, %d, %d, -1, -1", head, x, y, w, h);
    return line;
}

std::string CString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\\n\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output.cpp>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "cannot read font %s\n", argv[1]);
        return 1;
    }

    int glyphs[256] = {};
    for (int code = 32; code < 256; ++code) {
        const int cp = CodePointFor(code);
        // Codes without a character show the font's missing-glyph box.
        glyphs[code] = cp ? stbtt_FindGlyphIndex(&font, cp) : 0;
    }

    // The largest pixel height at which every glyph fits the 32-pixel cell.
    float scale = 0;
    int baseline = 0;
    for (float pixels = cellHeight; pixels > 8; pixels -= 0.5f) {
        scale = stbtt_ScaleForPixelHeight(&font, pixels);
        int above = 0, below = 0;
        for (int code = 32; code < 256; ++code) {
            int x0, y0, x1, y1;
            stbtt_GetGlyphBitmapBox(&font, glyphs[code], scale, scale, &x0, &y0, &x1, &y1);
            if (x1 > x0) {
                above = std::max(above, -y0);
                below = std::max(below, y1);
            }
        }
        if (above + below <= cellHeight) {
            baseline = above;
            break;
        }
    }

    std::vector<unsigned char> pixels(imageSize * imageSize * 2, 0);
    for (size_t i = 0; i < pixels.size(); i += 2)
        pixels[i] = 255;
    std::ostringstream table;
    table << CString("[ZEKFONT]") << "\n";
    int x = 1, y = firstRowY;
    for (int code = 32; code < 256; ++code) {
        int advance, lsb;
        stbtt_GetGlyphHMetrics(&font, glyphs[code], &advance, &lsb);
        const int w = static_cast<int>(std::lround(advance * scale)) + 2 * margin;
        if (x + w > imageSize) {
            x = 1;
            y += rowPitch;
        }
        if (y + cellHeight > imageSize) {
            std::fprintf(stderr, "glyphs do not fit the picture\n");
            return 1;
        }
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&font, glyphs[code], scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            const int gw = x1 - x0, gh = y1 - y0;
            std::vector<unsigned char> glyph(gw * gh);
            stbtt_MakeGlyphBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, glyphs[code]);
            for (int gy = 0; gy < gh; ++gy) {
                for (int gx = 0; gx < gw; ++gx) {
                    const int px = x + margin + x0 + gx;
                    const int py = y + baseline + y0 + gy;
                    // Overhangs beyond the cell are cut so neighbours stay clean.
                    if (px < x || px >= x + w || py < y || py >= y + cellHeight)
                        continue;
                    pixels[(py * imageSize + px) * 2 + 1] = glyph[gy * gw + gx];
                }
            }
        }
        table << CString(CharLine(code, x, y, w, cellHeight)) << "\n";
        x += w + 1;
    }

    stbi_write_png_compression_level = 9;
    int pngSize = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels.data(), imageSize * 2, imageSize, imageSize, 2, &pngSize);
    if (!png) {
        std::fprintf(stderr, "cannot encode the picture\n");
        return 1;
    }

    std::ofstream out(argv[2], std::ios::binary);
    out << "// Generated by tools/make_system_font.sh from DejaVu Sans; do not edit.\n"
        << "#include \"render/SystemFontData.h\"\n\n"
        << "namespace pr {\n\n"
        << "const unsigned char systemFontImage[] = {\n";
    for (int i = 0; i < pngSize; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", png[i]);
        out << (i % 16 ? " " : "    ") << hex << (i % 16 == 15 || i + 1 == pngSize ? "\n" : "");
    }
    STBIW_FREE(png);
    out << "};\n"
        << "const size_t systemFontImageSize = sizeof(systemFontImage);\n\n"
        << "const char* const systemFontDescription =\n"
        << table.str() << "    ;\n\n"
        << "} // namespace pr\n";
    return out ? 0 : 1;
}
