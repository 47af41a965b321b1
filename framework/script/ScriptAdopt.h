#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/wrapper_base.hpp>

namespace wf {

// Keeps the Lua part of a script-derived object alive for as long as the
// object itself lives (the wrapper's back reference becomes strong). Does
// nothing for objects without a Lua part.
void PinLuaPart(luabind::wrap_base& object);

// The engine's side of an adopted argument: a reference the engine owns.
// The first adoption of a script-constructed object takes over its creation
// reference; every later one (and any object the script did not construct)
// retains. An object of a script-derived class also gets its Lua part pinned
// and its script value stops owning it, so no cycle keeps both alive; once
// the engine destroys it, that value raises a Lua error on every use.
//   right: screens.push_back(AdoptScriptObject(screen));
//   wrong: .def("Push", &Stack::Push, luabind::adopt(_2)) // fails on ScriptHolder, nulls a second adopt
template <class T> ph::Pointer<T> AdoptScriptObject(T* object)
{
    ph::Pointer<T> owned;
    if (!object)
        return owned;
    if (ScriptHolderBase::TakeCreationReference(object))
        owned.Adopt(object);
    else
        owned = object;
    if (auto* derived = dynamic_cast<luabind::wrap_base*>(object)) {
        PinLuaPart(*derived);
        if (ScriptHolderBase* holder = ScriptHolderBase::FindConstructed(object))
            holder->Disown();
    }
    return owned;
}

// The script methods of "RefCounter". Each gives up a reference only when it
// is still the script's to give (Release: one taken by AddRef first, then the
// creation reference; Autorelease: the creation reference first); any other
// call writes a level-1 line and changes nothing.
void ScriptAddRef(ph::RefCounter* object);
void ScriptRelease(ph::RefCounter* object);
// Hands the reference to the current pool; returns the object.
ph::RefCounter* ScriptAutorelease(ph::RefCounter* object);

} // namespace wf
