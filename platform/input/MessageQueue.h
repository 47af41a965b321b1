#pragma once

#include <cstdint>
#include <deque>

#include "platform/input/Messages.h"

namespace platform {

// The message queue of the window thread: pending SDL events are
// translated and queued behind posted messages. Quit is sticky: once
// asked for, every later peek gives WM_QUIT again.
class MessageQueue {
public:
    static MessageQueue& Current();

    // Queues a message behind the pending ones.
    void Post(const Message& message);
    // Takes the next message, pumping SDL first; false when none is pending.
    bool Peek(Message& message);
    // Calls the message's window procedure inside an autorelease pool, with
    // the typed character visible to the ToAscii stand-in.
    intptr_t Dispatch(const Message& message);

    // PostQuitMessage stand-in.
    void PostQuit(int32_t exitCode);
    bool IsQuitRequested() const { return quitRequested; }
    int32_t GetExitCode() const { return exitCode; }
    // Withdraws a posted quit; queued messages stay.
    void CancelQuit();
    // Forgets a quit (tests, a new run).
    void Reset();

    // The character of the key message being dispatched (0 outside one).
    int32_t GetDispatchedCharacter() const { return dispatchedCharacter; }

private:
    void Pump();

    std::deque<Message> messages;
    bool quitRequested = false;
    int32_t exitCode = 0;
    int32_t dispatchedCharacter = 0;
};

// DefWindowProc stand-in: Alt+F4 -> SC_CLOSE -> WM_CLOSE -> the window is
// destroyed; SC_MINIMIZE minimises; everything else gives 0.
intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Turns SIGINT, SIGTERM and SIGHUP into a close request of the main window.
void InstallCloseSignals();

} // namespace platform
