#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes. Path() ends in "/".
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // Writes a file below the folder (creating subfolders); returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    // Reads a whole file; empty when missing.
    static std::string Read(const std::string& fullPath);
    // The names directly in the folder, in no set order.
    std::vector<std::string> Entries() const;

private:
    std::string path;
};

} // namespace testing_support
