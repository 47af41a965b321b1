// Zip packs: any archive opens or is refused without harm; every entry reads
// the same from memory, from disk, through an attached pack and through the
// core's pack reader; nested packs and ZipCrypto passwords included.

#include "FuzzSupport.h"
#include "base/Data.h"
#include "base/FileSystemImpl.h"
#include "base/PackEntry.h"
#include "base/PackFiles.h"
#include "base/Pointer.h"
#include "enginecore/ResourcePack.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One archive is opened twice, from a memory block and from a scratch file, and both handles must
// list the same names. For each password the names are then read through both handles, a file
// system with the pack attached and the core's reader, with the in-memory result as the reference.
// The handles stay open across all these passes and are closed once at the end.
std::vector<std::string> EntryNames(unzFile archive)
{
    std::vector<std::string> names;
    // Stops at 32 names, which bounds the reads an archive with many entries can cause; an error
    // status ends the list early without failing the test.
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK && names.size() < 32;
         status = unzGoToNextFile(archive)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names.emplace_back(name);
    }
    return names;
}

// A null block and an empty one both give an empty string, so callers compare null pointers
// separately first.
std::string Bytes(ph::Data<char>* data)
{
    return data && data->count ? std::string(data->buffer, data->count) : std::string();
}

// The handles are only borrowed, and reading moves their current entry; the caller closes them.
void ReadAll(const std::string& folder, const std::string& path, const std::vector<std::string>& names,
    const std::string& password, unzFile inMemory, unzFile onDisk)
{
    ph::FileSystemImpl files;
    files.base = folder;
    // The name is resolved against base, so this is the same file that path names.
    FUZZ_CHECK(files.AttachPack("pack.zip", password, false));
    for (const std::string& name : names) {
        ph::Pointer<ph::Data<char>> a(ph::ReadPackEntry(inMemory, name, password), ph::adopt);
        ph::Pointer<ph::Data<char>> b(ph::ReadPackEntry(onDisk, name, password), ph::adopt);
        // Both readers must succeed or both fail; an entry neither can read, for instance under
        // the wrong password, is skipped.
        FUZZ_CHECK(!a == !b);
        if (!a)
            continue;
        FUZZ_CHECK(Bytes(a.Get()) == Bytes(b.Get()));
        ph::Pointer<ph::IInputStream> stream(files.OpenForRead(name, false), ph::adopt);
        FUZZ_CHECK(stream);
        FUZZ_CHECK(stream->GetSize() == a->count);
        // An empty entry is checked by size alone, so its stream may return null data.
        if (a->count)
            FUZZ_CHECK(stream->GetData() && std::memcmp(stream->GetData(), a->buffer, a->count) == 0);

        std::string key = name;
        // The unsigned char parameter matters, since toupper is undefined for negative values and
        // names may hold bytes above 0x7F.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        ResourcePack::ReadResult r = ResourcePack::Read(path, key, password);
        // Any other status is accepted, so the core's reader may refuse an entry the others read,
        // but may not return different bytes.
        if (r.status == ResourcePack::Status::Read)
            FUZZ_CHECK(r.size == a->count && (r.size == 0 || std::memcmp(r.data, a->buffer, r.size) == 0));
        // The result's memory is the caller's to free, whatever the status; free accepts null.
        std::free(r.data);
    }
    files.DetachPack();
    // Its entry "pack.zip" as a pack inside the pack, with the password reversed.
    if (files.AttachPack("pack.zip", password, true)) {
        // The stream may be null, and it is destroyed only after the pack is detached, which tries
        // that order of release too.
        ph::Pointer<ph::IInputStream> stream(files.OpenForRead("a.txt", false), ph::adopt);
        files.DetachPack();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the archive; entries are read without a password
    // and with the one the seeds encrypt with.
    const std::string zip(reinterpret_cast<const char*>(data), size);
    const std::string& folder = fuzz::ScratchFolder();
    const std::string path = folder + "pack.zip";
    fuzz::WriteFile(path, zip);

    ph::Pointer<ph::Data<char>> bytes(new ph::Data<char>(static_cast<uint32_t>(zip.size())), ph::adopt);
    if (!zip.empty())
        std::memcpy(bytes->buffer, zip.data(), zip.size());
    zlib_filefunc64_def memory, disk;
    ph::FillMemoryFileFunctions(&memory);
    ph::FillDiskFileFunctions(&disk);
    // The handle reads straight from this block, so bytes has to outlive it; unzClose runs before
    // bytes goes out of scope.
    unzFile inMemory = unzOpen2_64(bytes.Get(), &memory);
    unzFile onDisk = unzOpen2_64(path.c_str(), &disk);
    // Having agreed here, the two handles need only one null test below.
    FUZZ_CHECK(!inMemory == !onDisk);
    if (!inMemory)
        return 0;

    const std::vector<std::string> names = EntryNames(inMemory);
    FUZZ_CHECK(EntryNames(onDisk) == names);
    for (const char* password : { "", "kestin" })
        ReadAll(folder, path, names, password, inMemory, onDisk);
    unzClose(inMemory);
    unzClose(onDisk);
    return 0;
}
