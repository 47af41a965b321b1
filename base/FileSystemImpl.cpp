#include "base/FileSystemImpl.h"

#include "base/Data.h"
#include "base/MemoryReader.h"
#include "base/PackFiles.h"
#include "base/Pointer.h"
#include "base/StringUtils.h"

#include <minizip/unzip.h>

#include <algorithm>

namespace ph {

namespace {

unzFile Archive(void* pack)
{
    return static_cast<unzFile>(pack);
}

// One whole entry; null when it is missing, cannot be opened with the
// password, reads short or fails its CRC. The caller owns the reference.
Data<char>* ReadEntry(unzFile archive, const string& entryName, const string& password)
{
    string name = entryName;
    NormalizeSlashes(name);
    if (name.size() >= 256 || unzLocateFile(archive, name.c_str(), 2) != UNZ_OK)
        return nullptr;
    if (unzOpenCurrentFilePassword(archive, password.empty() ? nullptr : password.c_str()) != UNZ_OK)
        return nullptr;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > 0x7FFFFFFFu) {
        unzCloseCurrentFile(archive);
        return nullptr;
    }
    Pointer<Data<char>> data(new Data<char>(static_cast<uint32_t>(info.uncompressed_size)), adopt);
    const unsigned size = data->count;
    if (size != 0 && !data->buffer) {
        unzCloseCurrentFile(archive);
        return nullptr;
    }
    // A read counts only when it gives the declared size and the CRC holds.
    const int got = size == 0 ? 0 : unzReadCurrentFile(archive, data->buffer, size);
    const int closed = unzCloseCurrentFile(archive);
    if (got < 0 || static_cast<unsigned>(got) != size || closed != UNZ_OK)
        return nullptr;
    Data<char>* result = data.Get();
    result->AddRef();
    return result;
}

} // namespace

FileSystemImpl::~FileSystemImpl()
{
    DetachPack();
}

IInputStream* FileSystemImpl::OpenForRead(const string& path, bool absolute)
{
    if (!pack)
        return FileSystem::OpenForRead(path, absolute);
    Data<char>* data = ReadEntry(Archive(pack), path, password);
    if (!data)
        return nullptr;
    MemoryReader* reader = new MemoryReader(data);
    data->Release();
    return reader;
}

bool FileSystemImpl::AttachPack(const string& path, const string& pass, bool nested)
{
    DetachPack();
    password = pass;
    const string full = base + path;

    zlib_filefunc64_def disk;
    FillDiskFileFunctions(&disk);
    unzFile outer = unzOpen2_64(full.c_str(), &disk);
    if (!nested || !outer) {
        pack = outer;
        return HasPack();
    }

    string reversed = pass;
    ReverseString(reversed);
    Data<char>* inner = ReadEntry(outer, path, reversed);
    if (inner) {
        zlib_filefunc64_def memory;
        FillMemoryFileFunctions(&memory);
        // The memory reader the open function makes keeps its own reference.
        pack = unzOpen2_64(inner, &memory);
        inner->Release();
    }
    unzClose(outer);
    return HasPack();
}

bool FileSystemImpl::HasPack()
{
    return pack != nullptr;
}

void FileSystemImpl::DetachPack()
{
    if (!pack)
        return;
    unzCloseCurrentFile(Archive(pack));
    unzClose(Archive(pack));
    pack = nullptr;
}

} // namespace ph
