#include "game/app/ProfileFolder.h"

#include "base/FileSystem.h"
#include "base/FileWriter.h"
#include "base/Log.h"
#include "base/StringUtils.h"
#include "framework/app/Application.h"
#include "platform/files/FileNames.h"

namespace {

// The folders and the file of a name, without "." and empty parts; false
// for a name that is none or could leave the folder.
bool SplitName(const ph::string& given, std::vector<ph::string>& parts)
{
    ph::string name = given;
    ph::NormalizeSlashes(name);
    if (name.empty() || name[0] == '/' || name.back() == '/' || name.find('\0') != ph::string::npos
        || (name.size() > 1 && name[1] == ':'))
        return false;
    const std::vector<ph::string> segments = ph::ExplodeString(name, "/");
    for (const ph::string& part : segments) {
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    // "a/." names the folder a, not a file.
    return !parts.empty() && segments.back() != ".";
}

ph::string Join(const std::vector<ph::string>& parts, std::size_t count)
{
    ph::string joined;
    for (std::size_t i = 0; i < count; ++i)
        joined += (i ? "/" : "") + parts[i];
    return joined;
}

// The real path (links followed, case found on disk); empty when missing.
ph::string RealPath(const ph::string& path)
{
    return path.empty() ? ph::string() : platform::RealPath(platform::ResolvePath(path));
}

// A profile that exists and may not be replaced.
bool IsReadOnlyProfile(const ph::string& path)
{
    return platform::IsRegularFile(path) && !platform::MayReplaceFile(path);
}

bool Inside(const ph::string& path, const ph::string& folder)
{
    return !folder.empty() && (path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0);
}

bool IsEngineFileName(const ph::string& leaf)
{
    return ph::EqualsNoCase(leaf, "app.ini") || ph::EqualsNoCase(leaf, "Log.log")
        || (leaf.size() >= 14 && ph::EqualsNoCase(leaf.substr(0, 10), "memory.dmp")
            && ph::EqualsNoCase(leaf.substr(leaf.size() - 4), ".zip"));
}

bool IsGameFileName(const ph::string& leaf)
{
    return ph::EqualsNoCase(leaf, "play.url") || ph::EqualsNoCase(leaf, "survey_link.txt")
        || ph::EqualsNoCase(leaf, "demo_link.txt");
}

} // namespace

ProfileFolder::ProfileFolder(const ph::string& saveFolder, const ph::string& gameFolder)
    : saveFolder(saveFolder)
    , gameFolder(gameFolder)
{
}

ProfileFolder ProfileFolder::OfApplication()
{
    wf::Application* app = wf::Application::GetCurrent();
    return ProfileFolder(app ? app->GetSaveFolder() : ph::string(), ph::FileSystem::Instance()->base);
}

// Judged on the real folders, so any spelling of a name that lands on one
// of these files is caught.
bool ProfileFolder::LandsOnOwnFile(const std::vector<ph::string>& parts, const ph::string& path) const
{
    const ph::string& leaf = parts.back();
    if (platform::IsUnfinishedFileName(leaf))
        return true;
    // The deepest folder of the name that exists.
    std::size_t depth = parts.size() - 1;
    ph::string parent = RealPath(saveFolder + Join(parts, depth));
    while (parent.empty() && depth > 0)
        parent = RealPath(saveFolder + Join(parts, --depth));
    const bool parentExists = depth == parts.size() - 1;
    const ph::string save = RealPath(saveFolder);
    if (IsEngineFileName(leaf) && (parts.size() == 1 || (parentExists && parent == save)))
        return true;
    if (gameFolder.empty())
        return false;
    const ph::string game = RealPath(gameFolder);
    if (Inside(parent, RealPath(gameFolder + "data")))
        return true;
    if (parentExists && parent == game && (IsGameFileName(leaf) || IsEngineFileName(leaf)))
        return true;
    const ph::string target = RealPath(path);
    return !target.empty() && target == RealPath("/proc/self/exe");
}

bool ProfileFolder::PathOf(const ph::string& name, ph::string& path) const
{
    std::vector<ph::string> parts;
    const bool named = !saveFolder.empty() && SplitName(name, parts);
    const ph::string joined = named ? saveFolder + Join(parts, parts.size()) : ph::string();
    if (!named || LandsOnOwnFile(parts, joined)) {
        PH_LOG(1, "profile name refused: " << name.substr(0, name.find('\0')));
        return false;
    }
    path = joined;
    return true;
}

ph::IOutputStream* ProfileFolder::OpenForWrite(const ph::string& name) const
{
    ph::string path;
    if (!PathOf(name, path))
        return new ph::FileWriter();
    ph::IOutputStream* stream = ph::FileSystem::Instance()->OpenForWrite(path, true);
    auto* writer = dynamic_cast<ph::FileWriter*>(stream);
    if (writer)
        writer->appendChecksum = 1;
    if (writer && writer->IsOpen())
        return stream;
    if (IsReadOnlyProfile(path))
        PH_LOG(1, "profile cannot be saved: " << path << " is read-only; its writes write nothing");
    else
        PH_LOG(1, "profile cannot be saved: " << path << " cannot be created; its writes write nothing");
    return stream;
}

ph::IInputStream* ProfileFolder::OpenForRead(const ph::string& name) const
{
    ph::string path;
    if (!PathOf(name, path))
        return nullptr;
    return ph::FileSystem::Instance()->OpenForRead(path, true);
}

void ProfileFolder::Remove(const ph::string& name) const
{
    ph::string path;
    if (!PathOf(name, path))
        return;
    if (IsReadOnlyProfile(path)) {
        PH_LOG(1, "profile is read-only and stays: " << path);
        return;
    }
    ph::FileSystem::Instance()->Remove(path, true);
}
