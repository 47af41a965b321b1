#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Window;

// Desktop services on Linux, in their safe forms: links through xdg-open,
// programs from the executable's folder, copies that never write through a
// symlink, desktop settings kept in the registry stand-in only. Folders
// passed in end in "/"; file names use "/" or "\\".

// Rules
// True for "http:", "https:" and "mailto:" addresses (scheme without case)
// that hold no control character.
bool IsOpenableAddress(const std::string& address);
// The argument text split at blanks and tabs; empty parts dropped.
std::vector<std::string> SplitArguments(const std::string& text);
// True for a relative name with no ".." part.
bool IsProgramNameInside(const std::string& name);
// The part after the last "/" or "\\"; empty when the name ends in one.
std::string LastNamePart(const std::string& file);

// Operations
// Opens the address with xdg-open (one argument, not waited for); false
// when the address is refused or xdg-open cannot start.
bool OpenAddress(const std::string& address);
// Runs folder + program with the split arguments and calls whileRunning
// (about every 10 ms) until it ends. False when the name is refused or the
// program cannot start.
bool RunProgram(const std::string& folder, const std::string& program, const std::string& argumentText,
    const std::function<void()>& whileRunning);
// Copies a regular file at or below the folder to targetFolder + "/" + its
// last name part. Refused when the source leaves the folder, the target is
// a symlink, or (with failIfExists) the target exists.
bool CopyFileBelow(
    const std::string& folder, const std::string& file, const std::string& targetFolder, bool failIfExists);
// Copies a regular file; a replaced target is swapped in whole; a symlink
// target is refused.
bool CopyRegularFile(const std::string& source, const std::string& target, bool failIfExists);
// Records the screen saver (the executable's path with the extension "scr",
// when that file exists) or removes it.
void SetScreenSaver(bool on);
// Records folder + file as a stretched, untiled wallpaper.
void SetWallpaper(const std::string& folder, const std::string& file);

// Windows
// Brings a minimised window back.
void RestoreWindow(Window* window);

// The full path of the running executable; empty when unknown.
std::string ExecutablePath();

} // namespace platform
