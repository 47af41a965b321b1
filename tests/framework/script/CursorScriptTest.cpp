
/*
 * Creates cursors from Lua and checks the factory's refusal of empty arguments, the read-only
 * name, the writable angle and the object's lifetime. References are counted natively while the
 * script variable and the autorelease pool go away in turn.
 */
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/app/Cursor.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

namespace {

using wf::ScriptVM;

class CursorScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Animation", "Cursor" });
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    lua_State* L = nullptr;
};

TEST_F(CursorScriptTest, FactoryPropertiesAndPoolLifetime)
{
    // Declared outside the pool's block so that it outlives the pool.
    ph::Pointer<wf::Cursor> kept;
    {
        ph::AutoreleasePool pool;
        Run("assert(CreateCursorByTextureName('', 'data/textures/hand.png') == nil)\n"
            "assert(CreateCursorByTextureName('hand', '') == nil)\n"
            "c = CreateCursorByTextureName('hand', 'data/textures/hand.png')\n"
            "assert(c.name == 'hand' and c:GetName() == 'hand')\n"
            "assert(c.angle == 0) c.angle = 0.5 assert(c:GetAngle() == 0.5)\n"
            "c:SetAngle(1.5) assert(c.angle == 1.5)\n"
            "assert(c:GetAnimation() ~= nil)\n"
            "assert(not pcall(function() c.name = 'other' end))");
        kept = luabind::object_cast<wf::Cursor*>(luabind::globals(L)["c"]);
        ASSERT_TRUE(kept);
        // One reference is the pool's and one is this holder's. The script variable still exists
        // but adds none, so draining the pool must bring the count to 1.
        EXPECT_EQ(2, kept->GetCount());
        Run("c = nil collectgarbage()");
    }
    // The pool's reference is gone; the native holder keeps the cursor.
    EXPECT_EQ(1, kept->GetCount());
    EXPECT_EQ("hand", kept->GetName());
}

} // namespace
