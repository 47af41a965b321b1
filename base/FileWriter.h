#pragma once

#include "base/IOutputStream.h"
#include "base/String.h"

#include <cstdio>

namespace ph {

// Output stream to a file on disk. The bytes go to a new file beside the
// target, which replaces the target when the writer closes, so a save that
// is interrupted or fails leaves the previous file as it was. A read-only
// target gives a writer without a file. A finished file that cannot take
// the target's place is kept beside it as NAME.unsaved-XXXXXX (logged).
class FileWriter : public IOutputStream {
public:
    explicit FileWriter(const string& path);
    // A writer without a file: writes nothing.
    FileWriter() = default;
    // Appends the checksum trailer when asked, then puts the file in place.
    ~FileWriter() override;

    // True when the file could be created.
    bool IsOpen() const { return file != nullptr; }

    // n when the block was written, else 0.
    uint32_t Write(const void* bytes, uint32_t n) override;
    bool Skip(int32_t offset) override;

    // Non-zero: on close, the CRC-32 of the whole file is appended as 4
    // little-endian bytes (an empty file gets none).
    int32_t appendChecksum = 0;

private:
    bool AppendTrailer();
    // At exit: the temporary files of writers never closed go, so an
    // abandoned save leaves the folder as it was.
    static void DiscardUnclosed();

    FILE* file = nullptr;
    string target;
    string temporary;
    // Set by any failed write; the target is then left untouched.
    bool failed = false;
    // Set when the unfinished file vanished: later writes report 0.
    bool lost = false;
};

} // namespace ph
