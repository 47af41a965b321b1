#pragma once

#include "framework/app/Application.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "support/ScriptModules.h"

#include <luabind/luabind.hpp>

#include <functional>
#include <string>
#include <vector>

namespace screen_fixtures {

// An application that gives the keyboard to the top of its stack, as the
// game's does, and counts the updates.
class StackApplication : public wf::Application {
public:
    void UpdateInputTarget() override
    {
        ++inputTargetUpdates;
        // With no stack, or an empty one, the application itself answers the keys.
        Screen* top = stack ? stack->Top() : nullptr;
        SetKeyResponder(top ? static_cast<wf::Responder*>(top) : this);
    }
    void DisplayMessage(const ph::string&, const ph::string&) override { }

    ScreenStack* stack = nullptr;
    int inputTargetUpdates = 0;
};

// A native screen that records its hooks in a shared journal.
class RecordingScreen : public Screen {
public:
    RecordingScreen(const ph::string& name, std::vector<std::string>& journal)
        : Screen(name)
        , journal(journal)
    {
    }
    bool Load() override
    {
        journal.push_back("load " + GetName());
        return loadResult;
    }
    bool Enter() override
    {
        journal.push_back("enter " + GetName());
        return true;
    }
    bool Leave() override
    {
        journal.push_back("leave " + GetName());
        if (onLeave)
            onLeave();
        return true;
    }
    bool Update(float dt) override
    {
        ++updates;
        return Screen::Update(dt);
    }

    // A reference shared by the screens of a test, so the order of hooks across screens can be
    // compared; the vector must outlive the calls.
    std::vector<std::string>& journal;
    bool loadResult = true;
    int updates = 0;
    // Runs inside Leave, after the journal entry, and may itself change the stack; left empty,
    // nothing runs.
    std::function<void()> onLeave;
};

// Registers the classes a screen script needs, once per Lua state.
inline void RegisterScreenClasses(lua_State* L)
{
    testing_support::RegisterModules(L, { "SpriteElement", "Animation", "ScreenStack", "Screen" });
}

} // namespace screen_fixtures
