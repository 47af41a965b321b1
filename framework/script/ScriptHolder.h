#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/WeakPointer.h"

#include <luabind/back_reference.hpp>
#include <luabind/detail/make_instance.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/detail/policy.hpp>
#include <luabind/wrapper_base.hpp>

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

struct lua_State;

namespace wf {

// Bookkeeping shared by every ScriptHolder: the live script values that were
// constructed with their object and still own it, the references a script
// holds by hand, and the Lua parts of script-made objects.
class ScriptHolderBase {
public:
    // The owning holder of a script-constructed object; null when none.
    static ScriptHolderBase* FindConstructed(const ph::RefCounter* object);

    // References the script owns beyond its values' own: the creation
    // reference (of an object it constructed, or the one a factory handed to
    // it) and those it took with AddRef. Taking one hands it to the caller;
    // false when the script has none of that kind, and nothing changes.
    static void GrantCreationReference(ph::RefCounter* object);
    static bool TakeCreationReference(ph::RefCounter* object);
    static void AddHandReference(ph::RefCounter* object);
    static bool TakeHandReference(ph::RefCounter* object);

    // Empties the Lua references of every script-made object still alive,
    // while the state is open; such objects may outlive it and then have no
    // Lua part. Called by the VM just before it closes the state.
    static void DetachLuaParts();

    // Drops the holder's own reference; the value then watches the object
    // without owning it (adopted objects of script-derived classes) and
    // reads null once the engine has destroyed it.
    void Disown();
    // The object is still there: owned by the value, or watched and alive.
    bool IsAlive() const { return owning || watch.Get() != nullptr; }

protected:
    ScriptHolderBase() = default;
    // A script value made with its object (luabind's constructor path).
    explicit ScriptHolderBase(ph::RefCounter* object, luabind::wrap_base* luaPart);
    // A script value of an object the engine owns: watched, never owned.
    struct Watching { };
    ScriptHolderBase(ph::RefCounter* object, Watching);
    ScriptHolderBase(ScriptHolderBase&& other) noexcept;
    ScriptHolderBase(const ScriptHolderBase& other);
    ScriptHolderBase& operator=(const ScriptHolderBase&) = delete;
    ~ScriptHolderBase();
    void Unregister();

    ph::RefCounter* counted = nullptr;
    // The value holds one reference of its own.
    bool owning = false;
    // Otherwise: the object as the value saw it, without a reference.
    ph::WeakPointer<ph::RefCounter> watch;
};

// The counted object behind a registered class's pointer: the object itself,
// or the counted object an interface is mixed into; null when there is none.
template <class T> ph::RefCounter* CountedObject(T* object)
{
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<ph::RefCounter, Plain>)
        return const_cast<Plain*>(object);
    else
        return dynamic_cast<ph::RefCounter*>(const_cast<Plain*>(object));
}

// The holder of every script value of an engine object. Its raw pointer
// constructor retains, so an object a script constructs has two references:
// the value's and its creation reference.
//   class_<Sprite, bases<Element>, ScriptHolder<Sprite>>("SpriteElement")
// Every other value (a plain pointer the engine hands to Lua as a result,
// an argument of a call into Lua, a global) is a watching holder made by the
// converters below. Adopting is a separate, explicit step (ScriptAdopt.h);
// luabind's own adopt policy cannot transfer out of this holder and must
// never be used.
template <class T> class ScriptHolder : public ScriptHolderBase {
public:
    ScriptHolder() = default;
    // luabind's constructor path: a new object made for a script value.
    template <class U>
    explicit ScriptHolder(U* object)
        : ScriptHolderBase(object, LuaPartOf(object))
        , pointee(object)
    {
    }
    ScriptHolder(ScriptHolder&& other) noexcept
        : ScriptHolderBase(std::move(other))
        , pointee(other.pointee)
    {
    }
    ScriptHolder(const ScriptHolder& other)
        : ScriptHolderBase(other)
        , pointee(other.pointee)
    {
    }

    // A value that watches an engine object; counted must be its counted object.
    static ScriptHolder Watch(T* object, ph::RefCounter* countedObject) { return ScriptHolder(object, countedObject); }

    // Null once the object is gone.
    T* Get() const { return IsAlive() ? pointee : nullptr; }

private:
    ScriptHolder(T* object, ph::RefCounter* countedObject)
        : ScriptHolderBase(countedObject, Watching {})
        , pointee(object)
    {
    }
    template <class U> static luabind::wrap_base* LuaPartOf(U* object)
    {
        if constexpr (std::is_base_of_v<luabind::wrap_base, U>)
            return object;
        else
            return nullptr;
    }

    T* pointee = nullptr;
};

// Logs that a script value of a destroyed object was used (by a call, an
// argument, a cast); the use itself then fails.
void LogDeadScriptValue();
// How many dead values casts have met so far, quiet ones included.
unsigned DeadScriptValuesMet();
// Raises the error of a call given a dead value at index: "script object
// used after the engine destroyed it (Class)". Thrown for luabind to report.
[[noreturn]] void RaiseDeadScriptValue(lua_State* L, int index);

// While one lives, a dead value fails its casts without the line: for a
// probe whose failure is reported by the call that follows it.
class QuietDeadScriptValues {
public:
    QuietDeadScriptValues();
    ~QuietDeadScriptValues();
    QuietDeadScriptValues(const QuietDeadScriptValues&) = delete;
    QuietDeadScriptValues& operator=(const QuietDeadScriptValues&) = delete;
};

template <class T> T* get_pointer(const ScriptHolder<T>& holder)
{
    return holder.Get();
}

// Pushes an engine object for Lua: its Lua part when it has one, else a new
// value that watches it (a plain pointer when it is not counted); nil for null.
template <class T> void PushEngineObject(lua_State* L, T* object)
{
    using Plain = std::remove_const_t<T>;
    Plain* plain = const_cast<Plain*>(object);
    if (!plain) {
        lua_pushnil(L);
        return;
    }
    if (luabind::get_back_reference(L, plain))
        return;
    if (ph::RefCounter* counted = CountedObject(plain))
        luabind::detail::make_instance(L, ScriptHolder<Plain>::Watch(plain, counted));
    else
        luabind::detail::make_instance(L, plain);
}

template <class T> constexpr bool kWatchedClass = std::is_polymorphic_v<T>;

// luabind's converter for a watched class, with one difference: a call
// (arguments sit at positive indices; a cast's value at a negative one)
// that meets a dead value raises the dead-value error instead of going on
// to "No matching overload".
template <class Base> struct WatchingConverter : Base {
    template <class Tag> int match(lua_State* L, Tag tag, int index)
    {
        const unsigned met = DeadScriptValuesMet();
        const int score = Base::match(L, tag, index);
        if (score < 0 && index > 0 && DeadScriptValuesMet() != met)
            RaiseDeadScriptValue(L, index);
        return score;
    }
};

} // namespace wf

namespace luabind {

// Every pointer or reference to an engine object that reaches Lua becomes a
// watching value, so a value that outlives its object raises on use instead
// of reading freed memory. Matching of parameters is luabind's own.
template <class T>
struct default_converter<T*, std::enable_if_t<wf::kWatchedClass<std::remove_const_t<T>>>>
    : wf::WatchingConverter<
          std::conditional_t<std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>> {
    using Base = wf::WatchingConverter<
        std::conditional_t<std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>>;
    using Base::apply;
    void apply(lua_State* L, T* object) { wf::PushEngineObject(L, object); }
};

// What object assignment and luabind::object(L, pointer) convert.
template <class T>
struct default_converter<T* const, std::enable_if_t<wf::kWatchedClass<std::remove_const_t<T>>>>
    : default_converter<T*> {
};

template <class T>
struct default_converter<T&, std::enable_if_t<wf::kWatchedClass<std::remove_const_t<T>>>>
    : wf::WatchingConverter<
          std::conditional_t<std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>> {
    using Base = wf::WatchingConverter<
        std::conditional_t<std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>>;
    using Base::apply;
    void apply(lua_State* L, T& object) { wf::PushEngineObject(L, &object); }
};

} // namespace luabind

namespace luabind::detail {

// luabind's own holder reports a null pointer as a perfect match, so a
// method would run on a null this. A value whose object is gone matches
// nothing instead, after a line of its own; a call then raises the
// dead-value error (the converters above). Unlike luabind's, it keeps no
// stale pointer for the adopt policy, which it refuses.
template <class T, class Pointee> class pointer_holder<wf::ScriptHolder<T>, Pointee> : public instance_holder {
public:
    pointer_holder(wf::ScriptHolder<T> p, class_id dynamic_id, void* dynamic_ptr)
        : instance_holder(std::is_const_v<T>)
        , m_p(std::move(p))
        , m_dynamic_id(dynamic_id)
        , m_dynamic_ptr(dynamic_ptr)
    {
    }

    std::pair<void*, int> get(cast_graph const& casts, class_id target) const override
    {
        if (target == registered_class<wf::ScriptHolder<T>>::id)
            return std::pair<void*, int>(&m_p, 0);
        T* naked = m_p.Get();
        if (!naked) {
            wf::LogDeadScriptValue();
            return std::pair<void*, int>(nullptr, -1);
        }
        char* from = static_cast<char*>(const_cast<void*>(static_cast<void const*>(naked)));
        // Each call on the value asks for the same class again.
        if (target == m_castTarget)
            return std::pair<void*, int>(from + m_castOffset, m_castDistance);
        std::pair<void*, int> cast = casts.cast(from, registered_class<T>::id, target, m_dynamic_id, m_dynamic_ptr);
        if (cast.second >= 0) {
            m_castTarget = target;
            m_castOffset = static_cast<char*>(cast.first) - from;
            m_castDistance = cast.second;
        }
        return cast;
    }

    void release() override { throw std::runtime_error("luabind: smart pointer does not allow ownership transfer"); }

private:
    mutable wf::ScriptHolder<T> m_p;
    class_id m_dynamic_id;
    void* m_dynamic_ptr;
    // The last class a cast reached: the object's offset in it and the
    // cast's distance (luabind's score).
    mutable class_id m_castTarget = unknown_class;
    mutable std::ptrdiff_t m_castOffset = 0;
    mutable int m_castDistance = 0;
};

} // namespace luabind::detail

namespace ph {

// Lets luabind read functions that return a ph::Pointer by value.
template <class T> T* get_pointer(const Pointer<T>& pointer)
{
    return pointer.Get();
}

} // namespace ph
