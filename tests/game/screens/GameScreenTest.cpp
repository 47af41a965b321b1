/*
 * Checks a game screen through a level class written in Lua, whose handlers append a word to a
 * journal for each call that reaches them. Tests create objects by script, send mouse events to
 * them from C++ and compare the journal, which shows both which handlers ran and in what order.
 * Other tests cover ids and lookups, random picks, the element that holds the objects, tasks and
 * script errors. Lifetimes matter throughout: objects are shared by Lua, the screen and an
 * autorelease pool, so tests drain the pool and collect garbage before checking what is left.
 */
#include "game/screens/GameScreen.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/InputEvent.h"
#include "game/GameFixtures.h"
#include "game/screens/GameObject.h"
#include "game/tasks/Task.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;

// A Lua level class that writes every game-object call to "journal".
class GameScreenTest : public ::testing::Test {
protected:
    // The classes must be registered before the script can derive from them. The level class is
    // declared anew for every test, so handlers that one test replaces do not reach the next.
    void SetUp() override
    {
        ph::logVerbosity = 2;
        L = testing_support::OpenScriptState();
        game_fixtures::RegisterGameClasses(L);
        pool = std::make_unique<ph::AutoreleasePool>();
        Run("journal = {}\n"
            "function Note(text) journal[#journal + 1] = text end\n"
            "class 'Level' (GameScreen)\n"
            "function Level:__init(name) GameScreen.__init(self, name) end\n"
            "function Level:onGameObjectLeftDown(o) Note('down:' .. o:GetName()) return true end\n"
            "function Level:onGameObjectLeftUp(o) Note('up:' .. o:GetName()) return true end\n"
            "function Level:onGameObjectClick(o) Note('click:' .. o:GetName()) return true end\n"
            "function Level:onGameObjectRightDown(o) Note('rdown:' .. o:GetName()) return true end\n"
            "function Level:onGameObjectRightUp(o) Note('rup:' .. o:GetName()) return true end\n"
            "function Level:onLeftMouseDown(p) Note('ground:' .. p.x) return true end\n"
            "function Make(name) return level:CreateObject(name, nil, 0, 0, 0, 0, 1, 1) end\n"
            "level = Level('level') level:Autorelease()");
        // This is a plain pointer. The Lua global of the same name keeps the screen alive once the
        // pool is drained, so the pointer is good only until a script clears that global.
        level = luabind::object_cast<GameScreen*>(luabind::globals(L)["level"]);
    }
    // Script references are cleared first, then the pool drops its own, and only then can
    // collection free the objects. It runs twice because the first pass finalizes unreachable
    // userdata, and what only those held can go in the second.
    void TearDown() override
    {
        Run("level = nil a = nil b = nil journal = {}");
        pool.reset();
        wf::ScriptVM::GetInstance().CollectGarbage();
        wf::ScriptVM::GetInstance().CollectGarbage();
    }
    // An assert inside the Lua code also ends here as a failed run, reported with its source. The
    // fatal failure leaves only this function; the calling test goes on.
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }
    // Reading empties the journal, so each call returns just what was written since the last one.
    std::string Journal()
    {
        Run("journalText = table.concat(journal, ' ') journal = {}");
        return luabind::object_cast<std::string>(luabind::globals(L)["journalText"]);
    }
    GameObject* Object(const char* name) { return level->GetGameObjectByName(name); }

    lua_State* L = nullptr;
    std::unique_ptr<ph::AutoreleasePool> pool;
    GameScreen* level = nullptr;
};

// Actions: "dA" left down on A, "uA" left up on A, "rA" / "RA" right down /
// up on A, "d-" a press on empty ground, "u-" a release there (which reaches
// no object listener).
TEST_F(GameScreenTest, ClickRoutingTable)
{
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        const char* journal;
    };
    // A click needs a press and the next object release on the same object. In the third case the
    // release on B uses up the press, so the later release on A gives "up:A" alone. In the fourth,
    // neither the empty release nor the ground press touches the pressed object, and A still
    // clicks.
    const Case cases[] = {
        { "A then A clicks", { "dA", "uA" }, "down:A up:A click:A" },
        { "A then B does not", { "dA", "uB" }, "down:A up:B" },
        { "a later release on A after B does not click", { "dA", "uB", "uA" }, "down:A up:B up:A" },
        { "release on ground keeps the pressed object", { "dA", "u-", "d-", "uA" }, "down:A ground:5 up:A click:A" },
        { "right buttons never click", { "rA", "RA" }, "rdown:A rup:A" },
        { "right press after a left one leaves the click", { "dA", "rA", "RA", "uA" },
            "down:A rdown:A rup:A up:A click:A" },
    };
    Run("Make('A') Make('B')");
    // The x of 5 is what the ground handler prints, hence "ground:5" in the table.
    wf::InputEvent event(5, 7, 0, 0, 1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& action : c.actions) {
            // The receiver is picked by name and called directly, so it does not matter that A and
            // B lie at the same place.
            GameObject* target = action[1] == '-' ? nullptr : Object(action.substr(1).c_str());
            bool handled = true;
            switch (action[0]) {
            case 'd':
                handled = target ? target->LeftMouseDown(&event) : level->LeftMouseDown(&event);
                break;
            case 'u':
                // A release on the ground calls nothing at all and leaves the handled flag true.
                if (target)
                    handled = target->LeftMouseUp(&event);
                break;
            // Right-button actions need an object; the table must not pair them with "-".
            case 'r':
                handled = target->RightMouseDown(&event);
                break;
            case 'R':
                handled = target->RightMouseUp(&event);
                break;
            }
            EXPECT_TRUE(handled) << action;
        }
        EXPECT_EQ(c.journal, Journal());
        // Each case starts with nothing pressed.
        Object("B")->LeftMouseUp(&event);
        // Throws away the "up:B" that the resetting release has just written, or it would show up
        // in the next case.
        Journal();
    }
}

TEST_F(GameScreenTest, ObjectReplacedInsideTheLeftDownNeverClicks)
{
    // The handler swaps A for a new object of the same name while A's own press is still being
    // dispatched. The new function takes effect on the existing level, since the method is looked
    // up at each call.
    Run("Make('A')\n"
        "function Level:onGameObjectLeftDown(o)\n"
        "  Note('down:' .. o:GetName()) self:RemoveObject('A') Make('A') return true\n"
        "end");
    GameObject* old = Object("A");
    wf::InputEvent event(5, 7, 0, 0, 1, 0, 0);
    old->LeftMouseDown(&event);
    GameObject* fresh = Object("A");
    ASSERT_NE(nullptr, fresh);
    // The press must not be recorded for an object that left during its own handler. Otherwise a
    // later object at the same address would match it and click.
    EXPECT_EQ(nullptr, level->GetPressedObject());
    // The old object goes with the pool; a new one may take its address.
    pool.reset();
    pool = std::make_unique<ph::AutoreleasePool>();
    Run("Make('C')");
    // This looks up the new A, so its release is reported, but without a click after it.
    Object("A")->LeftMouseUp(&event);
    Object("C")->LeftMouseUp(&event);
    EXPECT_EQ("down:A up:A up:C", Journal());
}

TEST_F(GameScreenTest, RemovedObjectIsLetGoAndDetached)
{
    Run("a = Make('A')");
    GameObject* a = Object("A");
    // This reference keeps the object alive after the screen drops it, so that its state can be
    // examined below.
    ph::Pointer<GameObject> held(a);
    EXPECT_EQ(level, a->GetOwner());
    EXPECT_TRUE(a->hasEventListener(GameObject::leftDownEvent));
    Run("assert(level:DestroyObject('A')) assert(not level:RemoveObject('A'))\n"
        "assert(level:GetGameObjectByName('A') == nil)");
    EXPECT_EQ(nullptr, a->GetOwner());
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(nullptr, a->Parent());
    wf::InputEvent event(5, 7, 0, 0, 1, 0, 0);
    // The press still counts as handled, but the journal stays empty: the screen's listener is
    // gone from the object.
    EXPECT_TRUE(a->LeftMouseDown(&event));
    EXPECT_TRUE(a->LeftMouseUp(&event));
    EXPECT_EQ("", Journal());
    // Without an owner removing does nothing.
    a->RemoveFromScreen();

    // The screen's destructor lets every object go too, dropping the
    // listeners scripts added as well.
    Run("b = Make('B')\n"
        "watcher = { Saw = function(self, event) Note('saw:' .. event:GetType()) end }\n"
        "b:AddListener('InputEvent.Mouse.LeftDown', 'Saw', watcher) b:AddListener('Custom', 'Saw', watcher)");
    // From here on only this pointer may be used to reach B. The script below clears the level,
    // after which the fixture's own pointer to it is no longer valid.
    ph::Pointer<GameObject> kept(Object("B"));
    Run("b = nil level = nil watcher = nil");
    pool.reset();
    pool = std::make_unique<ph::AutoreleasePool>();
    wf::ScriptVM::GetInstance().CollectGarbage();
    wf::ScriptVM::GetInstance().CollectGarbage();
    EXPECT_EQ(nullptr, kept->GetOwner());
    EXPECT_FALSE(kept->hasEventListener(GameObject::leftDownEvent));
    // This type was listened for by the script alone, so letting go has to clear more than the
    // screen's own mouse listeners.
    EXPECT_FALSE(kept->hasEventListener("Custom"));
    EXPECT_TRUE(kept->LeftMouseDown(&event));
    EXPECT_EQ("", Journal());
}

TEST_F(GameScreenTest, IdsLookupsAndOrder)
{
    // Asking for an existing name returns the same object and uses up no id, so c gets 2 and not
    // 3. The full list is sorted by name and counts from 1 as Lua does, while lookup by index goes
    // by id and starts at 0.
    Run("b = Make('b') local a = Make('a') Make('c')\n"
        "assert(Make('b') == b)\n"
        "local all = level:GetAllObjects()\n"
        "assert(#all == 3 and all[1]:GetName() == 'a' and all[2]:GetName() == 'b' and all[3]:GetName() == 'c')\n"
        "assert(level:GetObjectAtIndex(2):GetName() == 'c' and level:GetObjectAtIndex(0) == b)\n"
        "assert(level:GetObjectAtIndex(3) == nil)");
    // The lookups must still work once the pool has dropped its references.
    pool.reset();
    pool = std::make_unique<ph::AutoreleasePool>();
    ASSERT_NE(nullptr, Object("b"));
    EXPECT_EQ(0, Object("b")->GetId());
    EXPECT_EQ(1, Object("a")->GetId());
    EXPECT_EQ(2, Object("c")->GetId());
    // Ids are never reused.
    Run("level:RemoveObject('c') Make('c') assert(level:GetObjectAtIndex(3):GetName() == 'c')");
}

TEST_F(GameScreenTest, RandomPicksWithAFixedSeed)
{
    // The empty screen is asked first, where there is nothing to draw from: one pick gives nil and
    // several give an empty list.
    Run("assert(level:GetRandomObject({}) == nil and #level:GetRandomObjects(3, {}) == 0)\n"
        "Make('apple') Make('bell') Make('cup') Make('door')");
    const char* names[] = { "apple", "bell", "cup", "door" };

    // The same seed is set twice, once to work out the expected draw and once for the screen. Any
    // further use of the generator before the pick would shift the result.
    std::srand(11);
    int first = std::rand() % 4;
    std::srand(11);
    Run("picked = level:GetRandomObject({}):GetName()");
    EXPECT_EQ(names[first], luabind::object_cast<std::string>(luabind::globals(L)["picked"]));

    // The strings exclude every name that contains one of them: "a" and "e" rule out apple, "e"
    // bell and "u" cup, leaving only door. The expected pick is the third draw modulo 4, which
    // fits drawing over all four until an allowed name comes up. Another seed would need its draws
    // counted again.
    std::srand(12);
    std::rand();
    std::rand();
    int third = std::rand() % 4;
    std::srand(12);
    Run("picked = level:GetRandomObject({ 'a', 'e', 'u' }):GetName()");
    EXPECT_EQ(names[third], luabind::object_cast<std::string>(luabind::globals(L)["picked"]));

    std::srand(13);
    // Asking for 10 gives at most what is there, without repeats: four objects, or two once "pp"
    // rules out apple and "oo" door. The indices are ids that the lookup accepts. None of these
    // checks depends on the order drawn.
    Run("local seen = {} local all = level:GetRandomObjects(10, {})\n"
        "assert(#all == 4) for _, o in ipairs(all) do assert(not seen[o:GetName()]) seen[o:GetName()] = true end\n"
        "local some = level:GetRandomObjects(10, { 'pp', 'oo' })\n"
        "assert(#some == 2) for _, o in ipairs(some) do assert(o:GetName() == 'bell' or o:GetName() == 'cup') end\n"
        "local ids = level:GetRandomObjectsIndices(2, {})\n"
        "assert(#ids == 2 and ids[1] ~= ids[2] and level:GetObjectAtIndex(ids[1]) ~= nil)\n"
        "assert(#level:GetRandomObjects(0, {}) == 0)");
}

// Counts its destruction.
class Root : public wf::Element {
public:
    // Keeps a reference to the caller's counter, which must outlive the element.
    explicit Root(int& destroyed_)
        : destroyed(destroyed_)
    {
    }
    ~Root() override { ++destroyed; }
    int& destroyed;
};

TEST_F(GameScreenTest, ObjectsRootTwice)
{
    // Static because the second root lives on until the teardown, after this body has ended. Being
    // static it keeps its value, so it is set to zero before use.
    static int destroyed;
    destroyed = 0;
    Run("Make('A')");
    Object("A")->SetXY(300, 200);
    auto* first = ph::Autorelease(new Root(destroyed));
    first->SetXY(100, 50);
    first->SetHotSpot(10, 10);
    // The objects jump into the new root and keep their place: 300 - 100 + 10 = 210 and 200 - 50 +
    // 10 = 160.
    level->SetObjectsRoot(first);
    EXPECT_EQ(first, Object("A")->Parent());
    EXPECT_EQ(first, level->GetObjectsRoot());
    EXPECT_FLOAT_EQ(210, Object("A")->GetX());
    EXPECT_FLOAT_EQ(160, Object("A")->GetY());
    // Setting the current root again or passing null changes nothing, and objects made later go
    // under the same root.
    level->SetObjectsRoot(first);
    level->SetObjectsRoot(nullptr);
    EXPECT_EQ(first, level->GetObjectsRoot());
    Run("Make('B')");
    EXPECT_EQ(first, Object("B")->Parent());

    auto* second = ph::Autorelease(new Root(destroyed));
    level->SetObjectsRoot(second);
    EXPECT_EQ(second, Object("A")->Parent());
    EXPECT_EQ(second, Object("B")->Parent());
    EXPECT_TRUE(first->IsDead());
    EXPECT_EQ(nullptr, first->Parent());
    pool.reset();
    // Exactly one: the first root went with the pool's reference, while the second is still held
    // by the screen.
    EXPECT_EQ(1, destroyed);
    pool = std::make_unique<ph::AutoreleasePool>();
}

TEST_F(GameScreenTest, ObjectsRootNeverTheScreenOrAnAncestor)
{
    static int destroyed;
    Run("Make('A')");
    ph::Pointer<wf::Element> holder(new Root(destroyed), ph::adopt);
    holder->Add(level);
    // Compared after the refusals to show that no child was added or taken away.
    const int count = level->GetCount();
    {
        LogCapture log;
        // Either would hold the screen in a cycle and die with the next root.
        level->SetObjectsRoot(level);
        level->SetObjectsRoot(holder.Get());
        EXPECT_TRUE(log.Contains("objects root refused"));
    }
    EXPECT_EQ(nullptr, level->GetObjectsRoot());
    EXPECT_EQ(count, level->GetCount());
    EXPECT_EQ(level, Object("A")->Parent());
    auto* next = ph::Autorelease(new Root(destroyed));
    // A replaced root is marked dead. Had a refused element been remembered as root, this call
    // would kill the screen or its holder.
    level->SetObjectsRoot(next);
    EXPECT_FALSE(level->IsDead());
    EXPECT_FALSE(holder->IsDead());
    EXPECT_EQ(holder.Get(), level->Parent());
    // The holder goes at the end of this body while the screen lives until the teardown, so the
    // two are parted first.
    holder->Remove(level);
}

TEST_F(GameScreenTest, TaskAndScriptErrors)
{
    LogCapture log;
    // The local task variable is gone and garbage collected before the subtask completes, yet the
    // Lua methods must still run. Completing the only subtask completes its parent, whose handler
    // writes first.
    Run("class 'Goal' (Task)\n"
        "function Goal:__init(n) Task.__init(self, n) end\n"
        "function Goal:OnComplete() Note('done:' .. self:GetName()) end\n"
        "do local t = Goal('scene') level:SetTask(t) t:AddSubtask(Goal('key')) end\n"
        "collectgarbage() collectgarbage()\n"
        "level:GetTask():GetSubtaskByIndex(0):SetComplete(true)\n"
        "function Level:onGameObjectClick(o) error('click boom') end\n"
        "function Level:onGameObjectLeftUp(o) return 1 end\n"
        "Make('A')");
    EXPECT_EQ("done:scene done:key", Journal());
    wf::InputEvent event(5, 7, 0, 0, 1, 0, 0);
    Object("A")->LeftMouseDown(&event);
    Object("A")->LeftMouseUp(&event);
    // Returning 1 where a boolean is expected counts as a failed cast. The click handler is still
    // called afterwards, and its error is logged too.
    EXPECT_TRUE(log.Has("ERROR: script call function onGameObjectLeftUp cast failed error"));
    EXPECT_TRUE(log.Has("ERROR: script call function onGameObjectClick runtime error"));
    // Only the press writes here, since the replaced release and click handlers add no entry.
    EXPECT_EQ("down:A", Journal());
    Run("level:SetTask(nil) assert(level:GetTask() == nil)");
}

TEST_F(GameScreenTest, ScriptListenersRunAfterTheScreen)
{
    Run("Make('A')\n"
        "watcher = { Saw = function(self, event) Note('saw:' .. event:GetType()) end }\n"
        "level:GetGameObjectByName('A'):AddListener('InputEvent.Mouse.LeftDown', 'Saw', watcher)");
    wf::InputEvent event(5, 7, 0, 0, 1, 0, 0);
    // The screen listens from the moment it creates the object, so its handler comes before any
    // listener a script adds later.
    Object("A")->LeftMouseDown(&event);
    EXPECT_EQ("down:A saw:InputEvent.Mouse.LeftDown", Journal());
}

TEST_F(GameScreenTest, ScriptsCannotConstructGameObjectsOrPortals)
{
    Run("class 'Door' (GameObject)\n"
        "function Door:__init() GameObject.__init(self) end");
    struct Case {
        const char* call;
        const char* className;
    };
    // The derived class has a constructor of its own and fails only when that calls the base, so
    // the message names GameObject and not Door.
    const Case cases[] = {
        { "GameObject()", "GameObject" },
        { "GameObject('g')", "GameObject" },
        { "Portal()", "Portal" },
        { "Door()", "GameObject" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The results go into globals because each run is a separate chunk, and locals would be
        // lost before the next one reads them.
        Run(std::string("made = nil ok, err = pcall(function() made = ") + c.call + " end)");
        Run("assert(not ok and made == nil) err = tostring(err)");
        const std::string err = luabind::object_cast<std::string>(luabind::globals(L)["err"]);
        EXPECT_NE(std::string::npos, err.find(std::string("no constructor for class ") + c.className)) << err;
    }
}

TEST_F(GameScreenTest, PortalHasNoConstructorAndObjectsAreNoPortals)
{
    LogCapture log;
    // The script is run directly because it is meant to fail; the fixture's helper would report
    // that as a test failure.
    EXPECT_FALSE(wf::ScriptVM::GetInstance().DoString("Portal('p')"));
    Run("Make('A')");
    EXPECT_FALSE(wf::ScriptVM::GetInstance().DoString("level:GetGameObjectByName('A'):GetDestination()"));
    EXPECT_TRUE(log.Contains("Lua do string error:"));
}

} // namespace
