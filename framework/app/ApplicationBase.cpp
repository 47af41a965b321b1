/*
 * Keeps the title, size and scale settings that the platform and frame code read, and gives back
 * the renderer when the application ends.
 */
#include "framework/app/ApplicationBase.h"

#include "base/Bits.h"
#include "base/Log.h"
#include "enginecore/ZEK_Impl.h"
#include "render/Renderer.h"

namespace wf {

namespace {

const int32_t kLargestScreenSide = 16384;

} // namespace

ApplicationBase::ApplicationBase() = default;

ApplicationBase::~ApplicationBase()
{
    if (renderer) {
        renderer->Release();
        renderer = nullptr;
    }
    PH_LOG(2, "Application: " << title << " exiting.");
}

bool ApplicationBase::IsExitAllowed()
{
    return true;
}

void ApplicationBase::UpdateWindowTitle()
{
    if (ZEK_Impl* core = ZEK_Impl::Instance())
        core->System_SetText(Text_Title, (title + " " + titleSuffix).c_str());
}

void ApplicationBase::SetRequestedSize(int32_t width, int32_t height)
{
    // One bad side replaces the whole size: 0 x 600 becomes 1024 x 768, while a side of exactly
    // 16384 is still accepted.
    if (width <= 0 || height <= 0 || width > kLargestScreenSide || height > kLargestScreenSide) {
        PH_LOG(1, "Screen size " << width << " x " << height << " is not usable; using 1024 x 768.");
        width = 1024;
        height = 768;
    }
    requestedWidth = width;
    requestedHeight = height;
}

void ApplicationBase::SetScale(float x, float y)
{
    scaleX = x;
    scaleY = y;
    // Setting both factors back to 1 clears the flag, and the frame code then skips its scaling.
    ph::SetBits(flags, ScaledFlag, x != 1.0f || y != 1.0f);
}

} // namespace wf
