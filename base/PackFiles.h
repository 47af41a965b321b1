#pragma once

#include <minizip/ioapi.h>

namespace ph {

// minizip file functions for a zip held in memory: the "file name" given to
// the open function is a Data<char>*, each opened file a MemoryReader over
// it. Read-only; seeks outside the data fail.
void FillMemoryFileFunctions(zlib_filefunc64_def* functions);

// minizip file functions over files on disk, opened by our file-name rules.
void FillDiskFileFunctions(zlib_filefunc64_def* functions);

} // namespace ph
