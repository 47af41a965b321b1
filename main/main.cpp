#include "framework/Console.h"
#include "main/ProgramEntry.h"

#include <log4cplus/initializer.h>

int main(int argc, char** argv)
{
    log4cplus::Initializer logging;
    const int code = RunProgramEntry(argc, argv);
    // The console's appender leaves the root logger while logging still runs.
    wf::Console::DestroyMainConsole();
    return code;
}
