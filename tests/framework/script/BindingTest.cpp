// The binding contract every script API relies on (docs/bindings.md).
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/InvocationScript.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using wf::ScriptVM;
namespace script = wf::script;

// A registered class scripts derive from: one truth-valued virtual, one void.
class Hook : public ph::RefCounter {
public:
    // Counts live instances, raised in the constructor and lowered in the destructor, so a test
    // can prove that an object is really gone.
    static int alive;
    Hook() { ++alive; }
    ~Hook() override { --alive; }
    virtual bool Check(int value)
    {
        // Counts runs of this base body, which is how the tests tell an override from the
        // fallback.
        ++defaults;
        return value > 0;
    }
    virtual void Touch() { ++touches; }
    int Count() const { return GetCount(); }
    int defaults = 0;
    int touches = 0;
};
int Hook::alive = 0;

// Takes virtual calls made from C++ and passes them to the object's Lua part. CallOverride runs
// the script's method if there is one, and otherwise the lambda with the base behaviour.
class HookWrapper : public Hook, public luabind::wrap_base {
public:
    bool Check(int value) override
    {
        // The lambda names Hook::Check explicitly; a virtual call would come straight back here
        // and recurse. The trailing value is the argument for the Lua method.
        return script::CallOverride<bool>(
            *this, "Check", [&] { return Hook::Check(value); }, value);
    }
    void Touch() override
    {
        script::CallOverride<void>(*this, "Touch", [&] { Hook::Touch(); });
    }
    // Registered as the default beside the virtual method. The qualified call skips virtual
    // dispatch, so a script reaching the base version does not land in the wrapper again.
    static bool DefaultCheck(Hook* hook, int value) { return hook->Hook::Check(value); }
    static void DefaultTouch(Hook* hook) { hook->Hook::Touch(); }
};

// A registered class without a script-derivable wrapper.
class Plain : public ph::RefCounter {
public:
    static int alive;
    Plain() { ++alive; }
    ~Plain() override { --alive; }
    int Count() const { return GetCount(); }
};
int Plain::alive = 0;

std::vector<ph::Pointer<Plain>>& KeptPlain()
{
    // The list outlives a single test, so whatever is stored here keeps its object alive until the
    // list is cleared, which TearDown does too.
    static std::vector<ph::Pointer<Plain>> kept;
    return kept;
}

void KeepPlain(Plain* plain)
{
    // The first adoption of a script-made object takes over its creation reference and a later one
    // adds a reference, so each entry owns exactly one.
    KeptPlain().push_back(wf::AdoptScriptObject(plain));
}

// The engine's side: what adopted arguments went to.
std::vector<ph::Pointer<Hook>>& Kept()
{
    static std::vector<ph::Pointer<Hook>> kept;
    return kept;
}

void Keep(Hook* hook)
{
    // Stands for engine code that stores its argument. Unlike Plain, a Hook's script value gives
    // up its own share on adoption, leaving a count of 1 after the first call.
    Kept().push_back(wf::AdoptScriptObject(hook));
}

// Results of every pointer and reference form an engine function may have.
Plain* SamePointer(Plain* plain)
{
    // Hands back the very object it was given, so the result becomes a second script value for one
    // object.
    return plain;
}
Plain& SameReference(Plain& plain)
{
    return plain;
}
const Plain* SameConstPointer(const Plain* plain)
{
    return plain;
}

// A second polymorphic base: in Twin it sits after the counted part, so
// a cast to it moves the pointer.
class Named {
public:
    virtual ~Named() = default;
    const char* Name() const { return name; }
    const char* name = "twin";
};

// Inherits the counted part and Named. The fixed results, 7 from Size and "twin" from Name, would
// come out wrong if a cast used the pointer of the other base.
class Twin : public ph::RefCounter, public Named {
public:
    int Size() const { return size; }
    int size = 7;
};

const char* NameOf(const Named& named)
{
    // The parameter accepts just the Named part, so passing a Twin from a script forces the cast
    // that moves the pointer.
    return named.Name();
}
// Overloads told apart by the cast's distance: the nearest class wins,
// also right after a cast to the farther one.
const char* Nearest(const Named&)
{
    return "named";
}
const char* Nearest(const Twin&)
{
    return "twin";
}

// A class with a string property, as engine classes have.
class Badge : public ph::RefCounter {
public:
    const ph::string& GetName() const { return name; }
    void SetName(const ph::string& name_) { name = name_; }
    ph::string name;
};

const char* Kind(const ph::string&)
{
    return "string";
}
const char* Kind(float)
{
    return "number";
}
// Has no overload for numbers, so a call with one finds no match instead of a converted string.
const char* Length(const ph::string& text)
{
    return text.empty() ? "empty" : "text";
}

// Opens the shared script state, registers the classes above once per state and keeps an
// autorelease pool open during each test. At the end it empties what the engine side kept and
// checks that the Lua stack is as high as it was.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        // The state can be one an earlier test already used, so the classes are registered only on
        // its first use here.
        if (testing_support::FirstUseInState(L, "BindingTest")) {
            testing_support::RegisterModules(L, { "Object" });
            using namespace luabind;
            // An unnamed module puts the classes and functions into the globals. Hook lists its
            // wrapper, which lets scripts override its virtuals; Plain has none. Release,
            // Autorelease and AddRef are not defined here and reach scripts through the RefCounter
            // base. Named has no constructor, so scripts meet it only as part of a Twin, and it
            // stands before Twin because a base must be registered first.
            module(L)[class_<Hook, bases<ph::RefCounter>, HookWrapper, wf::ScriptHolder<Hook>>("Hook")
                          .def(constructor<>())
                          .def("Check", &Hook::Check, &HookWrapper::DefaultCheck)
                          .def("Touch", &Hook::Touch, &HookWrapper::DefaultTouch)
                          .def("Count", &Hook::Count),
                class_<Plain, bases<ph::RefCounter>, wf::ScriptHolder<Plain>>("Plain")
                    .def(constructor<>())
                    .def("Count", &Plain::Count),
                class_<Named>("Named").def("Name", &Named::Name),
                class_<Badge, bases<ph::RefCounter>, wf::ScriptHolder<Badge>>("Badge")
                    .def(constructor<>())
                    .property("name", &Badge::GetName, &Badge::SetName),
                class_<Twin, bases<ph::RefCounter, Named>, wf::ScriptHolder<Twin>>("Twin")
                    .def(constructor<>())
                    .def("Size", &Twin::Size),
                def("NameOf", &NameOf), def("Nearest", (const char* (*)(const Twin&)) & Nearest),
                def("Nearest", (const char* (*)(const Named&)) & Nearest), def("Keep", &Keep),
                def("KeepPlain", &KeepPlain), def("SamePointer", &SamePointer), def("SameReference", &SameReference),
                def("SameConstPointer", &SameConstPointer), def("Kind", (const char* (*)(const ph::string&)) & Kind),
                def("Kind", (const char* (*)(float)) & Kind), def("Length", &Length)];
        }
        // Taken after registration, so only what the test itself leaves on the stack counts as a
        // difference.
        top = lua_gettop(L);
        pool = std::make_unique<ph::AutoreleasePool>();
    }

    void TearDown() override
    {
        // The pool goes first to drop the autoreleased references, then the kept lists, and only
        // then is garbage collected, so the values are reclaimed with no engine side reference
        // left in the way.
        pool.reset();
        Kept().clear();
        KeptPlain().clear();
        Run("collectgarbage()");
        EXPECT_EQ(top, lua_gettop(L));
    }

    // A failed assertion leaves only this function and the test goes on. Lua asserts inside the
    // chunks surface here as a failed DoString.
    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    // Reads a script global as a raw pointer. It adds no reference, so it is good only while the
    // script value or another owner keeps the object alive.
    template <class T = Hook> T* Global(const char* name)
    {
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    void Collect()
    {
        // Two rounds, because an object with a finalizer is only finalized in the first and its
        // memory, with whatever it alone kept reachable, can be freed in the next.
        ScriptVM::GetInstance().CollectGarbage();
        ScriptVM::GetInstance().CollectGarbage();
    }

    lua_State* L = nullptr;
    int top = 0;
    // The phase's pool, as the frame would have one open.
    std::unique_ptr<ph::AutoreleasePool> pool;
};

TEST_F(BindingTest, LuaOverrideRunsAndDefaultRunsWithoutOne)
{
    Run("class 'Strict' (Hook)\n"
        "function Strict:__init() Hook.__init(self) end\n"
        "function Strict:Check(v) return v > 10 end\n"
        "class 'Lazy' (Hook)\n"
        "function Lazy:__init() Hook.__init(self) end\n"
        "strict = Strict() lazy = Lazy()");
    Hook* strict = Global("strict");
    Hook* lazy = Global("lazy");
    // 5 lies between the two thresholds: the override wants more than 10 and says no, while the
    // base wants more than 0 and says yes to the same number below.
    EXPECT_FALSE(strict->Check(5));
    EXPECT_TRUE(strict->Check(11));
    EXPECT_EQ(0, strict->defaults);
    EXPECT_TRUE(lazy->Check(5));
    EXPECT_EQ(1, lazy->defaults);
    // Autorelease gives the creation references to the fixture's pool, and clearing the globals
    // leaves the values to the collection in TearDown.
    Run("strict:Autorelease() lazy:Autorelease() strict = nil lazy = nil");
}

TEST_F(BindingTest, PlainInstanceRunsDefaultWithoutRecursion)
{
    Run("plain = Hook() assert(plain:Check(3) == true) plain:Touch()");
    Hook* plain = Global("plain");
    EXPECT_TRUE(plain->Check(4));
    plain->Touch();
    // One run came from the script and one from C++ through the wrapper. Taking the registered
    // default for an override would call it again without end.
    EXPECT_EQ(2, plain->defaults);
    EXPECT_EQ(2, plain->touches);
    Run("plain:Autorelease() plain = nil");
}

TEST_F(BindingTest, EngineMadeObjectHasNoLuaPartAndRunsDefaults)
{
    // Made with new and not by a script constructor, so the wrapper has no Lua object to search
    // and must go straight to the base.
    ph::Pointer<Hook> made(new HookWrapper, ph::adopt);
    EXPECT_FALSE(made->Check(-1));
    made->Touch();
    EXPECT_EQ(1, made->defaults);
    EXPECT_EQ(1, made->touches);
}

TEST_F(BindingTest, FailingOverridesAreLoggedAndYieldTheDefault)
{
    struct Case {
        const char* name;
        const char* body;
        const char* line;
        bool result;
    };
    // The expected result is what the base answers for 2, which is true in each row. In the first
    // row only Touch is overridden, so Check simply runs the base.
    const Case cases[] = {
        { "raising void hook", "function T:Touch() error('touch boom') end",
            "ERROR: script call function Touch runtime error", true },
        { "raising truth method", "function T:Check(v) error('check boom') end",
            "ERROR: script call function Check runtime error", true },
        { "number for a truth value", "function T:Check(v) return 1 end",
            "ERROR: script call function Check cast failed error", true },
        { "nil for a truth value", "function T:Check(v) end", "ERROR: script call function Check cast failed error",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Defining the class anew in each round drops the override of the round before.
        Run("class 'T' (Hook) function T:__init() Hook.__init(self) end");
        Run(c.body);
        Run("t = T()");
        Hook* t = Global("t");
        // Started after the object exists, so the lines it is asked for come from the two calls
        // below.
        LogCapture log;
        t->Touch();
        EXPECT_EQ(c.result, t->Check(2));
        EXPECT_TRUE(log.Has(c.line));
        EXPECT_EQ(top, lua_gettop(L));
        Run("t:Autorelease() t = nil");
    }
    // The cases above look for the line naming the function; this part checks that the script's
    // own error text is logged as well.
    LogCapture log;
    Run("class 'U' (Hook) function U:__init() Hook.__init(self) end "
        "function U:Touch() error('boom') end u = U()");
    Global("u")->Touch();
    EXPECT_TRUE(log.Contains("boom"));
    Run("u:Autorelease() u = nil");
}

TEST_F(BindingTest, OwnershipAcrossTheBorder)
{
    // A constructed object: the value's reference and its creation reference.
    Run("p = Plain() assert(p:Count() == 2)");
    {
        ph::AutoreleasePool inner;
        Run("assert(p:Autorelease() == p)");
        // Autorelease only hands the creation reference over, so the count stays at 2 until the
        // inner pool closes, and then falls to 1 for the value.
        EXPECT_EQ(2, Global<Plain>("p")->Count());
    }
    EXPECT_EQ(1, Global<Plain>("p")->Count());
    Run("p = nil");
    Collect();
    EXPECT_EQ(0, Plain::alive);

    // Never handed to a pool: survives its value.
    Run("kept = Plain()");
    // The raw pointer stays good after the value is collected because the creation reference was
    // never given up; the Release below drops it and destroys the object.
    Plain* survivor = Global<Plain>("kept");
    Run("kept = nil");
    Collect();
    EXPECT_EQ(1, survivor->GetCount());
    EXPECT_EQ(1, Plain::alive);
    survivor->Release();
    EXPECT_EQ(0, Plain::alive);

    // A plain pointer from the engine is not owned by its value.
    Plain* engineMade = new Plain;
    luabind::globals(L)["borrowed"] = engineMade;
    Run("assert(borrowed:Count() == 1) borrowed = nil");
    Collect();
    // The single reference is the one from new. Neither pushing the pointer nor collecting its
    // value changed the count.
    EXPECT_EQ(1, engineMade->GetCount());
    engineMade->Release();
}

TEST_F(BindingTest, AdoptingTwiceTakesTheCreationReferenceOnce)
{
    // Plain class: the first adoption takes the creation reference, the
    // second retains; the value keeps its own reference.
    Run("p = Plain() KeepPlain(p) assert(p:Count() == 2) KeepPlain(p) assert(p:Count() == 3) p = nil");
    Collect();
    ASSERT_EQ(2u, KeptPlain().size());
    EXPECT_EQ(KeptPlain()[0].Get(), KeptPlain()[1].Get());
    // The count was 3 with the value's own reference; collecting the value leaves one for each
    // entry of the list.
    EXPECT_EQ(2, KeptPlain()[0]->GetCount());
    KeptPlain().clear();
    EXPECT_EQ(0, Plain::alive);

    // Script-derivable class: the value stops owning once adopted.
    Run("h = Hook() Keep(h) assert(h:Count() == 1) Keep(h) assert(h:Count() == 2) h = nil");
    Collect();
    ASSERT_EQ(2u, Kept().size());
    EXPECT_EQ(Kept()[0].Get(), Kept()[1].Get());
    EXPECT_TRUE(Kept()[1]->Check(1));
    Kept().clear();
    Collect();
    EXPECT_EQ(0, Hook::alive);

    // After Autorelease the creation reference is the pool's: adopt retains.
    {
        ph::AutoreleasePool inner;
        // The count starts at 2, stays there on Autorelease and rises to 3 as the list retains.
        // Closing the pool brings it to 2 and collecting the value to 1.
        Run("a = Plain() a:Autorelease() KeepPlain(a)");
    }
    Run("a = nil");
    Collect();
    ASSERT_EQ(1u, KeptPlain().size());
    EXPECT_EQ(1, KeptPlain()[0]->GetCount());
    KeptPlain().clear();
    EXPECT_EQ(0, Plain::alive);
}

TEST_F(BindingTest, AdoptedLuaPartSurvivesCollectionsAndDiesWithTheObject)
{
    Run("class 'Tagged' (Hook)\n"
        "function Tagged:__init(tag) Hook.__init(self) self.tag = tag end\n"
        "function Tagged:Check(v) return self.tag == 'kept' end\n"
        "local t = Tagged('kept') Keep(t) Keep(t)");
    // The object was held in a local of the finished chunk, so no script variable keeps its Lua
    // part reachable now.
    Collect();
    Collect();
    ASSERT_EQ(2u, Kept().size());
    // The base would say no to -5. A yes needs both the override and the tag field, so it shows
    // that the Lua part is complete after two collections.
    EXPECT_TRUE(Kept()[0]->Check(-5));
    EXPECT_EQ(0, Kept()[0]->defaults);
    // One reference per entry in the list; the Lua value has none of its own.
    EXPECT_EQ(2, Kept()[0]->GetCount());
    // Pushing the engine object gives the one Lua part back.
    luabind::globals(L)["again"] = Kept()[0].Get();
    Run("assert(again.tag == 'kept') again = nil");
    Kept().clear();
    Collect();
    EXPECT_EQ(0, Hook::alive);
}

TEST_F(BindingTest, TwoPushesOfOneEngineObjectOwnNothing)
{
    ph::Pointer<Hook> made(new Hook, ph::adopt);
    luabind::globals(L)["a"] = made.Get();
    // Each assignment makes a value from a raw pointer. If either owned the object, the count
    // would change here or when the values are collected.
    luabind::globals(L)["b"] = made.Get();
    EXPECT_EQ(1, made->GetCount());
    Run("a:Touch() b:Touch() assert(a:Count() == 1)");
    EXPECT_EQ(2, made->touches);
    Run("a = nil b = nil");
    Collect();
    EXPECT_EQ(1, made->GetCount());
    EXPECT_EQ(1, Hook::alive);
}

TEST_F(BindingTest, ValuesCastToEachBaseAgainAndAgain)
{
    // Repeated and alternating uses of one value: each reaches its own base,
    // and overloads keep ranking by distance.
    struct Case {
        const char* name;
        const char* loop;
    };
    const Case cases[] = {
        { "one base", "assert(t:Name() == 'twin')" },
        { "alternating bases", "assert(t:Name() == 'twin' and t:Size() == 7 and t:Name() == 'twin')" },
        { "argument and method", "assert(NameOf(t) == 'twin' and t:Size() == 7 and NameOf(t) == 'twin')" },
        { "overloads after a cast", "assert(t:Name() == 'twin' and Nearest(t) == 'twin' and t:Name() == 'twin')" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop uses one value three times, so the later rounds cast a value that has already
        // been cast to the bases.
        Run((std::string("t = Twin() for i = 1, 3 do ") + c.loop + " end t = nil").c_str());
    }
    ph::Pointer<Twin> made(new Twin, ph::adopt);
    luabind::globals(L)["t"] = made.Get();
    Run("for i = 1, 3 do assert(t:Name() == 'twin' and Nearest(t) == 'twin') end");
    // This was the only reference, so the object is destroyed while the script global still refers
    // to it.
    made.Reset();
    LogCapture log;
    // pcall turns the expected error into a result, so the chunk itself succeeds and Run does not
    // fail.
    Run("ok = pcall(function() return t:Name() end) assert(not ok) t = nil");
    EXPECT_TRUE(log.Has("ERROR: script object used after the engine destroyed it"));
}

TEST_F(BindingTest, EngineValuesOfEveryFormReadDeadOnceTheObjectIsGone)
{
    Plain* made = new Plain;
    luabind::globals(L)["given"] = made;
    // Four script values now stand for one object, and the count stays at 1 because none of them
    // owns it.
    Run("p = SamePointer(given) r = SameReference(given) c = SameConstPointer(given)\n"
        "assert(p:Count() == 1 and r:Count() == 1 and c:Count() == 1)");
    EXPECT_EQ(1, made->GetCount());
    // Drops the last reference, which leaves all four values without an object.
    made->Release();
    ASSERT_EQ(0, Plain::alive);

    struct Case {
        const char* name;
        const char* use;
    };
    const Case cases[] = {
        { "method", "given:Count()" },
        { "from a pointer result", "p:Count()" },
        { "from a reference result", "r:Count()" },
        { "from a const pointer result", "c:Count()" },
        { "engine argument", "KeepPlain(given)" },
        { "hand-kept reference", "given:AddRef()" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Run((std::string("ok = pcall(function() ") + c.use + " end) assert(not ok)").c_str());
        EXPECT_TRUE(log.Has("ERROR: script object used after the engine destroyed it"));
    }
    // The call was refused before the function body ran, so nothing was adopted.
    EXPECT_TRUE(KeptPlain().empty());
    Run("given = nil p = nil r = nil c = nil");
}

TEST_F(BindingTest, ScriptReferencesAreGivenUpOnlyWhileTheScriptHoldsThem)
{
    // Raised before the captures below, which look for warning lines.
    ph::logVerbosity = 2;
    const char* const nothingToGive = "the script holds no reference to this object";
    // Constructed: Release gives the creation reference, once.
    Run("p = Plain() assert(p:Count() == 2) p:Release() assert(p:Count() == 1)");
    {
        LogCapture log;
        // The creation reference is already gone, so both calls are ignored; the count of 1 left
        // is the value's own and the script cannot give it away.
        Run("p:Release() p:Autorelease() assert(p:Count() == 1)");
        EXPECT_TRUE(log.Has(std::string("WARN: Release ignored: ") + nothingToGive));
        EXPECT_TRUE(log.Has(std::string("WARN: Autorelease ignored: ") + nothingToGive));
    }
    Run("p = nil");
    Collect();
    EXPECT_EQ(0, Plain::alive);

    // Engine-made: nothing is the script's until it takes one with AddRef.
    ph::Pointer<Plain> made(new Plain, ph::adopt);
    luabind::globals(L)["borrowed"] = made.Get();
    {
        LogCapture log;
        Run("borrowed:Release() borrowed:Autorelease()");
        EXPECT_EQ(1, made->GetCount());
        Run("borrowed:AddRef() borrowed:AddRef()");
        // One reference from new and two taken by the script. Release returns one at once and
        // Autorelease returns the other when the inner pool closes, which ends at 1 again.
        EXPECT_EQ(3, made->GetCount());
        Run("borrowed:Release()");
        {
            ph::AutoreleasePool inner;
            Run("borrowed:Autorelease()");
        }
        EXPECT_EQ(1, made->GetCount());
        EXPECT_TRUE(log.Has(std::string("WARN: Release ignored: ") + nothingToGive));
        EXPECT_TRUE(log.Has(std::string("WARN: Autorelease ignored: ") + nothingToGive));
    }
    Run("borrowed = nil");
}

TEST_F(BindingTest, ErroringGcIsLoggedByTheProtectedCollection)
{
    LogCapture log;
    // The table is unreachable as soon as the chunk ends, so the next collection runs its
    // finalizer.
    Run("setmetatable({}, {__gc = function() error('gc boom') end})");
    ScriptVM::GetInstance().CollectGarbage();
    EXPECT_TRUE(log.Contains("gc boom"));
    // The state must still run code after the failed finalizer.
    Run("survived = true");
}

TEST_F(BindingTest, ThousandFailingCallsLeaveTheStackAsItWas)
{
    Run("function raises() error('x') end "
        "function raisesTable() error({}) end "
        "target = { Fail = raises } "
        "class 'F' (Hook) function F:__init() Hook.__init(self) end "
        "function F:Check(v) error('f') end function F:Touch() error('g') end "
        "f = F()");
    // The three luabind objects are held by reference outside the stack, and they are made before
    // the height is measured.
    luabind::object raises = luabind::globals(L)["raises"];
    luabind::object target = luabind::globals(L)["target"];
    luabind::object number(L, 5);
    Hook* f = Global("f");
    // Logging is turned down for the loop, since its failing calls would otherwise flood the
    // output.
    ph::logVerbosity = -1;
    int before = lua_gettop(L);
    for (int i = 0; i < 1000; ++i) {
        // Each round makes nine calls that go wrong in different ways: a missing function or
        // method, a raised string or table, a number used as a function or object, and failing
        // overrides. One slot left behind per call would add up to 9000.
        script::CallGlobal("undefinedFunction");
        script::CallGlobal("raisesTable", i);
        script::CallValue(raises, i);
        script::CallValue(number);
        script::CallMethod(target, "Fail", i);
        script::CallMethod(number, "Fail");
        script::CallMethod(target, "Missing");
        f->Check(i);
        f->Touch();
    }
    ph::logVerbosity = 0;
    EXPECT_EQ(before, lua_gettop(L));
    Run("f:Autorelease() f = nil");
}

TEST_F(BindingTest, ErrorValuesWithoutTextGetAReadableForm)
{
    Run("function raisesTable() error({}) end");
    LogCapture log;
    script::CallGlobal("raisesTable");
    // A table has no message to print, so its type is named instead; the line with the function's
    // name follows as for other errors.
    EXPECT_TRUE(log.Has("ERROR: (error object is a table value)"));
    EXPECT_TRUE(log.Has("ERROR: script call function raisesTable runtime error"));
}

TEST_F(BindingTest, BindingErrorsAreLoggedWithTheScriptPositionAndACallersTraceback)
{
    // A script field named like an engine property, set three calls deep.
    Run("class 'Panel' (Badge)\n"
        "function Panel:__init() Badge.__init(self) end\n"
        "function Panel:SetLabel(label)\n"
        "    self.name = label\n"
        "end\n"
        "function Build(label) local panel = Panel() panel:SetLabel(label) end\n"
        "function StartScreen() Build({}) end");
    // Lua names a chunk loaded from a string after its first line and adds dots when more lines
    // follow.
    const std::string chunk = "[string \"class 'Panel' (Badge)...\"]";
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> lines;
    };
    const std::string message = chunk
        + ":4: No matching overload found, candidates:\n"
          "void <unknown>(Badge&,std::string const&)";
    const std::string traceback = "stack traceback:\n"
                                  "\t"
        + chunk
        + ":4: in function 'SetLabel'\n"
          "\t"
        + chunk
        + ":6: in function 'Build'\n"
          "\t"
        + chunk + ":7: in function 'StartScreen'";
    // The three ways in differ in what surrounds the same message. A call by name adds a closing
    // line with that name, a stored function has no name to report, and a chunk gets its own
    // heading and a last frame for the main chunk.
    const Case cases[] = {
        { "global by name", [] { script::CallGlobal("StartScreen"); },
            { "ERROR: " + message + "\n" + traceback, "ERROR: script call function StartScreen runtime error" } },
        { "stored function", [&] { script::CallValue(luabind::globals(L)["StartScreen"]); },
            { "ERROR: " + message + "\n" + traceback } },
        { "chunk", [] { ScriptVM::GetInstance().DoString("StartScreen()"); },
            { "ERROR: Lua do string error:\n" + message + "\n" + traceback
                + "\n\t[string \"StartScreen()\"]:1: in main chunk" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        c.run();
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line != "INFO: [Log started]")
                lines.push_back(line);
        // Comparing the whole list also catches a message that is logged twice or an extra line.
        EXPECT_EQ(c.lines, lines);
        EXPECT_EQ(top, lua_gettop(L));
    }
    // What a script catches is the message alone.
    Run("local ok, message = pcall(Build, 5)\n"
        "assert(not ok and message:find('^No matching overload found') and not message:find('traceback'))");
}

TEST_F(BindingTest, StringParametersTakeOnlyLuaStrings)
{
    // Lua converts freely between 5 and '5', but the overloads must go by the actual type of the
    // argument.
    Run("assert(Kind(5) == 'number') assert(Kind('5') == 'string')");
    LogCapture log;
    // Calls DoString directly because failure is the expected outcome, and Run would report it as
    // an error.
    EXPECT_FALSE(ScriptVM::GetInstance().DoString("Length(5)"));
    EXPECT_TRUE(log.Contains("Lua do string error:"));
}

TEST_F(BindingTest, Lua51FunctionsAreDefined)
{
    // Exercises each function by its result. For the environments, f reads the global x and
    // returns 42 only if setfenv really put env in place of the globals.
    Run("assert(table.getn({1, 2, 3}) == 3)\n"
        "assert(math.mod(7, 3) == 1)\n"
        "assert(type(gcinfo()) == 'number')\n"
        "assert(type(newproxy(true)) == 'userdata')\n"
        "local n = 0 for w in string.gfind('a b', '%a') do n = n + 1 end assert(n == 2)\n"
        "local env = { x = 42 }\n"
        "local function f() return x end\n"
        "assert(setfenv(f, env) == f) assert(f() == 42) assert(getfenv(f) == env)\n"
        "assert(getfenv(0) == _G)\n"
        "local g = loadstring('return 1 + 1') assert(g() == 2)\n"
        "assert(unpack({7}) == 7)");
}

TEST_F(BindingTest, ChunksLoadAsTextOnly)
{
    // string.dump yields a precompiled chunk. load must refuse it with nil and a message, and
    // loadstring must give nil too.
    Run("local f, message = load(string.dump(function() return 1 end))\n"
        "assert(f == nil and message:find('binary'))\n"
        "assert(loadstring(string.dump(function() end)) == nil)");
    // Text still loads, also with the mode and environment arguments: x resolves to 4 from the
    // given table.
    Run("assert(load('return 3')() == 3) assert(load('return x', 'c', 't', {x = 4})() == 4)");
}

// Closes the process's state; later fixtures open a fresh one.
TEST(BindingCloseTest, NothingHoldingALuaReferenceOutlivesTheState)
{
    ScriptVM& vm = ScriptVM::GetInstance();
    // Starts from a reopened state, so what the fixture's tests left in the old one plays no part.
    vm.Reopen();
    ASSERT_TRUE(vm.DoString("called = 0 function bump() called = called + 1 end"));
    lua_State* L = vm.GetState();
    // The invocation keeps a reference to the Lua function, and the pointer to it lives on past
    // the close below.
    ph::Pointer<wf::Invocation> stored(new wf::ScriptInvocation(luabind::globals(L)["bump"]), ph::adopt);
    stored->Invoke();
    EXPECT_EQ(1, luabind::object_cast<int>(luabind::globals(L)["called"]));

    // Script-made objects the engine still holds at the close: adopted with
    // their Lua part pinned, and retained while the script value owns one.
    testing_support::RegisterModules(L, { "Object" });
    // Registers only what this test needs, and only if the state does not have the class yet.
    if (!luabind::globals(L)["Hook"])
        luabind::module(
            L)[luabind::class_<Hook, luabind::bases<ph::RefCounter>, HookWrapper, wf::ScriptHolder<Hook>>("Hook")
                   .def(luabind::constructor<>())
                   .def("Check", &Hook::Check, &HookWrapper::DefaultCheck),
            luabind::def("Keep", &Keep)];
    // The override says no where the base says yes to 1, so the answer before and after the close
    // shows which of them ran.
    ASSERT_TRUE(vm.DoString("class 'Tagged' (Hook)\n"
                            "function Tagged:__init() Hook.__init(self) end\n"
                            "function Tagged:Check(v) return false end\n"
                            "Keep(Tagged()) held = Tagged()"));
    // Built without the adopt tag, so it adds a reference of its own beside the one the script
    // value holds.
    ph::Pointer<Hook> held(luabind::object_cast<Hook*>(luabind::globals(L)["held"]));
    ASSERT_EQ(1u, Kept().size());
    EXPECT_FALSE(Kept()[0]->Check(1));

    // Closes while the function reference, the adopted object and the retained one are still held
    // on the engine side.
    vm.Close();
    EXPECT_EQ(nullptr, vm.GetState());
    // The state is gone, so invoking and then destroying the stored call must both pass without
    // reaching into Lua.
    stored->Invoke();
    stored.Reset();
    // Without their Lua part the defaults run, and letting go touches no state.
    EXPECT_TRUE(Kept()[0]->Check(1));
    EXPECT_TRUE(held->Check(1));
    Kept().clear();
    held.Reset();
    // Without an open state a chunk is refused with false.
    EXPECT_FALSE(vm.DoString("x = 1"));
}

} // namespace
