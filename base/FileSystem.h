#pragma once

#include "base/IInputStream.h"
#include "base/IOutputStream.h"
#include "base/String.h"

namespace ph {

// Turns data-file names into streams. Names are relative to base unless
// absolute is true; reads come from disk, or only from the pack when one is
// attached; writes always go to disk.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The one instance (a FileSystemImpl), made on first use and destroyed
    // at program exit.
    static FileSystem* Instance();

    // True when the name is a regular file on disk.
    virtual bool Exists(const string& path, bool absolute);
    // Deletes the file on disk when it exists.
    virtual void Remove(const string& path, bool absolute);
    // New reader (count 1, the caller's); null and "file not found <path>"
    // logged when there is no such file.
    virtual IInputStream* OpenForRead(const string& path, bool absolute);
    // New writer (count 1, the caller's), also when the file cannot be made:
    // its writes then report 0 bytes.
    virtual IOutputStream* OpenForWrite(const string& path, bool absolute);

    // Packs: none in the plain file system.
    virtual bool AttachPack(const string& path, const string& password, bool nested);
    virtual bool HasPack();
    virtual void DetachPack();

    // Prefix of relative names, with "/" separators and a trailing "/".
    string base;

protected:
    string FullPath(const string& path, bool absolute) const { return absolute ? path : base + path; }
};

} // namespace ph
