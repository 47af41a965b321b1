/*
 * Takes the process from its command line to its exit code. Script classes are registered before
 * the application is constructed, and the switches meant for scripts become globals between its
 * construction and Initiate.
 */
#include "main/ProgramEntry.h"

#include "base/FileSystem.h"
#include "base/IInputStream.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/app/Application.h"
#include "framework/script/ScriptVM.h"
#include "game/app/KestinApp.h"
#include "game/script/KestinAppScriptGlobals.h"
#include "main/EntrySwitches.h"
#include "main/ScriptRegistration.h"
#include "platform/crash/Debugger.h"
#include "platform/window/Clock.h"

namespace {

void WaitForDebugger(int32_t seconds)
{
    // The debugger is tested before each one-second sleep, so an attached one costs no wait, and a
    // count of zero or less returns at once.
    for (; seconds > 0 && !platform::IsDebuggerAttached(); --seconds) {
        platform::WriteDebuggerOutput("Waiting for debugger...\n");
        platform::SleepMilliseconds(1000);
    }
}

} // namespace

int RunProgramEntry(int argc, const char* const* argv)
{
    // The data root is not set yet: the name is taken in the current directory.
    ph::Pointer<ph::IInputStream> playUrl(ph::FileSystem::Instance()->OpenForRead("play.url", false), ph::adopt);
    // The stream is only tested, not read; it stays open until this function returns.
    if (!playUrl) {
        wf::ShowSystemMessage("Error", "Some files are corrupt. The game may not run. Please reinstall the game");
        return 1;
    }

    const EntrySwitches switches = ParseEntrySwitches(JoinCommandLine(argc, argv));
    if (switches.waitForDebugger)
        WaitForDebugger(switches.waitCount);
    ph::logVerbosity = 4;

    RegisterScriptModules(wf::ScriptVM::GetInstance().GetState());

    KestinApp* app = new KestinApp();
    if (switches.noLogo)
        SetScriptGlobal("_START_WITH_LOGO", false);
    // A name of one character is ignored like an empty one.
    if (switches.levelName.size() > 1)
        SetScriptGlobal("_START_WITH_LEVEL", switches.levelName);

    int exitCode = 0;
    if (app->Initiate()) {
        app->Run();
    } else {
        // A game that could not start is a failure, not a normal end.
        PH_LOG(0, "the game could not start: no window, OpenGL context or renderer.");
        exitCode = 1;
    }
    // Reached after a failed start too, so the application is destroyed on both paths.
    delete app;
    return exitCode;
}
