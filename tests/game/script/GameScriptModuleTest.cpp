/*
 * Runs the functions that game scripts use for saved profiles, file checks, string lists and the
 * credits, and checks them from C++. The tests execute Lua text that leaves its results in globals
 * starting with t_, and Bool and Text evaluate an expression and bring its value back. Profiles go
 * to a temporary folder that the test application presents as its save folder, so a test can
 * compare raw bytes with what the reader returns. Refusals are checked through the captured log as
 * well as through return values. Profile streams belong to the script, which must call Release or
 * Autorelease once.
 */
#include "game/script/GameScriptModule.h"
#include "base/AutoreleasePool.h"
#include "base/Crc32.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "framework/script/ScriptHolder.h"
#include "game/ScreenFixtures.h"
#include "game/screens/Credits.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// An application whose save folder is a temporary one.
class ProfileApplication : public screen_fixtures::StackApplication {
public:
    // The folder must end with a separator: the tests join dir.Path() and a file name without
    // adding one.
    explicit ProfileApplication(const std::string& folder) { saveFolder = folder; }
};

// Sets up a new application, save folder and pool for each test.
class GameScriptModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 2;
        L = testing_support::OpenScriptState();
        screen_fixtures::RegisterScreenClasses(L);
        testing_support::RegisterModules(L, { "KestinApp" });
        app = std::make_unique<ProfileApplication>(dir.Path());
        pool = std::make_unique<ph::AutoreleasePool>();
    }
    // The pool goes first, so that objects the scripts autoreleased die while the application
    // still exists.
    void TearDown() override
    {
        pool.reset();
        app.reset();
    }
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }
    // The parentheses cut the expression down to a single value. It has to be a real boolean for
    // the cast, which is why tests for nil are written as "== nil". Several statements fit in as a
    // function that is called on the spot.
    bool Bool(const std::string& expression)
    {
        Run("t_result = (" + expression + ")");
        return luabind::object_cast<bool>(luabind::globals(L)["t_result"]);
    }
    std::string Text(const std::string& expression)
    {
        Run("t_result = (" + expression + ")");
        return luabind::object_cast<std::string>(luabind::globals(L)["t_result"]);
    }

    TempDir dir;
    lua_State* L = nullptr;
    std::unique_ptr<ProfileApplication> app;
    std::unique_ptr<ph::AutoreleasePool> pool;
};

// Pins the file format down byte by byte, then reads the same file back and damages it.
TEST_F(GameScriptModuleTest, ProfileBytesAndTrailer)
{
    Run("local w = CreateProfileSerializer('save1.dat')\n"
        "w:SerializePair('gold', 12.5)\n"
        "w:Release()");
    const std::string file = TempDir::Read(dir.Path() + "save1.dat");
    // A string is stored as a four-byte length, low byte first, and its characters; a number as a
    // four-byte float. 12.5 is 0x41480000 and so appears as 00 00 48 41. The length of 12 is
    // passed because the text contains zero bytes.
    const std::string body("\x04\x00\x00\x00gold\x00\x00\x48\x41", 12);
    ASSERT_EQ(16u, file.size());
    EXPECT_EQ(body, file.substr(0, 12));
    // The checksum covers the 12 bytes of content and follows them with its low byte first:
    // 0x11223344 would be stored as 44 33 22 11. That makes 16 bytes in all.
    uint32_t crc = ph::Crc32(body.data(), body.size());
    std::string trailer;
    for (int i = 0; i < 4; ++i)
        trailer += static_cast<char>(crc >> (8 * i));
    EXPECT_EQ(trailer, file.substr(12));

    // The third read takes the four checksum bytes as if they were a number. The two after it are
    // past the end and give 0 and an empty string instead of an error.
    Run("local r = CreateProfileDeserializer('save1.dat')\n"
        "assert(r:testCheckSum())\n"
        "t_name, t_gold = r:ReadString(), r:ReadNumber()\n"
        "r:ReadNumber() t_past = r:ReadNumber() t_pastText = r:ReadString()\n"
        "r:Release()");
    EXPECT_EQ("gold", Text("t_name"));
    EXPECT_TRUE(Bool("t_gold == 12.5"));
    EXPECT_TRUE(Bool("t_past == 0")) << "past the trailer";
    EXPECT_TRUE(Bool("t_pastText == ''"));

    // Flips one bit in each of the 16 bytes in turn. A CRC notices every single-bit change in the
    // content, and a change in the trailer no longer matches the content.
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string flipped = file;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x10);
        dir.Write("flipped.dat", flipped);
        EXPECT_FALSE(Bool("(function() local r = CreateProfileDeserializer('flipped.dat') "
                          "local ok = r:testCheckSum() r:Release() return ok end)()"))
            << "byte " << i;
    }
}

TEST_F(GameScriptModuleTest, StringItemsAndCorruptProfiles)
{
    Run("local w = CreateProfileSerializer('strings.dat')\n"
        "w:WriteString('') w:WriteString('ab\\0cd') w:WriteNumber(-2)\n"
        "w:Release()");
    const std::string file = TempDir::Read(dir.Path() + "strings.dat");
    // The empty string is just a length of 0. 'ab\0cd' is stored with length 2, cut at its zero
    // byte. -2 is 0xC0000000, stored as 00 00 00 C0. Together 4 + 6 + 4 = 14 bytes, with the
    // checksum behind them.
    EXPECT_EQ(std::string("\0\0\0\0\x02\0\0\0ab\0\0\0\xC0", 14), file.substr(0, 14));

    // A length far beyond the file, and a file too short for a number.
    dir.Write("huge.dat",
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
            7));
    // The literal above is split because a hex escape takes in all hex digits that follow, and a,
    // b and c are hex digits.
    dir.Write("short.dat", std::string("\x01\x02", 2));
    // huge.dat claims a string of 0x7FFFFFFF bytes with three behind it, and the reader answers
    // with an empty string. The two bytes of short.dat are neither a number nor a checksum, so
    // they give 0 and false.
    Run("local r = CreateProfileDeserializer('huge.dat')\n"
        "t_huge = r:ReadString() r:Release()\n"
        "r = CreateProfileDeserializer('short.dat')\n"
        "t_short = r:ReadNumber() t_sum = r:testCheckSum() r:Release()");
    EXPECT_EQ("", Text("t_huge"));
    EXPECT_TRUE(Bool("t_short == 0"));
    EXPECT_FALSE(Bool("t_sum"));

    // A profile that does not exist gives nil and an error line with its full path, not a Lua
    // error.
    LogCapture log;
    EXPECT_TRUE(Bool("CreateProfileDeserializer('missing.dat') == nil"));
    EXPECT_TRUE(log.Has("ERROR: file not found " + dir.Path() + "missing.dat"));
}

// Each name goes through writing, reading and deleting, and afterwards the protected files must be
// unchanged.
TEST_F(GameScriptModuleTest, RefusedProfileNames)
{
    // The engine's own files, whatever the spelling.
    dir.Write("app.ini", "[SYSTEM]\nWindowed=1\n");
    dir.Write("Log.log", "log");
    dir.Write("memory.dmp0.zip", "zip");
    // The names pass through two layers of escapes, C++ and then Lua, so four backslashes here are
    // one in the name, and \\0 becomes a zero byte. The list holds empty and absolute names,
    // climbs out of the folder, a drive prefix, and the engine's files in other cases or with
    // extra dots and separators. memory.dmp3.zip is refused although no such file was written, so
    // the name decides and not the folder's content.
    const char* refused[] = { "", "/etc/passwd", "../outside.dat", "slots/../../x.dat", "slots\\\\..\\\\..\\\\x.dat",
        "\\\\abs.dat", "a\\0b.dat", "slots/..", "C:/x.dat", "app.ini", "LOG.LOG", "memory.dmp3.zip", "./app.ini",
        ".\\\\Log.log", ".//APP.INI", "app.ini/", "app.ini\\\\", "app.ini/.", "./memory.dmp0.zip", "sub\\\\", ".",
        ".x.sav.~Ab12Zz" };
    // A refused writer is an object and not nil: its writes return false, and its Release passes
    // without a complaint. A script that does not check the name still runs through. The reader is
    // nil.
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        // A writer that does nothing, and no reader.
        Run(std::string("local w = CreateProfileSerializer('") + name + "') t_wrote = w:WriteNumber(1) w:Release()\n"
            + "t_reader = CreateProfileDeserializer('" + name + "')");
        EXPECT_FALSE(Bool("t_wrote"));
        EXPECT_TRUE(Bool("t_reader == nil"));
        Run(std::string("DeleteProfileFile('") + name + "')");
        EXPECT_TRUE(log.Contains("WARN: profile name refused: "));
        EXPECT_FALSE(log.Contains("Release ignored"));
        EXPECT_FALSE(log.Contains("ERROR"));
    }
    EXPECT_EQ("[SYSTEM]\nWindowed=1\n", TempDir::Read(dir.Path() + "app.ini"));
    EXPECT_EQ("log", TempDir::Read(dir.Path() + "Log.log"));
    EXPECT_EQ("zip", TempDir::Read(dir.Path() + "memory.dmp0.zip"));
    // Read returns an empty string for a file that is not there, so this shows that nothing was
    // written outside the save folder.
    EXPECT_TRUE(TempDir::Read(dir.Path() + "../outside.dat").empty());
    // Writing this file creates the folder, which the profile writer then needs.
    dir.Write("slots/.keep", "");
    Run("local w = CreateProfileSerializer('slots/one.dat') w:WriteNumber(1) w:Release()");
    // Four bytes for the number and four for the checksum.
    EXPECT_EQ(8u, TempDir::Read(dir.Path() + "slots/one.dat").size()) << "subfolders stay allowed";
    // The second call finds no file, and must not raise an error.
    Run("DeleteProfileFile('slots/one.dat') DeleteProfileFile('slots/one.dat')");
    EXPECT_TRUE(TempDir::Read(dir.Path() + "slots/one.dat").empty());

    // A backslash separates folders like everywhere else.
    dir.Write("slot1/.keep", "");
    // Writer and reader must turn the backslash into the same path; the C++ check below finds the
    // file under slot1/.
    Run("local w = CreateProfileSerializer('slot1\\\\player.sav') w:WriteNumber(2) w:Release()\n"
        "local r = CreateProfileDeserializer('slot1\\\\player.sav') t_two = r:ReadNumber() r:Release()");
    EXPECT_EQ(8u, TempDir::Read(dir.Path() + "slot1/player.sav").size());
    EXPECT_TRUE(Bool("t_two == 2"));
}

// The folder 'missing' is not created on demand, so each write returns false and the log names the
// path. The second writer shows that the same three calls return true when the file can be
// created.
TEST_F(GameScriptModuleTest, AWriterThatCannotCreateItsFileSaysSo)
{
    LogCapture log;
    Run("local w = CreateProfileSerializer('missing/x.dat')\n"
        "t_writes = { w:WriteNumber(1), w:WriteString('a'), w:SerializePair('b', 2) } w:Release()\n"
        "w = CreateProfileSerializer('fine.dat')\n"
        "t_fine = { w:WriteNumber(1), w:WriteString('a'), w:SerializePair('b', 2) } w:Release()");
    EXPECT_TRUE(log.Contains("WARN: profile cannot be saved: " + dir.Path() + "missing/x.dat cannot be created"));
    EXPECT_TRUE(Bool("not t_writes[1] and not t_writes[2] and not t_writes[3]"));
    EXPECT_TRUE(Bool("t_fine[1] and t_fine[2] and t_fine[3]"));
}

// The script owns one reference to a stream and gives it up once, either at once with Release or
// later through the pool with Autorelease.
TEST_F(GameScriptModuleTest, ProfileStreamsAreTheScriptsToReleaseOnce)
{
    LogCapture log;
    // Released twice: the second use raises a Lua error, nothing is freed twice.
    Run("w = CreateProfileSerializer('twice.dat') w:WriteNumber(3) w:Release()\n"
        "t_ok, t_message = pcall(function() w:Release() end)");
    EXPECT_FALSE(Bool("t_ok"));
    EXPECT_TRUE(log.Contains("ERROR: script object used after the engine destroyed it"));
    // The first Release completed the file, number and checksum, and the refused second one left
    // it alone.
    EXPECT_EQ(8u, TempDir::Read(dir.Path() + "twice.dat").size());

    // A reader used after Release.
    Run("r = CreateProfileDeserializer('twice.dat') r:Release()\n"
        "t_ok = pcall(function() return r:ReadNumber() end)");
    EXPECT_FALSE(Bool("t_ok"));

    // Autorelease hands the script's reference to the pool instead.
    {
        // The size is checked after this pool has closed, since a pooled writer finishes its file
        // when the pool lets go of it.
        ph::AutoreleasePool inner;
        Run("CreateProfileSerializer('pooled.dat'):WriteNumber(4)");
        // The second Autorelease has no reference left to hand over; it is ignored with a warning
        // and does not lower the count again.
        Run("p = CreateProfileSerializer('pooled.dat') p:WriteNumber(5) p:Autorelease() p:Autorelease()");
        EXPECT_TRUE(log.Contains("WARN: Autorelease ignored: the script holds no reference to this object"));
    }
    EXPECT_EQ(8u, TempDir::Read(dir.Path() + "pooled.dat").size());
    Run("w = nil r = nil p = nil");
}

TEST_F(GameScriptModuleTest, UtilitiesAndStringLists)
{
    {
        LogCapture log;
        dir.Write("data/scripts/main.lua", "");
        // FileExists looks below this root. Case and backslashes do not matter in the name, but a
        // path that leads out of the root is refused.
        ph::FileSystem::Instance()->base = dir.Path();
        EXPECT_TRUE(Bool("FileExists('data/scripts/main.lua') and FileExists('Data\\\\Scripts\\\\Main.lua')"));
        EXPECT_FALSE(Bool("FileExists('../../../../etc/passwd') or FileExists('/etc/passwd')"));
        EXPECT_TRUE(log.Contains("WARN: FileExists refused: ../../../../etc/passwd is not below the data root"));
        // The file system object is shared by the process, so the root is reset before the
        // remaining checks.
        ph::FileSystem::Instance()->base.clear();
    }
    EXPECT_TRUE(Bool("CaseInsensitiveCompare('Level1', 'LEVEL1')"));
    EXPECT_FALSE(Bool("CaseInsensitiveCompare('a', 'b') or CaseInsensitiveCompare('b', 'a')"));
    EXPECT_TRUE(Bool("ExplodeString('a;b', ';'):size() == 2"));
    EXPECT_EQ("b", Text("ExplodeString('a;b', ';'):get(1)"));
    // Positions start at 0. erase(1) takes out 'y' and leaves 'x' and 'z'; 7 and -1 are out of
    // range and change nothing.
    Run("t_list = vector_string() t_list:push_back('x') t_list:push_back('y') t_list:push_back('z')\n"
        "t_list:erase(1) t_list:erase(7) t_list:erase(-1)");
    EXPECT_TRUE(Bool("t_list:size() == 2"));
    EXPECT_EQ("z", Text("t_list:get(1)"));
    // Joining with .. raises an error on nil, so both reads out of range must really return empty
    // strings.
    EXPECT_EQ("", Text("t_list:get(2) .. t_list:get(-5)"));
    EXPECT_TRUE(Bool("IsThisElement(CreateSprite())"));
    EXPECT_TRUE(Bool("(function() local s = Screen('s') s:Autorelease() return IsThisElement(s) end)()"));
    EXPECT_FALSE(Bool("IsThisElement(nil) or IsThisElement(3) or IsThisElement('e') or IsThisElement({})"));
    EXPECT_FALSE(Bool("IsThisElement(vector_string())"));
    {
        // A value whose element is gone: a liveness test, not a misuse.
        {
            // The sprite dies when this pool closes, while the Lua value t_gone stays and refers
            // to nothing.
            ph::AutoreleasePool inner;
            Run("t_gone = CreateSprite()");
        }
        LogCapture log;
        EXPECT_FALSE(Bool("IsThisElement(t_gone)"));
        // Other uses of such a value log an error that contains this word; asking whether it is an
        // element must not.
        EXPECT_FALSE(log.Contains("destroyed"));
        Run("t_gone = nil");
    }
    EXPECT_TRUE(Bool("GetKestin() == nil")) << "the application is no KestinApp";
}

// FillCredits calls back into a Lua object. The recorder writes down the calls in order, and the
// test checks the start, the end and the totals.
TEST_F(GameScriptModuleTest, CreditsCallSequence)
{
    // select('#', ...) counts the arguments, so 'space0' shows that addSpace is called without
    // any. An entry is recorded without its text; t_last keeps the latest one for the check of the
    // closing line.
    Run("class 'Recorder'\n"
        "function Recorder:__init() self.calls = {} end\n"
        "function Recorder:addImage(p) table.insert(self.calls, 'image ' .. p) end\n"
        "function Recorder:addSpace(...) table.insert(self.calls, 'space' .. select('#', ...)) end\n"
        "function Recorder:addTitle(t) table.insert(self.calls, 'title ' .. t) end\n"
        "function Recorder:addHeading2(t) table.insert(self.calls, 'entry') t_last = t end\n"
        "t_rec = Recorder() t_ok = FillCredits(t_rec)");
    EXPECT_TRUE(Bool("t_ok"));
    EXPECT_TRUE(Bool("#t_rec.calls == 90"));
    EXPECT_EQ("image data/textures/gui/main_menu_screen/logo.png", Text("t_rec.calls[1]"));
    EXPECT_EQ("space0|title Executive Producer|entry|space0|title Development Manager|entry|space0|title Game "
              "Design|entry|entry|space0",
        Text("table.concat(t_rec.calls, '|', 2, 12)"));
    EXPECT_EQ("space0|space0|space0|entry", Text("table.concat(t_rec.calls, '|', 87, 90)"));
    EXPECT_TRUE(Bool("t_last:find('\\n') ~= nil")) << "the closing line has two lines";
    int titles = 0, entries = 0, spaces = 0;
    // The pattern takes the leading letters of a record, so 'space0' counts as 'space' and 'title
    // Game Design' as 'title'. The three totals and the one image add up to the 90 calls: 18 + 50
    // + 21 + 1.
    Run("t_counts = {} for _, c in ipairs(t_rec.calls) do local k = c:match('^%a+') t_counts[k] = (t_counts[k] or 0) + "
        "1 end");
    titles = luabind::object_cast<int>(luabind::globals(L)["t_counts"]["title"]);
    entries = luabind::object_cast<int>(luabind::globals(L)["t_counts"]["entry"]);
    spaces = luabind::object_cast<int>(luabind::globals(L)["t_counts"]["space"]);
    EXPECT_EQ(18, titles);
    EXPECT_EQ(50, entries);
    EXPECT_EQ(21, spaces);

    // A class without addHeading2 stops at the first entry; tables and nil
    // are no lists.
    Run("class 'NoEntries'\nfunction NoEntries:__init() self.n = 0 end\n"
        "function NoEntries:addImage() self.n = self.n + 1 end\n"
        "function NoEntries:addSpace() self.n = self.n + 1 end\n"
        "function NoEntries:addTitle() self.n = self.n + 1 end\n"
        "t_partial = NoEntries() t_ok = FillCredits(t_partial)\n"
        "t_table = { n = 0, addImage = function(s) s.n = 1 end }");
    // Started after the scripts above have run, so it covers the calls with a table and with nil,
    // which are turned down without a log line.
    LogCapture log;
    EXPECT_FALSE(Bool("t_ok"));
    // Image, space and title make three calls before the entry that the class cannot take.
    EXPECT_TRUE(Bool("t_partial.n == 3"));
    EXPECT_FALSE(Bool("FillCredits(t_table) or FillCredits(nil)"));
    // The table does have an addImage function, so the 0 shows that it was turned down before the
    // first call.
    EXPECT_TRUE(Bool("t_table.n == 0"));
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
