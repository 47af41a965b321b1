#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "base/Vector.h"
#include "framework/gui/GUIControl.h"

#include <cstdint>

namespace pr {
class Animation;
}

namespace wf {

class TextField;

// A textured push button: one frame, or four frames stacked from the top
// (normal, over, pressed, disabled). Its caption and its hint (shown while
// the mouse is over the enabled button) are text-field children. It hits
// where its texture is opaque.
class Button : public GUIControl {
public:
    // Any other value is stored and cuts nothing.
    enum ButtonMode : int32_t { SingleFrame = 0, FourFrames = 1 };

    // A non-empty texture name sets the texture in four-frame mode.
    Button(const ph::string& name, const ph::string& textureName);
    ~Button() override;

    // Not retained for the caller.
    TextField* GetCaption() const { return caption.Get(); }
    TextField* GetHint() const { return hint.Get(); }
    ph::string GetTitle() const;
    void SetTitle(const ph::string& title);

    // A new one-frame animation of the texture; the mode is not applied again.
    void SetTexture(const ph::string& textureName);
    // Retained.
    void SetTexture(pr::Animation* animation);
    // Not retained for the caller.
    pr::Animation* GetTexture() const { return texture.Get(); }
    ButtonMode GetMode() const { return mode; }
    // Cuts the texture into one or four frames; the hot spot is a frame's centre.
    void SetMode(ButtonMode newMode);

    // Frame passes
    // Shows the hint and picks the frame, then the base update.
    bool Update(float dt) override;
    // Places the texture's corners through the world transform.
    bool UpdateTransform(int stamp) override;
    void Render() override;
    // On an opaque texel of the current frame; never without a texture.
    bool HitTest(float x, float y) override;

private:
    void HoldTexture(pr::Animation* animation);

    ButtonMode mode = SingleFrame;
    // Also children of the button.
    ph::Pointer<TextField> caption;
    ph::Pointer<TextField> hint;
    ph::Pointer<pr::Animation> texture;
    ph::Vec2 corners[4];
};

} // namespace wf
