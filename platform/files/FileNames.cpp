/*
 * Finds, opens, replaces and sweeps files whose names may use "\\" or the wrong letter case.
 * ResolvePath maps such a name to a path on disk, and the functions that open, replace or remove
 * files go through it. Replacing takes two calls: CreateFileBeside gives a locked temporary file
 * in the target's folder, and FinishFileBeside renames it over the target or discards it.
 * RemoveUnfinishedFiles relies on that lock to tell a file still being written from a leftover.
 * RecordStartedPath stores a folder that ExecutableFolder prefers from then on.
 */
#include "platform/files/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Independent of the locale; bytes outside ASCII are compared unchanged.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(const char* a, const std::string& b)
{
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    // Both must end together, so "Data" doesn't match "Data1".
    return a[i] == 0 && i == b.size();
}

bool Exists(const std::string& path)
{
    // stat follows links, so a dangling symlink counts as missing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case; the
// smallest such name when there are several, so the choice is stable.
bool FindNoCase(const std::string& folder, const std::string& name, std::string* found)
{
    // ResolvePath passes an empty folder for the first part of a relative path.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (dirent* entry = ::readdir(dir)) {
        if (!SameNoCase(entry->d_name, name))
            continue;
        // readdir has no fixed order. Of "Save" and "SAVE" the latter wins, as capitals sort
        // first.
        if (!any || *found > entry->d_name) {
            *found = entry->d_name;
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

// Maps an fopen mode onto open(2) flags; false for a mode we do not know.
bool FlagsForMode(const char* mode, int* flags)
{
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        *flags = plus ? O_RDWR : O_RDONLY;
        return true;
    case 'w':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        return true;
    case 'a':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        return true;
    default:
        return false;
    }
}

// Wraps an open descriptor in a stdio stream when it is a regular file.
FILE* StreamForRegularFile(int fd, const char* mode)
{
    struct stat st;
    // Asks the descriptor, not the path, so the file checked is the one that was opened. The
    // descriptor belongs to this function: it is closed on failure and otherwise owned by the
    // stream.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Opened non-blocking so a FIFO never hangs us; a file does not need it.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

mode_t CreationMode()
{
    // umask reports the old mask only while setting a new one, so it is put back at once. A mask
    // of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string ResolvePath(const std::string& path)
{
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\')
            c = '/';
    // An exact match needs no folder reads and wins over names in another case.
    if (normal.empty() || Exists(normal))
        return normal;

    std::string result;
    if (normal[0] == '/')
        result = "/";
    // True while every part so far was found. After the first missing part the rest is added as
    // given, which lets a caller name a file that is yet to be created.
    bool matching = true;
    size_t start = 0;
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string component = normal.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        if (!result.empty() && result.back() != '/')
            result += '/';
        const std::string candidate = result + component;
        std::string found;
        // An existing "data/maps" turns "Data\\MAPS\\new.txt" into "data/maps/new.txt": two parts
        // are matched and the last one is kept.
        if (matching && component != "." && component != ".." && !Exists(candidate)
            && FindNoCase(result, component, &found)) {
            result += found;
        } else {
            // Once a component is missing nothing below it can exist.
            if (matching && !Exists(candidate))
                matching = false;
            result = candidate;
        }
    }
    // The loop drops empty parts, and with them the final "/" that marks a folder.
    if (normal.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

FILE* OpenFile(const std::string& path, const char* mode)
{
    int flags = 0;
    if (path.empty() || !mode || !FlagsForMode(mode, &flags))
        return nullptr;
    const std::string resolved = ResolvePath(path);
    const int fd = ::open(resolved.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    return StreamForRegularFile(fd, mode);
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    // Cleared first, so the caller's old text is gone even when the open fails.
    text.clear();
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    return true;
}

namespace {

// Long names are cut so the temporary name stays within NAME_MAX.
std::string ShortStem(const std::string& name)
{
    // 200 bytes plus "." and ".~XXXXXX" make 209, and with ".unsaved-XXXXXX" 215, both below the
    // 255 of NAME_MAX.
    return name.substr(0, 200);
}

bool SameFile(int fd, const std::string& path)
{
    struct stat open, named;
    // Device and inode together identify a file. A link count of zero means it was deleted while
    // open, and lstat keeps a symlink put at that name from passing as the file.
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A new locked file of the unfinished form; -1 on failure. A sweep may take
// a new file between its creation and the lock: then another name is tried.
int CreateLockedFile(const std::string& folder, const std::string& name, std::string* created)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = folder + "." + ShortStem(name) + ".~XXXXXX";
        // mkostemp writes the chosen name into pattern, so the string holds a real path only after
        // this call.
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // The lock alone isn't enough: a sweep may have deleted the file just before, and the lock
        // would then be on a file without a name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, pattern)) {
            *created = pattern;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

bool CopyFromStart(int from, int to)
{
    char chunk[8192];
    off_t at = 0;
    for (;;) {
        // pread uses its own offset, so it doesn't matter where writing left the descriptor.
        const ssize_t got = ::pread(from, chunk, sizeof(chunk), at);
        if (got < 0)
            return false;
        // End of the source; the copy counts only once it has been synced.
        if (got == 0)
            return ::fsync(to) == 0;
        for (ssize_t done = 0; done < got;) {
            // write may take fewer bytes than asked, so the rest is offered again.
            const ssize_t put = ::write(to, chunk + done, static_cast<size_t>(got - done));
            if (put <= 0)
                return false;
            done += put;
        }
        at += got;
    }
}

// Keeps a finished file that could not take the target's place as
// NAME.unsaved-XXXXXX beside the target: moved there when it is still at
// its own name, else copied from the open descriptor. Empty on failure.
std::string KeepBeside(int fd, const std::string& createdPath, const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string kept = folder + ShortStem(name) + ".unsaved-XXXXXX";
    // Creates an empty file to reserve a unique name; the rename below replaces it, or the copy
    // fills it.
    const int out = ::mkostemp(kept.data(), O_CLOEXEC);
    if (out < 0)
        return std::string();
    struct stat st;
    // Matters only for the copy, since a renamed file brings its own mode.
    if (::fstat(fd, &st) == 0)
        ::fchmod(out, st.st_mode & 07777);
    bool ok = false;
    if (SameFile(fd, createdPath) && ::rename(createdPath.c_str(), kept.c_str()) == 0)
        ok = true;
    else
        ok = CopyFromStart(fd, out);
    ::close(out);
    if (!ok) {
        ::unlink(kept.c_str());
        return std::string();
    }
    return kept;
}

bool MayReplaceResolved(const std::string& resolved)
{
    struct stat st;
    // A missing target may be created. Any other error means its state is unknown, so the answer
    // is no.
    if (::stat(resolved.c_str(), &st) != 0)
        return errno == ENOENT;
    // The mode bits are tested as well because root passes the access check even on a file marked
    // read-only.
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0
        && ::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool MayReplaceFile(const std::string& path)
{
    return MayReplaceResolved(ResolvePath(path));
}

FILE* CreateFileBeside(const std::string& target, std::string* createdPath)
{
    const std::string resolved = ResolvePath(target);
    const size_t slash = resolved.rfind('/');
    // Keeps its "/", or stays empty for a bare name. Being in the same folder keeps the rename
    // within one file system.
    const std::string folder = slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    struct stat old;
    const bool exists = ::stat(resolved.c_str(), &old) == 0;
    // The rights of the target count, not those of its folder.
    if (name.empty() || !MayReplaceResolved(resolved))
        return nullptr;
    std::string pattern;
    const int fd = CreateLockedFile(folder, name, &pattern);
    if (fd < 0)
        return nullptr;
    // mkostemp makes the file private; give it the mode a plain create would.
    ::fchmod(fd, exists ? (old.st_mode & 07777) : CreationMode());
    FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    // FinishFileBeside needs this name together with the stream, which the caller now owns.
    if (createdPath)
        *createdPath = pattern;
    return file;
}

bool FileBesideIsThere(FILE* file, const std::string& createdPath)
{
    return file && SameFile(::fileno(file), createdPath);
}

bool FinishFileBeside(
    FILE* file, const std::string& createdPath, const std::string& target, bool keep, std::string* keptPath)
{
    if (keptPath)
        keptPath->clear();
    if (!file)
        return false;
    const int fd = ::fileno(file);
    // Synced before the rename, so that after a crash the target's name doesn't lead to data that
    // never reached the disk.
    bool ok = std::fflush(file) == 0 && ::fsync(fd) == 0;
    // Renamed while still locked, so no sweep takes it first.
    bool replaced = false;
    if (keep && ok) {
        const std::string resolved = ResolvePath(target);
        replaced = FileBesideIsThere(file, createdPath) && ::rename(createdPath.c_str(), resolved.c_str()) == 0;
        // Only complete data whose rename failed is kept, and only when the caller asked for the
        // path.
        if (!replaced && keptPath)
            *keptPath = KeepBeside(fd, createdPath, resolved);
    }
    // Covers a discarded file as well as a failed flush or rename. The check spares a file that
    // someone else has put at that name, and finds nothing when KeepBeside has moved ours away.
    if (!replaced && SameFile(fd, createdPath))
        ::unlink(createdPath.c_str());
    // Closing releases the lock, so it comes after the temporary name has been dealt with.
    const bool closed = std::fclose(file) == 0;
    return replaced && closed;
}

bool IsUnfinishedFileName(const std::string& name)
{
    // The shortest form is ".", one character of the name and the 8 of ".~XXXXXX", as in
    // ".a.~Ab12Z9". It must stay in step with the pattern in CreateLockedFile.
    if (name.size() < 10 || name[0] != '.' || name.compare(name.size() - 8, 2, ".~") != 0)
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

namespace {

// Deletes the file when it is ours and no live writer holds its lock.
void RemoveIfAbandoned(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    // The name is compared after the lock is taken, since a writer may have renamed its file in
    // between. Files of other users are left alone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && SameFile(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

void RemoveUnfinishedFiles(const std::string& folder, int depth)
{
    // A depth of 0 sweeps the folder alone, 1 its direct subfolders too; the recursion ends below
    // 0.
    if (folder.empty() || depth < 0)
        return;
    const std::string resolved = ResolvePath(folder);
    DIR* dir = ::opendir(resolved.c_str());
    if (!dir)
        return;
    const std::string base = resolved.back() == '/' ? resolved : resolved + "/";
    // Visited after closedir, so only one folder is open at a time however deep the tree goes.
    std::vector<std::string> subfolders;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // lstat doesn't follow links, so the sweep neither enters a linked folder nor runs in a
        // loop.
        if (::lstat((base + name).c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) && IsUnfinishedFileName(name))
            RemoveIfAbandoned(base + name);
        else if (S_ISDIR(st.st_mode))
            subfolders.push_back(base + name);
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders)
        RemoveUnfinishedFiles(sub, depth - 1);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string RealPath(const std::string& path)
{
    // Takes the name as given, without the case matching of ResolvePath; a path that doesn't exist
    // gives an empty result.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

bool RemoveFile(const std::string& path)
{
    if (!IsRegularFile(path))
        return false;
    // For a symlink to a regular file this removes the link, not the file behind it.
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

namespace {

std::string& RecordedFolder()
{
    // Built on first use, so it is ready whenever it is asked for.
    static std::string folder;
    return folder;
}

std::string CurrentFolder()
{
    char* path = ::getcwd(nullptr, 0);
    std::string folder = path ? path : "";
    std::free(path);
    return folder;
}

// The folder with "/" at its end, taken from the current one when relative,
// its "./" components dropped.
std::string AbsoluteFolder(std::string folder, const std::string& current)
{
    if (folder.empty() || folder[0] != '/') {
        if (current.empty() || current[0] != '/')
            return std::string();
        folder = current + "/" + folder;
    }
    if (folder.back() != '/')
        folder += '/';
    std::string clean;
    size_t at = 0;
    while (at < folder.size()) {
        size_t end = folder.find('/', at);
        const std::string part = folder.substr(at, end - at);
        // ".." is kept, because after a symlink it need not lead back to the part before it.
        // "/a/./b//../c" gives "/a/b/../c/".
        if (!part.empty() && part != ".")
            clean += "/" + part;
        at = end + 1;
    }
    return clean + "/";
}

} // namespace

std::string StartedFolder(const std::string& started, const std::string& searchList, const std::string& current)
{
    if (started.empty())
        return std::string();
    const size_t slash = started.rfind('/');
    // A name with a "/" is not searched for: "./bin/game" started in "/opt/x" gives "/opt/x/bin/".
    if (slash != std::string::npos)
        return AbsoluteFolder(started.substr(0, slash + 1), current);
    if (searchList.empty())
        return std::string();
    size_t at = 0;
    // Equality lets a final ":" count as an empty entry, so "/usr/bin:" also tries the current
    // folder.
    while (at <= searchList.size()) {
        size_t end = searchList.find(':', at);
        if (end == std::string::npos)
            end = searchList.size();
        // An empty entry is the current folder.
        const std::string entry = end > at ? searchList.substr(at, end - at) : ".";
        const std::string folder = AbsoluteFolder(entry, current);
        struct stat st;
        const std::string candidate = folder + started;
        if (!folder.empty() && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return folder;
        at = end + 1;
    }
    return std::string();
}

void RecordStartedPath(const char* started)
{
    const char* searchList = std::getenv("PATH");
    // Uses PATH and the current folder as they are now, so it must run before the program changes
    // either.
    RecordedFolder() = StartedFolder(started ? started : "", searchList ? searchList : "", CurrentFolder());
}

std::string ExecutableFolder()
{
    // Without a recorded folder, the kernel's link to the running program is used.
    if (!RecordedFolder().empty())
        return RecordedFolder();
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink cuts a long path without an error, so a full buffer may hold only part of it;
        // the buffer is doubled and read again.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
