/*
 * Looks up texts by key in one replaceable default table and in a map of named tables, turning a
 * miss into a visible marker string. The constructor loads a default table at once, so default
 * lookups use the pointer without a null check.
 */
#include "framework/app/StringTableRegistry.h"

#include "enginecore/StringTable.h"

namespace {

const struct {
    const char* key;
    const char* text;
} kBuiltInTexts[] = {
    { "NO_SOUND_CARD", "Sound card not detected. The game will continue without audio." },
    { "WARNING", "Warning!" },
    { "FORCING_FULLSCREEN",
        "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to full "
        "screen." },
    { "CANNOT_SWITCH_WINDOWED",
        "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported." },
};

} // namespace

StringTableRegistry& StringTableRegistry::Instance()
{
    static StringTableRegistry registry;
    return registry;
}

StringTableRegistry::StringTableRegistry()
{
    SetStringTable("");
}

StringTableRegistry::~StringTableRegistry() = default;

void StringTableRegistry::SetStringTable(const ph::string& fileName)
{
    defaultTable.reset();
    defaultTable = std::make_unique<StringTable>(fileName);
    // Added after the file has loaded, which is what lets these texts win over the same keys in
    // it.
    for (const auto& entry : kBuiltInTexts)
        defaultTable->Add(entry.key, entry.text);
}

ph::string StringTableRegistry::GetLocalizedString(const ph::string& key) const
{
    if (const char* text = defaultTable->Find(key))
        return text;
    return "$" + key;
}

void StringTableRegistry::SetNamedStringTable(const ph::string& fileName, const ph::string& tableName)
{
    // The old table is destroyed before the new file loads, so the two do not exist together.
    namedTables.erase(tableName);
    namedTables[tableName] = std::make_unique<StringTable>(fileName);
}

ph::string StringTableRegistry::GetLocalizedString(const ph::string& key, const ph::string& tableName) const
{
    auto found = namedTables.find(tableName);
    if (found == namedTables.end())
        return "$|" + tableName + "|";
    if (const char* text = found->second->Find(key))
        return text;
    // There is no fallback to the default table. Key "PLAY" missing from table "menu" gives
    // "|menu|$PLAY"; without that table the result is "$|menu|".
    return "|" + tableName + "|$" + key;
}
