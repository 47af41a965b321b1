#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "base/Vector.h"
#include "framework/gui/ProgressBar.h"
#include "framework/tree/Invocation.h"

#include <cstdint>

namespace wf {

// A progress bar whose value the player drags with a knob, horizontally or
// vertically, through the application's drag capture. The action fires at
// the end of every drag and, when continuous, at every move.
class Slider : public ProgressBar {
public:
    Slider();
    // Ends its own drag without calling back.
    ~Slider() override;

    bool IsHorizontal() const { return (sliderFlags & HorizontalFlag) != 0; }
    void SetHorizontal(bool horizontal) { SetFlag(HorizontalFlag, horizontal); }
    bool IsContinuous() const { return (sliderFlags & ContinuousFlag) != 0; }
    void SetContinuous(bool continuous) { SetFlag(ContinuousFlag, continuous); }
    bool IsDragging() const { return (sliderFlags & DraggingFlag) != 0; }

    // Layout pixels along the track.
    int GetKnobSize() const { return knobSize; }
    void SetKnobSize(int size) { knobSize = size; }
    void SetBackgroundTexture(const ph::string& textureName) { ProgressBar::SetBackgroundTexture(textureName); }
    // Not retained for the caller.
    pr::Animation* GetKnobTexture() const { return knobTexture.Get(); }
    void SetKnobTexture(const ph::string& textureName);
    // Retained.
    void SetKnobTexture(pr::Animation* animation);

    // The knob's centre for the current value.
    ph::Vec2 GetKnobPosition() const;

    void Render() override;

    // Starts a drag on an enabled slider.
    bool LeftMouseDown(InputEvent* event) override;

private:
    enum : uint32_t {
        HorizontalFlag = 1u << 0,
        ContinuousFlag = 1u << 1,
        DraggingFlag = 1u << 2,
    };

    void SetFlag(uint32_t flag, bool on);
    void DragMoved(ph::Vec2 point);
    void DragEnded(ph::Vec2 point);

    uint32_t sliderFlags = HorizontalFlag;
    int32_t knobSize = 0;
    ph::Pointer<pr::Animation> knobTexture;
    // The application holds them while the drag runs.
    InvocationArg<ph::Vec2>* dragEnd = nullptr;
};

} // namespace wf
