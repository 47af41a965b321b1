#pragma once

#include "base/String.h"

#include <cstdint>

// The developer switches of the command line.
struct EntrySwitches {
    bool waitForDebugger = false;
    // Seconds to wait for a debugger; 20 when "-waitDebugger" has no value.
    int32_t waitCount = 20;
    bool noLogo = false;
    // Empty unless "-loadLevel" was followed by a token.
    ph::string levelName;
};

// argv[1..] joined with single blanks, the command-line text of the process.
ph::string JoinCommandLine(int argc, const char* const* argv);
// Reads "-waitDebugger" [seconds], "-noLogo" and "-loadLevel" <name> from
// tokens cut at blanks; a value token is tested as a switch too.
EntrySwitches ParseEntrySwitches(const ph::string& commandLine);
