#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace main_tests {

// A game folder: the executable copied beside its data, so the folder is the
// data root; the per-user folder goes below it too.
class GameFolder {
public:
    static const char* const title;

    GameFolder();

    const std::string& Path() const { return dir.Path(); }
    void Write(const std::string& relative, const std::string& bytes) const { dir.Write(relative, bytes); }
    // The per-user folder (colons of the title become blanks), ending in "/".
    std::string UserFolder() const { return dir.Path() + "home/Brellmak/Fixture  Game/"; }
    std::string LogPath() const { return UserFolder() + "Log.log"; }
    std::string Log() const { return testing_support::TempDir::Read(LogPath()); }
    // Names of the crash archives in the game folder.
    std::vector<std::string> CrashArchives() const;

    // Starts the executable with the folder as current directory.
    pid_t Start(const std::string& executable, const std::vector<std::string>& arguments) const;
    // Waits up to the timeout; kills the game and fails when it hangs.
    static int Wait(pid_t pid, int seconds = 40);
    int Run(const std::vector<std::string>& arguments = {}) const { return Wait(Start(Path() + "kestin", arguments)); }

    // The SDL video driver the game is started with.
    std::string videoDriver = "offscreen";
    // The name the game is started by (argv[0]); the executable's path when empty.
    std::string startedAs;
    // $PATH of the game; inherited when empty.
    std::string searchPath;

private:
    testing_support::TempDir dir;
};

// Polls the game's log until it holds the text.
bool WaitForLog(const GameFolder& game, const std::string& text);

} // namespace main_tests
