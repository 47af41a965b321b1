
/*
 * Checks the particle system that scripts create: its methods as seen from both languages, and how
 * long it lives. Chunks store their objects in Lua globals starting with t_, which Global() casts
 * back to C++ pointers. The lifetime test runs a chunk inside an autorelease pool, drains the
 * pool, drops the globals and collects, and then asks weak pointers what is left.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/WeakPointer.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/particles/ParticleEmitter.h"
#include "framework/particles/ParticleSystem.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "render/Animation.h"
#include "support/LogCapture.h"
#include "support/ParticleFiles.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

namespace {

using wf::ScriptVM;

// Rectangles come from the game layer's utilities in the program; this
// stand-in has the methods the tests read.
void RegisterRectStandIn(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ph::Rect>("Rect")
                  .def("minX", &ph::Rect::minX)
                  .def("minY", &ph::Rect::minY)
                  .def("width", &ph::Rect::width)
                  .def("height", &ph::Rect::height)];
}

class ParticleScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The core is acquired before anything else and released last in TearDown, after the
        // script objects have been collected.
        core = ZEK_Impl::AcquireInstance();
        L = testing_support::OpenScriptState();
        if (testing_support::FirstUseInState(L, "ParticleScriptTest")) {
            RegisterRectStandIn(L);
            testing_support::RegisterModules(L, { "Animation", "ParticleSystem" });
        }
        const std::string path = dir.Write(
            "sparks.psi", testing_support::ParticleDescriptionBytes(testing_support::SteadyParticles(10, -1, 1)));
        // The path is pasted between single quotes in Lua source, so it must hold no quote or
        // backslash. t_missing names a file that is not written.
        Run(("t_file = '" + path + "' t_missing = '" + dir.Path() + "missing.psi'").c_str());
    }
    void TearDown() override
    {
        // The prefix is what gets a global cleared, so a test that stores an object under another
        // name keeps it alive past this point. Lua allows setting existing fields to nil while
        // pairs walks the table.
        Run("for k in pairs(_G) do if k:sub(1, 2) == 't_' then _G[k] = nil end end");
        Collect();
        core->System_Release();
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }
    void Collect()
    {
        // Twice, because Lua finalises a userdata in one collection and frees it, with whatever
        // only it still referred to, in a later one.
        ScriptVM::GetInstance().CollectGarbage();
        ScriptVM::GetInstance().CollectGarbage();
    }
    template <class T> T* Global(const char* name) { return luabind::object_cast<T*>(luabind::globals(L)[name]); }

    ZEK_Impl* core = nullptr;
    lua_State* L = nullptr;
    testing_support::TempDir dir;
};

TEST_F(ParticleScriptTest, FactoryAndMethods)
{
    ph::AutoreleasePool pool;
    Run("t_anim = CreateAnimation('none', 0, 0, 8, 6, 1, 1)\n"
        "t_ps = CreateParticleSystem(t_file, t_anim)\n"
        "assert(t_ps:GetParticleSprite():GetWidth() == 8)\n"
        "t_ps:SetXY(10, 20) assert(t_ps.x == 10 and t_ps:GetY() == 20)\n"
        "local r = t_ps:GetEmiterRect()\n"
        "assert(r:minX() == 0 and r:width() == 0)\n"
        "t_ps:SetEmiterRect(1, 2, 3, 4, true)\n"
        "r = t_ps:GetEmiterRect()\n"
        "assert(r:minX() == 1 and r:minY() == 2 and r:width() == 3 and r:height() == 4)\n"
        "t_other = CreateParticleSystem(t_file, t_anim)\n"
        "t_other:SetEmiterRect(r, false)\n"
        "t_ps:MoveTo(5, 6)\n"
        "t_ps:Fire()");
    wf::ParticleSystem* ps = Global<wf::ParticleSystem>("t_ps");
    wf::ParticleSystem* other = Global<wf::ParticleSystem>("t_other");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsFired());
    EXPECT_TRUE(ps->IsElliptic());
    // The emitter stands at the MoveTo position 5, 6, no longer at the 10, 20 set by SetXY.
    EXPECT_EQ(ps->GetEmitter().GetX(), 5);
    EXPECT_EQ(ps->GetEmitter().GetY(), 6);
    EXPECT_EQ(ps->GetEmitter().GetDescription().emission, 10);
    EXPECT_EQ(ps->GetParticleSprite(), Global<pr::Animation>("t_anim"));
    // The rectangle read from t_ps was passed on as an object, so this overload must give the same
    // four numbers, while its own flag false keeps t_other non-elliptic.
    EXPECT_EQ(other->GetEmiterRect(), ph::Rect(1, 2, 3, 4));
    EXPECT_FALSE(other->IsElliptic());
    EXPECT_FALSE(other->IsFired());
}

TEST_F(ParticleScriptTest, FactoryResultsLiveInTheCurrentPool)
{
    struct Case {
        const char* name;
        const char* script;
        // Whether the system is expected to outlive the pool; in these rows that depends on t_root
        // having taken it.
        bool alive;
    };
    const Case cases[] = {
        { "not attached", "t_ps = CreateParticleSystem(t_file, CreateAnimation('none', 0, 0, 8, 8, 1, 1))", false },
        { "attached", "t_ps = CreateParticleSystem(t_file, CreateAnimation('none', 0, 0, 8, 8, 1, 1)) t_root:Add(t_ps)",
            true },
        { "missing description still makes a system", "t_ps = CreateParticleSystem(t_missing, nil) t_root:Add(t_ps)",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ph::adopt takes over the reference the object was created with instead of adding one.
        ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
        ph::WeakPointer<wf::ParticleSystem> watch;
        ph::WeakPointer<pr::Animation> sprite;
        {
            ph::AutoreleasePool pool;
            luabind::globals(L)["t_root"] = root.Get();
            Run(c.script);
            // Read while the pool is still open, as an unattached system is gone once it drains.
            // The pointers are weak, so watching does not itself keep anything alive.
            watch = Global<wf::ParticleSystem>("t_ps");
            sprite = watch->GetParticleSprite();
        }
        // With the script's names gone, the root element is the one holder left that can explain a
        // living system.
        Run("t_ps = nil t_root = nil");
        Collect();
        EXPECT_EQ(c.alive, watch.Get() != nullptr);
        // Skipped for the unattached row, whose system is dead, and for the row that passed nil as
        // its sprite.
        if (watch.Get() && watch->GetParticleSprite()) {
            EXPECT_NE(sprite.Get(), nullptr) << "the system retains its sprite";
        }
        {
            // The root goes inside a pool of its own, so releases deferred during its destruction
            // are carried out before the two checks below.
            ph::AutoreleasePool pool;
            root = nullptr;
        }
        EXPECT_EQ(watch.Get(), nullptr);
        EXPECT_EQ(sprite.Get(), nullptr);
    }
}

} // namespace
