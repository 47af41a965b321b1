#pragma once

#include "base/Log.h"
#include "framework/ScriptVM.h"
#include "main/ScriptRegistration.h"

#include <unistd.h>

#include <string>

namespace main_tests {

// A game of application class App played in the folder as the program
// entry plays it; the process's exit code (120 when the folder is missing).
template <class App> int PlayInFolder(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        return 120;
    ph::logVerbosity = 4;
    RegisterScriptModules(wf::ScriptVM::GetInstance().GetState());
    auto* app = new App();
    int code = 0;
    if (app->Initiate())
        app->Run();
    else
        code = 1;
    delete app;
    return code;
}

} // namespace main_tests
