// Script values of adopted script-derived objects after the engine let go.
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using wf::ScriptVM;
namespace script = wf::script;

// Stands for a screen: a name, one virtual scripts override.
class Page : public ph::RefCounter {
public:
    // Counts the pages that exist, so a test can tell destruction from a mere loss of references.
    static int alive;
    explicit Page(const ph::string& name_)
        : name(name_)
    {
        ++alive;
    }
    ~Page() override { --alive; }
    const ph::string& GetName() const { return name; }
    // Only the C++ body raises shows. A script override that does not call it leaves the number at
    // 0, which tells the tests which of the two ran.
    virtual void OnShow() { ++shows; }
    int Count() const { return GetCount(); }
    ph::string name;
    int shows = 0;
};
int Page::alive = 0;

class PageWrapper : public Page, public luabind::wrap_base {
public:
    explicit PageWrapper(const ph::string& name_)
        : Page(name_)
    {
    }
    void OnShow() override
    {
        // Runs the script's OnShow if there is one and otherwise the lambda. The lambda names
        // Page:: explicitly, since a virtual call would come straight back here.
        script::CallOverride<void>(*this, "OnShow", [&] { Page::OnShow(); });
    }
    // What a script reaches when it calls the base method. The qualified call skips virtual
    // dispatch; a plain one would land in the wrapper's override and could go round without end.
    static void DefaultOnShow(Page* page) { page->Page::OnShow(); }
};

// The engine's side: a stack of pages it owns.
std::vector<ph::Pointer<Page>>& Pages()
{
    static std::vector<ph::Pointer<Page>> pages;
    return pages;
}

void PushPage(Page* page)
{
    // A nil argument arrives as a null pointer and is ignored. Otherwise the stack keeps the
    // pointer that adoption returns, and that is the engine's hold on the page.
    if (page)
        Pages().push_back(wf::AdoptScriptObject(page));
}

// Dropping the entry gives up the engine's reference, so an adopted page may be destroyed inside
// this call, even when Lua made it.
void PopPage()
{
    if (!Pages().empty())
        Pages().pop_back();
}

void ShowTop()
{
    if (!Pages().empty())
        Pages().back()->OnShow();
}

// An engine function taking the object as an argument; "none" for nil.
ph::string NameOf(Page* page)
{
    return page ? page->GetName() : "none";
}

class ScriptLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        if (testing_support::FirstUseInState(L, "ScriptLifetimeTest")) {
            // Comes before the class below, which names ph::RefCounter as its base. Methods such
            // as Autorelease, which the Page binding does not define, reach scripts through that
            // base.
            testing_support::RegisterModules(L, { "Object" });
            using namespace luabind;
            module(L)[class_<Page, bases<ph::RefCounter>, PageWrapper, wf::ScriptHolder<Page>>("Page")
                          .def(constructor<const ph::string&>())
                          .def("GetName", &Page::GetName)
                          .def("OnShow", &Page::OnShow, &PageWrapper::DefaultOnShow)
                          .def("Count", &Page::Count)
                          .property("name", &Page::GetName),
                def("PushPage", &PushPage), def("PopPage", &PopPage), def("ShowTop", &ShowTop), def("NameOf", &NameOf)];
            // The Lua constructor calls Page.__init first, which builds the C++ object. tag and
            // shown are plain Lua fields and live in the Lua part alone.
            Run("class 'MyPage' (Page)\n"
                "function MyPage:__init(name) Page.__init(self, name) self.tag = 'mine' self.shown = 0 end\n"
                "function MyPage:OnShow() self.shown = self.shown + 1 end");
        }
        top = lua_gettop(L);
        pool = std::make_unique<ph::AutoreleasePool>();
    }

    void TearDown() override
    {
        // The pool drains first, then the engine's stack lets go, and only then does Lua collect,
        // so the next test starts with no pages from this one. The stack is compared last.
        pool.reset();
        Pages().clear();
        Run("collectgarbage()");
        EXPECT_EQ(top, lua_gettop(L));
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    // The message of the last pcall run, without its position.
    std::string Caught()
    {
        // Reads the globals ok and message, which the chunk must set from pcall. Unless ok is
        // false and message is a string, the answer is "(no error)".
        luabind::object ok = luabind::globals(L)["ok"];
        luabind::object message = luabind::globals(L)["message"];
        if (luabind::type(ok) != LUA_TBOOLEAN || luabind::object_cast<bool>(ok)
            || luabind::type(message) != LUA_TSTRING)
            return "(no error)";
        const std::string text = luabind::object_cast<std::string>(message);
        // Cuts at the first colon followed by a space, so '[string "x"]:1: boom' becomes 'boom'. A
        // chunk whose own text contains that pair would be cut too early.
        const std::size_t place = text.find(": ");
        return place == std::string::npos ? text : text.substr(place + 2);
    }

    void Collect()
    {
        ScriptVM::GetInstance().CollectGarbage();
        ScriptVM::GetInstance().CollectGarbage();
    }

    lua_State* L = nullptr;
    int top = 0;
    std::unique_ptr<ph::AutoreleasePool> pool;
};

TEST_F(ScriptLifetimeTest, HeldObjectWorksFromBothSides)
{
    // After adoption the count is 1: the engine's reference is the only one, and the script's
    // value adds none.
    Run("s = MyPage('title') PushPage(s) assert(s:Count() == 1)");
    Collect();
    ShowTop();
    Run("assert(s.shown == 1 and s:GetName() == 'title' and s.name == 'title' and NameOf(s) == 'title')");
    // The script forgets its value while the engine still holds the page. The next ShowTop must
    // still find the Lua override, and shows staying 0 proves that the C++ body did not run
    // instead.
    Run("s = nil");
    Collect();
    ShowTop();
    EXPECT_EQ(0, Pages().back()->shows);
    EXPECT_EQ(1, Page::alive);
    PopPage();
    Collect();
    EXPECT_EQ(0, Page::alive);
}

TEST_F(ScriptLifetimeTest, ValueOfADestroyedObjectRaisesInsteadOfTouchingIt)
{
    struct Case {
        const char* what;
        const char* chunk;
    };
    const Case uses[] = {
        { "method", "return s:GetName()" },
        { "property", "return s.name" },
        { "engine function argument", "return NameOf(s)" },
        { "adopted again", "PushPage(s)" },
    };
    // A script-derived instance and a plain one of the derivable class: both
    // carry a Lua part, so adopting either hands the object to the engine.
    struct Made {
        // The class name in the expected error is that of the value's own class, so the two rows
        // differ only there.
        const char* chunk;
        const char* error;
    };
    const Made made[] = {
        { "s = MyPage('gone')", "script object used after the engine destroyed it (MyPage)" },
        { "s = Page('gone')", "script object used after the engine destroyed it (Page)" },
    };
    for (const Made& make : made) {
        SCOPED_TRACE(make.chunk);
        Run(make.chunk);
        Run("PushPage(s) assert(s:GetName() == 'gone') PopPage()");
        // The page is already destroyed although the global s still holds its value; the uses
        // below start from that state.
        EXPECT_EQ(0, Page::alive);
        for (const Case& use : uses) {
            SCOPED_TRACE(use.what);
            LogCapture log;
            EXPECT_FALSE(ScriptVM::GetInstance().DoString(use.chunk));
            EXPECT_TRUE(log.Has("ERROR: script object used after the engine destroyed it"));
            // The chunk's text serves as its name in the message, and each chunk is one line long,
            // hence the position :1:.
            EXPECT_TRUE(
                log.Has("ERROR: Lua do string error:\n[string \"" + std::string(use.chunk) + "\"]:1: " + make.error));
            EXPECT_EQ(top, lua_gettop(L));
            // The error a script catches says the same.
            Run((std::string("ok, message = pcall(function() ") + use.chunk + " end)").c_str());
            EXPECT_EQ(std::string(make.error), Caught());
        }
        // The "adopted again" use must fail before anything is stored, or the stack would now hold
        // a pointer to a destroyed page.
        EXPECT_TRUE(Pages().empty());
        // The engine reading the value back finds no object either.
        EXPECT_FALSE(luabind::object_cast_nothrow<Page*>(luabind::globals(L)["s"]));
        // Plain Lua operations on the value stay defined.
        Run("assert(type(tostring(s)) == 'string') assert(s == s)\n"
            "local ok, message = pcall(function() return s:GetName() end)\n"
            "assert(not ok and type(message) == 'string')");
        Run("s = nil");
        Collect();
        EXPECT_EQ(0, Page::alive);
    }
}

TEST_F(ScriptLifetimeTest, LuaPartKeepsItsFieldsAndLuaMethods)
{
    LogCapture log;
    // ShowTop raises shown to 1 through the engine. After PopPage the C++ page is gone, but
    // MyPage's OnShow touches Lua fields only, so the direct call still works and gives 2.
    Run("local s = MyPage('x') PushPage(s) ShowTop() PopPage()\n"
        "assert(s.shown == 1 and s.tag == 'mine') s:OnShow() assert(s.shown == 2)\n"
        "kept = s");
    EXPECT_FALSE(log.Contains("destroyed"));
    // GetName is a C++ method and needs the object, so the same value raises here.
    EXPECT_FALSE(ScriptVM::GetInstance().DoString("kept:GetName()"));
    EXPECT_TRUE(log.Has("ERROR: script object used after the engine destroyed it"));
    Run("kept = nil");
    Collect();
    EXPECT_EQ(0, Page::alive);
}

TEST_F(ScriptLifetimeTest, ADeadValueDeepInACallbackIsLoggedWithItsTraceback)
{
    Run("-- pages\n"
        "function Title(page) return page:GetName() end\n"
        "function Heading(page) return '# ' .. Title(page) end\n"
        "function OnShown() kept = MyPage('t') PushPage(kept) PopPage() local h = Heading(kept) return h end");
    LogCapture log;
    EXPECT_FALSE(script::CallGlobal("OnShown"));
    const std::string chunk = "[string \"-- pages...\"]";
    EXPECT_TRUE(log.Has("ERROR: " + chunk
        + ":2: script object used after the engine destroyed it (MyPage)\n"
          "stack traceback:\n"
          "\t"
        + chunk
        + ":2: in function 'Title'\n"
          "\t"
        + chunk
        + ":3: in function 'Heading'\n"
          "\t"
        + chunk + ":4: in function 'OnShown'"))
        << log.Lines().back();
    // The failed call is logged a second time under the name of the global that was called.
    EXPECT_TRUE(log.Has("ERROR: script call function OnShown runtime error"));
    Run("kept = nil");
}

TEST_F(ScriptLifetimeTest, DestroyedWhileTheLuaPartIsGarbage)
{
    // The value is dropped first, the engine lets go later: the pinned Lua
    // part goes with the object, nothing is left behind.
    Run("PushPage(MyPage('a')) PushPage(MyPage('b'))");
    // No script variable ever held these pages, so this collection would take their Lua parts if
    // adoption did not keep them.
    Collect();
    ShowTop();
    Run("PopPage()");
    Collect();
    // ShowTop and PopPage worked on 'b', the last one pushed; 'a' is the page still alive.
    EXPECT_EQ(1, Page::alive);
    Pages().clear();
    Collect();
    EXPECT_EQ(0, Page::alive);
}

} // namespace

TEST_F(ScriptLifetimeTest, AutoreleaseOfAnAdoptedValueHandsNothingToThePool)
{
    LogCapture log;
    // Raised so that the warning reaches the log, and set back to 0 at the end for the tests that
    // follow.
    ph::logVerbosity = 1;
    Run("s = MyPage('held') PushPage(s) s:Autorelease()");
    EXPECT_TRUE(log.Has("WARN: Autorelease ignored: the script holds no reference to this object"));
    // Noted before the pool drains. Had Autorelease put the object in the pool, draining it would
    // take away a reference the engine owns, and the count would differ.
    const int count = Pages().back()->GetCount();
    pool.reset();
    pool = std::make_unique<ph::AutoreleasePool>();
    EXPECT_EQ(count, Pages().back()->GetCount());
    EXPECT_EQ(1, Page::alive);
    PopPage();
    Run("s = nil");
    Collect();
    EXPECT_EQ(0, Page::alive);
    ph::logVerbosity = 0;
}
