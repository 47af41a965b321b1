#pragma once

#include <cstdint>

#include "base/Pointer.h"
#include "base/Vector.h"
#include "enginecore/CoreReference.h"
#include "framework/app/ApplicationWin32.h"
#include "framework/app/RunLoop.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Invocation.h"
#include "framework/tree/Responder.h"

class ZEK;

namespace pr {
class RenderContext;
} // namespace pr

namespace wf {

class Cursor;
class Element;

// How the cursor is shown (scripts pass the number).
enum ECursorDisplayMode : int32_t {
    CursorNone = 0,
    CursorDrawn = 1,
    CursorSystem = 2,
    CursorOwnIcon = 3,
    CursorBesideArrow = 4,
};

// The framework's application: root of the element tree, delegate of its
// run loop, end of every responder chain and the desktop shell. One exists;
// the program entry creates, initiates, runs and deletes it.
class Application : public CompositeObject, public RunLoopDelegate, public Responder, public ApplicationWin32 {
public:
    Application();
    // Safe also after a failed Initiate.
    ~Application() override;

    // Life cycle
    // Starts the engine core, window, device, renderer, cache, audio and
    // render context; false (logged) when the window, device or renderer fail.
    bool Initiate() override;
    // Blocks until the run loop stops or the window closes.
    void Run();
    // The loop ends at the start of the next frame.
    void PerformExit();
    // The current application; null before construction and after destruction.
    static Application* GetCurrent();
    RunLoop* GetRunLoop() const { return runLoop.Get(); }

    // Screen
    bool IsFullScreen();
    // Reports and stores the mode actually reached.
    void SetFullScreen(bool on);
    float GetScreenWidth() const { return static_cast<float>(requestedWidth); }
    float GetScreenHeight() const { return static_cast<float>(requestedHeight); }
    void Minimize();
    // Recomputes the forced state; switches to full screen once forced.
    void CheckForcedFullScreen();
    // The before-toggle answer: refused (with a message) while forced.
    bool CanToggleFullScreen();
    bool IsFullScreenForced() const { return (stateFlags & FullScreenForcedFlag) != 0; }
    // Empties the texture cache; fonts and textures held elsewhere stay.
    void DropTextureCache();

    // Cursor
    // Null means no cursor.
    void SetCursor(Cursor* cursor);
    Cursor* GetCursor() const { return cursor.Get(); }
    // An explicit change also ends an auto-hide.
    void SetCursorDisplayMode(int32_t mode);
    int32_t GetCursorDisplayMode() const { return cursorDisplayMode; }
    void SetCursorVisible(bool visible);
    bool GetCursorVisible() const { return (stateFlags & CursorVisibleFlag) != 0; }
    void autohideCursor();
    void RestoreAutoHiddenCursor();
    bool IsCursorAutoHidden() const { return (stateFlags & AutoHiddenFlag) != 0; }

    // Frame
    // The object-tree update: audio, children, the cursor's animation.
    bool Update(float dt) override;
    void Tick(RunLoop* loop, float dt) override;
    void HandleEvent(RunLoop* loop, InputEvent* event) override;
    // Walks the chain from start (null: the application) until a responder
    // handles the event; each responder is kept alive across its call.
    void DispatchToResponders(Responder* start, InputEvent* event, bool (Responder::*operation)(InputEvent*));
    // Mouse capture: move and end get the mouse position (both retained).
    void BeginDrag(InvocationArg<ph::Vec2>* move, InvocationArg<ph::Vec2>* end);
    void HandleDragEvent(InputEvent* event);
    void EndDrag();
    // Ends the drag whose end callback this is without calling either callback.
    void CancelDrag(InvocationArg<ph::Vec2>* end);
    bool IsDragging() const { return (stateFlags & CapturedFlag) != 0; }
    // Draws the tree and the cursor and presents.
    void RenderFrame();
    const ph::Vec2& GetMousePosition() const { return mousePosition; }
    Element* GetHoveredElement() const { return hovered.Get(); }
    Responder* GetKeyResponder() const { return keyResponder; }
    void SetKeyResponder(Responder* responder) { keyResponder = responder; }
    bool IsFocused() const { return (stateFlags & FocusedFlag) != 0; }

    // Overridable behaviour
    virtual void EmptyHook();
    virtual bool OnFocusLost();
    virtual bool OnFocusGained();
    virtual void DisplayMessage(const ph::string& caption, const ph::string& text);
    // Stores the reached mode as "Windowed" in the ini.
    virtual void OnFullScreenChanged();
    virtual void UpdateInputTarget();
    virtual void BeginRender(int frameStamp);
    virtual void EndRender(int frameStamp);
    // Once per frame, after the children's update and before the cursor's
    // animation: the game advances its interface effects here. Nothing here.
    virtual void AdvanceEffects(float dt);

    // Responder part: key downs end here as handled.
    bool KeyDown(InputEvent* event) override;

    // Engine-core callbacks (nothing without a current application)
    static bool OnEngineRender();
    static bool OnEngineFocusLost();
    static bool OnEngineFocusGained();
    static bool OnEngineExit();
    static bool OnEngineFullScreenQuery();
    static bool OnEngineFullScreenChanged();

    // The published render context; null outside an initiated application.
    static pr::RenderContext* GetRenderContext();

    // Test seam: a desktop size other than the display's.
    void SetDesktopSize(int32_t width, int32_t height)
    {
        desktopWidth = width;
        desktopHeight = height;
    }

protected:
    enum : uint32_t {
        FullScreenForcedFlag = 1u << 0,
        ForcingFullScreenFlag = 1u << 1,
        CursorVisibleFlag = 1u << 2,
        CapturedFlag = 1u << 3,
        FocusedFlag = 1u << 4,
        AutoHiddenFlag = 1u << 5,
    };

    uint32_t stateFlags = CursorVisibleFlag | FocusedFlag;
    ph::Pointer<RunLoop> runLoop;
    ph::Vec2 mousePosition;
    ph::Pointer<Cursor> cursor;
    int32_t cursorDisplayMode = CursorSystem;
    int32_t savedDisplayMode = CursorSystem;
    // Not retained.
    Responder* keyResponder = nullptr;
    ph::Pointer<Element> hovered;
    ph::Pointer<InvocationArg<ph::Vec2>> dragMove;
    ph::Pointer<InvocationArg<ph::Vec2>> dragEnd;
    // What the drag works on, kept alive until it ends.
    ph::Pointer<Element> dragTarget;
    int32_t trackedButton = -1;
    int32_t iconResource = 0;
    ph::string iniFileName = "app.ini";
    ph::string logName = "app.log";
    // The engine core's reference, given back at teardown.
    CoreReference core;

private:
    // Mode table: the engine core's cursor handle and hide flag.
    void ApplyCursorMode(int32_t mode);
    // Re-applies the cursor over the window at once.
    void RefreshCursor();
    void RefreshMousePosition();
    Element* HitTest();
    // Exit to the old hovered element, enter to the new one.
    void ChangeHovered(Element* element, InputEvent* event);
    // The hovered element, hit-tested again when it died or left the tree.
    Element* CheckedHovered(InputEvent* event);
    // Console hook: the developer console joins the tree here.
    void AttachConsole();
    void Teardown();
};

// The application's mouse position in layout coordinates.
ph::Vec2 GetMousePosition();

// A modal warning box over the engine's window.
void ShowSystemMessage(const ph::string& caption, const ph::string& text);

} // namespace wf
