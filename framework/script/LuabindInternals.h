#pragma once

// The parts of luabind that are not its public interface, in one place:
// the direct calls, the dead-value error and the refused constructors read
// instances and class tables through them. Checked against luabind 0.9.1 as Debian packages it
// (0.9.1+git20150823, built on Boost); LuabindInternalsTest pins what is
// used here, so a luabind that changes them fails there first.

#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/version.hpp>

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

static_assert(LUABIND_VERSION == 900, "luabind internals checked against 0.9.1 only");

namespace wf::script::internals {

using ClassId = luabind::detail::class_id;
using ClassRep = luabind::detail::class_rep;
using Instance = luabind::detail::object_rep;

// Instances
// The luabind instance at index; null for any other value.
inline Instance* InstanceAt(lua_State* L, int index)
{
    return luabind::detail::get_instance(L, index);
}
// The luabind instance at index when its metatable is the one at
// metatable (the instance metatable, kept by the caller; an absolute or
// pseudo-index); null otherwise. Cheaper than InstanceAt for a caller that
// holds the metatable.
inline Instance* InstanceWithMetatable(lua_State* L, int index, int metatable)
{
    if (!lua_getmetatable(L, index))
        return nullptr;
    const bool instance = lua_rawequal(L, -1, metatable);
    lua_pop(L, 1);
    return instance ? static_cast<Instance*>(lua_touserdata(L, index)) : nullptr;
}
// The instance as a pointer to the class of that id, with luabind's score
// (the cast's distance; negative when it cannot be cast).
inline std::pair<void*, int> CastInstance(const Instance& instance, ClassId target)
{
    return instance.get_instance(target);
}
inline bool IsConstInstance(const Instance& instance)
{
    return instance.is_const();
}
// The registered class the instance was made as; null when it has none.
inline const ClassRep* ClassOf(const Instance& instance)
{
    return instance.crep();
}
template <class T> ClassId IdOf()
{
    return luabind::detail::registered_class<T>::id;
}

// The metatable luabind gives every instance, of any class (one per state).
void PushInstanceMetatable(lua_State* L);
// A class table entry that is luabind's property: its getter is upvalue 1.
inline bool IsPropertyEntry(lua_CFunction entry)
{
    return entry == &luabind::detail::property_tag;
}

// Classes
// The registered class of a C++ type; null when it is not registered.
ClassRep* FindClass(lua_State* L, const std::type_info& type);
void ForEachClass(lua_State* L, const std::function<void(ClassRep*)>& visit);
// Pushes the table of the class's methods.
void PushClassTable(lua_State* L, const ClassRep& rep);
// Pushes the table Base.__init(self) reads its entries from.
void PushDefaultTable(lua_State* L, const ClassRep& rep);
const char* ClassName(const ClassRep& rep);
// The classes it was registered with as direct bases.
inline const std::vector<ClassRep*>& BasesOf(const ClassRep& rep)
{
    return rep.bases();
}

// Inside a catch block: pushes the message luabind's own dispatch would
// raise for the exception being handled.
void PushExceptionMessage(lua_State* L);

} // namespace wf::script::internals
