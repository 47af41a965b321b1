#pragma once

#include "base/Pointer.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "game/screens/ScriptedScreen.h"

#include <luabind/wrapper_base.hpp>

// What luabind constructs for a script's screen class: each screen
// operation calls the Lua part's method of the same name, else the default.
// Base is ScriptedScreen or a class derived from it (game screens add their
// own methods on top). Only script-made screens derive from wrap_base: the
// binding layer cannot pass an object with an empty script link to Lua.
template <class Base> class ScriptedScreenCalls : public Base, public luabind::wrap_base {
public:
    explicit ScriptedScreenCalls(const ph::string& name)
        : Base(name)
    {
    }

    bool Load() override
    {
        return wf::script::CallOverride<bool>(*this, "Load", [this] { return Base::Load(); });
    }
    void FadeIn() override
    {
        ph::Pointer<ScriptedScreen> keep(this);
        wf::script::CallOverride<void>(*this, "FadeIn", [this] { Base::FadeIn(); });
    }
    void FadeOut() override
    {
        // The script's fade may take the screen off the stack.
        ph::Pointer<ScriptedScreen> keep(this);
        wf::script::CallOverride<void>(*this, "FadeOut", [this] { Base::FadeOut(); });
    }
    bool onUpdate(float dt) override
    {
        wf::script::CallOverride<void>(
            *this, "onUpdate", [&] { Base::onUpdate(dt); }, dt);
        return true;
    }
    bool onLeftMouseDown(float x, float y) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onLeftMouseDown", [&] { return Base::onLeftMouseDown(x, y); }, x, y);
    }
    bool onLeftMouseUp(float x, float y) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onLeftMouseUp", [&] { return Base::onLeftMouseUp(x, y); }, x, y);
    }
    bool onRightMouseDown(float x, float y) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onRightMouseDown", [&] { return Base::onRightMouseDown(x, y); }, x, y);
    }
    bool onRightMouseUp(float x, float y) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onRightMouseUp", [&] { return Base::onRightMouseUp(x, y); }, x, y);
    }
    bool onKeyDown(int key) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onKeyDown", [&] { return Base::onKeyDown(key); }, key);
    }
    bool onKeyUp(int key) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onKeyUp", [&] { return Base::onKeyUp(key); }, key);
    }
    bool onEnter() override
    {
        return wf::script::CallOverride<bool>(*this, "onEnter", [this] { return Base::onEnter(); });
    }
    bool onLeave() override
    {
        return wf::script::CallOverride<bool>(*this, "onLeave", [this] { return Base::onLeave(); });
    }

    // The registered defaults, which script classes inherit.
    static bool DefaultLoad(Base* screen) { return screen->Base::Load(); }
    static void DefaultFadeIn(Base* screen) { screen->Base::FadeIn(); }
    static void DefaultFadeOut(Base* screen) { screen->Base::FadeOut(); }
    static bool DefaultOnUpdate(Base* screen, float dt) { return screen->Base::onUpdate(dt); }
    static bool DefaultOnLeftMouseDown(Base* s, float x, float y) { return s->Base::onLeftMouseDown(x, y); }
    static bool DefaultOnLeftMouseUp(Base* s, float x, float y) { return s->Base::onLeftMouseUp(x, y); }
    static bool DefaultOnRightMouseDown(Base* s, float x, float y) { return s->Base::onRightMouseDown(x, y); }
    static bool DefaultOnRightMouseUp(Base* s, float x, float y) { return s->Base::onRightMouseUp(x, y); }
    static bool DefaultOnKeyDown(Base* screen, int key) { return screen->Base::onKeyDown(key); }
    static bool DefaultOnKeyUp(Base* screen, int key) { return screen->Base::onKeyUp(key); }
    static bool DefaultOnEnter(Base* screen) { return screen->Base::onEnter(); }
    static bool DefaultOnLeave(Base* screen) { return screen->Base::onLeave(); }
};
