/*
 * Adds a zip pack to the disk file system. AttachPack opens the archive from disk, or from memory
 * when it is nested, and OpenForRead then unpacks whole entries into memory readers. The stored
 * password serves the entries of the attached pack.
 */
#include "base/FileSystemImpl.h"

#include "base/Data.h"
#include "base/MemoryReader.h"
#include "base/PackEntry.h"
#include "base/PackFiles.h"
#include "base/Pointer.h"
#include "base/StringUtils.h"

#include <minizip/unzip.h>

namespace ph {

namespace {

unzFile Archive(void* pack)
{
    return static_cast<unzFile>(pack);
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
    Data<char>* data = ReadPackEntry(pack, path, password);
    if (!data)
        return nullptr;
    MemoryReader* reader = new MemoryReader(data);
    // The reader holds its own reference, so dropping this one ties the buffer's life to the
    // reader.
    data->Release();
    return reader;
}

bool FileSystemImpl::AttachPack(const string& path, const string& pass, bool nested)
{
    // Clears the old pack first, so a failed attach leaves none.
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

    // With the password "abc" the nested entry is read using "cba", and the entries inside it
    // using "abc".
    string reversed = pass;
    ReverseString(reversed);
    Data<char>* inner = ReadPackEntry(outer, path, reversed);
    if (inner) {
        zlib_filefunc64_def memory;
        FillMemoryFileFunctions(&memory);
        // The memory reader the open function makes keeps its own reference.
        pack = unzOpen2_64(inner, &memory);
        inner->Release();
    }
    // The nested archive is already whole in memory, so the outer one can close.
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
