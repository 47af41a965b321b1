#pragma once

#include "base/String.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>

#include <vector>

struct lua_State;

namespace ph {
class IInputStream;
class IOutputStream;
} // namespace ph

// "KestinApp", "vector_string", "OutputStream", "IInputStream" and the
// game's globals (profiles, links, credits, utilities). Needs "RefCounter",
// "Application", "Element" and "ScreenStack" first.
void RegisterKestinApp(lua_State* L);

// Profiles of the application's save folder (ProfileFolder has the name rules).
// A new writer that appends the checksum when released; for a refused name
// one that writes nothing.
ph::IOutputStream* CreateProfileSerializer(const ph::string& name);
// A reader, or null for a refused name or a missing file (both logged).
ph::IInputStream* CreateProfileDeserializer(const ph::string& name);
void DeleteProfileFile(const ph::string& name);
// Relative to the data root, not the save folder.
bool FileExists(const ph::string& name);

// Profile items (little-endian)
// 4-byte length and the text up to its first NUL; the bytes only when the
// length went out whole. True when both did.
bool WriteString(ph::IOutputStream* stream, const ph::string& text);
// True when the 4 bytes went out.
bool WriteNumber(ph::IOutputStream* stream, float value);
// The string, then the number when the string went out whole; true when both did.
bool SerializePair(ph::IOutputStream* stream, const ph::string& text, float value);
// 0 when fewer than 4 bytes remain.
float ReadNumber(ph::IInputStream* stream);
// Empty when nothing (or a bad length) is left.
ph::string ReadString(ph::IInputStream* stream);

// True for an element or an object of a class derived from it.
bool IsThisElement(const luabind::object& value);
