#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "enginecore/ResourcePack.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/desktop/IniFile.h"
#include "platform/files/FileNames.h"
#include "platform/window/Clock.h"

struct ZEK_PackEntry {
    // Full path as given (opened with its own case).
    std::string path;
    // Upper-cased path, the key for duplicates and drops.
    std::string key;
    std::string password;
    // The list owns its entries: Res_AddPack allocates them, and the two drop methods delete them.
    ZEK_PackEntry* next = nullptr;
};

// A finished listing of one folder plus a read position. The folder is read once when the search
// opens, so files created or deleted later don't disturb the walk.
struct ZEK_FileSearch {
    struct Found {
        std::string name;
        bool folder;
    };
    std::vector<Found> entries;
    size_t next = 0;
};

namespace {

// The generator's state is process-wide, as the engine's effects expect.
uint32_t randomState = 0;

const size_t kMaxPassword = 63;

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsAbsolute(const char* name)
{
    // The order of the tests keeps an empty name from being read past its terminator: name[1] is
    // looked at only when name[0] is a real character. Null must be ruled out by the caller.
    return name[0] == '\\' || name[0] == '/' || (name[0] != '\0' && name[1] == ':');
}

// Resource names compare without case, with either separator.
std::string ResourceKey(const std::string& name)
{
    std::string key = UpperCase(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

} // namespace

// Ini

void ZEK_Impl::Cfg_WriteInt(const char* section, const char* key, int32_t value)
{
    if (iniFile.empty() || !section || !key)
        return;
    platform::WriteProfileString(section, key, std::to_string(value), iniFile);
}

int32_t ZEK_Impl::Cfg_ReadInt(const char* section, const char* key, int32_t defaultValue)
{
    // The default covers a missing or empty value only. Text that is there but isn't a number,
    // such as "abc", comes back from atoi as 0.
    if (iniFile.empty() || !section || !key)
        return defaultValue;
    std::string text = platform::ReadProfileString(section, key, "", iniFile);
    return text.empty() ? defaultValue : std::atoi(text.c_str());
}

void ZEK_Impl::Cfg_WriteFloat(const char* section, const char* key, float value)
{
    if (iniFile.empty() || !section || !key)
        return;
    // %f writes six decimals, so 0.0000001 is stored as 0.000000. The largest float needs 39
    // digits before the point and 7 characters after, which fits in the 64 bytes even with a sign.
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    platform::WriteProfileString(section, key, text, iniFile);
}

float ZEK_Impl::Cfg_ReadFloat(const char* section, const char* key, float defaultValue)
{
    if (iniFile.empty() || !section || !key)
        return defaultValue;
    std::string text = platform::ReadProfileString(section, key, "", iniFile);
    return text.empty() ? defaultValue : static_cast<float>(std::atof(text.c_str()));
}

void ZEK_Impl::Cfg_WriteText(const char* section, const char* key, const char* value)
{
    if (iniFile.empty() || !section || !key)
        return;
    platform::WriteProfileString(section, key, value ? value : "", iniFile);
}

const char* ZEK_Impl::Cfg_ReadText(const char* section, const char* key, const char* defaultValue)
{
    // Null has to become empty text here, because a std::string can't be built from a null
    // pointer.
    std::string fallback = defaultValue ? defaultValue : "";
    if (iniFile.empty() || !section || !key)
        iniReadBuffer = fallback;
    else
        iniReadBuffer = platform::ReadProfileString(section, key, fallback, iniFile);
    // Callers get at most 255 characters plus the terminator; longer values are cut, not refused.
    if (iniReadBuffer.size() > 255)
        iniReadBuffer.resize(255);
    return iniReadBuffer.c_str();
}

// Random numbers

void ZEK_Impl::Rng_SetSeed(int32_t seed)
{
    // Seed 0 takes the clock, so such runs differ; any other seed repeats the same sequence.
    // std::rand gets the same value, so code drawing from it follows the seed too.
    uint32_t value = seed == 0 ? platform::GetTimeMilliseconds() : static_cast<uint32_t>(seed);
    randomState = value;
    std::srand(value);
}

int32_t ZEK_Impl::Rng_NextInt(int32_t min, int32_t max)
{
    // The state advances even when the range turns out to be reversed, so the number of calls
    // alone decides where the sequence stands.
    randomState = randomState * 214013u + 2531011u;
    if (max < min)
        return min;
    // Unsigned arithmetic keeps wide ranges from overflowing. For 1 to 6 the range is 6 and the
    // offset 0 to 5; for the lowest to the highest int32_t it wraps to 0, which the division below
    // must not see.
    uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    // The low bits of a generator of this kind repeat after short periods, so higher bits are
    // folded into them before the remainder is taken.
    uint32_t mixed = randomState ^ (randomState >> 15);
    // The whole 32-bit range: every value is allowed.
    uint32_t offset = range == 0 ? mixed : mixed % range;
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

float ZEK_Impl::Rng_NextFloat(float min, float max)
{
    randomState = randomState * 214013u + 2531011u;
    // The upper 16 bits give 0 to 65535, and the factor scales that to 0 up to about 1. The result
    // therefore has at most 65536 steps, and max itself can come out after rounding to float.
    double unit = static_cast<double>(randomState >> 16) * 1.5259021893143654e-05;
    return static_cast<float>(min + (max - min) * unit);
}

// Paths

const char* ZEK_Impl::Res_FullPath(const char* name)
{
    // Null gives the application folder itself. For relative names no separator is inserted, so
    // appPath has to end with one: "gfx\a.png" becomes appPath followed by "gfx/a.png".
    if (!name)
        pathBuffer = appPath;
    else if (IsAbsolute(name))
        pathBuffer = name;
    else
        pathBuffer = appPath + name;
    std::replace(pathBuffer.begin(), pathBuffer.end(), '\\', '/');
    // An over-long path fails instead of naming another file.
    if (pathBuffer.size() > kMaxPath)
        pathBuffer.clear();
    return pathBuffer.c_str();
}

// Whole-file reads

void* ZEK_Impl::Res_ReadFile(const char* name, uint32_t* size)
{
    // Returns a malloc block that the caller must release with Res_FreeData. The size is written
    // on success only.
    if (!name) {
        SetError("Can't load resource: (null)");
        return nullptr;
    }
    std::string message = std::string("Can't load resource: ") + name;
    if (!IsAbsolute(name)) {
        std::string key = ResourceKey(name);
        // Absolute names skip the packs. A pack that lacks the name passes the search on, but one
        // that has it and can't deliver it ends the call with an error, so a file on disk doesn't
        // silently take its place.
        for (ZEK_PackEntry* pack = packs; pack; pack = pack->next) {
            ResourcePack::ReadResult result = ResourcePack::Read(pack->path, key, pack->password);
            if (result.status == ResourcePack::Status::NotFound)
                continue;
            if (result.status != ResourcePack::Status::Read) {
                SetError(message.c_str());
                return nullptr;
            }
            if (size)
                *size = result.size;
            // The block leaves through the same return as file data and ends up in std::free, so
            // pack data must come from malloc as well.
            return result.data;
        }
    }

    std::string path = Res_FullPath(name);
    FILE* file = path.empty() ? nullptr : platform::OpenFile(path, "rb");
    struct stat info { };
    // The size is reported in 32 bits, so a file of 4 GiB or more is refused here rather than
    // having its length cut.
    if (file && (fstat(fileno(file), &info) != 0 || info.st_size > 0xFFFFFFFF)) {
        std::fclose(file);
        file = nullptr;
    }
    if (!file) {
        SetError(message.c_str());
        return nullptr;
    }
    size_t length = static_cast<size_t>(info.st_size);
    // malloc(0) may return null, which would look like a failure. Asking for one byte lets an
    // empty file succeed with a valid pointer and size 0.
    void* data = std::malloc(length ? length : 1);
    bool ok = data && std::fread(data, 1, length, file) == length;
    std::fclose(file);
    if (!ok) {
        std::free(data);
        SetError(message.c_str());
        return nullptr;
    }
    if (size)
        *size = static_cast<uint32_t>(length);
    return data;
}

void ZEK_Impl::Res_FreeData(void* data)
{
    std::free(data);
}

// Packs

bool ZEK_Impl::Res_AddPack(const char* name, const char* password)
{
    if (!name)
        return false;
    std::string path = Res_FullPath(name);
    if (path.empty())
        return false;
    // The same pack under another letter case or separator counts as a duplicate: Res_FullPath has
    // unified the slashes, and this removes the case. The path keeps its own case for opening.
    std::string key = UpperCase(path);
    for (ZEK_PackEntry* pack = packs; pack; pack = pack->next) {
        if (pack->key == key)
            return false;
    }
    if (!ResourcePack::IsArchive(path))
        return false;
    ZEK_PackEntry* entry = new ZEK_PackEntry;
    entry->path = path;
    entry->key = key;
    entry->password = password ? password : "";
    if (entry->password.size() > kMaxPassword)
        entry->password.resize(kMaxPassword);
    // New entries go in at the head, which gives the latest pack priority in Res_ReadFile.
    entry->next = packs;
    packs = entry;
    return true;
}

void ZEK_Impl::Res_DropPack(const char* name)
{
    if (!name)
        return;
    // An over-long name turns into an empty key, which matches no entry because Res_AddPack
    // refuses empty paths.
    std::string key = UpperCase(Res_FullPath(name));
    // Walking the links rather than the entries lets the head be removed like any other entry,
    // without a special case.
    for (ZEK_PackEntry** link = &packs; *link; link = &(*link)->next) {
        if ((*link)->key == key) {
            ZEK_PackEntry* dropped = *link;
            *link = dropped->next;
            delete dropped;
            return;
        }
    }
}

void ZEK_Impl::Res_DropAllPacks()
{
    while (packs) {
        // The successor must be read before the entry is deleted. The loop ends with packs null,
        // so calling this again is harmless.
        ZEK_PackEntry* next = packs->next;
        delete packs;
        packs = next;
    }
}

// File search

void ZEK_Impl::CloseFileSearch()
{
    delete search;
    search = nullptr;
}

namespace {

// Every entry of the mask's folder matching its pattern, sorted by name.
ZEK_FileSearch* OpenSearch(const std::string& maskPath)
{
    size_t slash = maskPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : maskPath.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? maskPath : maskPath.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    ZEK_FileSearch* search = new ZEK_FileSearch;
    while (dirent* entry = readdir(dir)) {
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        struct stat info { };
        std::string full = folder + entry->d_name;
        // stat follows symbolic links, so a link to a folder counts as a folder, and a link with
        // no target is left out.
        if (stat(full.c_str(), &info) != 0)
            continue;
        search->entries.push_back({ entry->d_name, S_ISDIR(info.st_mode) });
    }
    closedir(dir);
    // readdir promises no order. Names are compared by byte value, so "B" comes before "a"
    // although the mask ignores case.
    std::sort(search->entries.begin(), search->entries.end(),
        [](const ZEK_FileSearch::Found& a, const ZEK_FileSearch::Found& b) { return a.name < b.name; });
    return search;
}

} // namespace

const char* ZEK_Impl::FindNextEntry(const char* mask, bool folders)
{
    // A mask starts a new search and discards the running one; null continues it. File and folder
    // searches share this one position, so changing kind midway doesn't bring back entries already
    // passed over.
    if (mask) {
        CloseFileSearch();
        std::string path = Res_FullPath(mask);
        if (path.empty())
            return nullptr;
        search = OpenSearch(path);
    }
    if (!search)
        return nullptr;
    while (search->next < search->entries.size()) {
        const ZEK_FileSearch::Found& found = search->entries[search->next++];
        if (found.folder == folders && (!folders || (found.name != "." && found.name != ".."))) {
            // The name is copied out because the list is deleted when the search ends, while the
            // caller may still hold the returned pointer.
            foundName = found.name;
            return foundName.c_str();
        }
    }
    // Once the list runs out the search is closed, so further calls with null keep returning null
    // until a new mask arrives.
    CloseFileSearch();
    return nullptr;
}

const char* ZEK_Impl::Res_FindFile(const char* mask)
{
    return FindNextEntry(mask, false);
}

const char* ZEK_Impl::Res_FindFolder(const char* mask)
{
    return FindNextEntry(mask, true);
}
