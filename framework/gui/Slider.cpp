/*
 * Turns a mouse press into a drag captured by the application, whose callbacks set the value and
 * fire the action. LeftMouseDown hands over the move and end callbacks; DragMoved maps the point
 * to a value, and DragEnded closes the drag. The knob drawing and the drag mapping are inverses
 * and must change together.
 */
#include "framework/gui/Slider.h"

#include "base/AutoreleasePool.h"
#include "base/Bits.h"
#include "framework/app/Application.h"
#include "render/Animation.h"

namespace wf {

Slider::Slider() = default;

Slider::~Slider()
{
    // The application may still hold callbacks aimed at this slider; the end callback tells it
    // which drag to cancel.
    if (IsDragging())
        if (Application* app = Application::GetCurrent())
            app->CancelDrag(dragEnd);
    knobTexture.Reset();
}

void Slider::SetKnobTexture(const ph::string& textureName)
{
    knobTexture = ph::AdoptPointer(new pr::Animation(textureName));
}

void Slider::SetKnobTexture(pr::Animation* animation)
{
    knobTexture = animation;
}

ph::Vec2 Slider::GetKnobPosition() const
{
    const ph::Rect r = GetWorldRect();
    const float k = static_cast<float>(knobSize);
    const float v = GetValue();
    // The centre stays half a knob inside each end: width 200, knob 20 and value 0.5 give 10 + 0.5
    // * 180 = 100.
    if (IsHorizontal())
        return ph::Vec2(r.minX() + k / 2 + v * (r.width() - k), r.minY() + r.height() / 2);
    return ph::Vec2(r.minX() + r.width() / 2, r.minY() + k / 2 + v * (r.height() - k));
}

void Slider::Render()
{
    BeginClip();
    const float o = GetEffectiveOpacity();
    RenderBar(GetWorldRect(), o);
    if (knobTexture) {
        const ph::Vec2 knob = GetKnobPosition();
        knobTexture->DrawFaded(knob.x, knob.y, o);
    }
    EndClip();
}

bool Slider::LeftMouseDown(InputEvent*)
{
    Application* app = Application::GetCurrent();
    // The base handler is not called, so the pressed flag stays clear and the base release handler
    // fires no extra action.
    if (!IsEnabled() || !app || app->IsDragging())
        return true;
    SetFlag(DraggingFlag, true);
    auto* move = ph::Autorelease(new InvocationImplArg<Slider, ph::Vec2>(this, &Slider::DragMoved));
    auto* end = ph::Autorelease(new InvocationImplArg<Slider, ph::Vec2>(this, &Slider::DragEnded));
    dragEnd = end;
    app->BeginDrag(move, end);
    return true;
}

void Slider::DragMoved(ph::Vec2 p)
{
    const ph::Rect r = GetWorldRect();
    const float k = static_cast<float>(knobSize);
    const float track = IsHorizontal() ? r.width() - k : r.height() - k;
    // A track without length has no position along it.
    if (track > 0) {
        const float along = IsHorizontal() ? p.x - r.minX() : p.y - r.minY();
        // Inverse of GetKnobPosition: (100 - 10) / 180 = 0.5. Points beyond the ends are clamped
        // by SetValue.
        SetValue((along - k / 2) / track);
    } else {
        SetValue(0);
    }
    if (IsContinuous())
        FireAction();
}

void Slider::DragEnded(ph::Vec2)
{
    // The drag state is cleared first, so the action sees the drag as over and may drop the slider
    // without a cancel.
    SetFlag(DraggingFlag, false);
    dragEnd = nullptr;
    FireAction();
}

void Slider::SetFlag(uint32_t flag, bool on)
{
    ph::SetBits(sliderFlags, flag, on);
}

} // namespace wf
