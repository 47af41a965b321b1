/*
 * Drives the script-facing console with synthetic key events and Lua chunks, then checks what it
 * prints, completes, stores in history and waits for. The base fixture rebuilds the script state
 * and the main console, in that order, so a test does not see an earlier test's commands or
 * output. The derived fixture adds the engine core, a window and two callbacks, which the blocking
 * wait needs because it runs a loop of its own. A test acts inside that loop through a render hook
 * kept at namespace scope, posting messages for the loop to pick up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Application.h"
#include "framework/console/Console.h"
#include "framework/script/ConsoleScript.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "framework/tree/InputEvent.h"
#include "platform/input/MessageQueue.h"
#include "platform/input/Messages.h"
#include "platform/window/Window.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <luabind/luabind.hpp>

namespace {

using wf::Console;
using wf::InputEvent;

class ConsoleScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This gate is a process-wide value. At 4 it lets the error lines through that the failure
        // test captures.
        ph::logVerbosity = 4;
        // A new state and a new console: registration publishes one into the other.
        wf::ScriptVM::GetInstance().Close();
        Console::DestroyMainConsole();
        L = testing_support::OpenScriptState();
        // The console's bases and the application, from the program's table.
        testing_support::RegisterModules(L, { "Element", "Application" });
        // Runs after the modules above because luabind has to know a base class before a class
        // derived from it is registered.
        EXPECT_TRUE(wf::RegisterConsole(L));
        // Borrowed pointer. It has to be fetched after the old console is destroyed, and the
        // fixture does not release it.
        console = Console::GetMainConsole();
    }

    // A failing Lua assert makes DoString return false, so one EXPECT_TRUE covers the asserts of a
    // whole chunk.
    bool Run(const char* code) { return wf::ScriptVM::GetInstance().DoString(code); }
    // Types the line into the console and presses Enter.
    void Enter(const std::string& line)
    {
        // Plain characters carry key code 0 and only the typed character. The cast keeps bytes
        // above 127 from turning negative.
        for (char c : line) {
            InputEvent typed(0, 0, InputEvent::KeyDown, 0, 0, static_cast<unsigned char>(c), 0);
            console->KeyDown(&typed);
        }
        InputEvent enter(0, 0, InputEvent::KeyDown, 0, 13, 13, 0);
        console->KeyDown(&enter);
    }
    // Output is stored newest first, so the front is the last printed line. No output at all reads
    // as an empty string.
    std::string Newest() const { return console->GetOutputLines().empty() ? "" : console->GetOutputLines().front(); }

    lua_State* L = nullptr;
    Console* console = nullptr;
};

TEST_F(ConsoleScriptTest, RegistrationPublishesTheMainConsole)
{
    // Taken after registration, so a reference held by the script side would already be counted
    // here and would show as a drop once the script value is collected.
    const int32_t count = console->GetCount();
    EXPECT_TRUE(Run("assert(Console:GetName() == 'MainConsole')\n"
                    "assert(Console:IsPaused() and not Console:IsVisible())\n"
                    "ShowConsole()\n"
                    "assert(not Console:IsVisible())\n"
                    "Console:Show()\n"
                    "Console:Log('first\\nsecond')\n"
                    "Console:RegisterCommand('look')\n"
                    "assert(type(ConsoleCommands.exit) == 'function')\n"
                    "assert(type(ProcessConsoleCommand) == 'function')"));
    EXPECT_TRUE(console->IsVisible());
    // One Log call with a line break makes two output lines, and the later part ends up newest.
    EXPECT_EQ(Newest(), "second");
    // The script value does not own the console.
    EXPECT_TRUE(Run("local c = Console; Console = nil; c = nil; collectgarbage()"));
    EXPECT_EQ(console->GetCount(), count);
    // No constructor.
    EXPECT_FALSE(Run("local made = Console()"));

    // Built-in names complete in registration order, then the script's.
    struct Case {
        const char* typed;
        const char* completed;
    } cases[] = { { "e", "exit " }, { "co", "collectGarbage " }, { "d", "dropTextureCache " }, { "lo", "look " } };
    // The expected text is the whole input line including the appended space, so each round also
    // proves that pausing and Go left nothing behind: a leftover "exit " would stand before
    // "collectGarbage ".
    for (const Case& c : cases) {
        console->SetPaused(true);
        console->Go();
        for (const char* p = c.typed; *p; ++p) {
            InputEvent typed(0, 0, InputEvent::KeyDown, 0, 0, *p, 0);
            console->KeyDown(&typed);
        }
        InputEvent tab(0, 0, InputEvent::KeyDown, 0, 9, 9, 0);
        EXPECT_TRUE(console->KeyDown(&tab));
        EXPECT_EQ(console->GetInputLine(), c.completed) << c.typed;
    }
}

TEST_F(ConsoleScriptTest, CommandTable)
{
    // The exit command asks this application's run loop to stop, so the object has to exist before
    // any command is entered.
    wf::Application app;
    // A handler gets the line split into words, counted from 1 with the command itself first. For
    // "say hi, there" words[2] is "hi", without the comma. A returned value is printed, and
    // returning nothing prints nothing.
    EXPECT_TRUE(Run("ConsoleCommands.say = function(words) return words[2] end\n"
                    "ConsoleCommands.quiet = function(words) end"));
    struct Case {
        const char* line;
        const char* printed; // null: nothing printed
    } cases[] = {
        { "drop it", "Command not found: 'drop it'" },
        { "Exit", "Command not found: 'Exit'" },
        { "!?", "Command not found: '!?'" },
        { "collectGarbage", "calling garbage collector" },
        { "dropTextureCache", "dropping texture cahce" },
        { "say hi, there", "hi" },
        { "quiet", nullptr },
        { "   ", nullptr },
    };
    for (const Case& c : cases) {
        // A marker line. A command that prints nothing leaves "-" newest, which is what the null
        // cases compare against; without it they would see the previous command's output.
        console->Print("-");
        Enter(c.line);
        EXPECT_EQ(Newest(), c.printed ? c.printed : "-") << c.line;
        EXPECT_EQ(console->GetInputLine(), "") << c.line;
    }
    // The "Exit" row has run by now, so this also shows that command names are case-sensitive.
    EXPECT_FALSE(app.GetRunLoop()->IsStopRequested());

    // Only the first word is looked up, after the blanks are trimmed.
    Enter("  exit  ");
    EXPECT_EQ(Newest(), "exiting.");
    EXPECT_TRUE(app.GetRunLoop()->IsStopRequested());
    // History keeps the trimmed line: "  exit  " is stored as "exit".
    EXPECT_EQ(console->GetHistory().back(), "exit");
    Enter("exit now");
    EXPECT_EQ(Newest(), "exiting.");
}

TEST_F(ConsoleScriptTest, FailingProcessConsoleCommandLogsTheNamedCall)
{
    // The definition serves twice, first as the chunk that replaces the global handler and then as
    // the command text passed to it. The second row fails because the number 5 cannot be cast to
    // the expected result type.
    struct Case {
        const char* definition;
        const char* line;
    } cases[] = {
        { "function ProcessConsoleCommand(console, command) error('boom') end",
            "ERROR: script call function ProcessConsoleCommand runtime error" },
        { "function ProcessConsoleCommand(console, command) return 5 end",
            "ERROR: script call function ProcessConsoleCommand cast failed error" },
        { "ProcessConsoleCommand = nil", "ERROR: script call function ProcessConsoleCommand runtime error" },
    };
    for (const Case& c : cases) {
        // Runs before the capture starts, so lines logged while defining the handler are not
        // captured.
        ASSERT_TRUE(Run(c.definition));
        testing_support::LogCapture log;
        // The command counts as processed even when the Lua handler raises, returns the wrong type
        // or is missing.
        EXPECT_TRUE(console->ProcessCommand(c.definition));
        EXPECT_TRUE(log.Has(c.line)) << c.definition;
        // The failure's own line is the newest: no result was printed.
        EXPECT_EQ("ERROR: " + Newest(), c.line) << c.definition;
        // A failed command is still stored in history.
        EXPECT_EQ(console->GetHistory().back(), c.definition);
    }
}

// Nested-loop plumbing: frame and render callbacks are plain functions.
std::function<void(int)> onRender;
// At namespace scope because a plain function cannot capture the fixture. SetUp resets it for each
// test.
int renders = 0;

// Serves mainly as an identity: the tests compare its address after the wait to see that the
// nested loop put the outer frame callback back.
bool OuterFrame()
{
    return true;
}

bool CountRender()
{
    // Counted before the hook runs, so the hook sees 1 on the first render.
    ++renders;
    if (onRender)
        onRender(renders);
    return true;
}

class BlockExecutionTest : public ConsoleScriptTest {
protected:
    void SetUp() override
    {
        // The base part comes first, since the wait needs the script state and the main console.
        ConsoleScriptTest::SetUp();
        renders = 0;
        onRender = nullptr;
        // Balanced by System_Release in TearDown, which GoogleTest runs even when the window
        // assertion below ends SetUp early.
        core = ZEK_Impl::AcquireInstance();
        // The engine's own handler receives the window's messages, so posted keys and the close
        // command travel the engine's input path instead of calling the console directly.
        core->window = platform::Window::Create("console", 320, 240, &ZEK_Impl::HandleWindowMessage);
        ASSERT_NE(core->window, nullptr);
        core->System_SetCallback(Callback_Frame, &OuterFrame);
        core->System_SetCallback(Callback_Render, &CountRender);
    }
    void TearDown() override
    {
        // The hook captures locals of the test body by reference, and those are gone by now. It is
        // dropped before the engine is released so that no late render can call it.
        onRender = nullptr;
        core->System_Release();
    }

    // A key press as the window receives it: virtual key and typed character.
    void PostKey(uint32_t key, int32_t character)
    {
        platform::Message message;
        message.window = core->window;
        message.message = platform::WM_KEYDOWN;
        message.wParam = key;
        message.character = character;
        // Only queues the message. Nothing reaches the console until a loop pumps the queue.
        platform::MessageQueue::Current().Post(message);
    }
    // Both strings are walked by the same index and must have equal length. PostLine("Y", "y")
    // posts key 89 with character 'y', then Enter as 13 and 13.
    void PostLine(const std::string& upper, const std::string& typed)
    {
        for (std::size_t i = 0; i < upper.size(); ++i)
            PostKey(static_cast<unsigned char>(upper[i]), static_cast<unsigned char>(typed[i]));
        PostKey(13, 13);
    }

    ZEK_Impl* core = nullptr;
};

TEST_F(BlockExecutionTest, WaitsForYesAndRestoresTheFrameCallback)
{
    // Queued before the wait begins, so the loop's first answer is a refusal, which must not end
    // the wait.
    PostLine("N", "n");
    bool stillWaiting = false;
    onRender = [&](int frame) {
        // By the third render the "n" has had time to be handled. The state is recorded before the
        // "y" is posted, otherwise it would prove nothing about the refusal.
        if (frame == 3) {
            stillWaiting = console->IsWaiting();
            PostLine("Y", "y");
        }
        if (frame > 500)
            platform::MessageQueue::Current().PostQuit(0); // never hang the test
    };
    // Run returns only after the nested loop ends, so the chunk's last assignment tells whether
    // the script resumed.
    EXPECT_TRUE(Run("reached = false; Console:BlockExecution(); reached = true"));
    EXPECT_TRUE(stillWaiting);
    EXPECT_FALSE(console->IsWaiting());
    // Separates a wait ended by the answer from one ended by the guard, which quits after render
    // 500.
    EXPECT_LT(renders, 500);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsPaused());
    EXPECT_EQ(core->System_GetCallback(Callback_Frame), &OuterFrame);
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["reached"]));
    // Answers are neither run nor stored.
    EXPECT_TRUE(console->GetHistory().empty());
    EXPECT_EQ(console->GetInputLine(), "");
    // The chunk is named by its own source text. The prompt is still the newest line, so neither
    // answer was echoed to the output.
    EXPECT_EQ(Newest(),
        "Script execution blocked at reached = false; Console:BlockExecution(); reached = true line: 1. "
        "Continue?");
}

TEST_F(BlockExecutionTest, CloseDuringTheWaitEndsItCleanly)
{
    onRender = [&](int frame) {
        if (frame == 2) {
            // Sends the window's close command while the console waits, so the wait has to end
            // without any answer.
            platform::Message close;
            close.window = core->window;
            close.message = platform::WM_SYSCOMMAND;
            close.wParam = platform::SC_CLOSE;
            platform::MessageQueue::Current().Post(close);
        }
        if (frame > 500)
            platform::MessageQueue::Current().PostQuit(0);
    };
    // Called with no script running: the caller is unknown.
    console->BlockExecution();
    EXPECT_EQ(Newest(), "Script execution blocked at ? line: ?. Continue?");
    EXPECT_LT(renders, 500);
    EXPECT_FALSE(console->IsWaiting());
    EXPECT_EQ(core->System_GetCallback(Callback_Frame), &OuterFrame);
    EXPECT_TRUE(core->quitRequested);
    // The quit is sticky: the outer loop ends at once as well.
    const int before = renders;
    // Starting again returns true without a single render because the quit request is still set.
    EXPECT_TRUE(core->System_Start());
    EXPECT_EQ(renders, before);
}

} // namespace
