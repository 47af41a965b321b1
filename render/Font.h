#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/String.h"
#include "enginecore/CoreReference.h"
#include "render/FontLayout.h"

#include <cstdint>
#include <memory>

class ZEK;

namespace pr {

class Sprite;
class Texture;

// 8-bit text drawn with glyphs cut from one texture, described by a
// "[ZEKFONT]" file. A font that failed to load has no glyphs and draws nothing.
class Font : public ph::RefCounter {
public:
    // Lifetime
    // Loads the description file (through the engine core's resource reading).
    explicit Font(const ph::string& descriptionFile);
    // Loads a description text in memory whose glyphs use the texture.
    Font(Texture* texture, const ph::string& description);
    ~Font() override;

    // Drawing
    // Alignment bits 0-1: 1 right, 2 centre, else left.
    void DrawText(float x, float y, int alignment, const ph::string& text);
    // printf-style text, at most 1023 characters.
    void DrawFormat(float x, float y, int alignment, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Word-wrapped into the box; alignment bits 2-3: 4 bottom, 8 middle, else top.
    void DrawFormatInBox(float x, float y, float w, float h, int alignment, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // Width of the first line, or of the widest line when allLines is set.
    float MeasureWidth(const ph::string& text, bool allLines) const;
    // Sets colour and every glyph's four corners.
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return colour; }

    // The glyph sprite of a code; null when the font has none.
    Sprite* GetLetter(unsigned char code) const { return letters[code].get(); }
    Texture* GetTexture() const { return texture.Get(); }
    // The name the font was loaded from ("" for a text in memory).
    const ph::string& GetName() const { return name; }

    // Settings users read and write directly.
    float height = 0;
    float scale = 1;
    float proportion = 1;
    float rotation = 0;
    float tracking = 0;
    float spacing = 1;
    float z = 0.5f;
    int blend = 2;

private:
    struct SpriteDeleter {
        void operator()(Sprite* sprite) const;
    };

    void Load(const ph::string& text);
    FontMetrics Metrics() const;
    void DrawWrapped(float x, float y, float w, float h, int alignment, const char* text);

    ph::string name;
    ph::Pointer<Texture> texture;
    std::unique_ptr<Sprite, SpriteDeleter> letters[256];
    float pre[256] = {};
    float post[256] = {};
    uint32_t colour = 0xFFFFFFFF;
    CoreReference core;
};

} // namespace pr
