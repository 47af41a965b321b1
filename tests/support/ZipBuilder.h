#pragma once

#include <string>

namespace testing_support {

// Writes a zip file with minizip's zip API, entry by entry.
class ZipBuilder {
public:
    explicit ZipBuilder(const std::string& path);
    ~ZipBuilder();
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    // Deflated entry, ZipCrypto-encrypted when password is not empty.
    void Add(const std::string& name, const std::string& bytes, const std::string& password = "");
    // Stored entry whose recorded CRC is wrong.
    void AddWithBadCrc(const std::string& name, const std::string& bytes);
    // Finishes the file; the destructor does it too.
    void Close();

private:
    void* zip = nullptr;
};

} // namespace testing_support
