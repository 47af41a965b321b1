/*
 * Runs whole ParticleSystem elements under a root element and looks at what they emit, where, and
 * what reaches the graphics device. Root updates drive the emitter, a render pass places it again
 * and draws, and the fake device records the quads. The first update only fires a system, so
 * births start with the second one and the expected counts are shifted by a frame. Emission places
 * come from rand(), which is seeded apart from the engine's own generator.
 */
#include "framework/particles/ParticleSystem.h"

#include "base/AutoreleasePool.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/particles/ParticleEmitter.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "render/Animation.h"
#include "support/ParticleFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using testing_support::SteadyParticles;

// Systems under a parent element, with the engine core drawing into the
// recording device.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend has to be in place before StartGraphics, which would otherwise not run on
        // the fake.
        ZEK_SetGraphicsBackend(&fake);
        core = ZEK_Impl::AcquireInstance();
        core->System_SetFlag(Flag_Windowed, true);
        ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
        core->Rng_SetSeed(99);
        sprite = ph::Pointer<pr::Animation>(new pr::Animation(1, nullptr, 1, 0, 0, 1, 1), ph::adopt);
        root = ph::Pointer<wf::Element>(new wf::Element, ph::adopt);
    }
    void TearDown() override
    {
        // The tree and the sprite go while graphics are still running. The backend pointer is
        // cleared last: the fake is a member of the fixture, and the global must not point to it
        // once the fixture is gone.
        root = nullptr;
        sprite = nullptr;
        core->FinishGraphics();
        core->System_Release();
        ZEK_SetGraphicsBackend(nullptr);
    }

    // A system attached to the root; the root holds it.
    wf::ParticleSystem* Attach(const wf::ParticleDescription& d)
    {
        const std::string path
            = dir.Write("p" + std::to_string(files++) + ".psi", testing_support::ParticleDescriptionBytes(d));
        return Attach(path);
    }
    wf::ParticleSystem* Attach(const std::string& path)
    {
        auto* system = new wf::ParticleSystem(sprite.Get(), path);
        root->Add(system);
        // Gives up the reference from new, leaving the one the root took. The returned pointer is
        // therefore borrowed, and a test that reads the system after it leaves the tree needs a
        // Pointer of its own.
        system->Release();
        return system;
    }

    void Frame(float dt)
    {
        // Each render pass gets a stamp not used before; Drawn counts on with the same counter.
        root->Update(dt);
        root->RenderTree(++stamp);
    }

    // The quads one render pass hands to the device.
    std::vector<platform::FakeQuad> Drawn()
    {
        EXPECT_TRUE(core->Gfx_BeginScene());
        // Cleared after the scene begins and read after it is presented, so the list holds the
        // quads of this one pass.
        fake.ClearRecording();
        root->RenderTree(++stamp);
        core->Gfx_PresentScene();
        return fake.Quads();
    }

    // The emitter's places over many frames (seed rand() first).
    std::vector<std::pair<float, float>> EmitterPlaces(wf::ParticleSystem* system, int frames)
    {
        std::vector<std::pair<float, float>> places;
        for (int i = 0; i < frames; ++i) {
            Frame(0.1f);
            places.emplace_back(system->GetEmitter().GetX(), system->GetEmitter().GetY());
        }
        return places;
    }

    // Declared first, so it is destroyed after the other members.
    ph::AutoreleasePool pool;
    platform::FakeGraphicsDevice fake;
    ZEK_Impl* core = nullptr;
    ph::Pointer<pr::Animation> sprite;
    ph::Pointer<wf::Element> root;
    testing_support::TempDir dir;
    int files = 0;
    int stamp = 0;
};

// Compares addresses without touching the child.
bool Attached(wf::Element* root, wf::Object* child)
{
    for (int i = 0; i < root->GetChildCount(); ++i) {
        if (root->GetChildAt(i) == child)
            return true;
    }
    return false;
}

TEST_F(ParticleSystemTest, FiresOnFirstUpdateAndLeavesWhenTheLastParticleDies)
{
    // 4 per second for 0.5 s, each living 0.5 s, at 0.25 s per frame.
    wf::ParticleSystem* system = Attach(SteadyParticles(4, 0.5f, 0.5f));
    ph::Pointer<wf::ParticleSystem> watch(system);
    EXPECT_FALSE(system->IsFired());
    // Fire has to undo the pause that Stop may have set, even before the first update.
    system->Stop();
    system->Fire();
    EXPECT_FALSE(system->IsPaused());

    wf::ParticleSystem* fresh = Attach(SteadyParticles(4, 0.5f, 0.5f));
    std::vector<int> live;
    std::vector<bool> attached;
    for (int frame = 0; frame < 5; ++frame) {
        Frame(0.25f);
        live.push_back(fresh->GetEmitter().GetLiveCount());
        attached.push_back(Attached(root.Get(), fresh));
        // Ending the loop here makes the length of both lists part of the check: removal must come
        // in the fourth frame, neither earlier nor later.
        if (!attached.back())
            break;
    }
    // Fired only; one born; stopped with one alive; the last dies: removed.
    EXPECT_EQ(live, (std::vector<int> { 0, 1, 1, 0 }));
    EXPECT_EQ(attached, (std::vector<bool> { true, true, true, false }));
    EXPECT_TRUE(fresh->GetEmitter().IsStopped());
}

TEST_F(ParticleSystemTest, MissingDescriptionLeavesInTheSecondUpdate)
{
    wf::ParticleSystem* system = Attach(dir.Path() + "none.psi");
    // Keeps the system alive for the checks made after the root has let it go.
    ph::Pointer<wf::ParticleSystem> watch(system);
    Frame(0.1f);
    EXPECT_TRUE(system->IsFired());
    EXPECT_TRUE(Attached(root.Get(), system));
    // The empty description has lifetime 0, so this update stops the emitter with no particle
    // alive, and that is the condition for leaving.
    Frame(0.1f);
    EXPECT_FALSE(Attached(root.Get(), system));
    EXPECT_EQ(system->GetEmitter().GetLiveCount(), 0);
}

TEST_F(ParticleSystemTest, EndlessKeepsGoingAndHiddenFreezes)
{
    wf::ParticleSystem* system = Attach(SteadyParticles(10, -1, 0.3f));
    for (int frame = 0; frame < 50; ++frame)
        Frame(0.1f);
    EXPECT_TRUE(Attached(root.Get(), system));
    // An endless emitter's age stays at this marker, however long it has run.
    EXPECT_EQ(system->GetEmitter().GetAge(), wf::ParticleEmitter::endlessAge);
    const int live = system->GetEmitter().GetLiveCount();
    EXPECT_GT(live, 0);
    // The age is compared too, since a steady count alone could also come from births and deaths
    // that balance.
    const float age = system->GetEmitter().GetParticle(0).age;
    system->Hide();
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.1f);
    EXPECT_EQ(system->GetEmitter().GetLiveCount(), live);
    EXPECT_EQ(system->GetEmitter().GetParticle(0).age, age);
}

TEST_F(ParticleSystemTest, DrawColours)
{
    struct Case {
        const char* name;
        wf::ParticleColor color;
        float opacity;
        uint32_t spriteColor;
        uint32_t drawn;
    };
    // Colours are alpha, red, green, blue from the top byte, scaled by 255 and cut off, not
    // rounded: 0.5 gives 127.5 and so 7F, 0.25 gives 63.75 and so 3F. In the last case the alpha
    // comes from the opacity alone, 0.5 giving 7F; neither the sprite's 80 nor the particle's 0.5
    // has a part in it.
    const Case cases[] = {
        { "opacity 0.5, alpha 1", { 1, 1, 1, 1 }, 0.5f, 0xFFFFFFFF, 0x7FFFFFFF },
        { "own colour", { 1, 0.5f, 0.25f, 1 }, 1, 0xFF000000, 0xFFFF7F3F },
        { "out of range clamps", { 2, -1, 0.5f, 3 }, 1, 0xFF000000, 0xFFFF007F },
        { "start red below 0 keeps the sprite colour", { -1, 0, 0, 0.5f }, 0.5f, 0x80112233, 0x7F112233 },
    };
    for (const Case& c : cases) {
        wf::ParticleDescription d = SteadyParticles(10, -1, 100);
        d.colorStart = d.colorEnd = c.color;
        sprite->SetColorValue(c.spriteColor);
        wf::ParticleSystem* system = Attach(d);
        system->SetOpacity(c.opacity);
        // Fires, then the next update bears one particle: 10 a second for 0.1 s. No render pass is
        // needed in between.
        root->Update(0.1f);
        root->Update(0.1f);
        ASSERT_EQ(system->GetEmitter().GetLiveCount(), 1) << c.name;
        const std::vector<platform::FakeQuad> quads = Drawn();
        ASSERT_EQ(quads.size(), 1u) << c.name;
        for (const auto& v : quads[0].v)
            EXPECT_EQ(v.colour, c.drawn) << c.name << std::hex << " drawn " << v.colour;
        // The sprite is shared by the systems that draw with it, so a colour left behind would
        // tint the next one.
        EXPECT_EQ(sprite->GetColor(), c.spriteColor) << c.name << ": the sprite gets its colour back";
        // Without this the next case would also draw this system's particle and find two quads.
        system->Destroy();
    }
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWhereTheyAreAtTheirSize)
{
    wf::ParticleDescription d = SteadyParticles(20, -1, 100);
    d.sizeStart = d.sizeEnd = 4;
    wf::ParticleSystem* system = Attach(d);
    system->SetXY(300, 200);
    Frame(0.1f);
    Frame(0.1f);
    // The second frame and this update bear 2 particles each, which makes 4.
    root->Update(0.1f);
    ASSERT_EQ(system->GetEmitter().GetLiveCount(), 4);
    const std::vector<platform::FakeQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const wf::Particle& p = system->GetEmitter().GetParticle(i);
        // Particles are drawn in index order. The hot spot is scaled by the size like the sprite
        // itself, so the first corner lies 4 times the hot spot away from the particle.
        EXPECT_NEAR(quads[i].v[0].x, p.x - sprite->GetHotX() * 4, 1e-3);
        EXPECT_NEAR(quads[i].v[0].y, p.y - sprite->GetHotY() * 4, 1e-3);
        EXPECT_NEAR(quads[i].v[2].x - quads[i].v[0].x, 4, 1e-3);
        // Updated before it was ever drawn: still no trail from the origin.
        EXPECT_NEAR(p.x, 300, 2.01);
        EXPECT_NEAR(p.y, 200, 2.01);
    }
}

TEST_F(ParticleSystemTest, RectangleEmissionWithAFixedSeed)
{
    // Rate 0 keeps particles out of the way while the endless lifetime keeps the system in the
    // tree; the emitter's place is all that matters here.
    wf::ParticleSystem* system = Attach(SteadyParticles(0, -1, 1));
    EXPECT_EQ(system->GetEmiterRect(), ph::Rect(0, 0, 0, 0));
    system->SetEmiterRect(0, 0, 100, 50, false);
    EXPECT_EQ(system->GetEmiterRect(), ph::Rect(0, 0, 100, 50));
    Frame(0.1f); // fires
    // Seeded after the firing frame, so that both runs of 300 frames begin at the same point of
    // the sequence.
    std::srand(42);
    const auto places = EmitterPlaces(system, 300);
    std::set<float> xs, ys;
    for (const auto& [x, y] : places) {
        // Each axis is cut into 100 steps and starts one step in: 100 / 100 = 1 gives x from 1 to
        // 100, and 50 / 100 = 0.5 gives y from 0.5 to 50.
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 100);
        EXPECT_NEAR(x, std::round(x), 1e-4) << "steps of 1";
        EXPECT_GE(y, 0.5f);
        EXPECT_LE(y, 50);
        EXPECT_NEAR(y * 2, std::round(y * 2), 1e-4) << "steps of 0.5";
        xs.insert(x);
        ys.insert(y);
    }
    EXPECT_GT(xs.size(), 50u);
    EXPECT_GT(ys.size(), 50u);
    std::srand(42);
    EXPECT_EQ(EmitterPlaces(system, 300), places) << "the same seed gives the same places";

    // The rectangle is relative to the system, so its range moves along: x from 200 + 1 to 200 +
    // 100.
    system->SetXY(200, 100);
    for (const auto& [x, y] : EmitterPlaces(system, 50)) {
        EXPECT_GE(x, 201);
        EXPECT_LE(x, 300);
        EXPECT_GE(y, 100.5f);
        EXPECT_LE(y, 150);
    }
}

TEST_F(ParticleSystemTest, EllipseEmissionOnTheOutline)
{
    wf::ParticleSystem* system = Attach(SteadyParticles(0, -1, 1));
    // Left, top, width and height: centred on the system, with half axes 50 and 25, which the
    // ellipse equation below divides by.
    system->SetEmiterRect(ph::Rect(-50, -25, 100, 50), true);
    EXPECT_TRUE(system->IsElliptic());
    Frame(0.1f);
    std::srand(7);
    const auto places = EmitterPlaces(system, 200);
    std::set<std::pair<float, float>> distinct(places.begin(), places.end());
    for (const auto& [x, y] : places)
        EXPECT_NEAR((x / 50) * (x / 50) + (y / 25) * (y / 25), 1, 1e-4) << x << ", " << y;
    EXPECT_GT(distinct.size(), 50u);
    EXPECT_LE(distinct.size(), 100u) << "100 steps round the ellipse";
    std::srand(7);
    EXPECT_EQ(EmitterPlaces(system, 200), places);
}

TEST_F(ParticleSystemTest, MoveToCarriesParticlesAndTheNextDrawReturns)
{
    wf::ParticleSystem* system = Attach(SteadyParticles(100, -1, 100));
    system->SetXY(10, 10);
    Frame(0.1f);
    Frame(0.1f);
    root->Update(0.1f);
    const wf::ParticleEmitter& emitter = system->GetEmitter();
    ASSERT_EQ(emitter.GetLiveCount(), 20);
    const float x0 = emitter.GetParticle(0).x;
    // Moving to the place it already has is a shift of zero.
    system->MoveTo(emitter.GetX(), emitter.GetY());
    EXPECT_EQ(emitter.GetParticle(0).x, x0);
    // From x 10 to 60 is a shift of 50, passed on to the living particles.
    system->MoveTo(60, 10);
    EXPECT_EQ(emitter.GetParticle(0).x, x0 + 50);
    // Rendering puts the emitter back at the element's own place, x 10, but does not drag the
    // particles back with it.
    root->RenderTree(++stamp);
    EXPECT_EQ(emitter.GetX(), 10);
    EXPECT_EQ(emitter.GetParticle(0).x, x0 + 50);
}

} // namespace
