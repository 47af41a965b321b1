#pragma once

#include "base/String.h"

#include <map>
#include <memory>

class StringTable;

// The default string table, chosen by the scripts, and any number of named
// ones. The built-in texts the engine needs without scripts are always in
// the default table and win over a loaded file's. Lookups never fail: a
// missing text comes back as a marker beginning with "$" or "|".
class StringTableRegistry {
public:
    // Made on first use with an empty default file name (logs "file not
    // found " and leaves just the built-in texts); destroyed at program exit.
    static StringTableRegistry& Instance();

    // Default table
    // Replaces the default table with the file's (empty when it cannot be
    // read) plus the built-in texts.
    void SetStringTable(const ph::string& fileName);
    // The default table's text, else "$" + key.
    ph::string GetLocalizedString(const ph::string& key) const;

    // Named tables (no built-in texts)
    // Replaces any table stored under the name.
    void SetNamedStringTable(const ph::string& fileName, const ph::string& tableName);
    // The named table's text; "$|name|" without such a table, "|name|$key"
    // when the table lacks the key.
    ph::string GetLocalizedString(const ph::string& key, const ph::string& tableName) const;

    ~StringTableRegistry();
    StringTableRegistry(const StringTableRegistry&) = delete;
    StringTableRegistry& operator=(const StringTableRegistry&) = delete;

private:
    StringTableRegistry();

    std::map<ph::string, std::unique_ptr<StringTable>> namedTables;
    std::unique_ptr<StringTable> defaultTable;
};
