/*
 * Checks a lock request against the texture's state and size, then records the lock and returns a
 * pointer into the CPU copy.
 */
#include "platform/graphics/GfxTexture.h"

#include <cstddef>

namespace platform {

bool IsLockableFormat(PixelFormat format)
{
    return format == PixelFormat::A8R8G8B8 || format == PixelFormat::X8R8G8B8;
}

uint8_t* LockTexturePixels(GfxTexture* t, int x, int y, int w, int h, bool readOnly)
{
    // Subtracting w from width, instead of adding it to x, avoids integer overflow.
    if (!t || t->locked || !IsLockableFormat(t->format) || t->pixels.empty() || x < 0 || y < 0 || w <= 0 || h <= 0
        || x > t->width - w || y > t->height - h)
        return nullptr;
    t->locked = true;
    t->lockReadOnly = readOnly;
    return t->pixels.data() + (std::size_t(y) * t->width + x) * 4;
}

} // namespace platform
