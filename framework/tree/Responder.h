#pragma once

#include "base/WeakPointer.h"

namespace wf {

class InputEvent;

// Receiver of input events, mixed into elements and the application. Each
// event operation reports whether it handled the event; an unhandled one
// moves on to the next responder.
class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // Events (the defaults handle nothing)
    virtual bool HandleInput(InputEvent* event);
    virtual bool LeftMouseDown(InputEvent* event);
    virtual bool LeftMouseUp(InputEvent* event);
    virtual bool RightMouseDown(InputEvent* event);
    virtual bool RightMouseUp(InputEvent* event);
    virtual bool MouseMove(InputEvent* event);
    // Sent on a hover change; the result is ignored.
    virtual bool MouseEnter(InputEvent* event);
    virtual bool MouseExit(InputEvent* event);
    virtual bool MouseWheel(InputEvent* event);
    virtual bool KeyDown(InputEvent* event);
    virtual bool KeyUp(InputEvent* event);

    // Key focus
    virtual bool AcceptsKeyFocus();
    virtual bool GainKeyFocus();
    virtual bool LoseKeyFocus();

    // Chain
    // Null once the next responder died. Only responders that are part of a
    // reference-counted object can be linked; others read as null.
    Responder* GetNextResponder() const { return nextResponder.Get(); }
    void SetNextResponder(Responder* next) { nextResponder = next; }

protected:
    // Not virtual: the owning reference-counted object is deleted through
    // its own destructor, never through a Responder pointer.
    ~Responder() = default;

private:
    ph::WeakPointer<Responder> nextResponder;
};

} // namespace wf
