/*
 * Gives scripts two screen classes: "BaseScreen" for the C++ type, which has no constructor here,
 * and "Screen", which scripts construct and derive from. An overridable method is registered as a
 * pair, the virtual function and a static default. The default serves a script class that does not
 * override the method or that calls the base version; going through the virtual function there
 * would look up the override again.
 */
#include "game/ScreenScript.h"

#include "framework/SpriteElement.h"
#include "framework/script/ScriptHolder.h"
#include "game/Screen.h"
#include "game/ScreenStack.h"
#include "game/ScriptedScreen.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace {

// What luabind constructs for a script's screen; the script link lives in
// ScriptedScreen itself, so this adds nothing.
class ScriptedScreenWrapper : public ScriptedScreen {
public:
    // luabind passes the script's constructor arguments to the wrapper, so its signature has to
    // match the constructor registered below.
    explicit ScriptedScreenWrapper(const ph::string& name)
        : ScriptedScreen(name)
    {
    }
};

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
    // "BaseScreen" comes first because "Screen" names it as a base. Enter and Leave have no
    // default: they keep the entered flag, and scripts override onEnter and onLeave instead. A new
    // overridable method needs its default here and the same fallback in ScriptedScreen.
    module(L)[class_<Screen, bases<wf::Element>, wf::ScriptHolder<Screen>>("BaseScreen"),
        class_<S, bases<Screen>, ScriptedScreenWrapper, wf::ScriptHolder<S>>("Screen")
            .def(constructor<const ph::string&>())
            .def("CreateObject", &CreateObject)
            .def("GetElementByName", &Screen::GetElementByName)
            .def("FindFirstElementByString", &Screen::FindFirstElementByString)
            .def("onUpdate", &S::onUpdate, &S::DefaultOnUpdate)
            .def("onLeftMouseDown", &S::onLeftMouseDown, &S::DefaultMouse)
            .def("onLeftMouseUp", &S::onLeftMouseUp, &S::DefaultMouse)
            .def("onRightMouseDown", &S::onRightMouseDown, &S::DefaultMouse)
            .def("onRightMouseUp", &S::onRightMouseUp, &S::DefaultMouse)
            .def("onKeyDown", &S::onKeyDown, &S::DefaultKey)
            .def("onKeyUp", &S::onKeyUp, &S::DefaultKey)
            .def("Load", &S::Load, &S::DefaultTrue)
            .def("Unload", &Screen::Unload)
            .def("Leave", &S::Leave)
            .def("Enter", &S::Enter)
            .def("onLeave", &S::onLeave, &S::DefaultTrue)
            .def("onEnter", &S::onEnter, &S::DefaultTrue)
            .def("FadeIn", &S::FadeIn, &S::DefaultFadeIn)
            .def("FadeOut", &S::FadeOut, &S::DefaultFadeOut)
            .def("GetScreenStack", &Screen::GetScreenStack)
            .def("SetScreenStack", &Screen::SetScreenStack),
        def("CreateScreen", &CreateScreen)];
}
