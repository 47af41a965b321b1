#pragma once

#include <cstdint>
#include <string>

// Reads of single entries from the core's zip packs. Each read opens the
// archive, looks for the entry and closes it again.
class ResourcePack {
public:
    enum class Status { Read, NotFound, Failed };

    struct ReadResult {
        Status status = Status::NotFound;
        // Malloc'd bytes on Read (free with free()).
        void* data = nullptr;
        uint32_t size = 0;
    };

    // True when the file opens as a zip archive.
    static bool IsArchive(const std::string& path);
    // The entry whose upper-cased name (either separator) equals the key;
    // an empty password reads without one.
    static ReadResult Read(const std::string& path, const std::string& key, const std::string& password);
};
