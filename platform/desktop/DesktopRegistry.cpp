#include "platform/desktop/DesktopRegistry.h"

#include <strings.h>

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/desktop/UserFolders.h"
#include "platform/files/FileNames.h"

namespace platform {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries ReadEntries(const std::string& path)
{
    Entries entries;
    std::string text;
    if (!ReadWholeFile(path, text))
        return entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

bool WriteEntries(const std::string& path, const Entries& entries)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || !CreateFolders(path.substr(0, slash)))
        return false;
    std::string created;
    FILE* file = CreateFileBeside(path, &created);
    if (!file)
        return false;
    bool ok = true;
    for (const auto& entry : entries) {
        const std::string line = entry.first + "=" + entry.second + "\n";
        ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    return FinishFileBeside(file, created, path, ok);
}

bool Storable(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

Entries::iterator FindEntry(Entries& entries, const std::string& name)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (::strcasecmp(it->first.c_str(), name.c_str()) == 0)
            return it;
    return entries.end();
}

} // namespace

std::string DesktopRegistryPath()
{
    const std::string config = ConfigHomeFolder();
    return config.empty() ? config : config + "/Brellmak/desktop-registry";
}

bool SetDesktopValue(const std::string& name, const std::string& value)
{
    const std::string path = DesktopRegistryPath();
    if (path.empty() || name.empty() || name.find('=') != std::string::npos || !Storable(name) || !Storable(value))
        return false;
    Entries entries = ReadEntries(path);
    auto it = FindEntry(entries, name);
    if (it != entries.end())
        it->second = value;
    else
        entries.emplace_back(name, value);
    return WriteEntries(path, entries);
}

bool DeleteDesktopValue(const std::string& name)
{
    const std::string path = DesktopRegistryPath();
    if (path.empty())
        return false;
    Entries entries = ReadEntries(path);
    // A file edited by hand may hold the name more than once: all of them go.
    bool found = false;
    for (auto it = FindEntry(entries, name); it != entries.end(); it = FindEntry(entries, name)) {
        entries.erase(it);
        found = true;
    }
    return !found || WriteEntries(path, entries);
}

bool GetDesktopValue(const std::string& name, std::string& value)
{
    const std::string path = DesktopRegistryPath();
    if (path.empty())
        return false;
    Entries entries = ReadEntries(path);
    auto it = FindEntry(entries, name);
    if (it == entries.end())
        return false;
    value = it->second;
    return true;
}

} // namespace platform
