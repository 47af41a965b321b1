#pragma once

#include <cstdint>

class ZEK;

namespace pr {

// Starts each rendered frame on the engine core and carries the render
// scale between the layout size and the back buffer.
class RenderContext {
public:
    RenderContext() = default;
    virtual ~RenderContext() = default;

    // Frame
    // Counts the frame (1..1000), takes the frame's engine-core reference and
    // begins the scene, cleared to the clear colour. False when it did not begin.
    bool BeginFrame();
    // The reference BeginFrame took; null when none is held.
    static ZEK* FrameCore();
    // Drops the frame's reference; call once per frame, begun or not.
    static void EndFrame();

    // Clipping, in layout pixels
    // Clips to the rectangle scaled to the back buffer; an empty one draws nothing.
    void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The whole target again.
    void ResetClipRect();

    // Access
    int32_t GetFrameCounter() const { return frameCounter; }
    uint32_t GetClearColor() const { return clearColor; }
    void SetClearColor(uint32_t argb) { clearColor = argb; }
    float GetRenderScaleX() const { return renderScaleX; }
    float GetRenderScaleY() const { return renderScaleY; }
    void SetRenderScale(float x, float y)
    {
        renderScaleX = x;
        renderScaleY = y;
    }

private:
    int32_t frameCounter = 0;
    uint32_t clearColor = 0xFF000000;
    float renderScaleX = 1.0f;
    float renderScaleY = 1.0f;
};

} // namespace pr
