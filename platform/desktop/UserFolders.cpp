/*
 * Works out per-user folders from the environment, with the home folder as the fallback, and
 * creates them on request. An empty string means "unknown" and is passed up through each step, so
 * callers test for it before adding a subfolder. The desktop and documents folders come from
 * user-dirs.dirs in the config folder when it lists them. Nothing is cached, so a changed variable
 * counts from the next call.
 */
#include "platform/desktop/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A relative HOME is ignored, and the user's password entry is asked instead.
    if (home && home[0] == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()))
        if (entry->pw_dir && entry->pw_dir[0] == '/')
            return entry->pw_dir;
    return std::string();
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character so that "/" itself survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An absolute folder from the variable, else home + fallback.
std::string BaseFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return WithoutTrailingSlash(value);
    const std::string home = HomeFolder();
    return home.empty() ? home : home + fallback;
}

// The folder user-dirs.dirs gives for the key ("$HOME/..." or absolute);
// empty when the file or the key is missing.
std::string UserDirectory(const std::string& key)
{
    const std::string config = ConfigHomeFolder();
    if (config.empty())
        return std::string();
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string home = HomeFolder();
    while (std::getline(file, line)) {
        // The key must start the line, so commented or indented lines don't match.
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With the home "/home/a", "$HOME/Files" becomes "/home/a/Files".
        if (value.compare(0, 5, "$HOME") == 0 && !home.empty())
            value = home + value.substr(5);
        // A value that isn't absolute is passed over, and a later line with the same key can still
        // serve.
        if (!value.empty() && value[0] == '/')
            return WithoutTrailingSlash(value);
    }
    return std::string();
}

} // namespace

std::string DataHomeFolder()
{
    return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string ConfigHomeFolder()
{
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string DesktopFolder()
{
    const std::string listed = UserDirectory("XDG_DESKTOP_DIR");
    if (!listed.empty())
        return listed;
    const std::string home = HomeFolder();
    return home.empty() ? home : home + "/Desktop";
}

std::string DocumentsFolder()
{
    const std::string listed = UserDirectory("XDG_DOCUMENTS_DIR");
    if (!listed.empty())
        return listed;
    const std::string home = HomeFolder();
    return home.empty() ? home : home + "/Documents";
}

bool CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Makes each parent in turn: "/a/b" creates "/a", then "/a/b". The search starts at 1 to skip
    // the root, and the last round, with slash at npos, takes the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    // EEXIST is also given for a plain file of that name, so only this check proves that a folder
    // is there.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string MakeFolderName(const std::string& title)
{
    std::string name = title;
    for (char& c : name)
        if (c == ':' || c == '/' || c == '\\')
            c = ' ';
    // Runs after the replacement: "..Game: One" becomes "Game  One" with two blanks. A title of
    // dots alone gives an empty name, which CreateUserFolder refuses.
    const size_t first = name.find_first_not_of('.');
    return first == std::string::npos ? std::string() : name.substr(first);
}

std::string CreateUserFolder(const std::string& maker, const std::string& product)
{
    const std::string base = DataHomeFolder();
    const std::string name = MakeFolderName(product);
    if (base.empty() || name.empty() || maker.empty())
        return std::string();
    const std::string folder = base + "/" + maker + "/" + name;
    return CreateFolders(folder) ? folder + "/" : std::string();
}

} // namespace platform
