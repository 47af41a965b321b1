#include "framework/console/Console.h"
#include "main/ProgramEntry.h"
#include "platform/files/FileNames.h"

#include <log4cplus/initializer.h>

int main(int argc, char** argv)
{
    // The data root is the folder the program was started from, links kept.
    platform::RecordStartedPath(argc > 0 ? argv[0] : nullptr);
    log4cplus::Initializer logging;
    const int code = RunProgramEntry(argc, argv);
    // The console's appender leaves the root logger while logging still runs.
    wf::Console::DestroyMainConsole();
    return code;
}
