#pragma once

#include "base/String.h"
#include "game/screens/Screen.h"

// A screen whose behaviour is a script class derived from "Screen". The
// operations below are the defaults; for a screen a script constructed
// (ScriptedScreenCalls) each calls the script method of the same name,
// falling back to the default when the script does not define it. A screen
// the engine made has no script part and runs the defaults.
class ScriptedScreen : public Screen {
public:
    explicit ScriptedScreen(const ph::string& name);
    ~ScriptedScreen() override;

    // "onUpdate" (dt), then the children unless the screen died meanwhile.
    bool Update(float dt) override;

    // Life cycle: "Load" (true), and "onEnter" / "onLeave" alternating
    // through the entered flag (a repeated Enter or Leave is false without
    // a call).
    bool Load() override;
    bool Enter() override;
    bool Leave() override;
    // "FadeIn" / "FadeOut": the screen's fades.
    void FadeIn() override;
    void FadeOut() override;

    // Script methods: the handlers are false, onEnter and onLeave true
    // True; the engine ignores what a script's version returns.
    virtual bool onUpdate(float dt);
    virtual bool onLeftMouseDown(float x, float y);
    virtual bool onLeftMouseUp(float x, float y);
    virtual bool onRightMouseDown(float x, float y);
    virtual bool onRightMouseUp(float x, float y);
    virtual bool onKeyDown(int key);
    virtual bool onKeyUp(int key);
    virtual bool onEnter();
    virtual bool onLeave();

    // Responder part: the event's layout position or key code goes to the
    // script method; its result is "handled".
    bool LeftMouseDown(wf::InputEvent* event) override;
    bool LeftMouseUp(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;
    bool KeyDown(wf::InputEvent* event) override;
    bool KeyUp(wf::InputEvent* event) override;
};

// The screen the global script function of that name returns, handed to
// the current pool. A nil result gives null; a failed call or a result
// that is no screen gives a new engine-made "NullScreen" (the latter logged).
ScriptedScreen* CreateScreen(const ph::string& functionName);
