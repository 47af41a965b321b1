#pragma once

#include "base/Rect.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>

#include <cstdint>

// Script classes "Point" and "Rect", TestPointInRect and TableToDWORD.
void RegisterScriptUtilities(lua_State* L);

// The rectangle (x, y, w, h) holds the point, edges included.
bool TestPointInRect(float px, float py, float x, float y, float w, float h);
// A colour table {r, g, b[, a]} as ARGB, wrapping without masking; alpha
// 255 when "a" cannot be read; 0xFFFFFFFF for anything else. Fields are
// read as Lua does; a raising metamethod counts as a missing field.
uint32_t TableToDWORD(const luabind::object& value);
