#pragma once

#include <cstdio>
#include <string>

// Windows file-name rules on Linux: "\\" is a separator, a name that does not
// exist exactly is matched case-insensitively component by component, and only
// regular files count as files. Every file the engine opens goes through here.
namespace platform {

// Opening
// Opens a file with a C stdio mode ("rb", "w+b", ...). Null when the name
// does not resolve to a regular file (for reading) or cannot be created.
FILE* OpenFile(const std::string& path, const char* mode);
// Reads the whole regular file; false (text empty) when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& text);
// Creates a new empty file in the folder of the target, opened "w+b" and
// locked (flock) while open, for a save that replaces the target when it is
// finished. Its name has the unfinished form below. Null on failure, or when
// the target exists and MayReplaceFile refuses it.
FILE* CreateFileBeside(const std::string& target, std::string* createdPath);
// True while the file from CreateFileBeside is still at createdPath.
bool FileBesideIsThere(FILE* file, const std::string& createdPath);
// Flushes to disk and closes a file from CreateFileBeside; when keep is true
// and all went well it replaces the target, else it is deleted. True when
// the target was replaced. With keptPath, a complete file that could not
// replace the target is kept beside it as NAME.unsaved-XXXXXX instead (its
// path stored, empty when even that failed).
bool FinishFileBeside(
    FILE* file, const std::string& createdPath, const std::string& target, bool keep, std::string* keptPath = nullptr);
// Deletes the files CreateFileBeside made for saves that never finished (a
// killed process): only regular files of the user with the unfinished form
// that no live writer holds, in the folder and its subfolders down to depth.
void RemoveUnfinishedFiles(const std::string& folder, int depth);
// The unfinished form: "." + a name + ".~" + six letters or digits.
bool IsUnfinishedFileName(const std::string& name);
// True when the path names nothing, or a regular file the user may write.
// A file without any write permission bit is read-only, also for root.
bool MayReplaceFile(const std::string& path);

// Names
// The name on disk the path refers to: "\\" read as "/", each component that
// is missing exactly taken from a case-insensitive match. Components that
// match nothing are kept as given.
std::string ResolvePath(const std::string& path);
// True when the path resolves to a regular file.
bool IsRegularFile(const std::string& path);
// The absolute path with every link followed, as given (no case matching);
// empty when it names nothing.
std::string RealPath(const std::string& path);

// Changes
// Deletes the regular file the path resolves to; false when there is none.
bool RemoveFile(const std::string& path);

// The executable's folder
// The folder of the path the program was started by, ending in "/":
// started's own folder when it holds a "/", else the first folder of the
// ":"-separated search list holding an executable of that name; relative
// folders are taken from the current folder. Symbolic links are kept, not
// resolved. Empty when neither gives one.
std::string StartedFolder(const std::string& started, const std::string& searchList, const std::string& current);
// Remembers the folder the program was started from (argv[0], $PATH and the
// current folder of this moment); call it first thing in main.
void RecordStartedPath(const char* started);
// The recorded started folder, else the folder of /proc/self/exe; ends in
// "/"; empty when unknown.
std::string ExecutableFolder();

} // namespace platform
