/*
 * Drives a ParticleEmitter by hand through Fire, MoveTo and Update and checks its particles after
 * chosen steps. Descriptions go through a real file, since the emitter is built from a path, and
 * mostly start from SteadyParticles(rate, lifetime, life) with a few fields changed. Time moves on
 * by the dt given to Update, so the expected counts and speeds can be worked out by hand. The
 * fixture holds the engine core and seeds its random numbers before each test.
 */
#include "framework/particles/ParticleEmitter.h"

#include "enginecore/ZEK_Impl.h"
#include "support/ParticleFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testing_support::SteadyParticles;

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core = ZEK_Impl::AcquireInstance();
        // A fixed seed makes the random draws, and so any failure, repeatable.
        core->Rng_SetSeed(1234);
    }
    void TearDown() override { core->System_Release(); }

    // The counter gives each description its own file name, so several emitters in one test do not
    // overwrite each other's input. The null sprite is enough because nothing is drawn here.
    std::unique_ptr<wf::ParticleEmitter> Make(const wf::ParticleDescription& d)
    {
        const std::string path
            = dir.Write("p" + std::to_string(files++) + ".psi", testing_support::ParticleDescriptionBytes(d));
        return std::make_unique<wf::ParticleEmitter>(nullptr, path);
    }

    ZEK_Impl* core = nullptr;
    testing_support::TempDir dir;
    int files = 0;
};

TEST_F(ParticleEmitterTest, EmissionTable)
{
    struct Case {
        const char* name;
        int32_t rate;
        float lifetime;
        float life;
        float dt;
        // The expected live count after each update; its length also sets how many updates run.
        std::vector<int> live;
    };
    // Rate times dt is added to a remainder and the whole part is born. At 3 a second and 0.125 s
    // that is 0.375 an update: 0.375, 0.75, 1.125 gives 0, 0, 1. Age is checked before births, so
    // with lifetime 1 the fourth step of 0.25 adds nothing and 7.5 stays at 7. A particle starts
    // at age 0 and dies once its age reaches its life: born in update 1 with life 0.5, it is gone
    // in update 3.
    const Case cases[] = {
        { "residue carries half a particle", 10, -1, 100, 0.05f, { 0, 1, 1, 2, 2, 3 } },
        { "residue of an eighth", 3, -1, 100, 0.125f, { 0, 0, 1, 1, 1, 2, 2 } },
        { "stops when age reaches the lifetime", 10, 1, 100, 0.25f, { 2, 5, 7, 7, 7 } },
        { "particles die at their life", 4, -1, 0.5f, 0.25f, { 1, 2, 2, 2, 2 } },
        { "finite emission dies out", 4, 0.5f, 0.5f, 0.25f, { 1, 1, 0, 0 } },
        { "capped at 500", 1000, -1, 100, 0.1f, { 100, 200, 300, 400, 500, 500, 500 } },
        { "huge rate, capped without overflow", 2000000000, -1, 100, 0.5f, { 500, 500 } },
        { "negative rate", -10, -1, 100, 0.5f, { 0, 0, 0 } },
        { "zero rate", 0, -1, 100, 0.5f, { 0, 0 } },
        { "lifetime 0 stops at the first update", 100, 0, 100, 0.1f, { 0, 0 } },
    };
    for (const Case& c : cases) {
        auto emitter = Make(SteadyParticles(c.rate, c.lifetime, c.life));
        emitter->Fire();
        std::vector<int> live;
        for (std::size_t i = 0; i < c.live.size(); ++i) {
            emitter->Update(c.dt);
            live.push_back(emitter->GetLiveCount());
        }
        EXPECT_EQ(live, c.live) << c.name;
    }
}

TEST_F(ParticleEmitterTest, NotFiredEmitsNothingAndFireAgainKeepsParticles)
{
    // The first update of 0.25 s makes 2.5, so 2 are born and 0.5 remains; the second brings the
    // age to 0.5 and stops the emitter without births.
    auto emitter = Make(SteadyParticles(10, 0.5f, 100));
    emitter->Update(1);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    EXPECT_TRUE(emitter->IsStopped());
    emitter->Fire();
    EXPECT_EQ(emitter->GetAge(), 0);
    emitter->Update(0.25f);
    emitter->Update(0.25f);
    EXPECT_TRUE(emitter->IsStopped());
    const int live = emitter->GetLiveCount();
    EXPECT_EQ(live, 2);
    // Firing again restarts the age but keeps the remainder: 0.5 + 2.5 makes 3 new particles
    // beside the 2 that still live.
    emitter->Fire();
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->GetLiveCount(), live + 3) << "2.5 and the half kept from before the stop";
}

// Deaths copy the last particle into the slot; the copy must still age and
// move in the same update, and no dead particle may stay.
TEST_F(ParticleEmitterTest, DeathsKeepOnlyLiveParticles)
{
    // 20 births per frame of 0.05 s until the age reaches 2 s. The longest life is 1 s, so the 60
    // frames, 3 s in all, are enough for the last particle to die.
    wf::ParticleDescription d = SteadyParticles(400, 2, 0);
    d.lifeMin = 0.05f;
    d.lifeMax = 1.0f;
    auto emitter = Make(d);
    emitter->Fire();
    int births = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = emitter->GetLiveCount();
        emitter->Update(0.05f);
        const int after = emitter->GetLiveCount();
        for (int i = 0; i < after; ++i) {
            const wf::Particle& p = emitter->GetParticle(i);
            ASSERT_LT(p.age, p.life) << "frame " << frame;
            // Every particle aged exactly once per update since its birth.
            const float steps = p.age / 0.05f;
            // The tolerance is for the rounding that builds up when 0.05f is added many times.
            ASSERT_NEAR(steps, std::round(steps), 1e-3) << "frame " << frame;
        }
        // Net growth per frame, hence a lower bound: births hidden by deaths in the same frame are
        // not counted. It shows that the loop above had particles to check.
        births += std::max(0, after - before);
    }
    EXPECT_GT(births, 100);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
}

TEST_F(ParticleEmitterTest, RadialTangentialAndGravity)
{
    struct Case {
        const char* name;
        float radial, tangential, gravity;
        float vx, vy;
    };
    // A particle at (3, 4) from an emitter at (0, 0): r = (0.6, 0.8), t = (-0.8, 0.6).
    const Case cases[] = {
        { "radial", 10, 0, 0, 6, 8 },
        { "tangential", 0, 10, 0, -8, 6 },
        { "gravity", 0, 0, 10, 0, 10 },
        { "together", 10, 10, 10, -2, 24 },
    };
    for (const Case& c : cases) {
        wf::ParticleDescription d = SteadyParticles(1, -1, 100);
        // Equal minimum and maximum take the chance out of the draw.
        d.radialMin = d.radialMax = c.radial;
        d.tangentialMin = d.tangentialMax = c.tangential;
        d.gravityMin = d.gravityMax = c.gravity;
        auto emitter = Make(d);
        emitter->Fire();
        emitter->Update(1);
        ASSERT_EQ(emitter->GetLiveCount(), 1);
        // A copy, because the next update changes the particle in place.
        const wf::Particle born = emitter->GetParticle(0);
        // Moving the emitter, not the particle, sets up the offset (3, 4) whatever birth place was
        // drawn. The half second that follows adds only 0.5 to the remainder, so no second
        // particle appears.
        emitter->MoveTo(born.x - 3, born.y - 4, false);
        emitter->Update(0.5f);
        const wf::Particle& p = emitter->GetParticle(0);
        // Fast inverse square root: within a few tenths of a percent.
        EXPECT_NEAR(p.vx, c.vx * 0.5f, 0.02f) << c.name;
        EXPECT_NEAR(p.vy, c.vy * 0.5f, 0.02f) << c.name;
        // The position step uses the speed already changed in this update. In the "together" case
        // vy becomes 24 * 0.5 = 12 and y moves by 6.
        EXPECT_NEAR(p.x, born.x + p.vx * 0.5f, 1e-4) << c.name;
        EXPECT_NEAR(p.y, born.y + p.vy * 0.5f, 1e-4) << c.name;
    }
}

// At distance 0 there is no direction to normalise, so the push has to be exactly zero; a NaN or a
// huge value would otherwise spread into speed and position.
TEST_F(ParticleEmitterTest, ParticleOnTheEmitterGetsNoRadialOrTangentialPush)
{
    wf::ParticleDescription d = SteadyParticles(1, -1, 100);
    d.radialMin = d.radialMax = 50;
    d.tangentialMin = d.tangentialMax = 50;
    auto emitter = Make(d);
    emitter->Fire();
    emitter->Update(1);
    const wf::Particle born = emitter->GetParticle(0);
    emitter->MoveTo(born.x, born.y, false);
    emitter->Update(0.5f);
    const wf::Particle& p = emitter->GetParticle(0);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(p.vy, 0);
    EXPECT_EQ(p.x, born.x);
    EXPECT_EQ(p.y, born.y);
}

TEST_F(ParticleEmitterTest, SizeSpinAndColourChangeOverLife)
{
    // Life 2 and an update of 1 s put the older particle at half its life: size 1 + (3 - 1) / 2 =
    // 2, spin 2, and each colour channel midway between start and end.
    wf::ParticleDescription d = SteadyParticles(1, -1, 2);
    d.sizeStart = 1;
    d.sizeEnd = 3;
    d.spinStart = 0;
    d.spinEnd = 4;
    d.colorStart = { 0, 1, 0.5f, 1 };
    d.colorEnd = { 1, 0, 0.5f, 0 };
    auto emitter = Make(d);
    emitter->Fire();
    emitter->Update(1);
    const wf::Particle& p = emitter->GetParticle(0);
    EXPECT_EQ(p.size, 1);
    EXPECT_EQ(p.spin, 0);
    emitter->Update(1);
    ASSERT_EQ(emitter->GetLiveCount(), 2);
    // Nothing has died, so the first particle still has index 0 and the newborn comes after it.
    const wf::Particle& older = emitter->GetParticle(0);
    EXPECT_FLOAT_EQ(older.size, 2);
    EXPECT_FLOAT_EQ(older.spin, 2);
    EXPECT_FLOAT_EQ(older.color.r, 0.5f);
    EXPECT_FLOAT_EQ(older.color.g, 0.5f);
    EXPECT_FLOAT_EQ(older.color.b, 0.5f);
    EXPECT_FLOAT_EQ(older.color.a, 0.5f);
}

TEST_F(ParticleEmitterTest, BirthsSpreadFromThePreviousToTheNewPosition)
{
    wf::ParticleDescription d = SteadyParticles(2000, -1, 100);
    auto emitter = Make(d);
    emitter->Fire();
    emitter->MoveTo(0, 0, false);
    // Uses up the first placement with 0.2 of a particle, so nothing is born yet and the next move
    // counts as a later one that leaves a trail.
    emitter->Update(0.0001f);
    emitter->MoveTo(100, 10, false);
    EXPECT_EQ(emitter->GetPreviousX(), 0);
    emitter->Update(0.1f);
    ASSERT_EQ(emitter->GetLiveCount(), 200);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < emitter->GetLiveCount(); ++i) {
        const wf::Particle& p = emitter->GetParticle(i);
        const float along = (p.x) / 100;
        EXPECT_GE(p.x, -2);
        EXPECT_LE(p.x, 102);
        // A birth may lie up to 2 off the line on either axis. An x offset of 2 shifts the
        // expected y by 0.2 on this slope of 1 in 10, so the limit is 2 + 0.2.
        EXPECT_NEAR(p.y, along * 10, 2.2f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LT(minX, 10);
    EXPECT_GT(maxX, 90);
    EXPECT_EQ(emitter->GetPreviousX(), 100);
}

TEST_F(ParticleEmitterTest, MoveToShiftsParticlesOrNot)
{
    auto emitter = Make(SteadyParticles(100, -1, 100));
    emitter->Fire();
    emitter->Update(0.1f);
    ASSERT_EQ(emitter->GetLiveCount(), 10);
    // Copies the ten particles through their addresses, which relies on the emitter keeping them
    // next to each other in memory.
    std::vector<wf::Particle> before(&emitter->GetParticle(0), &emitter->GetParticle(0) + 10);
    emitter->MoveTo(0, 0, true);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(emitter->GetParticle(i).x, before[i].x) << "same place: nothing moves";
    emitter->MoveTo(30, -20, true);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(emitter->GetParticle(i).x, before[i].x + 30);
        EXPECT_EQ(emitter->GetParticle(i).y, before[i].y - 20);
    }
    // The old place is carried along with the particles, so the shift itself leaves no trail of
    // births.
    EXPECT_EQ(emitter->GetPreviousX(), 30);
    EXPECT_EQ(emitter->GetPreviousY(), -20);
    emitter->MoveTo(50, 50, false);
    EXPECT_EQ(emitter->GetParticle(0).x, before[0].x + 30);
    EXPECT_EQ(emitter->GetPreviousX(), 30) << "emitting: births spread from the old place";
}

TEST_F(ParticleEmitterTest, StoppedOrFirstPlacedEmitterJumpsWithoutATrail)
{
    auto stopped = Make(SteadyParticles(100, -1, 100));
    stopped->MoveTo(80, 90, false);
    EXPECT_EQ(stopped->GetPreviousX(), 80);
    EXPECT_EQ(stopped->GetPreviousY(), 90);

    // Fired before it was ever placed: the first place is not reached from the origin.
    auto fired = Make(SteadyParticles(100, -1, 100));
    fired->Fire();
    fired->MoveTo(80, 90, false);
    EXPECT_EQ(fired->GetPreviousX(), 80);
    EXPECT_EQ(fired->GetPreviousY(), 90);
    fired->MoveTo(10, 20, false);
    EXPECT_EQ(fired->GetPreviousX(), 80) << "later moves trail as usual";
}

TEST_F(ParticleEmitterTest, TrackingBoundsCoverTheParticles)
{
    wf::ParticleDescription d = SteadyParticles(100, -1, 100);
    // At speed 50 the particles from the first update are 5 units from their birth place after the
    // second, which gives the box a real width.
    d.speedMin = d.speedMax = 50;
    d.spread = 6.28f;
    auto emitter = Make(d);
    EXPECT_TRUE(emitter->GetBounds().empty);
    emitter->SetTracking(true);
    emitter->Fire();
    emitter->Update(0.1f);
    emitter->Update(0.1f);
    const auto& b = emitter->GetBounds();
    ASSERT_FALSE(b.empty);
    for (int i = 0; i < emitter->GetLiveCount(); ++i) {
        const wf::Particle& p = emitter->GetParticle(i);
        EXPECT_TRUE(b.x1 <= p.x && p.x <= b.x2 && b.y1 <= p.y && p.y <= b.y2);
    }
    EXPECT_LT(b.x1, b.x2);
}

} // namespace
