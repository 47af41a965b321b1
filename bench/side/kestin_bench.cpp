// The engine as the side-by-side benchmark game runs it: the program entry
// plus a global table BenchClock that lends the game the clocks it reports
// with (Lua's own os.clock counts every thread of the process).
#include "enginecore/ZEK_Impl.h"
#include "framework/console/Console.h"
#include "framework/script/ScriptVM.h"
#include "main/ProgramEntry.h"

#include <log4cplus/initializer.h>
#include <lua.hpp>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

double Seconds(clockid_t id)
{
    timespec ts {};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int RealTime(lua_State* L)
{
    lua_pushnumber(L, Seconds(CLOCK_REALTIME));
    return 1;
}

int Monotonic(lua_State* L)
{
    lua_pushnumber(L, Seconds(CLOCK_MONOTONIC));
    return 1;
}

// CPU time of the calling (main) thread only.
int ThreadCpu(lua_State* L)
{
    lua_pushnumber(L, Seconds(CLOCK_THREAD_CPUTIME_ID));
    return 1;
}

// User and system seconds of the whole process, and its peak RSS in KiB.
int Usage(lua_State* L)
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    lua_pushnumber(L, double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) * 1e-6);
    lua_pushnumber(L, double(ru.ru_stime.tv_sec) + double(ru.ru_stime.tv_usec) * 1e-6);
    lua_pushnumber(L, double(ru.ru_maxrss));
    return 3;
}

// The result line goes to stdout, where the harness reads it.
int Write(lua_State* L)
{
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    std::fwrite(text, 1, size, stdout);
    std::fflush(stdout);
    return 0;
}

// Saves the back buffer (the frame being drawn) as a BMP file.
int Shot(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->System_SaveScreenshot(name);
    core->System_Release();
    return 0;
}

void RegisterBenchClock(lua_State* L)
{
    static const luaL_Reg functions[] = {
        { "realtime", RealTime },
        { "monotonic", Monotonic },
        { "threadcpu", ThreadCpu },
        { "rusage", Usage },
        { "write", Write },
        { "shot", Shot },
        { nullptr, nullptr },
    };
    luaL_newlib(L, functions);
    lua_setglobal(L, "BenchClock");
}

} // namespace

int main(int argc, char** argv)
{
    log4cplus::Initializer logging;
    RegisterBenchClock(wf::ScriptVM::GetInstance().GetState());
    const int code = RunProgramEntry(argc, argv);
    wf::Console::DestroyMainConsole();
    return code;
}
