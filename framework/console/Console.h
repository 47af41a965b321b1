#pragma once

#include "base/String.h"
#include "framework/tree/Element.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace wf {

// The developer console "MainConsole": the last output lines (every log
// line, every command result) above an input line. Enter hands the line to
// the script function ProcessConsoleCommand; Up and Down walk the history,
// Tab completes registered command names, Ctrl+V pastes the clipboard.
// Drawn in layout coordinates above everything (z 1000) while visible.
class Console : public Element {
public:
    // The one console, made on first use: paused, hidden, z 1000, with its
    // log appender on the root logger. Destroyed at program exit.
    static Console* GetMainConsole();
    // The console if it exists; never makes one.
    static Console* ExistingMainConsole();
    // Takes the appender off the root logger, then lets the console go.
    static void DestroyMainConsole();

    // Output
    // Adds the text, cut at each "\n", newest last; at most 25 lines stay.
    void Print(const ph::string& text);
    // Newest first.
    const std::deque<ph::string>& GetOutputLines() const { return outputLines; }

    // Commands
    // Adds a name for Tab completion (once); the command itself lives in
    // the script table ConsoleCommands.
    void RegisterCommand(const ph::string& name);
    // Handles one entered line; false when it was empty or, while waiting,
    // anything but "y".
    bool ProcessCommand(const ph::string& line);

    // Waiting
    // Prints where the calling script stopped, shows the console and runs a
    // nested frame loop until "y" is entered or the window closes. The
    // frame callback in force before is in force again afterwards.
    void BlockExecution();
    bool IsWaiting() const { return (flags & WaitingFlag) != 0; }
    // The frame callback of the nested loop.
    static bool NestedFrame();

    // Input line and history
    const ph::string& GetInputLine() const { return inputLine; }
    const std::vector<ph::string>& GetHistory() const { return history; }

    // Object and responder parts
    // Un-pausing also empties the input line.
    void Go() override;
    void Render() override;
    bool KeyDown(InputEvent* event) override;
    bool AcceptsKeyFocus() override;

    ~Console() override;

    // Output lines kept after each print.
    static constexpr std::size_t MaxOutputLines = 25;

private:
    enum : uint32_t {
        WaitingFlag = 1u << 0,
    };

    Console();
    // Tab: the first registered name starting with the whole input line.
    void CompleteCommand();
    void PasteClipboard();
    void RecallPrevious();
    void RecallNext();
    // Hands the converted events of the nested frame's queue to KeyDown.
    void DeliverQueuedKeys();

    uint32_t flags = 0;
    ph::string inputLine;
    // Oldest first.
    std::vector<ph::string> history;
    // Newest first.
    std::deque<ph::string> outputLines;
    std::vector<ph::string> commandNames;
    // Equals the history size when no entry is recalled.
    uint32_t historyPosition = 0;
};

} // namespace wf
