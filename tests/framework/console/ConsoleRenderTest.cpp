#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/console/Console.h"
#include "framework/tree/InputEvent.h"
#include "render/Font.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"

namespace {

using ConsoleRenderTest = RenderTest;

float Top(const platform::FakeQuad& quad)
{
    return std::min({ quad.v[0].y, quad.v[1].y, quad.v[2].y, quad.v[3].y });
}

float Bottom(const platform::FakeQuad& quad)
{
    return std::max({ quad.v[0].y, quad.v[1].y, quad.v[2].y, quad.v[3].y });
}

TEST_F(ConsoleRenderTest, BackdropOutputAndInputLine)
{
    ResourceCache cache;
    pr::Font* font = cache.GetFont("SystemFont");
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->height, 0);
    font->scale = 2;
    font->SetColor(0xFF123456);

    // A console of its own: earlier tests of the program leave output lines.
    wf::Console::DestroyMainConsole();
    wf::Console* console = wf::Console::GetMainConsole();
    console->Print("AAA");
    console->Print("BB");
    console->SetY(30);
    wf::InputEvent typed(0, 0, wf::InputEvent::KeyDown, 0, 'C', 'C', 0);
    console->KeyDown(&typed);

    const std::vector<platform::FakeQuad> quads = Drawn([&] { console->Render(); });
    ASSERT_FALSE(quads.empty());
    // The backdrop spans the layout width in layout coordinates, whatever
    // the element's position.
    const platform::FakeQuad& backdrop = quads.front();
    EXPECT_EQ(backdrop.texture, nullptr);
    EXPECT_EQ(backdrop.v[0].colour, 0xAA00000Fu);
    EXPECT_FLOAT_EQ(Top(backdrop), 0);
    EXPECT_FLOAT_EQ(Bottom(backdrop), font->height + 200);

    // Glyphs by colour: green output lines above the white input line.
    int green = 0, white = 0;
    float lowestGreen = -1e9f, highestWhite = 1e9f;
    for (std::size_t i = 1; i < quads.size(); ++i) {
        if (quads[i].v[0].colour == 0xFF00CC00u) {
            ++green;
            lowestGreen = std::max(lowestGreen, Top(quads[i]));
        } else if (quads[i].v[0].colour == 0xFFFFFFFFu) {
            ++white;
            highestWhite = std::min(highestWhite, Top(quads[i]));
        }
    }
    EXPECT_EQ(green, 5); // "BB" and "AAA"
    EXPECT_EQ(white, 4); // "> C_", the blank included
    EXPECT_LT(lowestGreen, highestWhite);

    // The font's own settings come back.
    EXPECT_FLOAT_EQ(font->scale, 2);
    EXPECT_EQ(font->GetColor(), 0xFF123456u);
}

} // namespace
