#pragma once

#include "base/Log.h"
#include "framework/script/ScriptVM.h"
#include "main/ScriptRegistration.h"
#include "platform/desktop/DesktopServices.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// Plays the game folder in a copy of this test program there (the executable's
// folder is the data root): the copy runs only the test `playerTest`, which
// finds the folder in the variable `folderVariable`. The child's wait status;
// -1, with a failure added, when the game did not end within a minute.
inline int PlayAsPlayerProcess(const std::string& folder, const char* folderVariable, const char* playerTest)
{
    const std::string player = folder + "player";
    std::filesystem::copy_file(platform::ExecutablePath(), player);
    const std::string filter = std::string("--gtest_filter=") + playerTest;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", (folder + "home").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv(folderVariable, folder.c_str(), 1);
        ::execl(player.c_str(), player.c_str(), filter.c_str(), nullptr);
        ::_exit(121);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    if (pid <= 0 || !testing_support::WaitForChild(pid, 60, &status)) {
        ADD_FAILURE() << "the game did not end";
        return -1;
    }
    return status;
}

} // namespace main_tests
