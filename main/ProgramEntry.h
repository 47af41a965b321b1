#pragma once

// Runs the game from its command line and returns the process's exit code:
// 1 when "play.url" is missing or the application cannot start, else 0.
int RunProgramEntry(int argc, const char* const* argv);
