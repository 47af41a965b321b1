/*
 * Gives scripts a point class, a rectangle class, a hit test and a conversion from a colour table
 * to one packed 32-bit number. The conversion reads each field through ReadComponent, which leaves
 * its output untouched on failure, so the caller decides whether a missing field is fatal (red,
 * green, blue) or has a default (alpha).
 */
#include "game/script/ScriptUtilities.h"

#include "base/Vector.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptColor.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace {

// The field as a wrapped integer; false when absent, not a number or when
// reading it raised.
bool ReadComponent(const luabind::object& table, const char* key, uint32_t& out)
{
    luabind::object field = wf::script::GetField(table, key);
    // Tests the Lua type itself, so a numeric string such as "12" is refused, not converted.
    if (luabind::type(field) != LUA_TNUMBER)
        return false;
    out = wf::script::ColorFromNumber(luabind::object_cast<double>(field));
    return true;
}

} // namespace

bool TestPointInRect(float px, float py, float x, float y, float w, float h)
{
    return ph::Rect(x, y, w, h).Contains(ph::Vec2(px, py));
}

uint32_t TableToDWORD(const luabind::object& value)
{
    // Opaque white packs to this same number, so the result alone does not tell it from a failure.
    const uint32_t invalid = 0xFFFFFFFFu;
    if (luabind::type(value) != LUA_TTABLE)
        return invalid;
    uint32_t r = 0, g = 0, b = 0, a = 255;
    if (!ReadComponent(value, "r", r) || !ReadComponent(value, "g", g) || !ReadComponent(value, "b", b))
        return invalid;
    if (!ReadComponent(value, "a", a))
        a = 255;
    // {r=255, g=128, b=0} gives 0xFFFF8000. The parts are added, so one above 255 carries into its
    // neighbour: g=256 adds 1 to red.
    return a * (1u << 24) + r * (1u << 16) + g * (1u << 8) + b;
}

void RegisterScriptUtilities(lua_State* L)
{
    using namespace luabind;
    // Reading a member of class type gives a reference into the rectangle
    // that keeps the rectangle alive.
    module(L)[class_<ph::Vec2>("Point")
                  .def(constructor<float, float>())
                  .def_readwrite("x", &ph::Vec2::x)
                  .def_readwrite("y", &ph::Vec2::y),
        class_<ph::Rect>("Rect")
            .def_readwrite("origin", &ph::Rect::origin)
            .def_readwrite("size", &ph::Rect::size)
            .def("minX", &ph::Rect::minX)
            .def("minY", &ph::Rect::minY)
            .def("maxX", &ph::Rect::maxX)
            .def("maxY", &ph::Rect::maxY)
            .def("width", &ph::Rect::width)
            .def("height", &ph::Rect::height),
        def("TestPointInRect", &TestPointInRect), def("TableToDWORD", &TableToDWORD)];
}
