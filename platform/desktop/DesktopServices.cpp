#include "platform/desktop/DesktopServices.h"

#include <SDL.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/DesktopRegistry.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/files/FileNames.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

std::string WithSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool IsInside(const std::string& folder, const std::string& path)
{
    std::string base = RealPath(folder);
    const std::string real = RealPath(path);
    if (base.empty() || real.empty())
        return false;
    if (base.back() != '/')
        base += '/';
    return real.compare(0, base.size(), base) == 0;
}

bool CopyBytes(int from, FILE* to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (std::fwrite(buffer, 1, static_cast<size_t>(got), to) != static_cast<size_t>(got))
            return false;
    }
}

} // namespace

bool IsOpenableAddress(const std::string& address)
{
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7F)
            return false;
    for (const char* scheme : { "http:", "https:", "mailto:" })
        if (::strncasecmp(address.c_str(), scheme, std::char_traits<char>::length(scheme)) == 0)
            return true;
    return false;
}

std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while ((start = text.find_first_not_of(" \t", start)) != std::string::npos) {
        const size_t end = text.find_first_of(" \t", start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end;
    }
    return parts;
}

bool IsProgramNameInside(const std::string& name)
{
    const std::string path = WithSlashes(name);
    if (path.empty() || path[0] == '/')
        return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        if (path.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return false;
        if (slash == std::string::npos)
            return path.back() != '/';
        start = slash + 1;
    }
}

std::string LastNamePart(const std::string& file)
{
    const std::string path = WithSlashes(file);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool OpenAddress(const std::string& address)
{
    if (!IsOpenableAddress(address))
        return false;
    ProcessLauncher& launcher = CurrentProcessLauncher();
    const int64_t id = launcher.Start("xdg-open", { "xdg-open", address });
    if (id == 0)
        return false;
    launcher.Detach(id);
    return true;
}

bool RunProgram(const std::string& folder, const std::string& program, const std::string& argumentText,
    const std::function<void()>& whileRunning)
{
    if (!IsProgramNameInside(program))
        return false;
    const std::string path = ResolvePath(folder + WithSlashes(program));
    if (!IsRegularFile(path) || !IsInside(folder, path))
        return false;
    std::vector<std::string> arguments = SplitArguments(argumentText);
    // The text is the whole command line, as the program would receive it.
    if (arguments.empty())
        arguments.push_back(path);
    ProcessLauncher& launcher = CurrentProcessLauncher();
    const int64_t id = launcher.Start(path, arguments);
    if (id == 0)
        return false;
    while (launcher.IsRunning(id)) {
        if (whileRunning)
            whileRunning();
        ::usleep(10000);
    }
    return true;
}

bool CopyRegularFile(const std::string& source, const std::string& target, bool failIfExists)
{
    const std::string from = ResolvePath(source);
    if (!IsRegularFile(from))
        return false;
    struct stat old;
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && (failIfExists || !S_ISREG(old.st_mode)))
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    bool ok = false;
    if (failIfExists) {
        // O_EXCL never follows a symlink that appeared meanwhile.
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        FILE* file = out < 0 ? nullptr : ::fdopen(out, "wb");
        if (file) {
            ok = CopyBytes(in, file) && std::fflush(file) == 0 && ::fsync(out) == 0;
            ok = std::fclose(file) == 0 && ok;
            if (!ok)
                ::unlink(target.c_str());
        } else if (out >= 0) {
            ::close(out);
        }
    } else {
        // Renaming over the target replaces the name itself, never what a link points at.
        std::string created;
        FILE* file = CreateFileBeside(target, &created);
        if (file)
            ok = FinishFileBeside(file, created, target, CopyBytes(in, file));
    }
    ::close(in);
    return ok;
}

bool CopyFileBelow(
    const std::string& folder, const std::string& file, const std::string& targetFolder, bool failIfExists)
{
    const std::string name = LastNamePart(file);
    if (name.empty() || name == "." || name == ".." || targetFolder.empty())
        return false;
    const std::string source = ResolvePath(folder + WithSlashes(file));
    if (!IsRegularFile(source) || !IsInside(folder, source))
        return false;
    return CopyRegularFile(source, targetFolder + "/" + name, failIfExists);
}

void SetScreenSaver(bool on)
{
    if (!on) {
        DeleteDesktopValue("SCRNSAVE.EXE");
        return;
    }
    std::string path = ExecutablePath();
    if (path.empty())
        return;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > path.rfind('/'))
        path.resize(dot);
    path += ".scr";
    // Without the screen-saver copy beside the executable nothing is recorded.
    if (IsRegularFile(path))
        SetDesktopValue("SCRNSAVE.EXE", path);
}

void SetWallpaper(const std::string& folder, const std::string& file)
{
    SetDesktopValue("WallpaperStyle", "2");
    SetDesktopValue("TileWallpaper", "0");
    SetDesktopValue("Wallpaper", folder + WithSlashes(file));
}

void RestoreWindow(Window* window)
{
    if (window && window->GetSdlWindow())
        SDL_RestoreWindow(window->GetSdlWindow());
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

} // namespace platform
