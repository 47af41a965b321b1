/*
 * Gives the fuzz targets a scratch folder made on first use, whole-file reads and writes, and the
 * abort behind the property check.
 */
#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz {

namespace {

std::string folder;

void RemoveScratch()
{
    // Takes the error code so that a failed removal does not throw during exit.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

} // namespace

const std::string& ScratchFolder()
{
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestin-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern is the real path afterwards.
        if (!mkdtemp(pattern.data()))
            Fail("mkdtemp", __FILE__, __LINE__);
        folder = pattern + "/";
        std::atexit(RemoveScratch);
    }
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("WriteFile", __FILE__, __LINE__);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace fuzz
