/*
 * Checks how DrawCursor places a cursor image for the different mode numbers, by reading back the
 * quads that a fake graphics device recorded. SetUp builds a core, a renderer and a white 20 by 10
 * texture on that device, and MakeCursor wraps the texture in a one-frame animation. Drawn then
 * runs a single scene around one DrawCursor call and returns what was recorded. The last test
 * leaves drawing aside and checks which arguments make CreateCursorByTextureName return a cursor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/AutoreleasePool.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Cursor.h"
#include "framework/app/DrawCursor.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "platform/window/Cursor.h"
#include "render/Animation.h"
#include "render/DX8Renderer.h"
#include "render/ResourceCache.h"
#include "render/Texture.h"
#include "support/TestImages.h"

namespace {

// An engine core and renderer on the recording device.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake must be in place before the core starts its graphics, and it is taken out again
        // last in TearDown.
        ZEK_SetGraphicsBackend(&fake);
        core = ZEK_Impl::AcquireInstance();
        core->System_SetFlag(Flag_Windowed, true);
        ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
        renderer = new pr::DX8Renderer(&fake);
        const std::string png = testing_support::MakePNG(20, 10, std::vector<uint32_t>(200, 0xFFFFFFFF));
        texture = ph::AdoptPointer(renderer->CreateTextureFromMemory(png.data(), png.size(), false));
        ASSERT_TRUE(texture);
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp: the texture goes before the renderer that made it,
        // and the renderer before the core's graphics end.
        texture = nullptr;
        renderer->Release();
        core->FinishGraphics();
        core->System_Release();
        ZEK_SetGraphicsBackend(nullptr);
    }

    // A cursor of the whole texture with its hot spot at the centre.
    ph::Pointer<wf::Cursor> MakeCursor(uint32_t flags = 0)
    {
        ph::Pointer<wf::Cursor> cursor = ph::AdoptPointer(new wf::Cursor);
        ph::Pointer<pr::Animation> animation
            = ph::AdoptPointer(new pr::Animation(1, texture.Get(), 1.0f, 0, 0, 20, 10));
        animation->SetHotSpot(10, 5);
        cursor->SetAnimation(animation.Get());
        cursor->SetFlags(flags);
        return cursor;
    }

    // Clearing the recording after the scene has begun leaves just the quads from DrawCursor and
    // the present. The quads are read after the present, when the scene is complete.
    std::vector<platform::FakeQuad> Drawn(int mode, wf::Cursor* cursor, float x, float y)
    {
        // EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(core->Gfx_BeginScene());
        fake.ClearRecording();
        wf::DrawCursor(mode, cursor, x, y);
        core->Gfx_PresentScene();
        return fake.Quads();
    }

    platform::FakeGraphicsDevice fake;
    ZEK_Impl* core = nullptr;
    pr::DX8Renderer* renderer = nullptr;
    ph::Pointer<pr::Texture> texture;
};

TEST_F(CursorTest, DrawingByMode)
{
    // The mouse is at (100, 50) in all rows. With the hot spot at (10, 5), mode 1 gives left 100 -
    // 10 = 90 and top 50 - 5 = 45. In mode 4 the image shrinks to 14 by 7 around (120, 65), so it
    // spans 113 to 127 and 61.5 to 68.5.
    struct Case {
        int mode;
        uint32_t flags;
        bool drawn;
        float left, top, right, bottom; // corners of the drawn quad
    } cases[] = {
        { 0, 0, false, 0, 0, 0, 0 },
        { 1, 0, true, 90, 45, 110, 55 }, // centred on the mouse
        { 2, 0, false, 0, 0, 0, 0 },
        { 3, 0, false, 0, 0, 0, 0 },
        { 4, 0, false, 0, 0, 0, 0 }, // the system arrow alone
        { 4, wf::Cursor::DrawInMode4Flag, true, 113, 61.5f, 127, 68.5f }, // beside the arrow at 0.7
        { 5, wf::Cursor::DrawInMode4Flag, false, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        ph::Pointer<wf::Cursor> cursor = MakeCursor(c.flags);
        std::vector<platform::FakeQuad> quads = Drawn(c.mode, cursor.Get(), 100, 50);
        // This has to be an ASSERT: the checks below index quads[0], which does not exist if
        // nothing was drawn.
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << "mode " << c.mode;
        if (!c.drawn)
            continue;
        EXPECT_NEAR(quads[0].v[0].x, c.left, 0.01f) << c.mode;
        EXPECT_NEAR(quads[0].v[0].y, c.top, 0.01f) << c.mode;
        EXPECT_NEAR(quads[0].v[2].x, c.right, 0.01f) << c.mode;
        EXPECT_NEAR(quads[0].v[2].y, c.bottom, 0.01f) << c.mode;
    }
}

TEST_F(CursorTest, AngleTurnsTheImage)
{
    ph::Pointer<wf::Cursor> cursor = MakeCursor();
    // Half a turn about the hot spot sends the corner offset (-10, -5) to (10, 5), hence (110, 55)
    // below.
    cursor->SetAngle(static_cast<float>(M_PI));
    std::vector<platform::FakeQuad> quads = Drawn(1, cursor.Get(), 100, 50);
    ASSERT_EQ(quads.size(), 1u);
    // The image's top-left corner now sits bottom right of the mouse.
    EXPECT_NEAR(quads[0].v[0].x, 110, 0.01f);
    EXPECT_NEAR(quads[0].v[0].y, 55, 0.01f);
}

TEST_F(CursorTest, NoCursorOrAnimationDrawsNothing)
{
    EXPECT_TRUE(Drawn(1, nullptr, 0, 0).empty());
    ph::Pointer<wf::Cursor> bare = ph::AdoptPointer(new wf::Cursor);
    EXPECT_TRUE(Drawn(1, bare.Get(), 0, 0).empty());
    // A cursor without an animation still reports the arrow as its system cursor.
    EXPECT_EQ(bare->GetSystemCursor(), platform::Cursor::Arrow());
}

TEST_F(CursorTest, CreateByTextureName)
{
    ResourceCache cache;
    // Declared after the cache, so it is destroyed first and the autoreleased cursor is let go
    // while the cache still exists.
    ph::AutoreleasePool pool;
    EXPECT_EQ(wf::CreateCursorByTextureName("", "cursor.png"), nullptr);
    EXPECT_EQ(wf::CreateCursorByTextureName("hand", ""), nullptr);
    // An empty name or texture name yields null, but a texture file that does not exist still
    // yields a named cursor with an animation.
    wf::Cursor* made = wf::CreateCursorByTextureName("hand", "missing.png");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "hand");
    ASSERT_NE(made->GetAnimation(), nullptr);
    EXPECT_EQ(made->GetAnimation()->GetCount(), 1);
    // Autoreleased: the pool holds the only reference.
    EXPECT_EQ(made->GetCount(), 1);
}

} // namespace
