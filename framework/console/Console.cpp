#include "framework/console/Console.h"

#include "base/AutoreleasePool.h"
#include "base/StringUtils.h"
#include "enginecore/CoreReference.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Application.h"
#include "framework/app/RunLoop.h"
#include "framework/console/ConsoleAppender.h"
#include "framework/script/ConsoleScript.h"
#include "framework/script/ScriptCall.h"
#include "framework/tree/InputEvent.h"
#include "platform/desktop/Clipboard.h"
#include "render/DrawFilledRect.h"
#include "render/Font.h"
#include "render/ResourceCache.h"

namespace wf {

namespace {

const float kLayoutWidth = 1024.0f;

Console* mainConsole = nullptr;
// The console waiting in BlockExecution, and the frame callback in force
// before its nested loop; both null outside a wait.
Console* blockingConsole = nullptr;
ZEK_Callback savedFrameCallback = nullptr;

// Destroys the console at program exit.
struct MainConsoleOwner {
    ~MainConsoleOwner() { Console::DestroyMainConsole(); }
};

bool IsTypeable(int32_t c)
{
    return c == 32 || (c >= 33 && c <= 125 && c != 96);
}

ph::string TrimBlanks(const ph::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == ph::string::npos)
        return ph::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

Console* Console::GetMainConsole()
{
    static MainConsoleOwner owner;
    if (!mainConsole) {
        mainConsole = new Console;
        mainConsole->SetZ(1000);
        mainConsole->SetPaused(true);
        mainConsole->Hide();
        ConsoleAppender::AddToRootLogger(mainConsole);
    }
    return mainConsole;
}

Console* Console::ExistingMainConsole()
{
    return mainConsole;
}

void Console::DestroyMainConsole()
{
    if (!mainConsole)
        return;
    // No log line may reach a console that is going.
    ConsoleAppender::RemoveFromRootLogger();
    Console* dying = mainConsole;
    mainConsole = nullptr;
    dying->Release();
}

Console::Console()
{
    SetName("MainConsole");
}

Console::~Console() = default;

// Output

void Console::Print(const ph::string& text)
{
    for (const ph::string& piece : ph::ExplodeString(text, "\n"))
        outputLines.push_front(piece);
    while (outputLines.size() > MaxOutputLines)
        outputLines.pop_back();
}

// Commands

void Console::RegisterCommand(const ph::string& name)
{
    for (const ph::string& known : commandNames)
        if (known == name)
            return;
    commandNames.push_back(name);
}

bool Console::ProcessCommand(const ph::string& line)
{
    if (IsWaiting()) {
        if (line != "y")
            return false;
        flags &= ~WaitingFlag;
        return true;
    }
    if (line.empty())
        return false;
    if (history.empty() || history.back() != line)
        history.push_back(line);
    historyPosition = static_cast<uint32_t>(history.size());
    const ph::string result = script::CallGlobalFor<ph::string>("ProcessConsoleCommand", this, line);
    if (!result.empty())
        Print(result);
    return true;
}

// Keys

bool Console::KeyDown(InputEvent* event)
{
    bool handled = false;
    switch (event->key) {
    case 8:
        if (!inputLine.empty())
            inputLine.pop_back();
        break;
    case 9:
        CompleteCommand();
        handled = true;
        break;
    case 13: {
        const ph::string line = TrimBlanks(inputLine);
        ProcessCommand(line);
        inputLine.clear();
        break;
    }
    case 38:
        RecallPrevious();
        handled = true;
        break;
    case 40:
        RecallNext();
        handled = true;
        break;
    case 86:
        if (event->flags & InputEvent::ControlFlag) {
            PasteClipboard();
            handled = true;
        }
        break;
    default:
        break;
    }
    if (handled)
        return true;
    if (!IsTypeable(event->chr))
        return false;
    inputLine += static_cast<char>(event->chr);
    return true;
}

bool Console::AcceptsKeyFocus()
{
    return true;
}

void Console::CompleteCommand()
{
    if (inputLine.empty())
        return;
    for (const ph::string& name : commandNames) {
        if (name.compare(0, inputLine.size(), inputLine) == 0 && name.size() >= inputLine.size()) {
            inputLine = name + " ";
            return;
        }
    }
}

void Console::PasteClipboard()
{
    ph::string text;
    if (platform::ReadClipboardText(text))
        inputLine += text;
}

void Console::RecallPrevious()
{
    if (historyPosition == 0)
        return;
    --historyPosition;
    if (historyPosition < history.size())
        inputLine = history[historyPosition];
}

void Console::RecallNext()
{
    ++historyPosition;
    if (historyPosition < history.size()) {
        inputLine = history[historyPosition];
        return;
    }
    historyPosition = static_cast<uint32_t>(history.size());
    inputLine.clear();
}

// Object part

void Console::Go()
{
    if (!IsPaused())
        return;
    SetPaused(false);
    inputLine.clear();
}

void Console::Render()
{
    ResourceCache* cache = ResourceCache::Current();
    pr::Font* found = cache ? cache->GetFont("SystemFont") : nullptr;
    if (!found)
        return;
    ph::Pointer<pr::Font> font(found);
    const float height = font->height;
    float width = kLayoutWidth;
    if (Application* app = Application::GetCurrent())
        width = static_cast<float>(app->GetRequestedWidth()) / app->GetScaleX();
    pr::DrawFilledRect(0, 0, width, height + 200, 0xAA00000F);

    const float savedScale = font->scale;
    const uint32_t savedColour = font->GetColor();
    font->scale = 0.5f;
    font->SetColor(0xFF00CC00);
    const float x = GetX() + 10, y = GetY() + 200;
    int n = 1;
    // A log line written while drawing must not change the list being walked.
    const std::deque<ph::string> lines = outputLines;
    for (const ph::string& line : lines) {
        font->DrawFormat(x, y - height * 0.5f * static_cast<float>(n), 0, "%s", line.c_str());
        ++n;
    }
    font->SetColor(0xFFFFFFFF);
    font->scale = 0.5f;
    font->DrawFormat(x, y, 0, "> %s_", inputLine.c_str());
    font->scale = savedScale;
    font->SetColor(savedColour);
}

// Waiting

void Console::BlockExecution()
{
    ph::string source = "?", line = "?";
    DescribeScriptCaller(source, line);
    Print("Script execution blocked at " + source + " line: " + line + ". Continue?");
    flags |= WaitingFlag;
    Show();
    Go();

    ph::Pointer<Console> self(this);
    Console* outerConsole = blockingConsole;
    ZEK_Callback outerSaved = savedFrameCallback;
    blockingConsole = this;
    CoreReference core;
    savedFrameCallback = core->System_GetCallback(Callback_Frame);
    core->System_SetCallback(Callback_Frame, &Console::NestedFrame);
    core->System_Start();
    // A window close (or a loop that could not start) ends the wait
    // without an answer: the saved callback goes back all the same.
    if (core->System_GetCallback(Callback_Frame) == &Console::NestedFrame)
        core->System_SetCallback(Callback_Frame, savedFrameCallback);
    flags &= ~WaitingFlag;
    blockingConsole = outerConsole;
    savedFrameCallback = outerSaved;
}

bool Console::NestedFrame()
{
    Console* console = blockingConsole;
    if (!console)
        return true;
    ph::AutoreleasePool pool;
    CoreReference core;
    const float dt = core->Clock_FrameDelta();
    console->DeliverQueuedKeys();
    console->Update(dt);
    const bool answered = !console->IsWaiting();
    if (answered) {
        core->System_SetCallback(Callback_Frame, savedFrameCallback);
        savedFrameCallback = nullptr;
    }
    return answered;
}

void Console::DeliverQueuedKeys()
{
    ZEK* core = ZEK_Impl::Instance();
    RunLoop* loop = RunLoop::Current();
    const ph::Vec2 scale = loop ? loop->GetRenderScale() : ph::Vec2(1, 1);
    RawInputEvent raw;
    // Keys after the answer stay unread: the wait is over.
    while (IsWaiting() && core->Input_PopEvent(&raw)) {
        InputEvent event = InputEvent::FromEngineEvent(raw, scale);
        if (event.type == InputEvent::KeyDown)
            KeyDown(&event);
        else if (event.type == InputEvent::KeyUp)
            KeyUp(&event);
    }
}

} // namespace wf
