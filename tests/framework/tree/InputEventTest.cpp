/*
 * Checks how a raw engine event becomes an InputEvent: the type comes from the raw type and, for
 * mouse buttons, the key, and the position is divided by the scale. A table drives FromEngineEvent
 * through the mappings, and two shorter tests pin the fields that pass through untouched and the
 * copyability of the event.
 */
#include "framework/tree/InputEvent.h"
#include "enginecore/ZEK.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

using wf::InputEvent;

RawInputEvent Raw(
    int32_t type, int32_t key, float x = 0, float y = 0, int32_t wheel = 0, int32_t character = 0, int32_t flags = 0)
{
    RawInputEvent raw;
    raw.type = type;
    raw.key = key;
    raw.x = x;
    raw.y = y;
    raw.wheel = wheel;
    raw.character = character;
    raw.flags = flags;
    return raw;
}

struct ConversionCase {
    const char* name;
    RawInputEvent raw;
    ph::Vec2 scale;
    int32_t type;
    float x, y;
};

TEST(InputEventTest, EngineEventTable)
{
    // For raw types 3 and 4 the key names the button, so the same raw type gives different
    // results. Scale divides each axis on its own: 1280 / 1.25 = 1024 and 960 / 1.25 = 768, while
    // { 0.5, 1.25 } turns (100, 100) into (200, 80).
    const std::vector<ConversionCase> cases = {
        { "key down", Raw(1, 0x41, 10, 20), { 1, 1 }, InputEvent::KeyDown, 10, 20 },
        { "key up", Raw(2, 0x41), { 1, 1 }, InputEvent::KeyUp, 0, 0 },
        { "left down", Raw(3, 1, 5, 6), { 1, 1 }, InputEvent::LeftMouseDown, 5, 6 },
        { "right down", Raw(3, 2), { 1, 1 }, InputEvent::RightMouseDown, 0, 0 },
        { "middle down reaches nobody", Raw(3, 4), { 1, 1 }, InputEvent::NotMapped, 0, 0 },
        { "left up", Raw(4, 1), { 1, 1 }, InputEvent::LeftMouseUp, 0, 0 },
        { "right up", Raw(4, 2), { 1, 1 }, InputEvent::RightMouseUp, 0, 0 },
        { "middle up", Raw(4, 4), { 1, 1 }, InputEvent::NotMapped, 0, 0 },
        { "move", Raw(5, 0, 3, 4), { 1, 1 }, InputEvent::MouseMove, 3, 4 },
        { "wheel", Raw(6, 0, 7, 8, 2), { 1, 1 }, InputEvent::MouseWheel, 7, 8 },
        { "unknown raw type", Raw(9, 1), { 1, 1 }, InputEvent::NotMapped, 0, 0 },
        { "raw type 0", Raw(0, 1), { 1, 1 }, InputEvent::NotMapped, 0, 0 },
        { "half scale doubles the position", Raw(3, 1, 100, 50), { 0.5f, 0.5f }, InputEvent::LeftMouseDown, 200, 100 },
        { "scale 1.25", Raw(5, 0, 1280, 960), { 1.25f, 1.25f }, InputEvent::MouseMove, 1024, 768 },
        { "scale per axis", Raw(5, 0, 100, 100), { 0.5f, 1.25f }, InputEvent::MouseMove, 200, 80 },
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputEvent e = InputEvent::FromEngineEvent(c.raw, c.scale);
        EXPECT_EQ(e.type, c.type);
        EXPECT_FLOAT_EQ(e.x, c.x);
        EXPECT_FLOAT_EQ(e.y, c.y);
        // Checked for the NotMapped rows too: an event without a mapped type still carries its raw
        // key and wheel.
        EXPECT_EQ(e.key, c.raw.key);
        EXPECT_EQ(e.wheel, c.raw.wheel);
    }
}

TEST(InputEventTest, KeyCharacterFlagsAndWheelAreCopiedUnchanged)
{
    InputEvent key = InputEvent::FromEngineEvent(Raw(1, 0x0D, -1, -1, 0, 13, 1 | 2 | 64), { 1, 1 });
    EXPECT_EQ(key.key, 0x0D);
    EXPECT_EQ(key.chr, 13);
    EXPECT_EQ(key.flags, 1 | 2 | 64);

    // The window procedure already counts notches: -3 stays -3.
    InputEvent wheel = InputEvent::FromEngineEvent(Raw(6, 0, 40, 30, -3, 0, 4), { 0.5f, 0.5f });
    // The 0.5 scale must touch the position only: (40, 30) becomes (80, 60) while the wheel count
    // stays as it was.
    EXPECT_EQ(wheel.type, InputEvent::MouseWheel);
    EXPECT_EQ(wheel.wheel, -3);
    EXPECT_EQ(wheel.flags, 4);
    EXPECT_FLOAT_EQ(wheel.x, 80);
    EXPECT_FLOAT_EQ(wheel.y, 60);
}

TEST(InputEventTest, IsAPlainValue)
{
    static_assert(std::is_trivially_copyable_v<InputEvent>, "events are copied on the stack");
    InputEvent exitEvent(1, 2, InputEvent::MouseMove, 0, -1, -1, 0);
    InputEvent copy = exitEvent;
    EXPECT_EQ(copy.key, -1);
    EXPECT_EQ(copy.chr, -1);
    // Comparing with the bare number ties MouseMove to 5, so renumbering the constants fails here.
    EXPECT_EQ(copy.type, 5);
}

} // namespace
