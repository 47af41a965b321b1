#include "render/Font.h"

#include "base/Log.h"
#include "render/FontParser.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <cstdarg>
#include <cstdio>

namespace pr {

namespace {

const size_t formatBufferSize = 1024;

} // namespace

void Font::SpriteDeleter::operator()(Sprite* sprite) const
{
    sprite->Release();
}

Font::Font(const ph::string& descriptionFile)
    : name(descriptionFile)
{
    uint32_t size = 0;
    void* data = core->Res_ReadFile(name.c_str(), &size);
    if (!data)
        return;
    const ph::string text(static_cast<const char*>(data), size);
    core->Res_FreeData(data);
    Load(text);
}

Font::Font(Texture* texture_, const ph::string& description)
    : texture(texture_)
{
    Load(description);
}

Font::~Font()
{
    for (auto& letter : letters)
        letter.reset();
    texture.Reset();
}

void Font::Load(const ph::string& text)
{
    const std::vector<ph::string> lines = FontParser::SplitLines(text);
    const char* shownName = name.empty() ? "(in memory)" : name.c_str();
    if (lines.empty() || !FontParser::IsHeader(lines[0])) {
        core->System_WriteLog("Font %s has incorrect format.", shownName);
        PH_LOG(1, "Font " << shownName << " has incorrect format.");
        return;
    }
    int malformed = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const FontLine line = FontParser::ParseLine(lines[i]);
        // A malformed line no longer tells which kind it was, so the prefix is tested again here.
        // Once a texture is set, even a malformed Bitmap line is passed over uncounted.
        const bool bitmapLine = lines[i].compare(0, 6, "Bitmap") == 0;
        if (bitmapLine) {
            // Only the first image that loads counts.
            if (texture)
                continue;
            if (line.kind == FontLine::Kind::Malformed) {
                ++malformed;
                continue;
            }
            Renderer* renderer = Renderer::Current();
            Texture* loaded
                = renderer ? renderer->CreateTextureFromFile(FontParser::ImagePath(name, line.bitmap), false) : nullptr;
            // A failed image load ends the reading: glyphs from earlier lines stay, later lines
            // are dropped.
            if (!loaded)
                break;
            texture = ph::AdoptPointer(loaded);
            continue;
        }
        if (line.kind == FontLine::Kind::Malformed) {
            ++malformed;
            continue;
        }
        if (line.kind != FontLine::Kind::Char)
            continue;
        const float w = static_cast<float>(line.w), h = static_cast<float>(line.h);
        // ParseChar lets through codes 0 to 255 only, so the index fits. A repeated code replaces
        // the earlier sprite.
        letters[line.code].reset(
            new Sprite(texture.Get(), static_cast<float>(line.x), static_cast<float>(line.y), w, h));
        pre[line.code] = static_cast<float>(line.pre);
        post[line.code] = static_cast<float>(line.post);
        // The tallest glyph sets the line height, which the layout uses to step between lines.
        if (h > height)
            height = h;
    }
    if (malformed > 0)
        PH_LOG(1, "Font " << shownName << " is malformed: " << malformed << " lines skipped.");
}

FontMetrics Font::Metrics() const
{
    FontMetrics m;
    for (int c = 0; c < 256; ++c) {
        if (!letters[c])
            continue;
        m.glyphs[c].present = true;
        m.glyphs[c].w = letters[c]->GetWidth();
        m.glyphs[c].pre = pre[c];
        m.glyphs[c].post = post[c];
    }
    m.height = height;
    m.scale = scale;
    m.proportion = proportion;
    m.tracking = tracking;
    m.spacing = spacing;
    return m;
}

float Font::MeasureWidth(const ph::string& text, bool allLines) const
{
    return FontLayout::MeasureWidth(Metrics(), text, allLines);
}

void Font::DrawText(float x, float y, int alignment, const ph::string& text)
{
    // Place returns only codes marked present in the metrics, so the sprite looked up here exists.
    for (const GlyphPlacement& p : FontLayout::Place(Metrics(), x, y, alignment, text)) {
        // Glyphs read before a failed image load draw untextured.
        letters[p.glyph]->DrawTransformed(p.x, p.y, rotation, scale * proportion, scale);
    }
}

void Font::DrawFormat(float x, float y, int alignment, const char* format, ...)
{
    char buffer[formatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawText(x, y, alignment, buffer);
}

void Font::DrawFormatInBox(float x, float y, float w, float h, int alignment, const char* format, ...)
{
    char buffer[formatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawWrapped(x, y, w, h, alignment, buffer);
}

void Font::DrawWrapped(float x, float y, float w, float h, int alignment, const char* text)
{
    const FontMetrics m = Metrics();
    ph::string wrapped = text;
    const int breaks = FontLayout::Wrap(m, wrapped, w);
    FontLayout::AlignInBox(m, breaks, w, h, alignment, x, y);
    DrawText(x, y, alignment, wrapped);
}

void Font::SetColor(uint32_t argb)
{
    colour = argb;
    for (auto& letter : letters) {
        if (letter)
            letter->SetColorValue(argb);
    }
}

} // namespace pr
