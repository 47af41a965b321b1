#include "framework/script/ScriptHolder.h"

#include "base/Log.h"
#include "framework/script/LuabindInternals.h"
#include "framework/script/ScriptTrace.h"

#include <lua.hpp>
#include <luabind/exception_handler.hpp>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace wf {

namespace {

// The tables below are never destroyed: the state may close, and holders
// go, during static destruction at program exit.

// Owning holders of script-constructed objects, by object. While an entry
// exists its holder keeps the object alive, so the key cannot dangle.
std::unordered_map<const ph::RefCounter*, ScriptHolderBase*>& Constructed()
{
    static auto* owners = new std::unordered_map<const ph::RefCounter*, ScriptHolderBase*>();
    return *owners;
}

// References the script owns by hand, by object. Each is a real reference,
// so the key cannot dangle while its entry exists.
struct ScriptReferences {
    bool creation = false;
    int hand = 0;
};

std::unordered_map<const ph::RefCounter*, ScriptReferences>& Owned()
{
    static auto* owned = new std::unordered_map<const ph::RefCounter*, ScriptReferences>();
    return *owned;
}

void EraseIfEmpty(std::unordered_map<const ph::RefCounter*, ScriptReferences>::iterator found)
{
    if (!found->second.creation && found->second.hand == 0)
        Owned().erase(found);
}

// Script-made objects with a Lua part, watched so the dead ones can be
// dropped; both pointers are of one object.
struct LuaPart {
    ph::WeakPointer<ph::RefCounter> object;
    luabind::wrap_base* part;
};

std::vector<LuaPart>& LuaParts()
{
    static auto* parts = new std::vector<LuaPart>();
    return *parts;
}

void AddLuaPart(ph::RefCounter* object, luabind::wrap_base* part)
{
    auto& parts = LuaParts();
    // Drops the dead entries whenever the list has doubled since the last time.
    static std::size_t pruneAt = 64;
    if (parts.size() >= pruneAt) {
        std::vector<LuaPart> alive;
        for (LuaPart& entry : parts)
            if (entry.object.Get())
                alive.push_back(entry);
        parts.swap(alive);
        pruneAt = std::max<std::size_t>(64, parts.size() * 2);
    }
    parts.push_back({ object, part });
}

} // namespace

ScriptHolderBase* ScriptHolderBase::FindConstructed(const ph::RefCounter* object)
{
    auto& owners = Constructed();
    auto found = owners.find(object);
    return found == owners.end() ? nullptr : found->second;
}

void ScriptHolderBase::GrantCreationReference(ph::RefCounter* object)
{
    if (object)
        Owned()[object].creation = true;
}

bool ScriptHolderBase::TakeCreationReference(ph::RefCounter* object)
{
    auto found = Owned().find(object);
    if (found == Owned().end() || !found->second.creation)
        return false;
    found->second.creation = false;
    EraseIfEmpty(found);
    return true;
}

void ScriptHolderBase::AddHandReference(ph::RefCounter* object)
{
    if (object)
        ++Owned()[object].hand;
}

bool ScriptHolderBase::TakeHandReference(ph::RefCounter* object)
{
    auto found = Owned().find(object);
    if (found == Owned().end() || found->second.hand == 0)
        return false;
    --found->second.hand;
    EraseIfEmpty(found);
    return true;
}

void ScriptHolderBase::DetachLuaParts()
{
    std::vector<LuaPart> parts;
    parts.swap(LuaParts());
    for (LuaPart& entry : parts) {
        if (!entry.object.Get())
            continue;
        // Swapped out and dropped here, so each reference is freed while its
        // state is still open.
        luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(*entry.part);
        luabind::handle().swap(self.m_strong_ref);
        luabind::weak_ref().swap(self);
    }
}

ScriptHolderBase::ScriptHolderBase(ph::RefCounter* object, luabind::wrap_base* luaPart)
    : counted(object)
    , owning(object != nullptr)
{
    if (!counted)
        return;
    counted->AddRef();
    Constructed()[counted] = this;
    GrantCreationReference(counted);
    if (luaPart)
        AddLuaPart(counted, luaPart);
}

ScriptHolderBase::ScriptHolderBase(ph::RefCounter* object, Watching)
    : watch(object)
{
}

ScriptHolderBase::ScriptHolderBase(ScriptHolderBase&& other) noexcept
    : counted(other.counted)
    , owning(other.owning)
    , watch(other.watch)
{
    auto& constructed = Constructed();
    auto found = counted ? constructed.find(counted) : constructed.end();
    if (found != constructed.end() && found->second == &other)
        found->second = this;
    other.counted = nullptr;
    other.owning = false;
    other.watch.Reset();
}

ScriptHolderBase::ScriptHolderBase(const ScriptHolderBase& other)
    : counted(other.counted)
    , owning(other.owning)
    , watch(other.watch)
{
    if (owning)
        counted->AddRef();
}

ScriptHolderBase::~ScriptHolderBase()
{
    // A creation reference never handed over stays with the object: a
    // script-constructed object is not destroyed before the program ends.
    Unregister();
    if (owning)
        counted->Release();
}

void ScriptHolderBase::Unregister()
{
    if (!counted)
        return;
    auto& constructed = Constructed();
    auto found = constructed.find(counted);
    if (found != constructed.end() && found->second == this)
        constructed.erase(found);
}

void ScriptHolderBase::Disown()
{
    Unregister();
    if (!owning)
        return;
    // Watched from here on: the engine may destroy the object while the
    // value lives, and the value must then read null, never the freed object.
    watch = counted;
    ph::RefCounter* object = counted;
    owning = false;
    counted = nullptr;
    object->Release();
}

namespace {

int quietDepth = 0;
unsigned deadMet = 0;

const char* const kDeadValue = "script object used after the engine destroyed it";

struct DeadScriptValue {
    ph::string message;
};

void PushDeadScriptValue(lua_State* L, const DeadScriptValue& error)
{
    lua_pushlstring(L, error.message.data(), error.message.size());
}

} // namespace

void LogDeadScriptValue()
{
    ++deadMet;
    if (quietDepth == 0)
        PH_LOG(0, kDeadValue);
}

unsigned DeadScriptValuesMet()
{
    return deadMet;
}

void RaiseDeadScriptValue(lua_State* L, int index)
{
    // luabind's dispatch catches it and raises what the handler pushes.
    static const bool registered = (luabind::register_exception_handler<DeadScriptValue>(&PushDeadScriptValue), true);
    (void)registered;
    ph::string message = script::ScriptPosition(L) + kDeadValue;
    const script::internals::Instance* value = script::internals::InstanceAt(L, index);
    if (const script::internals::ClassRep* type = value ? script::internals::ClassOf(*value) : nullptr)
        message += ph::string(" (") + script::internals::ClassName(*type) + ")";
    throw DeadScriptValue { message };
}

QuietDeadScriptValues::QuietDeadScriptValues()
{
    ++quietDepth;
}

QuietDeadScriptValues::~QuietDeadScriptValues()
{
    --quietDepth;
}

} // namespace wf
