#include "enginecore/ResourcePack.h"

#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/Log.h"

namespace {

std::string EntryKey(const char* name)
{
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

} // namespace

bool ResourcePack::IsArchive(const std::string& path)
{
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return false;
    unzClose(zip);
    return true;
}

ResourcePack::ReadResult ResourcePack::Read(
    const std::string& path, const std::string& key, const std::string& password)
{
    ReadResult result;
    unzFile zip = unzOpen64(path.c_str());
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

        result.status = Status::Failed;
        if (info.uncompressed_size > 0xFFFFFFFFu) {
            PH_LOG(1, "Pack entry too large: " << name.data());
            break;
        }
        if (unzOpenCurrentFilePassword(zip, password.empty() ? nullptr : password.c_str()) != UNZ_OK)
            break;
        uint32_t size = static_cast<uint32_t>(info.uncompressed_size);
        void* data = std::malloc(size ? size : 1);
        bool ok = data != nullptr;
        uint32_t done = 0;
        while (ok && done < size) {
            int got = unzReadCurrentFile(zip, static_cast<char*>(data) + done, size - done);
            if (got <= 0)
                ok = false;
            else
                done += static_cast<uint32_t>(got);
        }
        // A close reports a CRC mismatch only once the whole entry was read.
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            ok = false;
        if (ok) {
            result.status = Status::Read;
            result.data = data;
            result.size = size;
        } else {
            std::free(data);
        }
        break;
    }
    unzClose(zip);
    return result;
}
