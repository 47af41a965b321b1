#pragma once

#include "base/FileSystem.h"

namespace ph {

// The file system with a zip pack: while one is attached, reads come from
// its entries (names compared ignoring ASCII case) and never from disk.
class FileSystemImpl : public FileSystem {
public:
    FileSystemImpl() = default;
    ~FileSystemImpl() override;
    FileSystemImpl(const FileSystemImpl&) = delete;
    FileSystemImpl& operator=(const FileSystemImpl&) = delete;

    // With a pack attached: a memory reader over the entry named by path
    // (base and absolute ignored); null, silently, when it cannot be read.
    IInputStream* OpenForRead(const string& path, bool absolute) override;

    // Opens the zip at base + path; nested: the pack is the entry of that
    // zip named path, read with the password reversed. True when attached.
    bool AttachPack(const string& path, const string& password, bool nested) override;
    bool HasPack() override;
    void DetachPack() override;

private:
    // minizip archive handle, null without a pack.
    void* pack = nullptr;
    string password;
};

} // namespace ph
