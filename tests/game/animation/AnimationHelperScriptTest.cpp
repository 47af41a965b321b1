// The random animation helper and the transform linker driven from Lua.
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

namespace {

using wf::ScriptVM;

// A failed assert inside a chunk makes DoString return false, which fails the test. Locals end
// with their chunk, so t_root and t_blink are globals to stay reachable in the later one.
TEST(AnimationHelperScriptTest, LinkAndReplayFromLua)
{
    lua_State* L = testing_support::OpenScriptState();
    testing_support::RegisterModules(
        L, { "SpriteElement", "Animator", "LinkAnimationHelper", "RandomAnimationHelper" });
    ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
    luabind::globals(L)["t_root"] = root.Get();
    {
        ph::AutoreleasePool pool;
        // The source's origin is drawn at its position minus its hot spot, (100 - 10, 50 - 10) =
        // (90, 40), so rebasing turns the item's (150, 80) into (60, 40). The calls that pass nil
        // must go through without a script error.
        ASSERT_TRUE(ScriptVM::GetInstance().DoString(
            "local src = CreateSprite() src:SetXY(100, 50) src:SetHotSpot(10, 10) t_root:Add(src)\n"
            "local item = CreateSprite() item:SetXY(150, 80) item.z = 3 t_root:Add(item)\n"
            "assert(LinkElementsTranformations(nil, item, true) == nil)\n"
            "local link = LinkElementsTranformations(src, item, true)\n"
            "assert(link:GetName() == '<LinkAnimationHelper>' and item:Parent() == link and link:Parent() == t_root)\n"
            "assert(item.x == 60 and item.y == 40 and link.z == 3)\n"
            "link:SetTransformSource(nil) link:SetTransformTarget(item, false)\n"
            "t_blink = CreateAnimator() t_blink:SetKey(1, 0, 0) t_blink:SetKey(1, 1, 10) item:Add(t_blink)\n"
            "local none = CreateRandomAnimationHelper(nil) none:SetTargetAnimation(nil) t_root:Add(none) none:Go()\n"
            "local h = CreateRandomAnimationHelper(t_blink) h:SetRandomSeed(3) h:SetIntervalDistribution(0.5, 0.5)\n"
            "h:SetWaitAnimationToAnd(false) h:SetTargetAnimation(t_blink) t_root:Add(h)\n"
            "assert(t_blink.paused) h:Go()"));
    }
    {
        ph::AutoreleasePool pool;
        // Both interval bounds are 0.5, so this single step uses up the whole pause and the helper
        // starts t_blink.
        root->Update(0.5f);
    }
    // Clearing the globals gives up Lua's hold on the animator and the root before the tree is
    // released below.
    EXPECT_TRUE(ScriptVM::GetInstance().DoString("assert(not t_blink.paused) t_blink = nil t_root = nil"));
    {
        ph::AutoreleasePool pool;
        root = nullptr;
    }
    ScriptVM::GetInstance().CollectGarbage();
}

} // namespace
