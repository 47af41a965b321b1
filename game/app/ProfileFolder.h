#pragma once

#include "base/String.h"

#include <vector>

namespace ph {
class IInputStream;
class IOutputStream;
} // namespace ph

// The profiles of a save folder: which names are profiles, and the streams
// that write and read them. Names are relative to the folder; "\\"
// separates folders like "/". Refused, with "profile name refused: NAME":
// no name, an absolute name, a drive, a NUL, "..", a trailing separator,
// the unfinished-save form, and names that land on the engine's own files
// ("app.ini", "Log.log", "memory.dmpN.zip" of the folder) or on the game's
// (its data folder, executable, "play.url", the link files).
class ProfileFolder {
public:
    // The save folder ends in a separator; the game folder may be empty.
    ProfileFolder(const ph::string& saveFolder, const ph::string& gameFolder);
    // The current application's save folder and the file system's data root.
    static ProfileFolder OfApplication();

    // The profile's path, or false (logged) for a refused name.
    bool PathOf(const ph::string& name, ph::string& path) const;
    // A new writer that appends the checksum when released; for a refused
    // name or a file that cannot be made (logged) it writes nothing.
    ph::IOutputStream* OpenForWrite(const ph::string& name) const;
    // A new reader; null (logged) for a refused name or a missing file.
    ph::IInputStream* OpenForRead(const ph::string& name) const;
    // Deletes the profile; a missing one is no error, a read-only one stays (logged).
    void Remove(const ph::string& name) const;

private:
    // parts: the name split by SplitName; path: the profile file it names.
    bool LandsOnOwnFile(const std::vector<ph::string>& parts, const ph::string& path) const;

    ph::string saveFolder;
    ph::string gameFolder;
};
