/*
 * Supplies minizip with two sets of read-only file callbacks, one over a memory buffer and one
 * over a disk file. minizip gets a stream from the open callback, passes it back to the others and
 * ends it with the close callback. Both sets refuse writing and seeks beyond the end, so an
 * archive behaves the same from either source.
 */
#include "base/PackFiles.h"

#include "base/Data.h"
#include "base/MemoryReader.h"
#include "platform/files/FileNames.h"

#include <cstdint>
#include <cstdio>

namespace ph {

namespace {

MemoryReader* Reader(voidpf stream)
{
    return static_cast<MemoryReader*>(stream);
}

// The name argument carries the Data object that was given to unzOpen2_64, not text.
voidpf MemoryOpen(voidpf, const void* data, int mode)
{
    if (!data || (mode & ZLIB_FILEFUNC_MODE_WRITE))
        return nullptr;
    // The stream handle is the reader's first reference, which MemoryClose releases together with
    // its hold on the data.
    return new MemoryReader(static_cast<Data<char>*>(const_cast<void*>(data)));
}

uLong MemoryRead(voidpf, voidpf stream, void* buffer, uLong n)
{
    // uLong can be 64 bits wide; a larger request is refused, since the cast would shorten it.
    if (n > UINT32_MAX)
        return 0;
    return Reader(stream)->Read(buffer, static_cast<uint32_t>(n));
}

uLong NoWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T MemoryTell(voidpf, voidpf stream)
{
    return Reader(stream)->Tell();
}

long MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    MemoryReader* reader = Reader(stream);
    // minizip passes the offset unsigned; it means what fseek's would.
    int64_t from = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        from = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        from = reader->Tell();
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        from = reader->GetSize();
        break;
    default:
        return -1;
    }
    // The cast brings back negative offsets: -22 from the end of 100 bytes arrives as a huge
    // unsigned number and lands on 78.
    const int64_t to = from + static_cast<int64_t>(offset);
    if (to < 0 || to > static_cast<int64_t>(UINT32_MAX))
        return -1;
    return reader->Seek(static_cast<uint32_t>(to)) ? 0 : -1;
}

int MemoryClose(voidpf, voidpf stream)
{
    Reader(stream)->Release();
    return 0;
}

int MemoryError(voidpf, voidpf)
{
    return 0;
}

FILE* File(voidpf stream)
{
    return static_cast<FILE*>(stream);
}

voidpf DiskOpen(voidpf, const void* name, int mode)
{
    // Both mode bits are compared, so a request for reading and writing together is refused too.
    if (!name || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    return platform::OpenFile(static_cast<const char*>(name), "rb");
}

uLong DiskRead(voidpf, voidpf stream, void* buffer, uLong n)
{
    return std::fread(buffer, 1, n, File(stream));
}

ZPOS64_T DiskTell(voidpf, voidpf stream)
{
    const off_t position = ftello(File(stream));
    // Failure is passed on as -1, the largest unsigned value.
    return position < 0 ? ZPOS64_T(-1) : static_cast<ZPOS64_T>(position);
}

long DiskSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        whence = SEEK_CUR;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        whence = SEEK_END;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Like the memory functions, no seek lands beyond the end: minizip then
    // sees the same archive from disk as from memory.
    FILE* file = File(stream);
    const off_t here = ftello(file);
    // Finding the end moves the file position, so here is kept for the refusal below.
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(file);
    const off_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? here : end;
    const off_t to = from + static_cast<off_t>(offset);
    // With an end of 100, seeking 10 past it gives 110: the old position is restored and -1
    // returned.
    if (end < 0 || to < 0 || to > end) {
        fseeko(file, here, SEEK_SET);
        return -1;
    }
    return fseeko(file, to, SEEK_SET) == 0 ? 0 : -1;
}

int DiskClose(voidpf, voidpf stream)
{
    return std::fclose(File(stream));
}

int DiskError(voidpf, voidpf stream)
{
    return std::ferror(File(stream));
}

} // namespace

void FillMemoryFileFunctions(zlib_filefunc64_def* f)
{
    // Callers pass an uninitialized struct, so each callback must be set; opaque can be null
    // because the callbacks ignore it.
    f->zopen64_file = MemoryOpen;
    f->zread_file = MemoryRead;
    f->zwrite_file = NoWrite;
    f->ztell64_file = MemoryTell;
    f->zseek64_file = MemorySeek;
    f->zclose_file = MemoryClose;
    f->zerror_file = MemoryError;
    f->opaque = nullptr;
}

void FillDiskFileFunctions(zlib_filefunc64_def* f)
{
    f->zopen64_file = DiskOpen;
    f->zread_file = DiskRead;
    f->zwrite_file = NoWrite;
    f->ztell64_file = DiskTell;
    f->zseek64_file = DiskSeek;
    f->zclose_file = DiskClose;
    f->zerror_file = DiskError;
    f->opaque = nullptr;
}

} // namespace ph
