/*
 * Gives scripts the application object, a string list, the profile streams and a set of global
 * helpers, and implements the item format of the profiles. WriteString and WriteNumber produce the
 * items, and SerializePair chains the two. ReadString and ReadNumber must be called in the order
 * of writing, because the items carry no type mark. Streams come from ProfileFolder and reach Lua
 * through ScriptOwned, which passes the creation reference to the script. Null streams, short
 * reads and indices out of range give false, zero or empty values instead of a script error.
 */
#include "game/script/GameScriptModule.h"

#include "base/FileSystem.h"
#include "base/IInputStream.h"
#include "base/IOutputStream.h"
#include "base/Log.h"
#include "base/StreamUtils.h"
#include "base/StringUtils.h"
#include "framework/app/Application.h"
#include "framework/app/Cursor.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/Element.h"
#include "game/app/KestinApp.h"
#include "game/app/ProfileFolder.h"
#include "game/screens/Credits.h"
#include "game/screens/ScreenStack.h"

#include <luabind/luabind.hpp>

#include <cstdint>
#include <cstring>

namespace {

using StringList = std::vector<ph::string>;

void PutLittleEndian(uint32_t value, unsigned char* bytes)
{
    // Shifting the value, rather than copying its memory, gives the same byte order on any
    // machine: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Out-of-range indices read as empty and erase nothing.
ph::string Get(const StringList& list, int index)
{
    // Indices count from 0, unlike those of Lua's own arrays: in a list of 3 items, 0 to 2 are
    // valid.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return ph::string();
    return list[static_cast<std::size_t>(index)];
}

void Erase(StringList& list, int index)
{
    // Later items move down one place: after index 1 of a, b, c is erased, index 1 reads c. A
    // script that erases while counting upwards has to look at the same index again.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        list.erase(list.begin() + index);
}

void PushBack(StringList& list, const ph::string& text)
{
    list.push_back(text);
}

double Size(const StringList& list)
{
    return static_cast<double>(list.size());
}

// The pieces in a new list the script owns.
StringList Explode(const ph::string& text, const ph::string& delimiter)
{
    return ph::ExplodeString(text, delimiter);
}

// Whether the item went out whole, so a script can tell a failed save.
bool WriteStringItem(ph::IOutputStream* stream, const ph::string& text)
{
    return WriteString(stream, text);
}

bool CaseInsensitiveCompare(const ph::string& a, const ph::string& b)
{
    return ph::EqualsNoCase(a, b);
}

bool TestCheckSum(ph::IInputStream* stream)
{
    // A null stream, such as the reader of a missing file, counts as a failed check.
    return stream && stream->testCheckSum();
}

// Through the virtual operation, so the game's message box runs.
void DisplayMessage(wf::Application* app, const ph::string& caption, const ph::string& text)
{
    app->DisplayMessage(caption, text);
}

} // namespace

ph::IOutputStream* CreateProfileSerializer(const ph::string& name)
{
    return ProfileFolder::OfApplication().OpenForWrite(name);
}

ph::IInputStream* CreateProfileDeserializer(const ph::string& name)
{
    return ProfileFolder::OfApplication().OpenForRead(name);
}

void DeleteProfileFile(const ph::string& name)
{
    ProfileFolder::OfApplication().Remove(name);
}

bool FileExists(const ph::string& name)
{
    // The name is checked before the file system is asked, so a name that leads out of the data
    // root is reported as absent whether or not something exists there.
    if (!ph::StaysInside(name)) {
        PH_LOG(1, "FileExists refused: " << name << " is not below the data root");
        return false;
    }
    return ph::FileSystem::Instance()->Exists(name, false);
}

bool WriteString(ph::IOutputStream* stream, const ph::string& text)
{
    if (!stream)
        return false;
    // The length counts bytes and excludes the terminator: "hi" goes out as 02 00 00 00 68 69, six
    // bytes in all.
    uint32_t length = static_cast<uint32_t>(std::strlen(text.c_str()));
    unsigned char bytes[4];
    PutLittleEndian(length, bytes);
    if (stream->Write(bytes, 4) != 4)
        return false;
    // An empty text is complete once its length is written, so no second write is made for it.
    return length == 0 || stream->Write(text.data(), length) == length;
}

bool WriteNumber(ph::IOutputStream* stream, float value)
{
    if (!stream)
        return false;
    uint32_t bits;
    // Copying the bits avoids a numeric conversion, which would drop the fraction, and a pointer
    // cast, which would break the aliasing rules. 1.0f becomes 0x3F800000 and goes out as 00 00 80
    // 3F.
    std::memcpy(&bits, &value, 4);
    unsigned char bytes[4];
    PutLittleEndian(bits, bytes);
    return stream->Write(bytes, 4) == 4;
}

bool SerializePair(ph::IOutputStream* stream, const ph::string& text, float value)
{
    return WriteString(stream, text) && WriteNumber(stream, value);
}

float ReadNumber(ph::IInputStream* stream)
{
    unsigned char bytes[4];
    // The 0 returned here looks the same as a stored 0, so a caller cannot detect the end of the
    // data from the result.
    if (!stream || stream->Read(bytes, 4) != 4)
        return 0;
    uint32_t bits = 0;
    // Each byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
    // moved up by 24 would run into the sign bit.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

ph::string ReadString(ph::IInputStream* stream)
{
    ph::string text;
    if (stream)
        ph::ReadSizedString(stream, text);
    return text;
}

// The profile streams' one reference is the script's, to give back with
// Release (or Autorelease).
template <class Stream, Stream* (*Open)(const ph::string&)> Stream* ScriptOwned(const ph::string& name)
{
    // Open is a template argument, so each instance is an ordinary function taking just a name,
    // which luabind can register directly.
    Stream* stream = Open(name);
    wf::ScriptHolderBase::GrantCreationReference(stream);
    return stream;
}

bool IsThisElement(const luabind::object& value)
{
    int type = luabind::type(value);
    // Numbers, strings, tables and nil are answered here without trying a cast.
    if (type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA)
        return false;
    // Asking whether a value is alive is no misuse of a dead one.
    wf::QuietDeadScriptValues quiet;
    // The quiet guard is a local and so covers this cast. A value of another class leaves the
    // optional empty, and a null pointer inside it counts as no element either.
    auto element = luabind::object_cast_nothrow<wf::Element*>(value);
    return element && *element;
}

void RegisterKestinApp(lua_State* L)
{
    using namespace luabind;
    // luabind treats a free function whose first parameter is the object as a method, so scripts
    // call these with a colon, as in stream:WriteNumber(2). The stream classes name RefCounter as
    // their base, and through it scripts reach the methods that give a reference back.
    module(L)[class_<KestinApp, bases<wf::Application>>("KestinApp")
                  .def("GetMainScreenStack", &KestinApp::GetMainScreenStack)
                  .def("AddCursor", &KestinApp::AddCursor)
                  .def("GetCursorByName", &KestinApp::GetCursorByName)
                  .def("SetDefaultCursor", &KestinApp::SetDefaultCursor)
                  .def("DisplayMessage", &DisplayMessage)
                  .def("GetCursorDisplayMode", &wf::Application::GetCursorDisplayMode)
                  .def("SetCursorDisplayMode", &wf::Application::SetCursorDisplayMode)
                  .def("SetCursorVisible", &wf::Application::SetCursorVisible)
                  .def("GetCursorVisible", &wf::Application::GetCursorVisible),
        class_<StringList>("vector_string")
            .def(constructor<>())
            .def("push_back", &PushBack)
            .def("get", &Get)
            .def("size", &Size)
            .def("erase", &Erase),
        class_<ph::IOutputStream, bases<ph::RefCounter>, wf::ScriptHolder<ph::IOutputStream>>("OutputStream")
            .def("WriteNumber", &WriteNumber)
            .def("WriteString", &WriteStringItem)
            .def("SerializePair", &SerializePair),
        class_<ph::IInputStream, bases<ph::RefCounter>, wf::ScriptHolder<ph::IInputStream>>("IInputStream")
            .def("ReadNumber", &ReadNumber)
            .def("ReadString", &ReadString)
            .def("testCheckSum", &TestCheckSum),
        def("CreateProfileSerializer", &ScriptOwned<ph::IOutputStream, &CreateProfileSerializer>),
        def("CreateProfileDeserializer", &ScriptOwned<ph::IInputStream, &CreateProfileDeserializer>),
        def("DeleteProfileFile", &DeleteProfileFile), def("FileExists", &FileExists),
        def("OpenSurveyURL", &OpenSurveyURL), def("OpenDemoURL", &OpenDemoURL), def("FillCredits", &FillCredits),
        def("CaseInsensitiveCompare", &CaseInsensitiveCompare), def("GetKestin", &GetKestin),
        def("ExplodeString", &Explode), def("IsThisElement", &IsThisElement)];
}
