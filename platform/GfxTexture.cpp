/*
 * Accepts two pixel formats as lockable, A8R8G8B8 and X8R8G8B8, and rejects the rest.
 */
#include "platform/GfxTexture.h"

namespace platform {

bool IsLockableFormat(PixelFormat format)
{
    return format == PixelFormat::A8R8G8B8 || format == PixelFormat::X8R8G8B8;
}

} // namespace platform
