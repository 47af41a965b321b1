/*
 * Maps Windows-style names onto a case-sensitive disk and does the file work on the result.
 * ResolvePath is the centre: functions that take a caller's path pass it through there before
 * touching the file, and it reads the disk anew on each call, as nothing is cached. A save takes
 * two calls: CreateFileBeside hands out a temporary file next to the target, the caller writes it,
 * and FinishFileBeside renames it over the target or deletes it. RemoveUnfinishedFiles knows
 * leftovers only by the shape of their names, so that test and the pattern in CreateFileBeside
 * must change together.
 */
#include "platform/files/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Independent of the locale: bytes outside A-Z pass unchanged, so accented UTF-8 letters must
// match exactly.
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
    // Both names must end together: "data" against "data1" stops at i = 4 while b.size() is 5, so
    // a prefix is no match.
    return a[i] == 0 && i == b.size();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case; the
// smallest such name when there are several, so the choice is stable.
bool FindNoCase(const std::string& folder, const std::string& name, std::string* found)
{
    // The folder is empty while a relative path has no component yet; that means the current
    // directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (dirent* entry = ::readdir(dir)) {
        if (!SameNoCase(entry->d_name, name))
            continue;
        // readdir gives no useful order, so the smaller name is kept: of "Readme" and "README" the
        // latter wins, 'E' sorting before 'e'.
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
    // Searched in the whole mode, so "r+b" and "rb+" mean the same.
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
    // Tests the descriptor, not the path, so the file checked is the file used. This function owns
    // fd from here and closes it on failure.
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
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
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
    // An exact match needs no folder scan. Returning the empty path here also lets normal[0] and
    // normal.back() be read below.
    if (normal.empty() || Exists(normal))
        return normal;

    std::string result;
    if (normal[0] == '/')
        result = "/";
    bool matching = true;
    size_t start = 0;
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string component = normal.substr(start, end - start);
        start = end + 1;
        // Empty components come from a leading, trailing or doubled slash; skipping them turns
        // "a//b" into "a/b".
        if (component.empty())
            continue;
        if (!result.empty() && result.back() != '/')
            result += '/';
        const std::string candidate = result + component;
        std::string found;
        // With only data/maps on disk, "Data/Maps/X.dat" grows as "data", then "data/maps"; X.dat
        // matches nothing, so it is appended as given and matching ends.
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
    // The loop drops a trailing slash. It is restored so that CreateFileBeside still sees a
    // folder, with an empty name, and refuses it.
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

FILE* CreateFileBeside(const std::string& target, std::string* createdPath)
{
    const std::string resolved = ResolvePath(target);
    const size_t slash = resolved.rfind('/');
    // The slash stays with the folder: "save/a.dat" splits into "save/" and "a.dat", and a bare
    // name leaves the folder empty.
    const std::string folder = slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    struct stat old;
    const bool exists = ::stat(resolved.c_str(), &old) == 0;
    if (name.empty() || (exists && !S_ISREG(old.st_mode)))
        return nullptr;
    // mkostemp overwrites the six X in place, giving a name like "save/.a.dat.k3Qz9B". Staying in
    // the target's folder lets a plain rename replace the target later.
    std::string pattern = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // mkostemp makes the file private; give it the mode a plain create would.
    ::fchmod(fd, exists ? (old.st_mode & 07777) : CreationMode());
    FILE* file = ::fdopen(fd, "w+b");
    // The caller has not learned the name yet, so the file must be removed here.
    if (!file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    if (createdPath)
        *createdPath = pattern;
    return file;
}

bool FinishFileBeside(FILE* file, const std::string& createdPath, const std::string& target, bool keep)
{
    if (!file)
        return false;
    // fflush empties the stdio buffer and fsync then writes the data to disk, both before the
    // rename gives the file its final name.
    bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // fclose stands first so that it runs even when ok is already false; swapped, a failed flush
    // would leave the stream open.
    ok = std::fclose(file) == 0 && ok;
    if (keep && ok && ::rename(createdPath.c_str(), ResolvePath(target).c_str()) == 0)
        return true;
    ::unlink(createdPath.c_str());
    return false;
}

namespace {

// "." + name + "." + six characters of mkostemp's alphabet.
bool IsUnfinishedFileName(const std::string& name)
{
    // Nine is "." plus one character plus "." plus six. In ".a.dat.k3Qz9B", 13 long, the second
    // dot tested is at index 6.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.')
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

void RemoveUnfinishedFiles(const std::string& folder, int depth)
{
    // Depth 0 cleans the folder itself; its subfolders are then called with -1 and return here.
    if (folder.empty() || depth < 0)
        return;
    const std::string resolved = ResolvePath(folder);
    DIR* dir = ::opendir(resolved.c_str());
    if (!dir)
        return;
    const std::string base = resolved.back() == '/' ? resolved : resolved + "/";
    // Subfolders are visited after closedir, so the recursion holds one directory stream open at a
    // time.
    std::vector<std::string> subfolders;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // lstat does not follow links, so a linked folder is not entered and cannot lead the walk
        // in circles.
        if (::lstat((base + name).c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) && IsUnfinishedFileName(name))
            ::unlink((base + name).c_str());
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

bool RemoveFile(const std::string& path)
{
    if (!IsRegularFile(path))
        return false;
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

std::string ExecutableFolder()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink cuts long results without notice and adds no terminator. A full buffer may
        // therefore be a cut path: 256 bytes of 256 means trying again with 512.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
