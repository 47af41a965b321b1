/*
 * Ties hovering, suspension and event-driven detaching to the GUI element, and holds the colour
 * and quad helpers for drawing. The mouse entry and exit pass through HoverCursor before the base
 * class sees them.
 */
#include "game/gui/KestinGUIElement.h"

#include "base/AutoreleasePool.h"
#include "enginecore/CoreReference.h"
#include "framework/tree/InputEvent.h"
#include "game/effects/GUIEffect.h"
#include "game/tasks/Event.h"

#include <algorithm>

const char* const KestinGUIElement::detachEvent = "NodeEvent.Detach";

KestinGUIElement::KestinGUIElement() = default;

KestinGUIElement::~KestinGUIElement() = default;

void KestinGUIElement::SetCursorName(const ph::string& name)
{
    // Stored first, because the entry run by Reapply reads the new name from here.
    cursorName = name;
    hoverCursor.Reapply([this] {
        // Through the virtual operation, so a subclass's entry runs too.
        wf::InputEvent event(0, 0, wf::InputEvent::MouseMove, 0, -1, -1, 0);
        MouseEnter(&event);
    });
}

void KestinGUIElement::SetEffect(const ph::string& eventType, GUIEffect* effect)
{
    addEventListener(eventType, effect);
}

void KestinGUIElement::DetachWithEvent()
{
    // Listeners or the removal from the parent may release the last other reference while this
    // method still runs.
    ph::Pointer<KestinGUIElement> keep(this);
    Event* event = ph::Autorelease(new Event(detachEvent));
    if (dispatchEvent(event))
        return;
    MarkDead();
    if (Parent())
        Parent()->Remove(this);
}

bool KestinGUIElement::HitTest(float x, float y)
{
    if (suspended)
        return false;
    return wf::GUIElement::HitTest(x, y);
}

bool KestinGUIElement::MouseEnter(wf::InputEvent* event)
{
    hoverCursor.Enter(cursorName);
    return wf::GUIElement::MouseEnter(event);
}

bool KestinGUIElement::MouseExit(wf::InputEvent* event)
{
    hoverCursor.Exit();
    return wf::GUIElement::MouseExit(event);
}

uint32_t MakeGUIColor(int a, int r, int g, int b)
{
    // The casts come before the multiplications, as an alpha of 255 in the top byte would overflow
    // a signed int. A blue of 256 carries into green: (255, 0, 0, 256) gives 0xFF000100.
    auto u = [](int v) { return static_cast<uint32_t>(v); };
    return ((u(a) * 256u + u(r)) * 256u + u(g)) * 256u + u(b);
}

uint32_t FadeGUIColor(uint32_t argb, float opacity)
{
    // Clamping keeps the alpha within its byte: 0x80FFFFFF at opacity 0.5 has alpha 128 x 0.5 = 64
    // and becomes 0x40FFFFFF.
    const float alpha = static_cast<float>(argb >> 24) * std::min(1.0f, std::max(0.0f, opacity));
    return (static_cast<uint32_t>(alpha) << 24) | (argb & 0x00FFFFFFu);
}

// The quad is taken by value, so the caller's own keeps its corners and colours.
void KestinGUIElement::DrawStretched(GfxQuad quad, const ph::Rect& bounds, uint32_t argb)
{
    const float xs[4] = { bounds.minX(), bounds.maxX(), bounds.maxX(), bounds.minX() };
    const float ys[4] = { bounds.minY(), bounds.minY(), bounds.maxY(), bounds.maxY() };
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].colour = argb;
    }
    CoreReference core;
    core->Gfx_DrawLayeredQuad(&quad);
}
