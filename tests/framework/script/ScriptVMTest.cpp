/*
 * Runs Lua through the script machine from strings, disk files and pack entries, and compares
 * results and log lines word for word. The fixture points the file system at a temporary folder,
 * so script names resolve there, and checks that the Lua stack ends where it began. LogCapture
 * collects the output of each step, and Errors() strips the log's start-up line before the
 * comparison.
 */
#include "framework/script/ScriptVM.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using wf::ScriptVM;

// The captured lines without the log's start-up line.
std::vector<std::string> Errors(const LogCapture& log)
{
    // Drops just the start-up line; other lines stay, whatever their level, so an unexpected
    // message makes a comparison fail.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line != "INFO: [Log started]")
            lines.push_back(line);
    return lines;
}

class ScriptVMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        top = lua_gettop(L);
        // The file system is one shared instance, so the base is set anew for each test's own
        // folder.
        ph::FileSystem::Instance()->base = dir.Path();
    }
    void TearDown() override
    {
        // A pack left attached to the shared file system would also serve the next test's lookups.
        ph::FileSystem::Instance()->DetachPack();
        EXPECT_EQ(top, lua_gettop(L));
    }
    luabind::object Global(const char* name) { return luabind::globals(L)[name]; }

    ScriptVM& vm = ScriptVM::GetInstance();
    TempDir dir;
    lua_State* L = nullptr;
    int top = 0;
};

TEST_F(ScriptVMTest, ErrorTable)
{
    dir.Write("bad.lua", "ran = 1\nx = = 2\n");
    dir.Write("raises.lua", "error('file boom')");
    dir.Write("good.lua", "good = 'yes'");
    // This text doubles as the chunk's name, so the "call raising" row repeats it in its expected
    // message.
    vm.DoString("function bad() error('bad') end");
    vm.DoString("function counter() counterCalls = (counterCalls or 0) + 1 end");
    const std::string missing = dir.Path() + "missing.lua";

    struct Case {
        const char* name;
        // CallFunction's outcome is not compared, so its rows return true themselves and are
        // judged by their log lines alone.
        std::function<bool()> run;
        bool result;
        std::vector<std::string> lines;
    };
    // The order matters: "string ok" sets the global ok to 1, and "call non-function" later calls
    // that number.
    const Case cases[] = {
        { "string syntax", [&] { return vm.DoString("ran = 1 x = = 2"); }, false,
            { "ERROR: Lua do string error:\n[string \"ran = 1 x = = 2\"]:1: unexpected symbol near '='" } },
        { "string runtime", [&] { return vm.DoString("error('boom')"); }, false,
            { "ERROR: Lua do string error:\n[string \"error('boom')\"]:1: boom" } },
        { "string error without text", [&] { return vm.DoString("error({})"); }, false,
            { "ERROR: Lua do string error:\n(error object is a table value)" } },
        { "string ok", [&] { return vm.DoString("ok = 1"); }, true, {} },
        { "file missing", [&] { return vm.DoFile("missing.lua"); }, false,
            { "ERROR: Lua do file error:\ncannot open " + missing + ": No such file or directory" } },
        { "file syntax", [&] { return vm.DoFile("bad.lua"); }, false,
            { "ERROR: Lua do file error:\n" + dir.Path() + "bad.lua:2: unexpected symbol near '='" } },
        { "file runtime", [&] { return vm.DoFile("raises.lua"); }, false,
            { "ERROR: Lua do file error:\n" + dir.Path() + "raises.lua:1: file boom" } },
        { "file ok", [&] { return vm.DoFile("good.lua"); }, true, {} },
        { "call undefined",
            [&] {
                vm.CallFunction("undefinedName");
                return true;
            },
            true, { "ERROR: attempt to call a nil value", "ERROR: script call function undefinedName runtime error" } },
        { "call raising",
            [&] {
                vm.CallFunction("bad");
                return true;
            },
            true,
            { "ERROR: [string \"function bad() error('bad') end\"]:1: bad",
                "ERROR: script call function bad runtime error" } },
        { "call non-function",
            [&] {
                vm.CallFunction("ok");
                return true;
            },
            true, { "ERROR: attempt to call a number value", "ERROR: script call function ok runtime error" } },
        { "call ok",
            [&] {
                vm.CallFunction("counter");
                return true;
            },
            true, {} },
        { "result of wrong type", [&] { return wf::script::CallGlobalFor<bool>("counter"); }, false,
            { "ERROR: script call function counter cast failed error" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per row, so the lines compared are those of this row alone.
        LogCapture log;
        EXPECT_EQ(c.result, c.run());
        EXPECT_EQ(c.lines, Errors(log));
        EXPECT_EQ(top, lua_gettop(L));
    }
    // Nothing of a chunk that fails to load runs.
    EXPECT_FALSE(Global("ran").is_valid() && luabind::type(Global("ran")) != LUA_TNIL);
    // Shows that good.lua really ran, beyond DoFile returning true.
    EXPECT_EQ(std::string("yes"), luabind::object_cast<std::string>(Global("good")));
    // Two rows call counter: "call ok" and "result of wrong type". In the second the function runs
    // to its end, and only then does the missing bool result fail the cast.
    EXPECT_EQ(2, luabind::object_cast<int>(Global("counterCalls")));
}

TEST_F(ScriptVMTest, DoStringRestoresTheStackTopWithResults)
{
    EXPECT_TRUE(vm.DoString("return 1, 2, 3"));
    EXPECT_EQ(top, lua_gettop(L));
}

TEST_F(ScriptVMTest, DoFileReadsTheWholePackEntry)
{
    {
        // The builder's scope ends before the pack is attached, so the archive is read only once
        // the builder is done with it.
        testing_support::ZipBuilder zip(dir.Path() + "scripts.zip");
        // No trailing line break: the last byte is part of the chunk.
        zip.Add("main.lua", "packed = 12");
        zip.Add("broken.lua", "packed = = 1");
    }
    ASSERT_TRUE(ph::FileSystem::Instance()->AttachPack("scripts.zip", "", false));
    EXPECT_TRUE(vm.DoFile("main.lua"));
    // Losing the last byte would leave "packed = 1", which still loads and runs. The value, not
    // the return code, proves that the whole entry was read.
    EXPECT_EQ(12, luabind::object_cast<int>(Global("packed")));

    LogCapture log;
    EXPECT_FALSE(vm.DoFile("broken.lua"));
    // A broken pack entry is reported under the string heading, whereas a broken file on disk is
    // reported under the file heading.
    EXPECT_TRUE(log.Contains("Lua do string error:\n"));
    EXPECT_FALSE(vm.DoFile("absent.lua"));
}

// Script names follow the engine's file-name rules on disk and in a pack.
TEST_F(ScriptVMTest, DoFileFindsNamesTheWayOtherDataFilesAre)
{
    // Each successful run adds 1 to found, which the loop below compares with its own count.
    dir.Write("data/scripts/ok.lua", "found = (found or 0) + 1");
    // Makes folder.lua a directory, so the name exists on disk but cannot be read as a script.
    dir.Write("data/scripts/folder.lua/inner.lua", "found = -1");
    dir.Write("data/scripts/hashbang.lua", "#!/usr/bin/lua\nerror('line ' .. debug.getinfo(1, 'l').currentline)");
    // The literal is split because the f of found is a hex digit and would otherwise be read as
    // part of the last escape.
    dir.Write("data/scripts/bom.lua",
        "\xEF\xBB\xBF"
        "found = (found or 0) + 1");
    // Starts with the signature of precompiled Lua code, which the loader has to refuse rather
    // than run.
    dir.Write("data/scripts/compiled.lua", "\x1bLua");
    {
        testing_support::ZipBuilder zip(dir.Path() + "scripts.zip");
        zip.Add("data/scripts/ok.lua", "found = (found or 0) + 1\n");
    }
    struct Case {
        const char* name;
        const char* file;
        bool pack;
        bool result;
        // Looked at only when the row expects a failure; a successful row must log nothing at all.
        const char* logged;
    };
    const Case cases[] = {
        { "exact", "data/scripts/ok.lua", false, true, "" },
        { "other case", "Data/Scripts/OK.lua", false, true, "" },
        { "back slashes", "data\\scripts\\ok.lua", false, true, "" },
        { "byte-order mark", "data/scripts/bom.lua", false, true, "" },
        { "folder", "data/scripts/folder.lua", false, false, "Lua do file error:\ncannot open " },
        { "first line comment", "data/scripts/hashbang.lua", false, false, "hashbang.lua:2: line 2" },
        { "binary chunk", "data/scripts/compiled.lua", false, false, "attempt to load a binary chunk" },
        { "pack other case", "Data/Scripts/OK.lua", true, true, "" },
        { "pack back slashes", "data\\scripts\\ok.lua", true, true, "" },
        { "above the data root", "../outside.lua", false, false, "script file refused: ../outside.lua" },
        { "absolute", "/etc/hostname", false, false, "script file refused: /etc/hostname" },
    };
    ph::logVerbosity = 2;
    // Goes up with successful rows only: 4 after the byte-order mark, still 4 through the three
    // failures after it, and 6 after the two pack rows. The first row has to succeed, since found
    // must be a number before it is read.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pack) {
            ASSERT_TRUE(ph::FileSystem::Instance()->AttachPack("scripts.zip", "", false));
        }
        LogCapture log;
        EXPECT_EQ(c.result, vm.DoFile(c.file));
        if (c.result) {
            EXPECT_EQ(std::vector<std::string>(), Errors(log));
        } else {
            EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(Errors(log));
        }
        expected += c.result ? 1 : 0;
        EXPECT_EQ(expected, luabind::object_cast<int>(Global("found")));
        // Done after each row, so that the next one looks on disk again unless it attaches the
        // pack itself.
        ph::FileSystem::Instance()->DetachPack();
    }
}

TEST_F(ScriptVMTest, LogErrorAndLogLuaError)
{
    LogCapture log;
    ScriptVM::LogError("plain text");
    // A number, not a string, is on top of the stack, and it still has to appear as text in the
    // log.
    lua_pushinteger(L, 7);
    vm.LogLuaError("prefix:");
    // LogLuaError reads the top value and leaves it there, so the caller pops it; TearDown would
    // otherwise find the stack one too high.
    lua_pop(L, 1);
    EXPECT_EQ((std::vector<std::string> { "ERROR: plain text", "ERROR: prefix:\n7" }), Errors(log));
}

} // namespace
