/*
 * Checks that a 128-byte particle description survives the trip from bytes to struct, and that bad
 * input is turned away without side effects. Distinct supplies a filled description,
 * ParticleDescriptionBytes turns it into bytes, and the tests feed those bytes back whole, cut
 * short or with one float overwritten. The last test goes through files and an emitter instead, so
 * loading, logging and emission are covered together; it changes the global ph::logVerbosity while
 * it runs.
 */
#include "framework/particles/ParticleDescription.h"

#include "base/Log.h"
#include "framework/particles/ParticleEmitter.h"
#include "support/LogCapture.h"
#include "support/ParticleFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using testing_support::ParticleDescriptionBytes;

// Neighbouring fields get different values, so a field read from the offset next door fails its
// comparison. Some values do return further on, such as 0.5 in lifeMin and sizeStart.
wf::ParticleDescription Distinct()
{
    wf::ParticleDescription d;
    // Four different bytes, so a wrong byte order changes the number.
    d.emission = 0x01020304;
    d.lifetime = -1;
    d.lifeMin = 0.5f;
    d.lifeMax = 1.5f;
    d.direction = 0.25f;
    d.spread = 3.0f;
    d.relative = true;
    d.speedMin = 10;
    d.speedMax = 20;
    d.gravityMin = -5;
    d.gravityMax = 5;
    d.radialMin = 1;
    d.radialMax = 2;
    d.tangentialMin = 3;
    d.tangentialMax = 4;
    d.sizeStart = 0.5f;
    d.sizeEnd = 2;
    d.sizeVariation = 0.1f;
    d.spinStart = 6;
    d.spinEnd = 7;
    d.spinVariation = 0.2f;
    d.colorStart = { -1, 0.1f, 0.2f, 0.3f };
    d.colorEnd = { 0.4f, 0.5f, 0.6f, 0.7f };
    d.colorVariation = 0.8f;
    d.alphaVariation = 0.9f;
    return d;
}

TEST(ParticleDescription, EveryFieldComesFromItsOffset)
{
    const wf::ParticleDescription in = Distinct();
    std::string bytes = ParticleDescriptionBytes(in);
    bytes += "trailing bytes are ignored";
    wf::ParticleDescription out;
    // Just a non-null address to compare with later; nothing is read through it.
    pr::Animation* sprite = reinterpret_cast<pr::Animation*>(&out);
    out.sprite = sprite;
    ASSERT_TRUE(wf::ParseParticleDescription(bytes.data(), bytes.size(), out));
    EXPECT_EQ(out.sprite, sprite) << "the pointer at offset 0 is never read";
    EXPECT_EQ(out.emission, 0x01020304);
    EXPECT_EQ(out.lifetime, -1);
    EXPECT_EQ(out.lifeMin, 0.5f);
    EXPECT_EQ(out.lifeMax, 1.5f);
    EXPECT_EQ(out.direction, 0.25f);
    EXPECT_EQ(out.spread, 3.0f);
    EXPECT_TRUE(out.relative);
    EXPECT_EQ(out.speedMin, 10);
    EXPECT_EQ(out.speedMax, 20);
    EXPECT_EQ(out.gravityMin, -5);
    EXPECT_EQ(out.gravityMax, 5);
    EXPECT_EQ(out.radialMin, 1);
    EXPECT_EQ(out.radialMax, 2);
    EXPECT_EQ(out.tangentialMin, 3);
    EXPECT_EQ(out.tangentialMax, 4);
    EXPECT_EQ(out.sizeStart, 0.5f);
    EXPECT_EQ(out.sizeEnd, 2);
    EXPECT_EQ(out.sizeVariation, 0.1f);
    EXPECT_EQ(out.spinStart, 6);
    EXPECT_EQ(out.spinEnd, 7);
    EXPECT_EQ(out.spinVariation, 0.2f);
    EXPECT_EQ(out.colorStart.r, -1);
    EXPECT_EQ(out.colorStart.g, 0.1f);
    EXPECT_EQ(out.colorStart.b, 0.2f);
    EXPECT_EQ(out.colorStart.a, 0.3f);
    EXPECT_EQ(out.colorEnd.r, 0.4f);
    EXPECT_EQ(out.colorEnd.g, 0.5f);
    EXPECT_EQ(out.colorEnd.b, 0.6f);
    EXPECT_EQ(out.colorEnd.a, 0.7f);
    EXPECT_EQ(out.colorVariation, 0.8f);
    EXPECT_EQ(out.alphaVariation, 0.9f);
}

TEST(ParticleDescription, ShortOrNonFiniteBytesAreRefusedAndLeaveTheDescription)
{
    const std::string good = ParticleDescriptionBytes(Distinct());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // With four bytes a field in the order Distinct sets them and the pointer slot at 0, offset 12
    // is lifeMin, 36 is speedMax and 124 is alphaVariation, the last four of the 128 bytes.
    std::string nanLife = good, infSpeed = good, nanAlpha = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(&nanLife[12], &nan, 4);
    std::memcpy(&infSpeed[36], &inf, 4);
    std::memcpy(&nanAlpha[124], &nan, 4);
    const Case cases[] = {
        { "empty", "" },
        { "100 bytes", good.substr(0, 100) },
        { "127 bytes", good.substr(0, 127) },
        { "NaN life", nanLife },
        { "infinite speed", infSpeed },
        { "NaN last field", nanAlpha },
    };
    for (const Case& c : cases) {
        wf::ParticleDescription out;
        // A marker that a refused parse must leave alone. The NaN in the last field matters most
        // here: a parser that stored fields as it read them would have replaced emission before it
        // met the NaN.
        out.emission = 77;
        EXPECT_FALSE(wf::ParseParticleDescription(c.bytes.data(), c.bytes.size(), out)) << c.name;
        EXPECT_EQ(out.emission, 77) << c.name;
    }
}

// Every bad file emits nothing and writes exactly one warning naming it.
TEST(ParticleDescription, BadFilesEmitNothingAndLogOneWarning)
{
    ph::logVerbosity = 4;
    testing_support::TempDir dir;
    // Endless at 1000 a second, so a bad file taken as good would show live particles at the first
    // update.
    wf::ParticleDescription endless = testing_support::SteadyParticles(1000, -1, 5);
    const std::string good = ParticleDescriptionBytes(endless);
    std::string nanLife = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offset 16 is lifeMax, the float after the one spoiled in the parser test.
    std::memcpy(&nanLife[16], &nan, 4);
    struct Case {
        const char* name;
        std::string path;
    };
    // The folder case writes a file inside "folder.psi" and cuts the returned path after those 10
    // characters, which leaves the path of the directory itself.
    const Case cases[] = {
        { "missing", dir.Path() + "missing.psi" },
        { "100 bytes", dir.Write("short.psi", good.substr(0, 100)) },
        { "NaN life", dir.Write("nan.psi", nanLife) },
        { "a folder", dir.Write("folder.psi/inside", "x").substr(0, dir.Path().size() + 10) },
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        wf::ParticleEmitter emitter(nullptr, c.path);
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines()) {
            // The capture's own opening line is not the emitter's doing and must not count towards
            // the one warning.
            if (line != "INFO: [Log started]")
                lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].rfind("WARN: ", 0), 0u) << c.name << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.path), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_EQ(emitter.GetDescription().emission, 0) << c.name;
        // With a lifetime of 0 the age reaches the end at the first update, which is why the fired
        // emitter below is stopped again.
        EXPECT_EQ(emitter.GetDescription().lifetime, 0) << c.name;
        emitter.Fire();
        for (int frame = 0; frame < 5; ++frame)
            emitter.Update(0.1f);
        EXPECT_EQ(emitter.GetLiveCount(), 0) << c.name;
        EXPECT_TRUE(emitter.IsStopped()) << c.name;
    }
    // The unspoiled bytes are the counter-check: 1000 a second for 0.1 s gives 100 particles, so
    // the zeros above come from the bad files and not from the setup.
    testing_support::LogCapture log;
    wf::ParticleEmitter emitter(nullptr, dir.Write("good.psi", good));
    EXPECT_FALSE(log.Contains("particle"));
    emitter.Fire();
    emitter.Update(0.1f);
    EXPECT_EQ(emitter.GetLiveCount(), 100);
    ph::logVerbosity = 0;
}

} // namespace
