// The scene-object and renderer script APIs driven from Lua, as a game
// script uses them (points come from the game's utilities).
#include "render/RenderFixture.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/WeakPointer.h"
#include "framework/script/AnimatorScript.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/SpriteElement.h"
#include "render/Animation.h"
#include "render/RenderClipper.h"
#include "render/ResourceCache.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <luabind/luabind.hpp>

#include <memory>

namespace {

using wf::ScriptVM;

// Scripts leave what a test needs in globals whose names start with "t_". TearDown clears by that
// prefix, so a global under another name outlives the test unless the test drops it itself.
class SceneObjectScriptTest : public CachedRenderTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: dir, which the next line writes to, comes from it.
        CachedRenderTest::SetUp();
        // One white, opaque pixel for each of 64 x 32. At 16 x 16 a cell the picture holds 4
        // columns and 2 rows, just enough for the 8-frame animation in the renderer table.
        dir.Write("pic.png", testing_support::MakePNG(64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFFu)));
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Point", "SpriteElement", "Animation", "RenderClipper" });
    }
    void TearDown() override
    {
        // Script values must let go of their objects before the base fixture is torn down. Setting
        // an existing key to nil is allowed while pairs walks the table. The call k:sub needs
        // string keys: a numeric key in _G would raise and fail the Run.
        Run("for k in pairs(_G) do if k:sub(1, 2) == 't_' then _G[k] = nil end end");
        Collect();
        CachedRenderTest::TearDown();
    }

    // ASSERT_TRUE leaves only this helper when the script fails; the calling test goes on with its
    // next line. The script text is printed because a table row has no line of its own to point
    // at.
    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    // Two passes, because Lua runs an object's finalizer in one collection and frees its memory,
    // and whatever it alone referred to, in a later one. After a single pass an engine object
    // could still seem to be held.
    void Collect()
    {
        ScriptVM::GetInstance().CollectGarbage();
        ScriptVM::GetInstance().CollectGarbage();
    }

    // Gives a borrowed pointer and takes no reference, so something else must hold the object
    // while it is used: a Lua value, a pool or a parent.
    template <class T> T* Global(const char* name) { return luabind::object_cast<T*>(luabind::globals(L)[name]); }

    // The state that ScriptVM also runs its scripts in, which is why a global set by Run can be
    // read through it.
    lua_State* L = nullptr;
};

// Most rows write through a property and read through the method, or the other way round, so both
// are shown to reach the same value. The scale row expects the larger axis: (1, 3) reads as 3, and
// after scaleX = 5 the pair (5, 3) reads as 5. The blend colour row uses values above 0x7FFFFFFF,
// which would come back negative through a signed 32-bit integer.
TEST_F(SceneObjectScriptTest, PropertyAndMethodTable)
{
    // Takes the sprites from CreateSprite and the element each row autoreleases. It drains when
    // the test ends, so objects of earlier rows are still alive while later rows run.
    ph::AutoreleasePool pool;
    struct Case {
        const char* name;
        const char* script;
    };
    // The last row in numbers: place (100, 50) less the target's (40, 10) is (60, 40), and the
    // target's hot spot (4, 2) is added back to give (64, 42). The angle is 45 - 30 = 15, and the
    // scales are 1 / 2 and 2 / 4, both 0.5. In the blend mode row, an element without an animation
    // reads -1 and ignores SetBlendMode(3).
    const Case cases[] = {
        { "x and y",
            "s.x = 5 assert(s.x == 5 and s:GetX() == 5) s:SetY(7) assert(s.y == 7)"
            " s:SetXY(1, 2) assert(s.x == 1 and s.y == 2)" },
        { "z and order are one value",
            "s.z = 3 assert(s.order == 3 and s:GetZ() == 3) s.order = 4 assert(s.z == 4) s:SetZ(-2)"
            " assert(s.order == -2)" },
        { "scale",
            "s.scale = 2 assert(s.scaleX == 2 and s.scaleY == 2) s:SetScaleXY(1, 3) assert(s.scale == 3)"
            " s.scaleX = 5 assert(s:GetScaleX() == 5 and s:GetScale() == 5)" },
        { "center is the hot spot",
            "s.center = Point(2, 3) assert(s.center.x == 2 and s.center.y == 3)"
            " s:SetHotSpot(4, 5) local c = s.center assert(c.x == 4 and c.y == 5)"
            // A point read from the element is a copy: changing it changes nothing.
            " c.x = 9 assert(s.center.x == 4)" },
        { "opacity and transparency clamp",
            "s.opacity = 2 assert(s.opacity == 1) s:SetOpacity(-1) assert(s:GetOpacity() == 0)"
            " s.transparency = 1.5 assert(s.transparency == 1) s.opacity = 0.25 assert(s.opacity == 0.25)" },
        { "visible",
            "s.visible = false assert(not s:IsVisible()) s:Show() assert(s.visible) s:Hide()"
            " assert(not s.visible) s:SetVisible(true) assert(s.visible)" },
        { "paused",
            "s.paused = true assert(s:IsPaused()) s:SetPaused(false) assert(not s.paused) s:Stop()"
            " assert(s.paused) s:Go() assert(not s.paused)" },
        { "blend colour round trip with alpha 0x80 and above",
            "s.blendColor = 0xFF00FF00 assert(s.blendColor == 4278255360) s:SetBlendColor(0x80000001)"
            " assert(s:GetBlendColor() == 0x80000001) s.blendColor = 0x7F123456 assert(s.blendColor == 0x7F123456)" },
        { "text form",
            "assert(tostring(s):sub(1, 7) == 'Object ') assert(tostring(CreateSprite()):find('^Object '))"
            " assert(tostring(s) ~= tostring(CreateSprite()))" },
        { "name", "s.name = 'hero' assert(s:GetName() == 'hero') s:SetName('x') assert(s.name == 'x')" },
        { "angle and mouse flags",
            "s.angle = 1.5 assert(s:GetAngle() == 1.5) s.ignoresMouse = true assert(s:GetIgnoresMouse())"
            " s:SetIgnoresParentOpacity(true) assert(s.ignoresParentOpacity)" },
        { "blend mode and hit flag",
            "assert(s.blendMode == -1) s:SetBlendMode(3) assert(s:GetBlendMode() == -1)"
            " s.hitTestBoundsOnly = true assert(s:GetHitTestBoundsOnly())"
            " s:SetAnimation(Animation('pic.png')) s.blendMode = 2 assert(s.blendMode == 2 and s:GetTexture().frames "
            "== 1)"
            " s:SetAnimation(nil) assert(s:GetAnimation() == nil)" },
        { "tree",
            "local p = CreateSprite() s:AttachTo(p) assert(s:Parent() == p) local c = CreateSprite()"
            " c.name = 'kid' p:Add(c) assert(p:GetChildByName('kid', false) == c)"
            " assert(p:GetChildByName('none', true) == nil) p:Remove(c) assert(c:Parent() == nil)"
            " s:Detach() assert(s:Parent() == nil)" },
        // t_linkedTo names the link target the row leaves (false: none).
        { "links keep the values",
            "local t = CreateSprite() t:SetXY(40, 10) s:SetXY(100, 50) s.angle = 45 s:LinkTo(t)"
            " assert(s.x == 100 and s.y == 50 and s.angle == 45 and s.scale == 1) t_linkedTo = t" },
        { "nil unlinks", "local t = CreateSprite() s:LinkTo(t) s:LinkTo(nil) t_linkedTo = false" },
        { "link without offset takes the target's place out",
            "local t = CreateSprite() t:SetXY(40, 10) t:SetHotSpot(4, 2) t.angle = 30 t:SetScaleXY(2, 4)"
            " s:SetXY(100, 50) s.angle = 45 s:SetScaleXY(1, 2) s:linkWithoutOffset(t)"
            " assert(s.x == 64 and s.y == 42 and s.angle == 15 and s.scaleX == 0.5 and s.scaleY == 0.5)"
            " t_linkedTo = t" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting t_linkedTo to nil marks a row that says nothing about links, so no link check
        // is made for it.
        Run("s = SpriteElement() t_linkedTo = nil");
        Run(c.script);
        luabind::object linkedTo = luabind::globals(L)["t_linkedTo"];
        // The object tests as Lua truth does: an element enters this branch, while false and nil
        // both fall through. The type check in the else branch then tells "must have no target"
        // from "not asked".
        if (linkedTo) {
            // Both sides are read as wf::Element*, the type GetLinkTarget is compared in, though
            // the scripts made sprites.
            wf::Element* s = luabind::object_cast<wf::Element*>(luabind::globals(L)["s"]);
            EXPECT_EQ(s->GetLinkTarget(), luabind::object_cast<wf::Element*>(linkedTo));
        } else if (luabind::type(linkedTo) == LUA_TBOOLEAN) {
            wf::Element* s = luabind::object_cast<wf::Element*>(luabind::globals(L)["s"]);
            EXPECT_EQ(s->GetLinkTarget(), nullptr);
        }
        // An element made by the constructor keeps a reference that dropping the Lua value does
        // not release, so it is handed to the pool before the name is cleared.
        Run("s:Autorelease() s = nil t_linkedTo = nil");
    }
}

// Shows who keeps a sprite alive once its Lua value is gone. SpriteElement() starts with a
// reference that stays until it is given up, while CreateSprite() leaves its reference to the
// pool, so the sprite needs a parent or an AddRef to last.
TEST_F(SceneObjectScriptTest, OwnershipTable)
{
    struct Case {
        const char* name;
        // Runs inside a pool; leaves the element in t_sprite.
        const char* script;
        // Whether the element is still there after the pool has drained and the Lua value has been
        // collected.
        bool alive;
    };
    const Case cases[] = {
        { "constructed and kept", "t_sprite = SpriteElement() t_keep = t_sprite", true },
        { "constructed, value dropped, never pooled", "t_sprite = SpriteElement() t_other = t_sprite t_other = nil",
            true },
        { "constructed, autoreleased, dropped", "t_sprite = SpriteElement() t_sprite:Autorelease()", false },
        { "created and not attached", "t_sprite = CreateSprite()", false },
        { "created and attached", "t_parent = SpriteElement() t_sprite = CreateSprite() t_parent:Add(t_sprite)", true },
        { "created and retained by hand", "t_sprite = CreateSprite() t_sprite:AddRef()", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A weak pointer reads null once its object dies and does not keep it alive, so watching
        // does not change the result.
        ph::WeakPointer<wf::SpriteElement> watch;
        {
            // The inner scope makes the pool drain before the check below; with one pool for the
            // whole test, the autoreleased rows would still read as alive.
            ph::AutoreleasePool pool;
            Run(c.script);
            // Must be taken before the pool drains, while the element is sure to exist.
            watch = Global<wf::SpriteElement>("t_sprite");
        }
        // The value goes; only the engine's holders decide now.
        Run("t_sprite = nil");
        Collect();
        EXPECT_EQ(c.alive, watch.Get() != nullptr);
        // Leave nothing behind for the next row.
        {
            // Clean-up needs a pool of its own, as the row's pool is already gone.
            ph::AutoreleasePool pool;
            Run("t_keep = nil if t_parent then t_parent:Autorelease() t_parent = nil end");
            Collect();
            // An element without a parent still has the one reference its row left, and it is
            // given up here. The attached sprite is skipped: t_parent is autoreleased but lives
            // until this pool drains, so Parent() is still set and the parent will release its
            // child. Autoreleasing the child as well would release it twice.
            if (watch.Get() && !watch->Parent())
                ph::Autorelease(watch.Get());
        }
        // Proves that the row left exactly one reference to give up; a surplus one would keep the
        // element alive.
        EXPECT_EQ(nullptr, watch.Get());
        Collect();
    }
}

// The scripts here keep their animations in locals, so nothing has to be cleared between rows. The
// pool holds what the Create functions make until the test ends.
TEST_F(SceneObjectScriptTest, RendererApiTable)
{
    ph::AutoreleasePool pool;
    struct Case {
        const char* name;
        const char* script;
    };
    // Speeds that went through a conversion are compared with a small tolerance, while 0 and the
    // fallback of 1 must be exact. In Lua 1 / 0 is infinity and 0 / 0 is NaN; a speed of 10 has to
    // survive both. Colour text is alpha first, in either letter case: 'FF00FF00' is 4278255360.
    // Rewind(true) on four frames lands on the last, frame 3.
    const Case cases[] = {
        { "Animation by name has one frame and no frame set",
            "local a = Animation('pic.png') assert(a:GetFrames() == 1 and a:GetFrame() == -1)"
            " assert(a:GetWidth() == 64 and a:GetHeight() == 32)" },
        { "CreateAnimationByTextureName", "local a = CreateAnimationByTextureName('pic.png') assert(a.frames == 1)" },
        { "frame rate 0 gives speed 1",
            "local a = CreateAnimation('pic.png', 0, 0, 16, 16, 8, 0) assert(a.speed == 1)"
            " assert(a.frames == 8)" },
        { "speed round trip",
            "local a = Animation('pic.png') a.speed = 20 assert(math.abs(a.speed - 20) < 1e-4)"
            " a:SetSpeed(5) assert(math.abs(a:GetSpeed() - 5) < 1e-5)" },
        { "negative, infinite and NaN speeds are ignored",
            "local a = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10) a.speed = -3 a:SetSpeed(1 / 0)"
            " a.speed = 0 / 0 a:SetSpeed(-1 / 0) assert(math.abs(a.speed - 10) < 1e-4)" },
        { "speed 0 reads 0",
            "local a = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10) a.speed = 0 assert(a.speed == 0)"
            " a:SetSpeed(10) a:SetSpeed(0) assert(a:GetSpeed() == 0)" },
        { "colour as hex text",
            "local a = Animation('pic.png') a.color = 'FF00FF00' assert(a.color == 4278255360)"
            " assert(a:GetColorStr() == 'FF00FF00') a:SetColor('80ff0000') assert(a:GetColor() == 0x80FF0000)" },
        { "frames, mode and play",
            "local a = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10) a.mode = 4 assert(a:GetMode() == 4)"
            " a:Play() assert(a:IsPlaying()) a:Stop() assert(not a:IsPlaying()) a:Resume() assert(a:IsPlaying())"
            " a.frame = 2 assert(a.frame == 2) a:Rewind(true) assert(a.frame == 3) a.frames = 2"
            " assert(a:GetFrames() == 2)" },
        { "sprite members",
            "local a = Animation('pic.png') a:SetHotSpot(3, 4) assert(a:GetHotX() == 3 and a:GetHotY() == 4)"
            " a:SetBlendMode(2) a:SetTextureRect(0, 0, 8, 8) assert(a:GetWidth() == 8)"
            " a:generateAlphaTestCache(1)" },
        { "missing texture is an untextured quad", "local a = Animation('nothing') assert(a:GetWidth() == 1)" },
        { "global Animation is the function",
            "assert(type(Animation) == 'function') assert(type(CreateAnimation) == 'function')" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.script);
    }
}

// Follows three animations with different holders: one left to the pool, one held by a sprite and
// one held by its Lua value. Each must die when its own holder goes, and not before.
TEST_F(SceneObjectScriptTest, AnimationLifetimes)
{
    ph::WeakPointer<pr::Animation> pooled;
    ph::WeakPointer<pr::Animation> attached;
    ph::WeakPointer<pr::Animation> held;
    {
        ph::AutoreleasePool pool;
        Run("t_a = CreateAnimation('pic.png', 0, 0, 16, 16, 2, 5)\n"
            "t_s = SpriteElement() t_s:SetAnimation(CreateAnimation('pic.png', 0, 0, 8, 8, 1, 1))\n"
            "t_h = Animation('pic.png')");
        pooled = Global<pr::Animation>("t_a");
        // Read back from the sprite, since the script keeps no name for this animation.
        attached = Global<wf::SpriteElement>("t_s")->GetAnimation();
        held = Global<pr::Animation>("t_h");
        // Dropped while the pool is still open, so that after the drain neither Lua nor the pool
        // holds it.
        Run("t_a = nil");
    }
    Collect();
    EXPECT_EQ(nullptr, pooled.Get());
    EXPECT_NE(nullptr, attached.Get());
    // Outlives the pool because t_h still refers to it: for an animation made by Animation() the
    // Lua value is a holder, as the collection after t_h = nil shows.
    EXPECT_NE(nullptr, held.Get());
    Run("t_h = nil");
    Collect();
    EXPECT_EQ(nullptr, held.Get());
    {
        ph::AutoreleasePool pool;
        // The sprite was constructed, so clearing t_s alone would leave it and its animation
        // alive. Draining this pool ends the sprite, which then lets go of the animation.
        Run("t_s:Autorelease() t_s = nil");
    }
    Collect();
    EXPECT_EQ(nullptr, attached.Get());
}

// Both negative speeds are ignored, so the animation plays on at 10 frames a second. An advance
// that took one frame at a time would need ten million steps for 1e6 seconds, and at 1e30 taking
// 0.1 off a float changes nothing, so such a loop would never end.
TEST_F(SceneObjectScriptTest, NegativeSpeedNeverHangs)
{
    ph::AutoreleasePool pool;
    Run("t_n = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10) t_n.speed = -3 t_n:SetSpeed(-1e30) t_n.mode = 4\n"
        "t_n:Play() t_s = CreateSprite() t_s:SetAnimation(t_n)");
    // Stays valid to the end of the test, since the pool above and t_s outlast the updates.
    wf::SpriteElement* sprite = Global<wf::SpriteElement>("t_s");
    for (float dt : { 0.25f, 1e6f, 1e30f })
        sprite->Update(dt);
    const int frame = sprite->GetAnimation()->GetFrame();
    // Only the range is checked: with steps this large the exact frame is a matter of float
    // rounding, but it must be one of the four, 0 to 3.
    EXPECT_GE(frame, 0);
    EXPECT_LT(frame, 4);
}

TEST_F(SceneObjectScriptTest, SplineKeyCountsAreBoundedAndFramesOfAnyWidthAreSafe)
{
    // Adds to the modules SetUp registered in the same state; only this test needs Animator.
    testing_support::RegisterModules(L, { "Animator" });
    ph::logVerbosity = 2;
    ph::AutoreleasePool pool;
    {
        testing_support::LogCapture log;
        // A count of 2^32 would become 0 if cut to 32 bits and so pass as valid; it has to be
        // judged before any narrowing. The calls must return without a Lua error, since a refusal
        // is only logged.
        Run("t_a = Animator() t_p = Point(0, 0) local p = t_p\n"
            "MakePositionKeysBySpline(t_a, p, p, p, p, -1, 1, 0)\n"
            "MakePositionKeysBySpline(t_a, p, p, p, p, 2^32, 1, 0)");
        EXPECT_TRUE(log.Contains("WARN: MakePositionKeysBySpline refused: a key count of -1 is outside 0 to 1000000"));
        // A count within the range runs after the refused ones. It uses t_p because the local p
        // ended with the earlier chunk.
        Run("MakePositionKeysBySpline(t_a, t_p, t_p, t_p, t_p, 4, 1, 0)");
    }
    // Sizes that are no number of pixels: the frame falls back to the first cell.
    Run("t_n = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10)\n"
        "t_n:SetTextureRect(0, 0, 0/0, 10) t_n:SetTextureRect(0, 0, 1e30, 10) t_n:SetTextureRect(0, 0, -1e30, 10)");
}

TEST_F(SceneObjectScriptTest, SpeedZeroFreezesAPlayingAnimation)
{
    ph::AutoreleasePool pool;
    Run("t_n = CreateAnimation('pic.png', 0, 0, 16, 16, 4, 10) t_n:Play() t_s = CreateSprite() t_s:SetAnimation(t_n)");
    wf::SpriteElement* sprite = Global<wf::SpriteElement>("t_s");
    // At 10 frames a second, 0.15 seconds is one and a half frames, so the animation stands on
    // frame 1, clear of rounding at either edge.
    sprite->Update(0.15f);
    ASSERT_EQ(1, sprite->GetAnimation()->GetFrame());
    Run("t_n.speed = 0");
    // The steps range from ordinary to huge; with speed 0 none of them may move the frame.
    for (float dt : { 0.25f, 10.0f, 1e30f })
        sprite->Update(dt);
    EXPECT_EQ(1, sprite->GetAnimation()->GetFrame());
    // Speed 0 freezes the frame but does not stop the animation.
    EXPECT_TRUE(sprite->GetAnimation()->IsPlaying());
    Run("assert(t_n.speed == 0) assert(t_n.frame == 1)");
}

// The clippers live on the C++ stack and Lua gets plain pointers to them, so Lua does not own them
// and must forget them before the test returns.
TEST_F(SceneObjectScriptTest, RenderClipperMembers)
{
    pr::RenderClipper a, b;
    luabind::globals(L)["t_a"] = static_cast<pr::RenderClipper*>(&a);
    luabind::globals(L)["t_b"] = static_cast<pr::RenderClipper*>(&b);
    // The rectangle is copied before t_a is reset, so b still clips when a no longer does.
    Run("t_a:SetClippingRect(1, 2, 3, 4) t_b:AssignClippingRect(t_a) t_a:ResetClippingRect()");
    EXPECT_FALSE(a.IsClipping());
    EXPECT_TRUE(b.IsClipping());
    // The first and the last of the four numbers are enough to show that they arrived in order.
    EXPECT_EQ(1, b.GetClipX());
    EXPECT_EQ(4, b.GetClipH());
    // Run while a and b are still in scope, so no Lua value is left pointing at a dead object.
    Run("t_a = nil t_b = nil");
    Collect();
}

} // namespace
