#include "framework/script/ApplicationScript.h"

#include "framework/app/Application.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

float GetMousePosX()
{
    // Fetches the whole position and keeps one coordinate, so a script reading x and y makes two
    // separate queries.
    return GetMousePosition().x;
}

float GetMousePosY()
{
    return GetMousePosition().y;
}

Application* GetApplication()
{
    return Application::GetCurrent();
}

bool DoFile(const ph::string& name)
{
    // Runs the file in the ScriptVM singleton, whichever Lua state RegisterApplication was given,
    // and passes its success flag back to the script.
    return ScriptVM::GetInstance().DoFile(name);
}

// The desktop services are virtual in the platform part; binding through
// the application keeps the call virtual.
void SetAsScreensaver(Application* app, bool on)
{
    app->setAsScreensaver(on);
}

void SetWallpaper(Application* app, const ph::string& file)
{
    app->setWallpaper(file);
}

void RunProcess(Application* app, const ph::string& program, const ph::string& arguments)
{
    app->runProcess(program, arguments);
}

bool SaveToDesktop(Application* app, const ph::string& file, bool failIfExists)
{
    // The flag goes through unchanged, and the script gets the result as a boolean.
    return app->saveToDesktop(file, failIfExists);
}

bool SaveToDocuments(Application* app, const ph::string& file, bool failIfExists)
{
    return app->saveToDocuments(file, failIfExists);
}

ph::string GetSavePathToDocuments(Application* app, const ph::string& file)
{
    return app->getSavePathToDocuments(file);
}

} // namespace

void RegisterApplication(lua_State* L)
{
    using namespace luabind;
    // The quoted names are what scripts use, and their case matters in Lua: setWallpaper and
    // SetFullScreen follow different styles, so renaming one breaks the scripts that call it.
    module(L)[class_<Application>("Application")
                  .def("PerformExit", &Application::PerformExit)
                  .def("IsFullScreen", &Application::IsFullScreen)
                  .def("SetFullScreen", &Application::SetFullScreen)
                  .def("DropTextureCache", &Application::DropTextureCache)
                  .def("Minimize", &Application::Minimize)
                  .def("GetScreenWidth", &Application::GetScreenWidth)
                  .def("GetScreenHeight", &Application::GetScreenHeight)
                  .def("setAsScreensaver", &SetAsScreensaver)
                  .def("setWallpaper", &SetWallpaper)
                  .def("runProcess", &RunProcess)
                  .def("saveToDesktop", &SaveToDesktop)
                  .def("saveToDocuments", &SaveToDocuments)
                  .def("getSavePathToDocuments", &GetSavePathToDocuments)
                  .def("autohideCursor", &Application::autohideCursor),
        def("GetMousePosX", &GetMousePosX), def("GetMousePosY", &GetMousePosY), def("GetApplication", &GetApplication),
        def("DoFile", &DoFile)];
}

} // namespace wf
