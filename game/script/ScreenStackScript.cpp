#include "game/script/ScreenStackScript.h"

#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/Object.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"

#include <luabind/luabind.hpp>

namespace {

// The stack adopts the argument once it is on the stack; a refused push
// leaves the screen with the script.
void Push(ScreenStack* stack, Screen* screen)
{
    if (stack->Push(screen))
        wf::AdoptScriptObject(screen);
}

} // namespace

void RegisterScreenStack(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ScreenStack, bases<ph::RefCounter>, wf::ScriptHolder<ScreenStack>>("ScreenStack")
                  .def("Top", &ScreenStack::Top)
                  .def("Pop", &ScreenStack::Pop)
                  .def("Push", &Push)
                  .def("Clear", &ScreenStack::Clear)
                  .def("GetRoot", &ScreenStack::GetRoot)];
}
