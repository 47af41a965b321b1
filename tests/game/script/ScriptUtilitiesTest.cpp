// Points, rectangles and colour tables driven from Lua.
#include "game/script/ScriptUtilities.h"
#include "base/Rect.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cstdint>

namespace {

using wf::ScriptVM;

// Needs neither a pool nor a renderer: registering "Point" is enough for the helper functions and
// rectangles used below.
class ScriptUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Point" });
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. If
    // the expression fails, the cast reads whatever "result" held before, so the first failure
    // printed is the one to look at.
    double Number(const char* expression)
    {
        std::string text = std::string("result = ") + expression;
        EXPECT_TRUE(ScriptVM::GetInstance().DoString(text.c_str())) << expression;
        return luabind::object_cast<double>(luabind::globals(L)["result"]);
    }

    lua_State* L = nullptr;
};

// Channels are cut to whole numbers and added up at their places, without masking: r = 256 spills
// into alpha as 0x01000000, b = -1 gives 0xFFFFFFFF, and a = 256 falls off the top of the 32 bits.
// An alpha that is absent or no number counts as 255. A bad r, g or b, or an argument that is no
// table, gives 0xFFFFFFFF.
TEST_F(ScriptUtilitiesTest, TableToDWORDTable)
{
    struct Case {
        const char* argument;
        // A double holds any 32-bit value exactly, and Number returns one.
        double expected;
    };
    const Case cases[] = {
        { "{r = 255, g = 128, b = 0}", 0xFFFF8000u },
        { "{r = 255, g = 128, b = 0, a = 0}", 0x00FF8000u },
        { "{r = 256, g = 0, b = 0, a = 0}", 0x01000000u },
        { "{r = 0, g = 0, b = 0, a = 255}", 0xFF000000u },
        { "{r = 1, g = 2, b = 3, a = 128}", 0x80010203u },
        { "{r = 1.9, g = 2, b = 3, a = 'x'}", 0xFF010203u },
        { "{r = 0, g = 0, b = -1, a = 0}", 0xFFFFFFFFu },
        { "{r = 0, g = 0, b = 1, a = 256}", 0x00000001u },
        { "{r = 255, g = 128}", 0xFFFFFFFFu },
        { "{r = 255, g = 128, b = '0'}", 0xFFFFFFFFu },
        { "5", 0xFFFFFFFFu },
        { "'text'", 0xFFFFFFFFu },
        { "nil", 0xFFFFFFFFu },
        // Fields are read as Lua does: __index answers for absent fields.
        { "setmetatable({}, {__index = {r = 1, g = 2, b = 3}})", 0xFF010203u },
        { "setmetatable({r = 1, g = 2}, {__index = function(t, k) return k == 'b' and 3 or nil end})", 0xFF010203u },
        { "setmetatable({r = 1, g = 2, b = 3}, {__index = {a = 0}})", 0x00010203u },
        // A raising __index reads as a missing field.
        { "setmetatable({r = 1, g = 2, b = 3}, {__index = function() error('no') end})", 0xFF010203u },
        { "setmetatable({r = 1, g = 2}, {__index = function() error('no') end})", 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.expected, Number((std::string("TableToDWORD(") + c.argument + ")").c_str()));
    }
}

// The arguments are the point, the rectangle's corner and its size. Edges count as inside, so (10,
// 10) is in a 10 x 10 rectangle at the origin, and a rectangle of size 0 at (5, 5) still contains
// that point.
TEST_F(ScriptUtilitiesTest, TestPointInRectTable)
{
    struct Case {
        const char* arguments;
        bool inside;
    };
    const Case cases[] = {
        { "10, 10, 0, 0, 10, 10", true },
        { "10.5, 10, 0, 0, 10, 10", false },
        { "0, 0, 0, 0, 10, 10", true },
        { "-0.1, 5, 0, 0, 10, 10", false },
        { "5, 5, 5, 5, 0, 0", true },
        { "-15, -15, -20, -20, 10, 10", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Run((std::string("result = TestPointInRect(") + c.arguments + ")").c_str());
        EXPECT_EQ(c.inside, luabind::object_cast<bool>(luabind::globals(L)["result"]));
    }
}

TEST_F(ScriptUtilitiesTest, PointsAndRectangles)
{
    // Stored by value, so Lua has its own copy. The far edges are 1 + 30 = 31 and 2 + 40 = 42.
    luabind::globals(L)["rect"] = ph::Rect(1, 2, 30, 40);
    // Unlike an element's center, origin and size refer into the rectangle: writing origin.x = 5
    // moves maxX to 5 + 30 = 35, and size.y = 4 changes the height.
    Run("assert(rect:minX() == 1 and rect:minY() == 2 and rect:maxX() == 31 and rect:maxY() == 42)\n"
        "assert(rect:width() == 30 and rect:height() == 40)\n"
        "rect.origin.x = 5\n"
        "assert(rect.origin.x == 5 and rect:minX() == 5 and rect:maxX() == 35)\n"
        "local size = rect.size size.y = 4 assert(rect:height() == 4)\n"
        "rect.size = Point(7, 8) assert(rect:width() == 7 and rect:height() == 8)\n"
        "local p = Point(3, 4) p.x = 9 assert(p.x == 9 and p.y == 4)\n"
        // A point read from a rectangle keeps the rectangle alive.
        "origin = rect.origin rect = nil collectgarbage() collectgarbage()\n"
        "origin.y = 11 assert(origin.x == 5 and origin.y == 11)");
}

} // namespace
