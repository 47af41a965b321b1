#pragma once

#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>

// Fills the script's credits list through its methods addImage, addSpace,
// addTitle and addHeading2, in the fixed order. False when the list is no
// userdata (nothing is called) or when a call failed (the filling stops
// there; nothing is logged).
bool FillCredits(const luabind::object& list);
