#pragma once

#include "enginecore/CoreReference.h"

#include <cstddef>
#include <string>
#include <vector>

class ZEK;

// Named, quoted texts read from a "[ZEKSTRINGTABLE]" file.
class StringTable {
public:
    // Acquires the engine core and loads the file through the file system;
    // a missing file gives an empty table, a malformed one keeps the
    // entries before the fault (logged).
    explicit StringTable(const std::string& fileName);
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The newest value of the name (exact bytes), or null.
    const char* Find(const std::string& name) const;
    // Adds an entry that wins over earlier ones of the same name.
    void Add(const std::string& name, const std::string& value);

    // Parses file bytes into the table; false on a format error.
    bool Parse(const char* data, size_t length, const std::string& fileName);

private:
    struct Entry {
        std::string name;
        std::string value;
    };

    void ReportFormatError(const std::string& fileName);

    CoreReference core;
    // Oldest first; lookups run from the back.
    std::vector<Entry> entries;
};
