#include "framework/script/ScriptHolder.h"

#include "base/Log.h"

#include <unordered_map>

namespace wf {

namespace {

// Owning holders of script-constructed objects, by object. While an entry
// exists its holder keeps the object alive, so the key cannot dangle.
std::unordered_map<const ph::RefCounter*, ScriptHolderBase*>& Constructed()
{
    static std::unordered_map<const ph::RefCounter*, ScriptHolderBase*> owners;
    return owners;
}

} // namespace

ScriptHolderBase* ScriptHolderBase::FindConstructed(const ph::RefCounter* object)
{
    auto& owners = Constructed();
    auto found = owners.find(object);
    return found == owners.end() ? nullptr : found->second;
}

ScriptHolderBase::ScriptHolderBase(ph::RefCounter* object, bool constructed)
    : counted(object)
    , owning(object != nullptr)
    , ownsCreation(constructed && object)
{
    if (!counted)
        return;
    counted->AddRef();
    if (constructed)
        Constructed()[counted] = this;
}

ScriptHolderBase::ScriptHolderBase(ScriptHolderBase&& other) noexcept
    : counted(other.counted)
    , owning(other.owning)
    , ownsCreation(other.ownsCreation)
    , watch(other.watch)
{
    auto& constructed = Constructed();
    auto found = counted ? constructed.find(counted) : constructed.end();
    if (found != constructed.end() && found->second == &other)
        found->second = this;
    other.counted = nullptr;
    other.owning = false;
    other.ownsCreation = false;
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

void ScriptHolderBase::GiveUpCreationReference()
{
    ownsCreation = false;
}

void ScriptHolderBase::Disown()
{
    GiveUpCreationReference();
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

void LogDeadScriptValue()
{
    PH_LOG(0, "script object used after the engine destroyed it");
}

} // namespace wf
