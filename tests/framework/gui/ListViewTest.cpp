/*
 * Tests a list view's row layout, its selection by position, text, value and click, and the
 * drawing of the selected row. Expected positions are built from row, the font's height at size 2
 * read from the resource cache, so they hold whatever that height is. MakeList runs Update for the
 * layout and then a transform pass, and the click and drawing tests rely on both having run.
 */
#include "framework/gui/ListView.h"
#include "base/AutoreleasePool.h"
#include "framework/app/Application.h"
#include "render/Animation.h"
#include "render/Font.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using wf::ListView;

// Writes the inherited mouse position directly. The list's handlers get a null event in these
// tests, so the application is where they find the pointer.
class MouseApplication : public wf::Application {
public:
    void SetMouse(float x, float y) { mousePosition = ph::Vec2(x, y); }
};

// Remembers the selection each action saw.
struct SelectionProbe {
    int calls = 0;
    // No selection reads as -1, so -2 tells an action that never ran from one that saw no
    // selection.
    int seen = -2;
    void Hit(wf::GUIControl* control)
    {
        ++calls;
        // The cast is unchecked, so this probe may be set only on a ListView.
        seen = static_cast<ListView*>(control)->GetSelectedPos();
    }
};

class ListViewTest : public CachedRenderTest {
protected:
    void SetUp() override
    {
        CachedRenderTest::SetUp();
        app = std::make_unique<MouseApplication>();
        row = cache->GetFont("SystemFont")->height * 2;
        // A height of 0 would let the layout checks pass with no layout done, so the test stops
        // here instead.
        ASSERT_GT(row, 0);
    }
    void TearDown() override
    {
        // The application goes before the cached render fixture that was set up ahead of it.
        app.reset();
        CachedRenderTest::TearDown();
    }
    // Three items at (100, 50), 200 wide, font size 2.
    ph::Pointer<ListView> MakeList()
    {
        ph::Pointer<ListView> list = ph::AdoptPointer(new ListView);
        // The height is left at 0 for Update to fill in: three items give 3 * row.
        list->SetRect(100, 50, 200, 0);
        list->AddItem("one", 1);
        list->AddItem("two", 2);
        list->AddItem("three", 3);
        list->SetAttribute("Font name", ph::string("SystemFont"));
        list->SetAttribute("Font size", 2.0f);
        // This must come after the font attributes, because the row height depends on them.
        list->Update(0);
        list->UpdateTransform(++stamp);
        return list;
    }

    ph::AutoreleasePool pool;
    std::unique_ptr<MouseApplication> app;
    float row = 0;
    int stamp = 0;
};

TEST_F(ListViewTest, LayoutFollowsTheItemsAndTheFont)
{
    ph::Pointer<ListView> list = ph::AdoptPointer(new ListView);
    // An empty text adds no item: of the four AddItem calls in this test three count, hence the
    // height of row * 3 below.
    list->AddItem("", 5);
    list->AddItem("a", 1);
    list->Update(0);
    EXPECT_FLOAT_EQ(list->GetRowHeight(), 0) << "no font name yet";
    EXPECT_FLOAT_EQ(list->GetRect().height(), 0);
    list->SetAttribute("Font size", 2.0f);
    // The size alone is not enough; rows stay at height 0 until a font is named.
    EXPECT_FLOAT_EQ(list->GetRowHeight(), 0);
    list->SetAttribute("Font name", ph::string("SystemFont"));
    list->AddItem("b", 2);
    list->AddItem("c", 3);
    list->Update(0);
    EXPECT_FLOAT_EQ(list->GetRect().height(), row * 3);
    list->SetSelectedPos(2);
    list->RemoveAllItems();
    list->Update(0);
    // With a font but no items the height is 1, not 0, and removing the items has also reset the
    // selection.
    EXPECT_FLOAT_EQ(list->GetRect().height(), 1);
    EXPECT_EQ(list->GetSelectedPos(), -1);
    EXPECT_EQ(list->GetSelectedItem(), "");
}

TEST_F(ListViewTest, SelectionByPositionTextAndValue)
{
    ph::Pointer<ListView> list = MakeList();
    list->AddItem("two", 9);
    list->SelectItem(ph::string("two"));
    EXPECT_EQ(list->GetSelectedPos(), 1) << "the first of the same text";
    // The integer overload looks for an item's value, not its position: 9 belongs to the second
    // "two", at position 3.
    list->SelectItem(9);
    EXPECT_EQ(list->GetSelectedPos(), 3);
    // An unknown text, an unknown value and positions outside 0 to 3 are all ignored; the
    // selection stays at 3 and is not cleared.
    list->SelectItem(ph::string("none"));
    list->SelectItem(42);
    list->SetSelectedPos(-1);
    list->SetSelectedPos(4);
    EXPECT_EQ(list->GetSelectedPos(), 3);
    EXPECT_EQ(list->GetSelectedItem(), "two");
}

TEST_F(ListViewTest, ClickTable)
{
    struct Case {
        const char* name;
        // The row is the pointer's distance below the top divided by the row height: 50 + 2.5 *
        // row falls in position 2, while the bottom edge at 3 * row would be position 3 and
        // selects nothing.
        float x, y;
        bool clip;
        bool disabled;
        int selected;
        // The handlers are called directly, so a click that hits no row still counts as a click
        // and fires once; only the disabled list fires nothing.
        int actions;
    };
    // The list spans (100, 50) to (300, 50 + 3 rows).
    const Case cases[] = {
        { "first row", 150, 51, false, false, 0, 1 },
        { "third row", 299, 50 + 2.5f * row, false, false, 2, 1 },
        { "exact bottom edge", 200, 50 + 3 * row, false, false, -1, 1 },
        { "left of the list", 99, 51, false, false, -1, 1 },
        { "outside the clip", 150, 50 + 1.5f * row, true, false, -1, 1 },
        { "inside the clip", 150, 50 + 0.5f * row, true, false, 0, 1 },
        // Layouts rely on a disabled list still selecting.
        { "disabled still selects", 150, 50 + 1.5f * row, false, true, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ListView> list = MakeList();
        SelectionProbe probe;
        list->SetAction(
            ph::AdoptPointer(new wf::InvocationImplArg<SelectionProbe, wf::GUIControl*>(&probe, &SelectionProbe::Hit))
                .Get());
        // The clip ends one row below the top of the list, so a click at half a row is inside it
        // and one at one and a half rows is not.
        if (c.clip)
            list->SetClippingRect(0, 0, 1000, static_cast<int>(50 + row));
        if (c.disabled)
            list->Disable();
        app->SetMouse(c.x, c.y);
        list->LeftMouseDown(nullptr);
        EXPECT_TRUE(list->LeftMouseUp(nullptr));
        EXPECT_EQ(list->GetSelectedPos(), c.selected);
        EXPECT_EQ(probe.calls, c.actions);
        if (probe.calls) {
            EXPECT_EQ(probe.seen, c.selected) << "the action sees the new selection";
        }
    }

    // A release without a press selects but fires nothing; a zero row height never selects.
    ph::Pointer<ListView> list = MakeList();
    app->SetMouse(150, 51);
    list->LeftMouseUp(nullptr);
    EXPECT_EQ(list->GetSelectedPos(), 0);
    ph::Pointer<ListView> fontless = ph::AdoptPointer(new ListView);
    // The height is set by hand and Update is not run, so (10, 0) lies inside the list and only
    // the row height of 0 keeps the selection empty.
    fontless->SetRect(0, 0, 200, 100);
    fontless->AddItem("a", 1);
    fontless->UpdateTransform(++stamp);
    app->SetMouse(10, 0);
    fontless->LeftMouseUp(nullptr);
    EXPECT_EQ(fontless->GetSelectedPos(), -1);
}

TEST_F(ListViewTest, HighlightUnlessAnAnimationMarksTheSelection)
{
    ph::Pointer<ListView> list = MakeList();
    list->SetSelectedPos(1);
    list->SetSelectionColor(0x80102030u);
    list->SetOpacity(0.5f);
    // Text is drawn with textured quads, so a quad without a texture can only be the highlight.
    auto untextured = [](const std::vector<platform::FakeQuad>& quads) {
        std::vector<platform::FakeQuad> fills;
        for (const auto& q : quads)
            if (!q.texture)
                fills.push_back(q);
        return fills;
    };
    auto fills = untextured(Drawn([&] { list->Render(); }));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].v[0].x, 100);
    // Position 1 is the second row, from one to two row heights below the top.
    EXPECT_FLOAT_EQ(fills[0].v[0].y, 50 + row);
    EXPECT_FLOAT_EQ(fills[0].v[2].y, 50 + 2 * row);
    // Opacity scales the alpha alone: 0x80 halves to 0x40 and 102030 stays.
    EXPECT_EQ(fills[0].v[0].colour, 0x40102030u);

    dir.Write("marker.png", testing_support::MakePNG(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu)));
    ph::Pointer<pr::Animation> marker = ph::AdoptPointer(new pr::Animation("marker.png"));
    marker->SetHotSpot(2, 4);
    list->SetSelectionAnimation(marker.Get());
    auto quads = Drawn([&] { list->Render(); });
    EXPECT_TRUE(untextured(quads).empty());
    // The marker is drawn last, its hot spot at the bottom edge of the selected row.
    ASSERT_FALSE(quads.empty());
    // The marker is centred on the list, which spans 100 to 300, so its hot spot sits at x = 200
    // and its left edge 2 before that.
    EXPECT_FLOAT_EQ(quads.back().v[0].x, 200 - 2);
    EXPECT_FLOAT_EQ(quads.back().v[0].y, 50 + 2 * row - 4);
}

} // namespace
