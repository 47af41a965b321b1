#include "render/Animation.h"

#include "render/Texture.h"

#include <cstdint>

namespace pr {

namespace {

// A frame width in whole pixels; NaN and sizes beyond int give 0 (the
// first cell) or the largest int, never an undefined conversion.
int WholePixels(float width)
{
    if (!(width >= 1))
        return 0;
    if (width >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int>(width);
}

} // namespace

Animation::Animation(int frames, Texture* texture, float framesPerSecond, float x, float y, float w, float h)
    : Sprite(texture, x, y, w, h)
{
    timeline.SetFrames(frames);
    // Made with rate 0 (or a refused one) it shows one frame a second.
    if (framesPerSecond == 0 || !timeline.SetSpeed(framesPerSecond))
        timeline.secondsPerFrame = 1;
    SetHotSpot(w * 0.5f, h * 0.5f);
    SetFrame(0);
}

Animation::Animation(const ph::string& textureName)
    : Sprite(textureName)
{
}

void Animation::Play()
{
    SetFrame(timeline.Play());
}

void Animation::SetMode(int mode)
{
    SetFrame(timeline.SetMode(mode));
}

void Animation::Rewind(bool toEnd)
{
    SetFrame(toEnd ? timeline.frames - 1 : 0);
}

void Animation::Advance(float seconds)
{
    const int f = timeline.Advance(seconds, frame);
    if (f != frame)
        SetFrame(f);
}

void Animation::SetFrame(int n)
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    frame = timeline.Wrap(n);
    int column = 0, row = 0;
    AnimationTimeline::Cell(frame, texture->GetImageWidth(), WholePixels(GetWidth()), column, row);
    const float w = GetWidth(), h = GetHeight();
    const float left = (column * w + RectX()) / TextureWidth();
    const float top = (row * h + RectY()) / TextureHeight();
    SetCoordinates(left, top, left + w / TextureWidth(), top + h / TextureHeight());
}

void Animation::SetTextureRect(float x, float y, float w, float h)
{
    Sprite::SetTextureRect(x, y, w, h);
    // Re-applies the current frame; one not yet set (-1) selects the last.
    SetFrame(frame);
}

} // namespace pr
