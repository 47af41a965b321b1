// What the direct calls and the dead-value error take from luabind beyond
// its public interface: a luabind that changes any of it fails here first.
#include "framework/script/LuabindInternals.h"
#include "base/RefCounter.h"
#include "framework/script/ScriptHolder.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace internals = wf::script::internals;

// Get returns 1, and the property test below expects that number when it calls the getter held in
// the property's closure.
class Base : public ph::RefCounter {
public:
    float Get() const { return 1; }
};
class Derived : public Base { };
// Registered, but with no base listed, so luabind has no path to it from InternalsDerived,
// although both C++ types share ph::RefCounter.
class Unrelated : public ph::RefCounter { };
// Left out of the module in SetUp on purpose of the lookup test: FindClass has to answer null for
// a type luabind was not told about.
class Unregistered : public ph::RefCounter { };

// Not polymorphic, so luabind's own converter pushes it, const as given.
struct Flat {
    float value = 0;
};

// The object is static, so each call returns the same address and a test can compare the pointer
// that went through Lua with a second direct call.
const Flat* ConstFlat()
{
    static Flat flat;
    return &flat;
}

class LuabindInternalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        // SetUp runs before each test, but the classes must be registered just once in a given
        // state, hence the guard.
        if (testing_support::FirstUseInState(L, "LuabindInternalsTest")) {
            using namespace luabind;
            module(L)[class_<Base, wf::ScriptHolder<Base>>("InternalsBase")
                          .def(constructor<>())
                          .def("Get", &Base::Get)
                          .property("got", &Base::Get),
                class_<Derived, bases<Base>, wf::ScriptHolder<Derived>>("InternalsDerived").def(constructor<>()),
                class_<Unrelated, wf::ScriptHolder<Unrelated>>("InternalsUnrelated").def(constructor<>()),
                class_<Flat>("InternalsFlat"), def("InternalsConstFlat", &ConstFlat)];
        }
        // Taken after registration, so TearDown compares only what the test itself left on the
        // stack.
        top = lua_gettop(L);
    }
    void TearDown() override { EXPECT_EQ(top, lua_gettop(L)); }

    // Runs a chunk that returns one value and leaves it on the stack.
    void Push(const char* chunk)
    {
        // A failing ASSERT returns from this helper, not from the test that called it.
        ASSERT_EQ(LUA_OK, luaL_loadstring(L, chunk));
        ASSERT_EQ(LUA_OK, lua_pcall(L, 0, 1, 0)) << lua_tostring(L, -1);
    }

    lua_State* L = nullptr;
    int top = 0;
};

TEST_F(LuabindInternalsTest, InstancesAreFoundAndCastByClassId)
{
    EXPECT_EQ(900, LUABIND_VERSION);
    // None of these is an instance. The last is the class object itself, which luabind also keeps
    // as userdata, so being userdata is not enough to be taken for an instance.
    for (const char* other : { "return {}", "return 5", "return nil", "return InternalsDerived" }) {
        SCOPED_TRACE(other);
        Push(other);
        EXPECT_EQ(nullptr, internals::InstanceAt(L, -1));
        lua_pop(L, 1);
    }
    Push("return InternalsDerived()");
    internals::Instance* instance = internals::InstanceAt(L, -1);
    ASSERT_NE(nullptr, instance);
    EXPECT_FALSE(internals::IsConstInstance(*instance));
    ASSERT_NE(nullptr, internals::ClassOf(*instance));
    EXPECT_EQ(std::string("InternalsDerived"), internals::ClassName(*internals::ClassOf(*instance)));
    // The second half of the pair is the distance to the requested class: 0 for the instance's own
    // class, positive for a base, negative when no cast exists.
    const std::pair<void*, int> own = internals::CastInstance(*instance, internals::IdOf<Derived>());
    const std::pair<void*, int> base = internals::CastInstance(*instance, internals::IdOf<Base>());
    EXPECT_EQ(0, own.second);
    EXPECT_LT(0, base.second);
    // The void pointer goes back to Derived first and is then converted to Base, so the comparison
    // stays right even if the two had different addresses.
    EXPECT_EQ(static_cast<Base*>(static_cast<Derived*>(own.first)), static_cast<Base*>(base.first));
    EXPECT_GT(0, internals::CastInstance(*instance, internals::IdOf<Unrelated>()).second);
    lua_pop(L, 1);

    Push("return InternalsConstFlat()");
    ASSERT_NE(nullptr, internals::InstanceAt(L, -1));
    EXPECT_TRUE(internals::IsConstInstance(*internals::InstanceAt(L, -1)));
    EXPECT_EQ(ConstFlat(), internals::CastInstance(*internals::InstanceAt(L, -1), internals::IdOf<Flat>()).first);
    lua_pop(L, 1);
}

TEST_F(LuabindInternalsTest, ClassTablesHoldTheInheritedFunctionItself)
{
    internals::ClassRep* base = internals::FindClass(L, typeid(Base));
    internals::ClassRep* derived = internals::FindClass(L, typeid(Derived));
    ASSERT_NE(nullptr, base);
    ASSERT_NE(nullptr, derived);
    EXPECT_EQ(nullptr, internals::FindClass(L, typeid(Unregistered)));
    EXPECT_EQ(std::string("InternalsBase"), internals::ClassName(*base));
    EXPECT_EQ(std::vector<internals::ClassRep*> { base }, internals::BasesOf(*derived));
    EXPECT_TRUE(internals::BasesOf(*base).empty());

    internals::PushClassTable(L, *base);
    lua_getfield(L, -1, "Get");
    internals::PushClassTable(L, *derived);
    lua_getfield(L, -1, "Get");
    // The four pushes leave the base table at -4, its Get at -3, the derived table at -2 and its
    // Get at -1. Comparing -1 with -3 therefore shows that the derived table holds the very same
    // function value, not a wrapper around it.
    EXPECT_EQ(LUA_TFUNCTION, lua_type(L, -3));
    EXPECT_TRUE(lua_rawequal(L, -1, -3));
    lua_pop(L, 4);

    std::set<std::string> names;
    // A set folds duplicates, so the counts below show that a class was visited, not how often.
    internals::ForEachClass(L, [&](internals::ClassRep* rep) { names.insert(internals::ClassName(*rep)); });
    EXPECT_EQ(1u, names.count("InternalsBase"));
    EXPECT_EQ(1u, names.count("InternalsDerived"));
}

TEST_F(LuabindInternalsTest, TheDefaultTableIsATableOfItsOwn)
{
    // What Base.__init(self) reads; the refused constructors write there too.
    const internals::ClassRep* base = internals::FindClass(L, typeid(Base));
    ASSERT_NE(nullptr, base);
    internals::PushDefaultTable(L, *base);
    internals::PushClassTable(L, *base);
    EXPECT_EQ(LUA_TTABLE, lua_type(L, -2));
    EXPECT_FALSE(lua_rawequal(L, -1, -2));
    lua_pop(L, 2);
}

TEST_F(LuabindInternalsTest, InstancesShareOneMetatableAndReadTheirClassTable)
{
    internals::PushInstanceMetatable(L);
    Push("return InternalsBase()");
    Push("return InternalsDerived()");
    // Before each pass the stack is metatable, base instance, derived instance. Pushing the
    // instance's metatable moves the shared one from -3 to -4, and the pop restores the layout for
    // the next index.
    for (int index : { -1, -2 }) {
        ASSERT_TRUE(lua_getmetatable(L, index));
        EXPECT_TRUE(lua_rawequal(L, -1, -4));
        lua_pop(L, 1);
    }
    // Made absolute because the pushes that follow would shift a relative index.
    const int metatable = lua_absindex(L, -3);
    EXPECT_NE(nullptr, internals::InstanceWithMetatable(L, -1, metatable));
    EXPECT_EQ(internals::InstanceAt(L, -1), internals::InstanceWithMetatable(L, -1, metatable));
    lua_newtable(L);
    // The instance, now at -2, is checked against a fresh table that is not its metatable. The
    // next line turns it round: a plain table with the right metatable index is no instance
    // either.
    EXPECT_EQ(nullptr, internals::InstanceWithMetatable(L, -2, lua_absindex(L, -1)));
    EXPECT_EQ(nullptr, internals::InstanceWithMetatable(L, -1, metatable));
    lua_pop(L, 1);
    // A plain instance's table is its class table; a property is a C
    // closure luabind tells by its function, the getter its first upvalue.
    lua_getuservalue(L, -1);
    internals::PushClassTable(L, *internals::FindClass(L, typeid(Derived)));
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_getfield(L, -1, "got");
    ASSERT_NE(nullptr, lua_tocfunction(L, -1));
    EXPECT_TRUE(internals::IsPropertyEntry(lua_tocfunction(L, -1)));
    ASSERT_NE(nullptr, lua_getupvalue(L, -1, 1));
    // By now the stack holds, from the top, the getter, the property closure, the class table, the
    // instance's table, the derived instance and the base instance. Index -6 is thus the
    // InternalsBase object, and the getter runs on that one.
    lua_pushvalue(L, -6);
    lua_call(L, 1, 1);
    EXPECT_EQ(1, lua_tonumber(L, -1));
    // The call replaced getter and argument with one result, so the class table is at -3 again.
    lua_getfield(L, -3, "Get");
    EXPECT_FALSE(internals::IsPropertyEntry(lua_tocfunction(L, -1)));
    // Eight values remain: metatable, two instances, instance table, class table, property, result
    // and Get.
    lua_pop(L, 8);
}

TEST_F(LuabindInternalsTest, AnExceptionBecomesOneMessageOnTheStack)
{
    try {
        throw std::runtime_error("went wrong");
    } catch (...) {
        // The function is given only the state, so it has to be called inside the handler, where
        // the exception is still the current one.
        internals::PushExceptionMessage(L);
    }
    ASSERT_EQ(top + 1, lua_gettop(L));
    ASSERT_EQ(LUA_TSTRING, lua_type(L, -1));
    // Searched rather than compared, which leaves room for text around the exception's own
    // message.
    EXPECT_NE(std::string::npos, std::string(lua_tostring(L, -1)).find("went wrong"));
    lua_pop(L, 1);
}

} // namespace
