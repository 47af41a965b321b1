/*
 * Binds GameScreen to Lua as a class that scripts can construct and derive from, with
 * GameScreenCalls as the wrapper that carries engine calls to script handlers. The free functions
 * convert between Lua values and C++ containers: exclusions come in as a list of strings, and
 * found objects or indices go out as new tables. SetTask has a function of its own because the
 * task's ownership changes hands there.
 */
#include "game/script/GameScreenScript.h"

#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/SpriteElement.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/script/GameScreenCalls.h"
#include "game/tasks/Task.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

#include <vector>

namespace {

// The exclusions: a "vector_string", or the strings of a table (anything
// else counts as none).
std::vector<ph::string> Strings(const luabind::object& list)
{
    std::vector<ph::string> strings;
    if (luabind::type(list) == LUA_TUSERDATA) {
        // The cast gives an optional that holds a pointer, so both are tested: the optional is
        // empty for userdata of another class, and the pointer may be null. The strings are
        // copied, which leaves the script's list unchanged.
        if (auto given = luabind::object_cast_nothrow<std::vector<ph::string>*>(list))
            if (*given)
                strings = **given;
        return strings;
    }
    if (luabind::type(list) != LUA_TTABLE)
        return strings;
    // Values that are not strings are skipped, so {"a", 5, "b"} gives a and b; the number is not
    // converted. Keys are ignored, and Lua does not promise an order for the traversal.
    for (luabind::iterator i(list), end; i != end; ++i)
        if (luabind::type(*i) == LUA_TSTRING)
            strings.push_back(luabind::object_cast<ph::string>(*i));
    return strings;
}

GameObject* RandomObject(const GameScreen& screen, const luabind::object& exclusions)
{
    return screen.GetRandomObject(Strings(exclusions));
}

luabind::object RandomObjects(lua_State* L, const GameScreen& screen, int count, const luabind::object& exclusions)
{
    luabind::object table = luabind::newtable(L);
    int k = 0;
    // The increment comes before the store, so keys start at 1 as in Lua arrays: two objects land
    // at 1 and 2, and no objects give an empty table rather than nil.
    for (GameObject* object : screen.GetRandomObjects(count, Strings(exclusions)))
        table[++k] = object;
    return table;
}

luabind::object RandomIndices(lua_State* L, const GameScreen& screen, int count, const luabind::object& exclusions)
{
    luabind::object table = luabind::newtable(L);
    int k = 0;
    for (int id : screen.GetRandomObjectsIndices(count, Strings(exclusions)))
        table[++k] = id;
    return table;
}

// Shared ownership: every value holds its object.
luabind::object AllObjects(lua_State* L, const GameScreen& screen)
{
    luabind::object table = luabind::newtable(L);
    int k = 0;
    // Because of the held references, a script can remove objects from the screen while it walks
    // the table, and the remaining entries stay valid.
    for (GameObject* object : screen.GetAllObjects())
        table[++k] = ph::Pointer<GameObject>(object);
    return table;
}

void SetTask(GameScreen& screen, Task* task)
{
    // The adopted pointer is a temporary that lives to the end of this statement, so the task
    // survives the call. Afterwards only references held elsewhere keep it alive.
    screen.SetTask(wf::AdoptScriptObject(task).Get());
}

} // namespace

void RegisterGameScreen(lua_State* L)
{
    using namespace luabind;
    using W = GameScreenCalls;
    // Handlers are given as pairs: the first function makes the virtual call, the second is what a
    // script class inherits and reaches when it calls the base version. The casts on the mouse
    // handlers select the overload that takes a point, since the bare name would be ambiguous.
    // RemoveObject and DestroyObject are two script names for one method.
    module(L)[class_<GameScreen, bases<ScriptedScreen>, W, wf::ScriptHolder<GameScreen>>("GameScreen")
                  .def(constructor<const ph::string&>())
                  .def("RemoveObject", &GameScreen::RemoveObject)
                  .def("DestroyObject", &GameScreen::RemoveObject)
                  .def("GetGameObjectByName", &GameScreen::GetGameObjectByName)
                  .def("GetRandomObject", &RandomObject)
                  .def("GetRandomObjects", &RandomObjects)
                  .def("GetRandomObjectsIndices", &RandomIndices)
                  .def("GetObjectAtIndex", &GameScreen::GetObjectAtIndex)
                  .def("onGameObjectLeftDown", &GameScreen::onGameObjectLeftDown, &W::DefaultObjectCall)
                  .def("onGameObjectLeftUp", &GameScreen::onGameObjectLeftUp, &W::DefaultObjectCall)
                  .def("onGameObjectRightDown", &GameScreen::onGameObjectRightDown, &W::DefaultObjectCall)
                  .def("onGameObjectRightUp", &GameScreen::onGameObjectRightUp, &W::DefaultObjectCall)
                  .def("onGameObjectClick", &GameScreen::onGameObjectClick, &W::DefaultObjectCall)
                  .def("onLeftMouseDown", (bool(GameScreen::*)(const ph::Vec2&)) & GameScreen::onLeftMouseDown,
                      &W::DefaultPointCall)
                  .def("onRightMouseDown", (bool(GameScreen::*)(const ph::Vec2&)) & GameScreen::onRightMouseDown,
                      &W::DefaultPointCall)
                  .def("GetTask", &GameScreen::GetTask)
                  .def("SetTask", &SetTask)
                  .def("SetObjectsRoot", &GameScreen::SetObjectsRoot)
                  .def("GetAllObjects", &AllObjects)];
}
