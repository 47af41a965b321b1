#pragma once

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "game/app/KestinApp.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <luabind/luabind.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A game application whose mouse position a test sets.
class MouseApp : public KestinApp {
public:
    void SetMouse(float x, float y) { mousePosition = ph::Vec2(x, y); }
};

// The recording renderer, a resource cache on the test folder, a game
// application (not initiated) and a script state with the GUI classes.
class GameGUITest : public CachedRenderTest {
protected:
    void SetUp() override
    {
        CachedRenderTest::SetUp();
        ph::logVerbosity = 2;
        ::setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
        L = testing_support::OpenScriptState();
        Register(L);
        app = std::make_unique<MouseApp>();
        root.Adopt(new wf::Element);
    }
    void TearDown() override
    {
        root.Reset();
        app.reset();
        CachedRenderTest::TearDown();
    }

    static void Register(lua_State* state)
    {
        testing_support::RegisterModules(state,
            { "Animation", "Point", "Event", "SimplePanel", "SimpleLabel", "SimpleButton", "PulsatingEffect",
                "FadeEffect" });
    }

    // Runs a chunk; fails the test on an error.
    void Run(const std::string& chunk) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(chunk.c_str())) << chunk; }
    template <class T> T Global(const char* name) { return luabind::object_cast<T>(luabind::globals(L)[name]); }

    // A picture under the test folder, rows from the top.
    void WritePicture(const std::string& name, int w, int h, const std::vector<uint32_t>& argb)
    {
        dir.Write(name + ".png", testing_support::MakePNG(w, h, argb));
    }
    // One transform pass and one update of the root's tree.
    void Pass(float dt = 0)
    {
        root->Update(dt);
        Drawn([&] { root->RenderTree(++stamp); });
    }

    testing_support::TempDir home;
    ph::AutoreleasePool pool;
    lua_State* L = nullptr;
    std::unique_ptr<MouseApp> app;
    ph::Pointer<wf::Element> root;
    int stamp = 0;
};
