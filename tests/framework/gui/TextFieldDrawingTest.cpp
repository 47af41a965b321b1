/*
 * Renders text fields on the recording renderer and counts the quads to see which glyphs and caret
 * come out, then checks that drawing leaves the shared font as it was.
 */
#include "base/AutoreleasePool.h"
#include "framework/gui/TextField.h"
#include "render/Font.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Text fields draw with the cache's fonts on the recording renderer.
class TextFieldDrawingTest : public CachedRenderTest {
protected:
    ph::AutoreleasePool pool;
};

TEST_F(TextFieldDrawingTest, LabelsDrawTheirTextUnchangedAndEditorsACaret)
{
    struct Case {
        const char* name;
        const char* text;
        bool editable;
        float w, h;
        // Each visible character is one quad and the caret one more, so an editable "ab" gives 2 +
        // 1 = 3 and a label "100%" gives 4.
        size_t glyphs;
    };
    const Case cases[] = {
        { "a percent sign is no format", "100%", false, 0, 0, 4 },
        { "an empty label draws nothing", "", false, 0, 0, 0 },
        { "an empty editor draws its caret", "", true, 0, 0, 1 },
        { "an editor's caret follows the text", "ab", true, 0, 0, 3 },
        { "in a box", "100%", false, 200, 40, 4 },
        { "an editor in a box", "ab", true, 200, 40, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<wf::TextField> field = ph::AdoptPointer(new wf::TextField(c.text));
        field->SetEditable(c.editable);
        // A rect of 0 by 0 stands for a field without a box; its text must still be drawn in full.
        field->SetRect(100, 20, c.w, c.h);
        field->UpdateTransform(1);
        EXPECT_EQ(Drawn([&] { field->Render(); }).size(), c.glyphs);
    }
    // The font's scale and colour are put back after drawing.
    pr::Font* font = cache->GetFont("SystemFont");
    ph::Pointer<wf::TextField> field = ph::AdoptPointer(new wf::TextField("x"));
    field->SetAttribute("Font size", 3.0f);
    field->SetOpacity(0.5f);
    field->UpdateTransform(1);
    auto quads = Drawn([&] { field->Render(); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].colour >> 24, 127u);
    // The cache hands the same font to whoever asks for it, so a scale of 3 or a half-transparent
    // colour left behind would show in the next text drawn.
    EXPECT_FLOAT_EQ(font->scale, 1);
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
}

} // namespace
