/*
 * Runs the frame: reads the mouse, routes input, advances the element tree and draws it. A tick
 * refreshes the mouse position and the hovered element before it updates the tree. An input event
 * goes either to the running drag or up a responder chain that starts at the hovered element or
 * the key responder. Hit tests and cursor drawing share one mouse position in layout coordinates,
 * so the division by the scale must match the view transform set for rendering. Handlers may
 * remove elements or end a drag, which is why local pointers hold the targets of hover, responder
 * and drag-ending calls.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "enginecore/ZEK.h"
#include "framework/app/Application.h"
#include "framework/app/Cursor.h"
#include "framework/app/DrawCursor.h"
#include "framework/audio/AudioManager.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "framework/tree/FindTopmostElement.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

namespace wf {

namespace {

// Keeps the object a responder belongs to alive (null for none).
ph::Pointer<ph::RefCounter> HoldResponder(Responder* responder)
{
    // The cast goes sideways from the responder to its counted base; a responder without that base
    // gives null and is not held.
    return ph::Pointer<ph::RefCounter>(dynamic_cast<ph::RefCounter*>(responder));
}

} // namespace

void Application::RefreshMousePosition()
{
    if (!core)
        return;
    float x = 0, y = 0;
    core->Mouse_GetPosition(&x, &y);
    // Inverse of the view transform in BeginRender: with scaleX 1.28, a raw x of 640 becomes
    // layout x 500.
    if (IsScaled()) {
        x /= scaleX;
        y /= scaleY;
    }
    mousePosition = ph::Vec2(x, y);
}

Element* Application::HitTest()
{
    const float x = mousePosition.x, y = mousePosition.y;
    return FindTopmostElement(this, mousePosition,
        [x, y](Element* element) { return !element->GetIgnoresMouse() && element->HitTest(x, y); });
}

void Application::ChangeHovered(Element* element, InputEvent* event)
{
    if (element == hovered.Get())
        return;
    // The old one may die when released: keep it for its exit call.
    ph::Pointer<Element> old = hovered;
    hovered = ph::Pointer<Element>(element);
    if (old)
        old->MouseExit(event);
    if (hovered) {
        // A second reference, because MouseEnter may itself change the hovered element and drop
        // the member's reference.
        ph::Pointer<Element> entered = hovered;
        entered->MouseEnter(event);
    }
}

Element* Application::CheckedHovered(InputEvent* event)
{
    Element* element = hovered.Get();
    if (!element)
        return nullptr;
    // The tree may have changed since the last hit test, so a click must not go to an element that
    // died or was removed. ChangeHovered still sends the exit and enter calls for the replacement.
    if (element->IsDead() || !element->IsWithin(this)) {
        RefreshMousePosition();
        ChangeHovered(HitTest(), event);
    }
    return hovered.Get();
}

void Application::Tick(RunLoop* loop, float dt)
{
    ph::AutoreleasePool pool;
    RefreshMousePosition();
    // The hit test runs on each tick, so an element that moves under a resting mouse still gets
    // its enter call. During a drag the hovered element stays as it was.
    if (!IsDragging()) {
        InputEvent event(mousePosition.x, mousePosition.y, InputEvent::MouseMove, 0, -1, -1, 0);
        ChangeHovered(HitTest(), &event);
    }
    // Update in this class returns true; an override that returns false ends the run loop this
    // way.
    if (!Update(dt) && loop)
        loop->RequestStop();
    ScriptVM::GetInstance().CollectGarbage();
}

bool Application::Update(float dt)
{
    AudioManager::GetInstance()->Update(dt);
    UpdateChildren(dt);
    AdvanceEffects(dt);
    if (cursor)
        if (pr::Animation* animation = cursor->GetAnimation())
            animation->Advance(dt);
    return true;
}

void Application::AdvanceEffects(float)
{
}

void Application::HandleEvent(RunLoop*, InputEvent* event)
{
    ph::AutoreleasePool pool;
    // A drag takes every event, keys included, so nothing reaches the responders until it ends.
    if (IsDragging()) {
        HandleDragEvent(event);
        return;
    }
    RestoreAutoHiddenCursor();
    bool (Responder::*operation)(InputEvent*) = nullptr;
    switch (event->type) {
    case InputEvent::LeftMouseDown:
        operation = &Responder::LeftMouseDown;
        break;
    case InputEvent::LeftMouseUp:
        operation = &Responder::LeftMouseUp;
        break;
    case InputEvent::RightMouseDown:
        operation = &Responder::RightMouseDown;
        break;
    case InputEvent::RightMouseUp:
        operation = &Responder::RightMouseUp;
        break;
    case InputEvent::MouseWheel:
        operation = &Responder::MouseWheel;
        break;
    case InputEvent::MouseMove: {
        RefreshMousePosition();
        Element* hit = HitTest();
        // A move that changes the hovered element is reported through exit and enter alone;
        // MouseMove is sent when the element stays the same.
        if (hit != hovered.Get()) {
            ChangeHovered(hit, event);
            return;
        }
        DispatchToResponders(hovered.Get(), event, &Responder::MouseMove);
        return;
    }
    case InputEvent::KeyDown:
        DispatchToResponders(keyResponder, event, &Responder::KeyDown);
        return;
    case InputEvent::KeyUp:
        DispatchToResponders(keyResponder, event, &Responder::KeyUp);
        return;
    default:
        return;
    }
    DispatchToResponders(CheckedHovered(event), event, operation);
}

void Application::DispatchToResponders(Responder* start, InputEvent* event, bool (Responder::*operation)(InputEvent*))
{
    Responder* responder = start ? start : this;
    ph::Pointer<ph::RefCounter> holder = HoldResponder(responder);
    while (responder) {
        // Read before the call: a handler that relinks does not redirect this walk.
        ph::WeakPointer<Responder> next(responder->GetNextResponder());
        if ((responder->*operation)(event))
            return;
        // Weak: a next responder that died during the call ends the walk.
        responder = next.Get();
        // Replacing the holder may release the previous responder, so this waits until the next
        // one has been read.
        holder = HoldResponder(responder);
    }
}

void Application::BeginDrag(InvocationArg<ph::Vec2>* move, InvocationArg<ph::Vec2>* end)
{
    if (IsDragging())
        return;
    // Button 1 is the one HandleDragEvent pairs with a left button-up; 2 would pair with the
    // right.
    trackedButton = 1;
    stateFlags |= CapturedFlag;
    dragMove = ph::Pointer<InvocationArg<ph::Vec2>>(move);
    dragEnd = ph::Pointer<InvocationArg<ph::Vec2>>(end);
    // The element that started the drag lives until it ends.
    dragTarget = hovered;
    if (dragMove)
        dragMove->Invoke(mousePosition);
}

void Application::HandleDragEvent(InputEvent* event)
{
    // The button state is polled on every event of whatever type, so a drag ends even if its
    // button-up event never arrived.
    if (!core || !core->Key_IsDown(trackedButton)) {
        EndDrag();
        return;
    }
    RefreshMousePosition();
    if ((event->type == InputEvent::LeftMouseUp && trackedButton == 1)
        || (event->type == InputEvent::RightMouseUp && trackedButton == 2)) {
        EndDrag();
    } else if (event->type == InputEvent::MouseMove && dragMove) {
        // The callback may end the drag and clear dragMove, so a local reference keeps it alive
        // until it returns.
        ph::Pointer<InvocationArg<ph::Vec2>> move = dragMove;
        move->Invoke(ph::Vec2(event->x, event->y));
    }
}

void Application::EndDrag()
{
    if (!IsDragging())
        return;
    ph::Pointer<InvocationArg<ph::Vec2>> end = dragEnd;
    ph::Pointer<Element> target = dragTarget;
    // The captured flag is still set during this call, so a BeginDrag made from the callback
    // returns without effect. The state is cleared afterwards.
    if (end)
        end->Invoke(mousePosition);
    stateFlags &= ~CapturedFlag;
    dragMove = nullptr;
    dragEnd = nullptr;
    dragTarget = nullptr;
}

void Application::CancelDrag(InvocationArg<ph::Vec2>* end)
{
    // The end callback identifies the drag, so a caller cannot cancel one that someone else
    // started. A null end cancels nothing.
    if (!IsDragging() || !end || dragEnd.Get() != end)
        return;
    stateFlags &= ~CapturedFlag;
    ph::Pointer<Element> target = dragTarget;
    dragMove = nullptr;
    dragEnd = nullptr;
    dragTarget = nullptr;
}

void Application::RenderFrame()
{
    ph::AutoreleasePool pool;
    pr::RenderContext* context = GetRenderContext();
    if (!context || !core)
        return;
    // EndFrame is called even when the frame could not begin, but nothing is drawn or presented
    // then.
    if (!context->BeginFrame()) {
        pr::RenderContext::EndFrame();
        return;
    }
    const int stamp = context->GetFrameCounter();
    // Compaction happens just before a sort and not on other frames, so the loop below still
    // checks each child for null.
    if (NeedsSort()) {
        if (NeedsCompaction())
            Compact();
        SortChildren();
    }
    BeginRender(stamp);
    // Children are drawn from the last index down, so child 0 comes last. The pointer keeps each
    // child alive while its subtree draws.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        ph::Pointer<Object> child(GetChildAt(i));
        if (child && child->IsVisible())
            child->RenderTree(stamp);
    }
    // Drawn after the tree, to lie on top, and before EndRender, because mousePosition is in
    // layout coordinates and needs the view transform.
    if (cursor && GetCursorVisible() && IsFocused() && core->Mouse_IsOverWindow())
        DrawCursor(cursorDisplayMode, cursor.Get(), mousePosition.x, mousePosition.y);
    EndRender(stamp);
    core->Gfx_PresentScene();
    pr::RenderContext::EndFrame();
}

void Application::BeginRender(int)
{
    if (IsScaled() && core)
        core->Gfx_SetViewTransform(0, 0, 0, 0, 0, scaleX, scaleY);
}

void Application::EndRender(int)
{
    if (IsScaled() && core)
        core->Gfx_SetViewTransform();
}

} // namespace wf
