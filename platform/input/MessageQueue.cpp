/*
 * Feeds the window procedures from three sources: messages posted by the program, a close request
 * raised by a signal, and SDL events. Peek hands out what is queued and calls Pump only when the
 * queue is empty; Pump gathers all waiting SDL events but translates just enough of them to yield
 * a message. Dispatch then sends a message taken this way to its window.
 */
#include "platform/input/MessageQueue.h"

#include <SDL.h>

#include <csignal>
#include <deque>
#include <vector>

#include "base/AutoreleasePool.h"
#include "platform/input/EventTranslation.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

volatile std::sig_atomic_t closeSignalled = 0;

// Runs inside a signal handler, where little more than setting such a flag is allowed; Pump does
// the real work later.
void OnCloseSignal(int)
{
    closeSignalled = 1;
}

// Events fetched from SDL but not yet translated; they are kept from one Pump to the next.
std::deque<SDL_Event>& PendingEvents()
{
    static std::deque<SDL_Event> events;
    return events;
}

bool LookUpWindow(uint32_t windowId, WindowMapping& mapping)
{
    Window* window = Window::FromId(windowId);
    if (!window)
        return false;
    mapping = window->GetMapping();
    return true;
}

} // namespace

void InstallCloseSignals()
{
    std::signal(SIGINT, OnCloseSignal);
    std::signal(SIGTERM, OnCloseSignal);
    // A closed terminal ends the game like a close request, not at once.
    std::signal(SIGHUP, OnCloseSignal);
}

MessageQueue& MessageQueue::Current()
{
    static MessageQueue queue;
    return queue;
}

void MessageQueue::Post(const Message& message)
{
    messages.push_back(message);
}

void MessageQueue::Pump()
{
    if (closeSignalled) {
        // Cleared before the window is looked up, so a signal that finds no main window is
        // dropped.
        closeSignalled = 0;
        if (Window* main = Window::FromId(0)) {
            Message close;
            close.window = main;
            close.message = WM_SYSCOMMAND;
            close.wParam = SC_CLOSE;
            messages.push_back(close);
        }
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    std::deque<SDL_Event>& pending = PendingEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        pending.push_back(event);
    // One event at a time (a key-down with the text it typed), so the
    // key-state table matches the message being handled.
    while (messages.empty() && !pending.empty()) {
        std::vector<SDL_Event> slice { pending.front() };
        pending.pop_front();
        if (slice[0].type == SDL_KEYDOWN && !pending.empty() && pending.front().type == SDL_TEXTINPUT) {
            slice.push_back(pending.front());
            pending.pop_front();
        }
        for (const Message& message : TranslateEvents(slice, KeyStateTable::Current(), LookUpWindow))
            messages.push_back(message);
    }
}

bool MessageQueue::Peek(Message& message)
{
    if (messages.empty())
        Pump();
    // Quit comes last, after queued messages and SDL events have run out, and the request is not
    // used up.
    if (messages.empty()) {
        if (!quitRequested)
            return false;
        message = Message();
        message.message = WM_QUIT;
        message.wParam = static_cast<uintptr_t>(exitCode);
        return true;
    }
    message = messages.front();
    messages.pop_front();
    return true;
}

intptr_t MessageQueue::Dispatch(const Message& message)
{
    // The WM_QUIT made by Peek has no window and ends here with 0.
    if (!message.window || message.window->IsDestroyed())
        return 0;
    ph::AutoreleasePool pool;
    // Put back afterwards, because a window procedure may dispatch further messages before it
    // returns.
    int32_t saved = dispatchedCharacter;
    dispatchedCharacter = message.character;
    intptr_t result = message.window->Send(message.message, message.wParam, message.lParam);
    dispatchedCharacter = saved;
    return result;
}

void MessageQueue::PostQuit(int32_t code)
{
    quitRequested = true;
    exitCode = code;
}

void MessageQueue::CancelQuit()
{
    quitRequested = false;
    exitCode = 0;
}

// Key states and a close signal not yet pumped are left as they are.
void MessageQueue::Reset()
{
    messages.clear();
    PendingEvents().clear();
    quitRequested = false;
    exitCode = 0;
}

intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t)
{
    if (!window)
        return 0;
    switch (message) {
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<uintptr_t>(VK_F4))
            window->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off, as Windows keeps them for its own use: 0xF062 still
        // closes.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            window->Send(WM_CLOSE);
        else if ((wParam & 0xFFF0) == SC_MINIMIZE)
            window->Minimize();
        return 0;
    case WM_CLOSE:
        window->Destroy();
        return 0;
    default:
        return 0;
    }
}

} // namespace platform
