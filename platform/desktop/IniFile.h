#pragma once

#include <string>

namespace platform {

// Private-profile (ini) files with Windows' rules: case-insensitive section
// and key, values trimmed, one pair of surrounding quotes removed, values
// cut at 255 characters.

// The value, or the default when the file, section or key is missing.
std::string ReadProfileString(
    const std::string& section, const std::string& key, const std::string& defaultValue, const std::string& path);
// Sets the key, keeping every other line; creates the file, section or key
// when missing. Written to a temporary file renamed over the old one; false
// when that fails (the old file is left as it was).
bool WriteProfileString(
    const std::string& section, const std::string& key, const std::string& value, const std::string& path);

} // namespace platform
