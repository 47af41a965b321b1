#pragma once

#include "base/Rect.h"
#include "base/String.h"
#include "enginecore/ZEK.h"
#include "framework/gui/GUIElement.h"
#include "game/gui/HoverCursor.h"
#include "game/tasks/EventDispatcher.h"

#include <cstdint>

class GUIEffect;

// The base of the game's interface elements (button, label, panel): a GUI
// element that is also an event dispatcher, so effects hang on it for named
// events. It shows a named cursor while hovered, can be suspended (its hit
// test then fails) and can detach itself through a cancellable event.
class KestinGUIElement : public wf::GUIElement, public EventDispatcher {
public:
    KestinGUIElement();
    // Releases the saved cursor without restoring it.
    ~KestinGUIElement() override;

    // Cursor
    // The cursor of the game application's table shown while hovered; a
    // change while hovered shows at once, and leaving still restores the
    // cursor from before the hover. Empty leaves the cursor alone.
    void SetCursorName(const ph::string& name);
    const ph::string& GetCursorName() const { return cursorName; }

    // Suspension: a suspended element fails this class's hit test.
    void SetSuspended(bool value) { suspended = value; }
    bool IsSuspended() const { return suspended; }

    // Effects
    // Adds the effect as a listener of that event type (retained; twice
    // added, twice run).
    void SetEffect(const ph::string& eventType, GUIEffect* effect);

    // Detaching
    // Dispatches an autoreleased "NodeEvent.Detach" event (needs an open
    // pool); without a listener entry for it the element leaves its parent
    // at once, otherwise the listeners decide when it goes.
    virtual void DetachWithEvent();

    // False while suspended; else the GUI element's bounds test.
    bool HitTest(float x, float y) override;

    // Responder part: entering shows the named cursor, leaving restores it.
    bool MouseEnter(wf::InputEvent* event) override;
    bool MouseExit(wf::InputEvent* event) override;

    // The event type of DetachWithEvent.
    static const char* const detachEvent;

protected:
    // Draws the quad stretched over the bounds (screen-aligned), every
    // corner in the colour.
    static void DrawStretched(GfxQuad quad, const ph::Rect& bounds, uint32_t argb);

private:
    ph::string cursorName;
    HoverCursor hoverCursor;
    bool suspended = false;
};

// ((a x 256 + r) x 256 + g) x 256 + b in unsigned 32-bit arithmetic: a
// component outside 0..255 carries into the next one.
uint32_t MakeGUIColor(int a, int r, int g, int b);
// The colour with its alpha times the opacity (truncated), red, green and blue kept.
uint32_t FadeGUIColor(uint32_t argb, float opacity);
