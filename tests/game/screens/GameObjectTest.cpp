/*
 * Checks how a game object takes hits, sends mouse events, changes parents, carries particle
 * systems and sets the cursor. The fixture keeps one root element; its helper makes small opaque
 * objects under that root, and another draws the tree once. The tests then drive the objects
 * directly, calling mouse handlers and tree moves without a screen in between. Refused moves are
 * checked through the log as well as through unchanged parents and positions. The cursor tests
 * also build an app, which has to exist before an object is hovered.
 */
#include "game/screens/GameObject.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/app/Cursor.h"
#include "framework/particles/ParticleSystem.h"
#include "framework/tree/InputEvent.h"
#include "game/app/KestinApp.h"
#include "game/tasks/Event.h"
#include "render/Animation.h"
#include "render/RenderFixture.h"
#include "support/LogCapture.h"
#include "support/ParticleFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;

// Counts the events of each type an object sends.
class Counter {
public:
    // The type is kept as a string of its own, so the list can be read after the event is gone.
    // Order counts, because the whole list is compared.
    void Saw(Event* event) { seen.push_back(event->GetType()); }
    std::vector<std::string> seen;
};

// Objects are made with Autorelease and then added to the root, so a raw pointer stays good after
// the object leaves the tree, until the pool member goes with the fixture.
class GameObjectTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ph::logVerbosity = 2;
        root.Adopt(new wf::Element);
    }
    void TearDown() override
    {
        root.Reset();
        RenderTest::TearDown();
    }

    // An opaque 8 x 8 object at (x, y), its hot spot at the top-left corner,
    // under the root.
    GameObject* Make(const char* name, float x, float y)
    {
        // Adopting takes over the reference that creation gave, so the local pointers release it
        // when the function returns.
        ph::Pointer<pr::Texture> texture(MakeTexture(8, 8), ph::adopt);
        ph::Pointer<pr::Animation> animation(new pr::Animation(1, texture.Get(), 0, 0, 0, 8, 8), ph::adopt);
        animation->SetHotSpot(0, 0);
        auto* object = ph::Autorelease(new GameObject(name));
        object->SetAnimation(animation.Get());
        object->SetXY(x, y);
        root->Add(object);
        return object;
    }
    void Render()
    {
        // Each draw passes a new stamp, so no two frames of a test carry the same number.
        Drawn([&] { root->RenderTree(++stamp); });
    }

    // Declared before the root and so destroyed after it: objects let go by the tree are still
    // held here.
    ph::AutoreleasePool pool;
    ph::Pointer<wf::Element> root;
    int stamp = 0;
};

TEST_F(GameObjectTest, FadedObjectsAreNotHit)
{
    struct Case {
        const char* name;
        float parentOpacity;
        float opacity;
        bool hit;
    };
    // The limit of 0.2 counts as hit. The last case shows that the parent's opacity counts too:
    // 0.19 * 1 stays below the limit although the object itself is opaque.
    const Case cases[] = {
        { "opaque", 1, 1, true },
        { "0.19 is not hit", 1, 0.19f, false },
        { "0.2 is hit", 1, 0.2f, true },
        { "a parent making it 0.19", 0.19f, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->SetOpacity(c.parentOpacity);
        GameObject* object = Make("o", 10, 10);
        object->SetOpacity(c.opacity);
        // Drawing comes between the opacity change and the hit test, so the test asks a tree that
        // was drawn with the new values. The point (12, 12) lies inside the object, which covers
        // 10 to 18 on both axes.
        Render();
        EXPECT_EQ(c.hit, object->HitTest(12, 12));
        root->Remove(object);
    }
}

TEST_F(GameObjectTest, ButtonsDispatchAndReportHandled)
{
    GameObject* object = Make("o", 0, 0);
    wf::InputEvent event(1, 1, 0, 0, 1, 0, 0);
    // No listener: still handled, so the screen below never sees it.
    EXPECT_TRUE(object->LeftMouseDown(&event));
    Counter counter;
    // The listener holds a plain pointer to the local counter, so nothing may be dispatched on
    // this object after the test body ends.
    ph::Pointer<EventListener> listener(new wf::InvocationImplArg<Counter, Event*>(&counter, &Counter::Saw), ph::adopt);
    for (const char* type :
        { GameObject::leftDownEvent, GameObject::leftUpEvent, GameObject::rightDownEvent, GameObject::rightUpEvent })
        object->addEventListener(type, listener.Get());
    EXPECT_TRUE(object->LeftMouseDown(&event));
    EXPECT_TRUE(object->LeftMouseUp(&event));
    EXPECT_TRUE(object->RightMouseDown(&event));
    EXPECT_TRUE(object->RightMouseUp(&event));
    // The names are spelled out instead of using the constants, because scripts register listeners
    // by these literal strings. The first press came before the listeners were added and leaves no
    // entry.
    EXPECT_EQ((std::vector<std::string> { "InputEvent.Mouse.LeftDown", "InputEvent.Mouse.LeftUp",
                  "InputEvent.Mouse.RightDown", "InputEvent.Mouse.RightUp" }),
        counter.seen);
}

TEST_F(GameObjectTest, AttachJumpToPositions)
{
    struct Case {
        const char* name;
        float scale;
        // Whether the object starts without a parent.
        bool loose;
        float x, y, sx;
    };
    // The object starts at (300, 200) and the target at (100, 50) with hot spot (10, 10).
    // Unscaled, x becomes 300 - 100 + 10 = 210 and y 200 - 50 + 10 = 160. With scale 2 the hot
    // spot counts double, 200 + 20 = 220 and 150 + 20 = 170, and the object's own scale becomes 1
    // / 2.
    const Case cases[] = {
        { "unscaled target", 1, false, 210, 160, 1 },
        { "target scaled by two", 2, false, 220, 170, 0.5f },
        { "object without a parent", 1, true, 210, 160, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = ph::Autorelease(new wf::Element);
        target->SetXY(100, 50);
        target->SetHotSpot(10, 10);
        target->SetScale(c.scale);
        root->Add(target);
        GameObject* object = Make("o", 300, 200);
        if (c.loose)
            root->Remove(object);
        // Guards the case itself: the loose object must really have no parent before the jump. Its
        // position is then taken as it stands, giving the same numbers as under the unmoved root.
        ASSERT_EQ(c.loose, object->Parent() == nullptr);
        object->AttachJumpTo(target);
        EXPECT_EQ(target, object->Parent());
        EXPECT_FLOAT_EQ(c.x, object->GetX());
        EXPECT_FLOAT_EQ(c.y, object->GetY());
        EXPECT_FLOAT_EQ(c.sx, object->GetScaleX());
    }
    // A mirrored target turns the object around.
    auto* mirrored = ph::Autorelease(new wf::Element);
    // Only y is mirrored; the expected angle is half a turn, pi in radians.
    mirrored->SetScaleXY(1, -1);
    root->Add(mirrored);
    GameObject* turned = Make("t", 0, 0);
    turned->AttachJumpTo(mirrored);
    EXPECT_FLOAT_EQ(3.1415927f, turned->GetAngle());
}

TEST_F(GameObjectTest, MovesAgainstItselfItsChildrenNullOrReplacingWithoutParentAreRefused)
{
    GameObject* object = Make("o", 5, 5);
    auto* child = ph::Autorelease(new wf::Element);
    object->Add(child);
    auto* grandchild = ph::Autorelease(new wf::Element);
    child->Add(grandchild);
    auto* loose = ph::Autorelease(new GameObject("loose"));
    auto* elsewhere = ph::Autorelease(new wf::Element);
    LogCapture log;
    object->AttachJumpTo(nullptr);
    object->AttachJumpTo(object);
    // The grandchild shows that the check goes deeper than direct children. Accepting it would put
    // the object inside its own subtree and cut both off from the root.
    object->AttachJumpTo(grandchild);
    object->ReplaceBy(nullptr);
    object->ReplaceBy(object);
    object->ReplaceBy(child);
    // An object without a parent has no place to hand over, so the other element must stay
    // unattached too.
    loose->ReplaceBy(elsewhere);
    EXPECT_EQ(root.Get(), object->Parent());
    EXPECT_EQ(object, child->Parent());
    EXPECT_FLOAT_EQ(5, object->GetX());
    EXPECT_EQ(nullptr, loose->Parent());
    EXPECT_EQ(nullptr, elsewhere->Parent());
    EXPECT_TRUE(log.Has("WARN: GameObject \"o\" AttachJumpTo refused: no element"));
    EXPECT_TRUE(log.Has("WARN: GameObject \"o\" ReplaceBy refused: the element is the object or inside it"));
    EXPECT_TRUE(log.Has("WARN: GameObject \"loose\" ReplaceBy refused: the object has no parent"));
}

TEST_F(GameObjectTest, ReplaceByHandsOverPlaceAndChildren)
{
    GameObject* object = Make("o", 40, 30);
    object->SetHotSpot(4, 2);
    object->SetZ(7);
    auto* first = ph::Autorelease(new wf::Element);
    first->SetXY(50, 40);
    auto* second = ph::Autorelease(new wf::Element);
    object->Add(first);
    object->Add(second);
    auto* replacement = ph::Autorelease(new wf::Element);
    // A child's new position is its old one less the replaced object's corner, which is position
    // minus hot spot. For the first child x is 50 - (40 - 4) = 14 and y is 40 - (30 - 2) = 12.
    object->ReplaceBy(replacement);
    EXPECT_EQ(root.Get(), replacement->Parent());
    EXPECT_EQ(nullptr, object->Parent());
    EXPECT_EQ(7, replacement->GetZ());
    EXPECT_FLOAT_EQ(40, replacement->GetX());
    EXPECT_FLOAT_EQ(4, replacement->GetCenter().x);
    EXPECT_EQ(replacement, first->Parent());
    EXPECT_EQ(replacement, second->Parent());
    // Children move by the replacement's position less its hot spot.
    EXPECT_FLOAT_EQ(14, first->GetX());
    EXPECT_FLOAT_EQ(12, first->GetY());
}

TEST_F(GameObjectTest, ParticleSystemsFollowAndEmitOverTheObject)
{
    dir.Write("sparks.psi", testing_support::ParticleDescriptionBytes(testing_support::SteadyParticles(10, -1, 1)));
    GameObject* object = Make("o", 100, 50);
    object->SetHotSpot(4, 4);
    ph::Pointer<pr::Texture> texture(MakeTexture(2, 2), ph::adopt);
    ph::Pointer<pr::Animation> spark(new pr::Animation(1, texture.Get(), 0, 0, 0, 2, 2), ph::adopt);
    // The last argument chooses between emitting over the object's whole area and emitting from a
    // point.
    wf::ParticleSystem* over = object->AddParticleSystem("sparks.psi", spark.Get(), true);
    wf::ParticleSystem* plain = object->AddParticleSystem("sparks.psi", spark.Get(), false);
    ASSERT_NE(nullptr, over);
    EXPECT_EQ(over, object->GetParticleSystemByIndex(0));
    EXPECT_EQ(plain, object->GetParticleSystemByIndex(1));
    EXPECT_EQ(nullptr, object->GetParticleSystemByIndex(2));
    EXPECT_EQ(object, over->Parent());
    EXPECT_TRUE(over->IsFired());
    object->SetXY(120, 60);
    Render();
    // The area is relative to the system, which sits on the hot spot (4, 4). Running from -4 with
    // size 8, it covers 0 to 8 in the object's coordinates, exactly its picture.
    const ph::Rect area = over->GetEmiterRect();
    EXPECT_FLOAT_EQ(-4, area.minX());
    EXPECT_FLOAT_EQ(-4, area.minY());
    EXPECT_FLOAT_EQ(8, area.width());
    EXPECT_FLOAT_EQ(8, area.height());
    EXPECT_FLOAT_EQ(0, plain->GetEmiterRect().width());
    // Still the hot spot after the object moved to (120, 60): the systems are children, so they
    // follow without a change to their own position.
    EXPECT_FLOAT_EQ(4, over->GetX());
    EXPECT_FLOAT_EQ(4, plain->GetY());
}

TEST_F(GameObjectTest, CursorWhileHovered)
{
    // The data home is pointed into this directory before the app is built, so whatever goes there
    // stays out of the user's own. Declared first, the directory also outlives the app.
    testing_support::TempDir home;
    ::setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
    // The object is never handed this app, yet hovering it changes the app's cursor.
    KestinApp app;
    auto named = [](const char* name) {
        auto* cursor = ph::Autorelease(new wf::Cursor());
        cursor->SetName(name);
        return cursor;
    };
    wf::Cursor* arrow = named("arrow");
    wf::Cursor* hand = named("hand");
    wf::Cursor* look = named("look");
    app.SetDefaultCursor(arrow);
    app.AddCursor(hand);
    app.AddCursor(look);
    GameObject* object = Make("o", 0, 0);
    object->SetCursorName("hand");
    // Null is passed as the event, so the enter and exit handlers must work without reading it.
    object->MouseEnter(nullptr);
    EXPECT_EQ(hand, app.GetCursor());
    // A change while hovered shows at once; leaving restores the arrow.
    object->SetCursorName("look");
    EXPECT_EQ(look, app.GetCursor());
    object->MouseExit(nullptr);
    EXPECT_EQ(arrow, app.GetCursor());
    // An unknown name changes nothing.
    object->SetCursorName("none");
    object->MouseEnter(nullptr);
    EXPECT_EQ(arrow, app.GetCursor());
    object->MouseExit(nullptr);
    EXPECT_EQ(arrow, app.GetCursor());
}

TEST_F(GameObjectTest, PlainObjectHasNoCursorNameNorParticleSystems)
{
    testing_support::TempDir home;
    ::setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
    KestinApp app;
    auto* arrow = ph::Autorelease(new wf::Cursor());
    app.SetDefaultCursor(arrow);
    GameObject* object = Make("o", 0, 0);
    EXPECT_EQ("", object->GetCursorName());
    EXPECT_EQ(nullptr, object->GetParticleSystemByIndex(0));
    // With no particle systems added, the update has an empty set to go through and must still
    // report true.
    EXPECT_TRUE(object->UpdateTransform(1));
    object->MouseEnter(nullptr);
    EXPECT_EQ(arrow, app.GetCursor());
    object->MouseExit(nullptr);
    EXPECT_EQ(arrow, app.GetCursor());
}

} // namespace
