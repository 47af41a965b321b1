/*
 * Implements the file system on plain disk files. Names pass through FullPath before they reach
 * the platform layer, and the pack methods are empty answers for a derived class to override.
 */
#include "base/FileSystem.h"

#include "base/FileReader.h"
#include "base/FileSystemImpl.h"
#include "base/FileWriter.h"
#include "base/Log.h"
#include "platform/files/FileNames.h"

namespace ph {

FileSystem* FileSystem::Instance()
{
    // Handed out as the base type; virtual calls still reach the pack-aware overrides.
    static FileSystemImpl instance;
    return &instance;
}

bool FileSystem::Exists(const string& path, bool absolute)
{
    FILE* file = platform::OpenFile(FullPath(path, absolute), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void FileSystem::Remove(const string& path, bool absolute)
{
    // The test looks at the disk even while a pack is attached.
    if (Exists(path, absolute))
        platform::RemoveFile(FullPath(path, absolute));
}

IInputStream* FileSystem::OpenForRead(const string& path, bool absolute)
{
    FileReader* reader = new FileReader(FullPath(path, absolute));
    // A reader without a file is released here, so callers need to test for null alone.
    if (!reader->IsOpen()) {
        PH_LOG(0, "file not found " << path);
        reader->Release();
        return nullptr;
    }
    return reader;
}

IOutputStream* FileSystem::OpenForWrite(const string& path, bool absolute)
{
    return new FileWriter(FullPath(path, absolute));
}

bool FileSystem::AttachPack(const string&, const string&, bool)
{
    return false;
}

bool FileSystem::HasPack()
{
    return false;
}

void FileSystem::DetachPack()
{
}

} // namespace ph
