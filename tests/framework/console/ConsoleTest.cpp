/*
 * Drives the console with made-up key events, direct calls and log messages, then reads back its
 * input line, history and output lines. Output is kept newest first, so index 0 is the latest line
 * and the oldest ones fall off the end. The main console is one instance for the whole process:
 * its state passes from test to test unless DestroyMainConsole is called, after which
 * GetMainConsole makes a new one. The last two tests place it in an application's tree, where its
 * visibility decides who receives the keys first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "framework/ApplicationFixture.h"
#include "framework/console/Console.h"
#include "framework/tree/InputEvent.h"
#include "platform/desktop/Clipboard.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"
#include "support/LogCapture.h"

namespace {

using wf::Console;
using wf::InputEvent;

// Returns what KeyDown reports: true when the console used the key up, false when it leaves it to
// the next responder.
bool Key(Console* console, int32_t key, int32_t chr = 0, int32_t flags = 0)
{
    InputEvent event(0, 0, InputEvent::KeyDown, 0, key, chr, flags);
    return console->KeyDown(&event);
}

void Type(Console* console, const std::string& text)
{
    // The key code stays 0, so the character alone decides what is entered. The cast keeps bytes
    // above 0x7F positive where char is signed, and results are ignored, so a refused character
    // goes missing without notice.
    for (char c : text)
        Key(console, 0, static_cast<unsigned char>(c));
}

std::vector<std::string> Lines(const Console* console)
{
    // Copying into a vector gives the tests indexing, resizing and comparison, and a snapshot that
    // later prints don't change.
    return std::vector<std::string>(console->GetOutputLines().begin(), console->GetOutputLines().end());
}

// The newest count lines.
std::vector<std::string> Newest(const Console* console, std::size_t count)
{
    std::vector<std::string> lines = Lines(console);
    // Without the min, resize would pad a shorter list with empty strings that look like printed
    // blank lines.
    lines.resize(std::min(count, lines.size()));
    return lines;
}

TEST(ConsoleTest, TheMainConsoleStartsPausedHiddenOnTop)
{
    // An earlier test may have shown or un-paused the console, and the checks below are about its
    // starting state.
    Console::DestroyMainConsole();
    Console* console = Console::GetMainConsole();
    EXPECT_EQ(Console::GetMainConsole(), console);
    EXPECT_EQ(console->GetName(), "MainConsole");
    EXPECT_EQ(console->GetZ(), 1000);
    EXPECT_TRUE(console->IsPaused());
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->AcceptsKeyFocus());

    // Going empties the input line only when it un-pauses.
    Type(console, "abc");
    console->Go();
    EXPECT_FALSE(console->IsPaused());
    EXPECT_EQ(console->GetInputLine(), "");
    Type(console, "abc");
    console->Go();
    EXPECT_EQ(console->GetInputLine(), "abc");
}

TEST(ConsoleTest, KeyTable)
{
    // Names registered by earlier tests would take part in completion.
    Console::DestroyMainConsole();
    Console* console = Console::GetMainConsole();
    console->RegisterCommand("exit");
    console->RegisterCommand("collectGarbage");
    // Registering a name twice must not disturb completion: "ex" still becomes "exit " below.
    console->RegisterCommand("exit");
    // Registered after "collectGarbage" on purpose. Completion goes by registration order, so
    // typing "co" meets the longer name first and never gets to the exact one.
    console->RegisterCommand("co");
    // Each row types "before" into an empty line, sends one key and compares both the line and the
    // result. The two are independent: backspace shortens "ab" to "a" and still reports false,
    // while a tab without a match changes nothing and reports true.
    struct Case {
        const char* name;
        const char* before;
        int32_t key, chr, flags;
        const char* after;
        bool handled;
    } cases[] = {
        { "backspace removes the last character", "ab", 8, 8, 0, "a", false },
        { "backspace on an empty line", "", 8, 8, 0, "", false },
        { "tab completes with a blank", "ex", 9, 9, 0, "exit ", true },
        { "tab on an exact name", "exit", 9, 9, 0, "exit ", true },
        { "tab on an empty line", "", 9, 9, 0, "", true },
        { "tab takes the first registered match, not the exact later one", "co", 9, 9, 0, "collectGarbage ", true },
        { "tab without a match", "x", 9, 9, 0, "x", true },
        { "tab after a blank matches nothing", "exit ", 9, 9, 0, "exit ", true },
        { "tab is case-sensitive", "Ex", 9, 9, 0, "Ex", true },
        { "blank", "a", 32, ' ', 0, "a ", true },
        { "closing brace", "", 0xDD, '}', 0, "}", true },
        { "letter", "", 'A', 'a', 0, "a", true },
        { "v without control types", "", 86, 'v', 0, "v", true },
        { "grave accent", "", 0xC0, '`', 0, "", false },
        { "tilde", "", 0xC0, '~', 1, "", false },
        { "latin-1 letter", "", 0xDE, 0xE9, 0, "", false },
        { "escape", "a", 27, 27, 0, "a", false },
        { "no character", "a", 16, 0, 0, "a", false },
    };
    for (const Case& c : cases) {
        // Fresh input line: Go empties it from a paused console.
        console->SetPaused(true);
        console->Go();
        Type(console, c.before);
        // Stops at a row whose starting text was not accepted as typed, since the checks after the
        // key would then mean nothing.
        ASSERT_EQ(console->GetInputLine(), c.before) << c.name;
        EXPECT_EQ(Key(console, c.key, c.chr, c.flags), c.handled) << c.name;
        EXPECT_EQ(console->GetInputLine(), c.after) << c.name;
    }
}

TEST(ConsoleTest, HistoryUpAndDown)
{
    // The exact history check below needs a console that has run no command yet. KeyTable leaves
    // it that way, as it never presses Enter.
    Console* console = Console::GetMainConsole();
    // No script state defines the command: the lines still enter the history.
    EXPECT_TRUE(console->ProcessCommand("exit"));
    // Accepted again but not stored again, so three accepted commands leave two history entries.
    EXPECT_TRUE(console->ProcessCommand("exit"));
    EXPECT_TRUE(console->ProcessCommand("look"));
    EXPECT_FALSE(console->ProcessCommand(""));
    EXPECT_EQ(console->GetHistory(), (std::vector<ph::string> { "exit", "look" }));

    // Key 38 steps back and 40 steps forward. With two entries the position starts past the end at
    // 2, goes 1, 0, 0 on the way back, then 1, 2, 2 on the way forward, where 2 stands for the
    // empty line. The last step back lands on 1, "look", again.
    struct Step {
        int32_t key;
        const char* line;
    } steps[] = {
        { 38, "look" },
        { 38, "exit" },
        { 38, "exit" }, // at 0 nothing changes
        { 40, "look" },
        { 40, "" }, // past the end empties the line
        { 40, "" },
        { 38, "look" },
    };
    for (const Step& step : steps) {
        // The keys count as handled even at either end, where the line stays as it was.
        EXPECT_TRUE(Key(console, step.key));
        EXPECT_EQ(console->GetInputLine(), step.line);
    }

    // Enter trims blanks; a line of blanks is ignored.
    console->SetPaused(true);
    console->Go();
    Type(console, "   ");
    EXPECT_FALSE(Key(console, 13, 13));
    EXPECT_EQ(console->GetInputLine(), "");
    Type(console, "  look  again ");
    Key(console, 13, 13);
    // Only the outer blanks are trimmed; the two between the words stay.
    EXPECT_EQ(console->GetHistory().back(), "look  again");
    EXPECT_EQ(console->GetInputLine(), "");
}

TEST(ConsoleTest, ControlVPastesTheClipboardUnfiltered)
{
    ASSERT_TRUE(platform::StartVideo());
    Console::DestroyMainConsole();
    Console* console = Console::GetMainConsole();
    // UTF-8 on the clipboard arrives as Windows-1252, line breaks and all.
    ASSERT_TRUE(platform::WriteClipboardText("one\ntwo `caf\xC3\xA9`"));
    Type(console, "> ");
    // Key 86 pastes here because of character 22 and flags 2; KeyTable sends the same key with 'v'
    // and no flags and gets a plain letter. Pasted text skips the typing filter, so the grave
    // accents and the byte 0xE9, both refused as typed characters, come through.
    EXPECT_TRUE(Key(console, 86, 22, 2));
    EXPECT_EQ(console->GetInputLine(), "> one\ntwo `caf\xE9`");

    // An empty clipboard pastes nothing; the key is still handled.
    ASSERT_TRUE(platform::WriteClipboardText(""));
    EXPECT_TRUE(Key(console, 86, 22, 2));
    EXPECT_EQ(console->GetInputLine(), "> one\ntwo `caf\xE9`");
}

TEST(ConsoleTest, PrintSplitsLinesAndKeepsTheLast25)
{
    Console* console = Console::GetMainConsole();
    console->Print("a\nb");
    // Only the front is compared, since earlier tests may have left older lines behind.
    EXPECT_EQ(Newest(console, 2), (std::vector<std::string> { "b", "a" }));
    console->Print("");
    console->Print("x\n\ny\n");
    // The second print splits into "x", "", "y" and "", because a closing line break still starts
    // an empty piece. With the empty print and the earlier "b" and "a" that makes seven lines.
    EXPECT_EQ(Newest(console, 7), (std::vector<std::string> { "", "y", "", "x", "", "b", "a" }));

    for (int i = 0; i < 30; ++i)
        console->Print("line " + std::to_string(i));
    std::vector<std::string> lines = Lines(console);
    ASSERT_EQ(lines.size(), Console::MaxOutputLines);
    EXPECT_EQ(lines.front(), "line 29");
    EXPECT_EQ(lines.back(), "line 5");

    // One long print also keeps only its last 25 pieces.
    std::string many;
    // The last piece gets no line break: an empty piece after it would take the front place from
    // "p39" and push "p15" out.
    for (int i = 0; i < 40; ++i)
        many += "p" + std::to_string(i) + (i < 39 ? "\n" : "");
    console->Print(many);
    lines = Lines(console);
    ASSERT_EQ(lines.size(), Console::MaxOutputLines);
    EXPECT_EQ(lines.front(), "p39");
    EXPECT_EQ(lines.back(), "p15");
}

TEST(ConsoleTest, LogLinesAppearAsTheBareMessage)
{
    // Messages up to level 2 pass, so levels 2 and 0 reach the console and level 3 does not.
    ph::logVerbosity = 2;
    Console* console = Console::GetMainConsole();
    PH_LOG(2, "hello " << 42);
    PH_LOG(3, "not composed");
    PH_LOG(0, "two\nlines");
    EXPECT_EQ(Lines(console).at(0), "lines");
    EXPECT_EQ(Lines(console).at(1), "two");
    EXPECT_EQ(Lines(console).at(2), "hello 42");
    for (const std::string& line : Lines(console))
        EXPECT_EQ(line.find("not composed"), std::string::npos);
}

TEST(ConsoleTest, DestroyedConsoleTakesItsSinkOffTheLogger)
{
    ph::logVerbosity = 2;
    // This second reference keeps the object alive past DestroyMainConsole, so its lines can still
    // be read.
    ph::Pointer<Console> kept(Console::GetMainConsole());
    Console::DestroyMainConsole();
    // GetMainConsole would create a new console here instead of showing that there is none.
    EXPECT_EQ(Console::ExistingMainConsole(), nullptr);
    const std::size_t before = kept->GetOutputLines().size();
    PH_LOG(2, "after the console went");
    EXPECT_EQ(kept->GetOutputLines().size(), before);

    // A new main console gets a sink of its own; the old one stays cut off.
    Console* fresh = Console::GetMainConsole();
    // The old console is still alive, so the new one can't have been given the same address and
    // the comparison is meaningful.
    EXPECT_NE(fresh, kept.Get());
    PH_LOG(2, "to the new one");
    EXPECT_EQ(fresh->GetOutputLines().front(), "to the new one");
    EXPECT_EQ(kept->GetOutputLines().size(), before);
}

// Each test starts from a new console, as a program does.
class ConsoleApplicationTest : public ApplicationEnvironment {
protected:
    void SetUp() override
    {
        ApplicationEnvironment::SetUp();
        Console::DestroyMainConsole();
    }
};

TEST_F(ConsoleApplicationTest, VisibleConsoleTakesTheKeys)
{
    RecordingApplication app;
    Console* console = Console::GetMainConsole();
    app.Add(console);
    // The console is in the tree but still hidden, so the application stays first in line for the
    // keys.
    app.UpdateInputTarget();
    EXPECT_EQ(app.GetKeyResponder(), static_cast<wf::Responder*>(&app));

    console->Show();
    app.UpdateInputTarget();
    EXPECT_EQ(app.GetKeyResponder(), static_cast<wf::Responder*>(console));
    // This link is the way a key the console refuses gets to the application.
    EXPECT_EQ(console->GetNextResponder(), static_cast<wf::Responder*>(&app));

    // Typed text lands in the console; what it refuses reaches the application.
    InputEvent typed(0, 0, InputEvent::KeyDown, 0, 'A', 'a', 0);
    app.HandleEvent(app.GetRunLoop(), &typed);
    EXPECT_EQ(console->GetInputLine(), "a");

    console->Hide();
    app.UpdateInputTarget();
    EXPECT_EQ(app.GetKeyResponder(), static_cast<wf::Responder*>(&app));
}

TEST_F(ConsoleApplicationTest, InitiateAddsTheConsoleToTheTree)
{
    // The GL context attributes come from the device's own window helper.
    static void* attributes = platform::GLGraphicsDevice::CreateHiddenWindow(1, 1);
    ASSERT_NE(attributes, nullptr);
    ph::logVerbosity = 2;
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
    RecordingApplication app;
    app.SetSaveFolder("Brellmak", "Test Game");
    app.SetRequestedSize(640, 480);
    ASSERT_TRUE(app.Initiate());
    // SetUp destroyed the previous console, so this is the one created during Initiate, with the
    // start-up lines in it.
    Console* console = Console::GetMainConsole();
    EXPECT_EQ(console->Parent(), &app);
    EXPECT_EQ(app.GetChildByName("MainConsole", false), console);
    EXPECT_EQ(console->GetNextResponder(), static_cast<wf::Responder*>(&app));
    // Hidden after start-up: the keys start at the application.
    EXPECT_EQ(app.GetKeyResponder(), static_cast<wf::Responder*>(&app));
    // The start-up's own log lines are already in the console.
    EXPECT_EQ(console->GetOutputLines().front(), "Engine initialization complete.");
}

} // namespace
