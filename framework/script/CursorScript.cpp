#include "framework/script/CursorScript.h"

#include "framework/app/Cursor.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

void RegisterCursor(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<Cursor, ScriptHolder<Cursor>>("Cursor")
                  .def_accessors("angle", "GetAngle", "SetAngle", &Cursor::GetAngle, &Cursor::SetAngle)
                  .def("GetName", &Cursor::GetName)
                  .property("name", &Cursor::GetName)
                  .def("GetAnimation", &Cursor::GetAnimation),
        // Autoreleased: the script stores it (AddCursor, SetCursor) in this phase.
        def("CreateCursorByTextureName", &CreateCursorByTextureName)];
}

} // namespace wf
