#pragma once

#include <string>

// Registry stand-in for the values of "Control Panel\Desktop": one
// "name=value" line each in a small file of the per-user configuration
// folder. No real desktop setting is changed. Names compare without case.
namespace platform {

// $XDG_CONFIG_HOME/Brellmak/desktop-registry; empty without a home folder.
std::string DesktopRegistryPath();

// Sets a value; false when the file cannot be written or the name or value
// cannot be stored on one line (the old file is left as it was).
bool SetDesktopValue(const std::string& name, const std::string& value);
// Removes a value; true when the file no longer holds it.
bool DeleteDesktopValue(const std::string& name);
// False when the value is missing.
bool GetDesktopValue(const std::string& name, std::string& value);

} // namespace platform
