#include "enginecore/ResourcePack.h"

#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/Data.h"
#include "base/PackEntry.h"
#include "base/PackFiles.h"

namespace {

std::string EntryKey(const char* name)
{
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

// Opened by our file-name rules: any case, regular files only.
unzFile OpenArchive(const std::string& path)
{
    zlib_filefunc64_def disk;
    ph::FillDiskFileFunctions(&disk);
    return unzOpen2_64(path.c_str(), &disk);
}

} // namespace

bool ResourcePack::IsArchive(const std::string& path)
{
    unzFile zip = OpenArchive(path);
    if (!zip)
        return false;
    unzClose(zip);
    return true;
}

namespace {

// The current entry of an open archive, read whole into C-allocator memory.
bool ReadCurrentEntry(unzFile zip, const unz_file_info64& info, void** bytes, uint32_t* size)
{
    if (info.uncompressed_size > 0x7FFFFFFFu)
        return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    uint32_t length = static_cast<uint32_t>(info.uncompressed_size);
    void* data = std::malloc(length ? length : 1);
    bool ok = data != nullptr;
    uint32_t done = 0;
    while (ok && done < length) {
        int got = unzReadCurrentFile(zip, static_cast<char*>(data) + done, length - done);
        if (got <= 0)
            ok = false;
        else
            done += static_cast<uint32_t>(got);
    }
    // The close reports a CRC mismatch once the whole entry was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (!ok) {
        std::free(data);
        return false;
    }
    *bytes = data;
    *size = length;
    return true;
}

// An encrypted entry, through the base library's ZipCrypto reader.
bool ReadEncryptedEntry(unzFile zip, const std::string& name, const std::string& password, void** bytes, uint32_t* size)
{
    ph::Data<char>* data = ph::ReadPackEntry(zip, name, password);
    if (!data)
        return false;
    // The bytes come from the C allocator: the caller takes them over.
    *size = data->count;
    *bytes = data->buffer ? data->buffer : std::malloc(1);
    data->flags &= ~ph::Data<char>::OwnsBuffer;
    data->Release();
    return *bytes != nullptr;
}

} // namespace

ResourcePack::ReadResult ResourcePack::Read(
    const std::string& path, const std::string& key, const std::string& password)
{
    ReadResult result;
    unzFile zip = OpenArchive(path);
    if (!zip)
        return result;
    std::vector<char> name(4096);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        name.back() = '\0';
        if (EntryKey(name.data()) != key)
            continue;
        // Found: from here on a failure is final, the disk is not tried.
        bool encrypted = (info.flag & 1) != 0;
        bool ok = encrypted ? ReadEncryptedEntry(zip, name.data(), password, &result.data, &result.size)
                            : ReadCurrentEntry(zip, info, &result.data, &result.size);
        result.status = ok ? Status::Read : Status::Failed;
        break;
    }
    unzClose(zip);
    return result;
}
