// The desktop registry file and user-dirs.dirs: any file reads without harm;
// a value set reads back, others keep theirs, a deleted one is gone.

#include "FuzzSupport.h"
#include "platform/desktop/DesktopRegistry.h"
#include "platform/desktop/UserFolders.h"

#include <strings.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& root = fuzz::ScratchFolder();
    // Both variables point into the scratch folder before any path is asked for, so the user's own
    // settings are neither read nor changed.
    setenv("HOME", (root + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
    platform::CreateFolders(root + "config/Brellmak");

    fuzz::Input in(data, size);
    // Three strings and the user-dirs text come first, each led by its length byte; what remains
    // is the registry file.
    const std::string name = in.String(32);
    const std::string value = in.String(255);
    const std::string other = in.String(32);
    const std::string userDirs = in.String(255);
    fuzz::WriteFile(root + "config/user-dirs.dirs", userDirs);
    fuzz::WriteFile(platform::DesktopRegistryPath(), in.Rest());

    const std::string desktop = platform::DesktopFolder();
    const std::string documents = platform::DocumentsFolder();
    FUZZ_CHECK(!desktop.empty() && !documents.empty());

    std::string otherBefore, read;
    const bool hadOther = platform::GetDesktopValue(other, otherBefore);
    // "=" ends a name, so the name "a=b" must be refused, while the value "a=b" must read back
    // whole.
    const bool storable = !name.empty() && name.find_first_of("=\r\n") == std::string::npos
        && value.find_first_of("\r\n") == std::string::npos;
    FUZZ_CHECK(platform::SetDesktopValue(name, value) == storable);
    if (!storable)
        return 0;
    FUZZ_CHECK(platform::GetDesktopValue(name, read) && read == value);
    // Names that differ only in case count as one entry, so setting "Key" may rightly change
    // "KEY".
    if (strcasecmp(name.c_str(), other.c_str()) != 0) {
        std::string otherAfter;
        FUZZ_CHECK(platform::GetDesktopValue(other, otherAfter) == hadOther);
        FUZZ_CHECK(otherAfter == otherBefore);
    }
    FUZZ_CHECK(platform::DeleteDesktopValue(name));
    // The input file may already hold the name several times; none of those lines may show up
    // after the delete.
    FUZZ_CHECK(!platform::GetDesktopValue(name, read));
    return 0;
}
