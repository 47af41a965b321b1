/*
 * Binds two layers of screens to Lua: a base type without a constructor, and ScriptedScreen, which
 * scripts know as "Screen" and can construct or derive from. ScriptedScreenCalls is the wrapper
 * luabind creates for a script's class, so that engine calls reach the script's methods. The base
 * comes first in the module list because the second class names it.
 */
#include "game/script/ScreenScript.h"

#include "framework/script/ScriptHolder.h"
#include "framework/tree/SpriteElement.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "game/screens/ScriptedScreen.h"
#include "game/script/ScriptedScreenCalls.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace {

// Through the virtual operation, so a game screen's override applies.
wf::SpriteElement* CreateObject(Screen* screen, const ph::string& name, pr::Animation* animation, float x, float y,
    int z, float degrees, float scaleX, float scaleY)
{
    return screen->CreateObject(name, animation, x, y, z, degrees, scaleX, scaleY);
}

} // namespace

void RegisterScreen(lua_State* L)
{
    using namespace luabind;
    using S = ScriptedScreen;
    using W = ScriptedScreenCalls<ScriptedScreen>;
    // Entries with two functions can be overridden: the first makes the virtual call, the second
    // is the default a script class inherits. If an override calls its base version, it reaches
    // that default; through the virtual alone it would come back to itself without end. Enter,
    // Leave and Unload have a single function and are plain calls, while onEnter and onLeave are
    // the overridable handlers.
    module(L)[class_<Screen, bases<wf::Element>, wf::ScriptHolder<Screen>>("BaseScreen"),
        class_<S, bases<Screen>, W, wf::ScriptHolder<S>>("Screen")
            .def(constructor<const ph::string&>())
            .def("CreateObject", &CreateObject)
            .def("GetElementByName", &Screen::GetElementByName)
            .def("FindFirstElementByString", &Screen::FindFirstElementByString)
            .def("onUpdate", &S::onUpdate, &W::DefaultOnUpdate)
            .def("onLeftMouseDown", &S::onLeftMouseDown, &W::DefaultOnLeftMouseDown)
            .def("onLeftMouseUp", &S::onLeftMouseUp, &W::DefaultOnLeftMouseUp)
            .def("onRightMouseDown", &S::onRightMouseDown, &W::DefaultOnRightMouseDown)
            .def("onRightMouseUp", &S::onRightMouseUp, &W::DefaultOnRightMouseUp)
            .def("onKeyDown", &S::onKeyDown, &W::DefaultOnKeyDown)
            .def("onKeyUp", &S::onKeyUp, &W::DefaultOnKeyUp)
            .def("Load", &S::Load, &W::DefaultLoad)
            .def("Unload", &Screen::Unload)
            .def("Leave", &S::Leave)
            .def("Enter", &S::Enter)
            .def("onLeave", &S::onLeave, &W::DefaultOnLeave)
            .def("onEnter", &S::onEnter, &W::DefaultOnEnter)
            .def("FadeIn", &S::FadeIn, &W::DefaultFadeIn)
            .def("FadeOut", &S::FadeOut, &W::DefaultFadeOut)
            .def("GetScreenStack", &Screen::GetScreenStack)
            .def("SetScreenStack", &Screen::SetScreenStack),
        def("CreateScreen", &CreateScreen)];
}
