#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/gui/GUIControl.h"

namespace pr {
class Animation;
}

namespace wf {

// A value from 0 to 1 shown as a fill stretched over the left part of the
// rect inside its margins, with the background drawn over the fill.
class ProgressBar : public GUIControl {
public:
    ProgressBar();
    ~ProgressBar() override;

    float GetValue() const { return value; }
    // Clamped to 0..1.
    void SetValue(float newValue);
    void SetProgress(float newValue) { SetValue(newValue); }

    // Totals over both sides
    float GetVerticalMargin() const { return verticalMargin; }
    void SetVerticalMargin(float margin) { verticalMargin = margin; }
    float GetHorizontalMargin() const { return horizontalMargin; }
    void SetHorizontalMargin(float margin) { horizontalMargin = margin; }

    // New one-frame animations of the textures.
    void SetBackgroundTexture(const ph::string& textureName);
    void SetProgressTexture(const ph::string& textureName);

    void Render() override;

protected:
    // The fill and the background, without clipping.
    void RenderBar(const ph::Rect& worldRect, float opacity);

private:
    float value = 0;
    float verticalMargin = 0;
    float horizontalMargin = 0;
    ph::Pointer<pr::Animation> background;
    ph::Pointer<pr::Animation> progressTexture;
};

} // namespace wf
