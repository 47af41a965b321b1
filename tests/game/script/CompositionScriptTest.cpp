// Compositions driven from Lua as a cut-scene script makes them: in the
// tree on the recording device, and drawn on a real GL context.
#include "render/RenderFixture.h"

#include "base/AutoreleasePool.h"
#include "base/WeakPointer.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/animation/Animator.h"
#include "framework/animation/CompositionSequence.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"
#include "render/ResourceCache.h"
#include "support/GLCoreRig.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using wf::ScriptVM;

// The fixture's SetUp and the GL test both call this right after opening a state, so scripts on
// the recording device and on the real context see the same classes.
void RegisterCompositionModules(lua_State* L)
{
    testing_support::RegisterModules(L, { "Point", "Animation", "Animator", "CompositionSequence" });
}

// ASSERT_TRUE in a void helper returns from the helper alone. After a failed script the calling
// test goes on, with the failure recorded together with the script text. A Lua assert that fails
// inside the text makes DoString report false and so ends up here.
void RunLua(const char* text)
{
    ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text;
}

// Lua handles a value with a finalizer in two cycles: the first runs the finalizer, the second
// frees the memory. One call could therefore leave values behind that the first finalizers let go
// of.
void Collect()
{
    ScriptVM::GetInstance().CollectGarbage();
    ScriptVM::GetInstance().CollectGarbage();
}

// Gives each test an element tree whose root Lua reaches as t_root. Globals made by the tests
// start with t_, and TearDown relies on that prefix to find and clear them, so a global under
// another name would survive into whatever runs next in the same state.
class CompositionScriptTest : public CachedRenderTest {
protected:
    void SetUp() override
    {
        CachedRenderTest::SetUp();
        // 64 pixels fill the 8 by 8 picture with opaque white. The first script case checks the
        // width of 8, so the size here and that assert belong together.
        dir.Write("pic.png", testing_support::MakePNG(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
        L = testing_support::OpenScriptState();
        RegisterCompositionModules(L);
        root.Adopt(new wf::Element);
        luabind::globals(L)["t_root"] = root.Get();
    }
    // Takes things down from the script side inwards: first the Lua globals, then the tree, then
    // the collected Lua values, and the base fixture last.
    void TearDown() override
    {
        // Setting an existing field to nil during a pairs walk is allowed in Lua, so the loop may
        // clear entries as it goes. The class t_Scene of a later test is caught by the same
        // prefix.
        RunLua("for k in pairs(_G) do if k:sub(1, 2) == 't_' then _G[k] = nil end end");
        {
            // Whatever the dying tree autoreleases is freed when this block ends, before the
            // collection below.
            ph::AutoreleasePool pool;
            root = nullptr;
        }
        // Finalizers have to run while the base fixture is still up, because the collected values
        // may refer to elements and textures.
        Collect();
        CachedRenderTest::TearDown();
    }

    lua_State* L = nullptr;
    ph::Pointer<wf::Element> root;
};

// Runs each row as its own Lua chunk, with the asserts inside the script as the checks. Locals die
// with their chunk, so the rows do not depend on each other; the one global, t_arm, is handed to
// C++ and cleared.
TEST_F(CompositionScriptTest, ScriptTable)
{
    struct Case {
        const char* name;
        const char* script;
    };
    // In "both rewinds" the keys run from 0 at 0 s to 40 at 4 s, ten units a second. Rewind(true)
    // puts the sequence at its duration of 3, yet x is 40 and not 30, since the children go to
    // their own ends. Rewind(2.5) gives 25 and RewindChildren(1) gives 10. A boolean therefore
    // picks an end and a number a time. In the first row a new sequence has paused set while
    // IsPaused() is false: the two are separate states.
    const Case cases[] = {
        { "factories and classes",
            "local e = CreateCompositionElement('pic.png') assert(e:GetTexture():GetWidth() == 8)"
            " assert(e:GetEffector() ~= nil and e.ignoresMouse) e:SetParentElement(e) assert(e:Parent() == nil)"
            " local s = CreateCompositionSequence() s:AddElement(e) assert(e:Parent() == s)"
            " assert(tostring(s):find('^Object ')) assert(s.paused and not s:IsPaused())" },
        { "time line properties",
            "local s = CreateCompositionSequence() s.duration = 2 assert(s:GetDuration() == 2) s.speed = 3"
            " assert(s:GetSpeed() == 3) s.cyclic = true assert(s:IsCyclic()) s:SetZeroDuration()"
            " assert(s.duration == 0) assert(s:DestroysOnEnd()) s:SetDestroysOnEnd(false)"
            " assert(not s:DestroysOnEnd())" },
        { "both rewinds",
            "local s = CreateCompositionSequence() local e = CreateCompositionElement('pic.png') s:AddElement(e)"
            " e:GetEffector():SetKey(1, 0, 0) e:GetEffector():SetKey(1, 4, 40) s.duration = 3"
            " s:Rewind(true) assert(s:GetCurrentTime() == 3 and e.x == 40) s:Rewind(2.5)"
            " assert(s:GetCurrentTime() == 2.5 and e.x == 25) s:RewindChildren(1) assert(e.x == 10)"
            " s:RewindChildren(false) assert(e.x == 0) s:Rewind(false) assert(s:GetCurrentTime() == 0)" },
        { "math.huge returns",
            "local s = CreateCompositionSequence() s.duration = 1.5 s:Rewind(math.huge)"
            " assert(s:GetCurrentTime() == 1.5) s:SetZeroDuration() s:Rewind(math.huge) s:Rewind(-math.huge)"
            " assert(s:GetCurrentTime() == 0)" },
        { "pause and resume",
            "local s = CreateCompositionSequence() s:Play() s:Pause() assert(s:IsPaused()) s:Resume()"
            " assert(not s:IsPaused())" },
        { "blend colour reaches the children",
            "local s = CreateCompositionSequence() local e = CreateCompositionElement('pic.png') s:AddElement(e)"
            " s.blendColor = 0x80FF0000 assert(e.blendColor == 0x80FF0000) s:SetBlendColor(0xFF00FF00)"
            " assert(e:GetBlendColor() == 0xFF00FF00)" },
        { "names and parent links",
            "local s = CreateCompositionSequence() local a = CreateCompositionElement('pic.png') a.name = 'arm'"
            " local b = CreateCompositionElement('pic.png') b.name = 'body' s:AddElement(a) s:AddElement(b)"
            " assert(s:GetElementByName('arm') == a and s:GetElementByName('leg') == nil)"
            " s:RegisterParentInfo('arm', 'body') s:ResolveParentInformation() b.x = 100 t_arm = a" },
        { "clipping members",
            "local s = CreateCompositionSequence() s:SetClippingRect(1, 2, 3, 4) s:ResetClippingRect()" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One pool for each row, so what a script's factories autorelease is gone before the next
        // row starts. It is declared ahead of the t_arm check, which still needs the elements
        // alive.
        ph::AutoreleasePool pool;
        RunLua(c.script);
        // A global that is nil tests as false, so just the row that sets t_arm gets here. The link
        // was registered by the names 'arm' and 'body', and the element it resolved to can be
        // checked from C++.
        if (luabind::globals(L)["t_arm"]) {
            auto* arm = luabind::object_cast<wf::Element*>(luabind::globals(L)["t_arm"]);
            // Has to be an ASSERT, because the next line dereferences the target.
            ASSERT_NE(nullptr, arm->GetLinkTarget());
            EXPECT_EQ("body", arm->GetLinkTarget()->GetName());
            // Without this the following row would enter the check again, with an element whose
            // pool has already closed.
            RunLua("t_arm = nil");
        }
    }
}

// Both classes are known to Lua but cannot be constructed by calling them, with or without
// arguments, nor through a script class derived from them.
TEST_F(CompositionScriptTest, ClassCallsAreRefusedTheFactoriesMakeThem)
{
    RunLua("class 't_Scene' (CompositionSequence)\n"
           "function t_Scene:__init() CompositionSequence.__init(self) end");
    struct Case {
        const char* call;
        const char* className;
    };
    // In the last row the error names CompositionSequence and not t_Scene, because it is raised by
    // the base __init that the derived one calls.
    const Case cases[] = {
        { "CompositionElement()", "CompositionElement" },
        { "CompositionElement('pic.png')", "CompositionElement" },
        { "CompositionSequence()", "CompositionSequence" },
        { "t_Scene()", "CompositionSequence" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ph::AutoreleasePool pool;
        // pcall turns the raised error into the values t_ok and t_err. t_made is cleared first so
        // that a value from an earlier row cannot pass for this one.
        RunLua((std::string("t_made = nil t_ok, t_err = pcall(function() t_made = ") + c.call + " end)").c_str());
        // tostring makes the error a string whatever its type, which the cast to std::string below
        // needs.
        RunLua("assert(not t_ok and t_made == nil) t_err = tostring(t_err)");
        const std::string err = luabind::object_cast<std::string>(luabind::globals(L)["t_err"]);
        EXPECT_NE(std::string::npos, err.find(std::string("no constructor for class ") + c.className)) << err;
    }
    // The counterpart: the factories work, and the refusal does not extend to SpriteElement, whose
    // constructor can still be called.
    ph::AutoreleasePool pool;
    RunLua("assert(CreateCompositionElement('pic.png') and CreateCompositionSequence())"
           " assert(SpriteElement() ~= nil, 'the base keeps its constructor')");
}

// Six ticks of 0.25 s make 1.5 s against a duration of 1 s. The ticks past the end show that the
// action fires once and not on each later update.
TEST_F(CompositionScriptTest, APlayedSequenceEndsWithItsActionAndLeaves)
{
    // A weak pointer, so that the test itself does not keep the sequence alive and can see it die.
    ph::WeakPointer<wf::CompositionSequence> watch;
    {
        // When this pool closes, the tree is left to keep the sequence alive. The handler is given
        // as a method name and a table and is called with the table as self and the sequence as
        // argument.
        ph::AutoreleasePool pool;
        RunLua("t_ends = {}\n"
               "t_handler = { OnEnd = function(self, s) table.insert(t_ends, s) end }\n"
               "t_s = CreateCompositionSequence() t_s.duration = 1 t_s:SetEndAction('OnEnd', t_handler)\n"
               "t_root:Add(t_s) t_s:Play()");
        watch = luabind::object_cast<wf::CompositionSequence*>(luabind::globals(L)["t_s"]);
    }
    for (int i = 0; i < 6; ++i) {
        ph::AutoreleasePool pool;
        root->Update(0.25f);
    }
    // Both Lua values still compare equal although the object behind them is gone; holding them in
    // t_s and t_ends did not prolong its life.
    RunLua("assert(#t_ends == 1 and t_ends[1] == t_s)");
    EXPECT_EQ(nullptr, watch.Get()) << "removed at its end and freed with the tick's pool";
}

// A cut-scene of three elements on the real GL context, read back at 0.5 s
// and at 1 s: the red one slides right into the clipped-away part, the
// green one fades in, the blue one appears with its life-time window.
TEST(CompositionGLTest, CutSceneOfThreeElementsByPixels)
{
    testing_support::TempDir dir;
    dir.Write("red.png", testing_support::MakePNG(16, 16, std::vector<uint32_t>(256, 0xFFFF0000u)));
    dir.Write("green.png", testing_support::MakePNG(16, 16, std::vector<uint32_t>(256, 0xFF00FF00u)));
    dir.Write("blue.png", testing_support::MakePNG(16, 16, std::vector<uint32_t>(256, 0xFF0000FFu)));
    // The scripts name bare files such as 'red.png', which are looked up below this folder.
    ph::FileSystem::Instance()->base = dir.Path();

    testing_support::GLCoreRig rig;
    ASSERT_TRUE(rig.Start("cut-scene")) << rig.core->System_LastError();
    platform::GLGraphicsDevice& gl = rig.gl;
    // The block makes renderer, cache and tree go before the rig, which owns the device they draw
    // with.
    ZEK_Impl* core = rig.core;
    {
        ph::Pointer<pr::DX8Renderer> renderer(new pr::DX8Renderer(&gl), ph::adopt);
        auto cache = std::make_unique<ResourceCache>();
        lua_State* L = testing_support::OpenScriptState();
        RegisterCompositionModules(L);
        ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
        luabind::globals(L)["t_root"] = root.Get();
        {
            // Closing the pool drops the autoreleased references after t_root:Add has given the
            // scene an owner.
            ph::AutoreleasePool pool;
            // With the hot spot at 0, 0 the position is the top left corner of a picture. Key 1
            // moves red from x 100 to 500 within a second, key 4 takes green from 0 to full
            // opacity, and blue is shown from 0.75 s to 2 s. The clipping rectangle ends at x =
            // 400, so red has left it by the end of its slide.
            RunLua(
                "local function Piece(name, x, y)\n"
                "  local e = CreateCompositionElement(name .. '.png') e:SetHotSpot(0, 0) e:SetXY(x, y)\n"
                "  t_scene:AddElement(e) return e, e:GetEffector()\n"
                "end\n"
                "t_scene = CreateCompositionSequence() t_scene.duration = 2 t_scene:SetClippingRect(0, 0, 400, 600)\n"
                "t_done = false t_scene:SetEndAction('Done', { Done = function() t_done = true end })\n"
                "local red, slide = Piece('red', 100, 100) slide:SetKey(1, 0, 100) slide:SetKey(1, 1, 500)\n"
                "local green, fade = Piece('green', 100, 200) fade:SetKey(4, 0, 0) fade:SetKey(4, 1, 1)\n"
                "local blue, show = Piece('blue', 100, 300) show:SetLifeTime(0.75, 2)\n"
                "t_root:Add(t_scene)\n"
                "for _, a in ipairs({ slide, fade, show }) do a:Play() end\n"
                "t_scene:Play()");
        }
        // Counted up before each RenderTree, so no two drawings share a number.
        int stamp = 0;
        // Steps the tree in quarters of a second and draws once at the end. 0.25 is exact in
        // binary, so 0.5 takes exactly two updates with no extra one from rounding.
        auto advanceAndDraw = [&](float seconds) {
            for (float t = 0; t < seconds; t += 0.25f) {
                ph::AutoreleasePool pool;
                root->Update(0.25f);
            }
            ASSERT_TRUE(core->Gfx_BeginScene());
            core->Gfx_FillColor(0xFF000000);
            root->RenderTree(++stamp);
            core->Gfx_PresentScene();
        };
        // Reads the whole back buffer for each call and returns 0xRRGGBB without alpha. The bytes
        // lie in the order blue, green, red, alpha: in a buffer 800 wide, (308, 108) starts at
        // (108 * 800 + 308) * 4 = 346832. A lambda that returns a value cannot use ASSERT, hence
        // the EXPECT.
        auto pixel = [&](int x, int y) {
            std::vector<uint8_t> bgra;
            int w = 0, h = 0;
            EXPECT_TRUE(gl.ReadBackBuffer(bgra, w, h));
            const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
            return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        };
        // Compares channel by channel with a tolerance of 3. Half of 255 is 127.5, so a blended
        // green may come out as 0x7F or 0x80.
        auto near = [](uint32_t expected, uint32_t got) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((expected >> shift) & 0xFF) - int((got >> shift) & 0xFF)) > 3)
                    return false;
            return true;
        };

        // Red now covers x 300 to 316, so 308 lies in its middle and its starting place at 108 is
        // black again. Blue starts at 0.75 s and is not drawn yet.
        advanceAndDraw(0.5f);
        EXPECT_EQ(0xFF0000u, pixel(308, 108)) << "red half way";
        EXPECT_EQ(0u, pixel(108, 108));
        EXPECT_TRUE(near(0x008000u, pixel(108, 208))) << std::hex << pixel(108, 208);
        EXPECT_EQ(0u, pixel(108, 308)) << "blue not yet in its window";

        // At 1 s red stands at x 500, outside the clipping rectangle, green is fully opaque and
        // blue is inside its window.
        advanceAndDraw(0.5f);
        EXPECT_EQ(0u, pixel(508, 108)) << "red beyond the clipping rectangle";
        EXPECT_EQ(0u, pixel(308, 108));
        EXPECT_EQ(0x00FF00u, pixel(108, 208));
        EXPECT_EQ(0x0000FFu, pixel(108, 308));
        RunLua("assert(t_scene:GetCurrentTime() == 1 and not t_done)");

        // Five more ticks bring the time to 2.25 s, past the duration of 2, so the end action must
        // have run.
        for (int i = 0; i < 5; ++i) {
            ph::AutoreleasePool pool;
            root->Update(0.25f);
        }
        RunLua("assert(t_done)");
        // A child that was removed can stay in the list until it is compacted, so one entry is
        // taken off while compaction is due.
        EXPECT_EQ(0, root->GetChildCount() - (root->NeedsCompaction() ? 1 : 0));
        // Lua lets go first, then the tree, then the collected values and finally the cache, all
        // while the renderer and the GL context still exist.
        RunLua("t_scene = nil t_root = nil");
        {
            ph::AutoreleasePool pool;
            root = nullptr;
        }
        Collect();
        cache.reset();
    }
    // The file system object is shared by the whole process and must not keep pointing at a folder
    // that is about to be deleted.
    ph::FileSystem::Instance()->base.clear();
}

} // namespace
