// Ini files: any file reads without harm; a plain key written reads back and
// every other key keeps its value.

#include "FuzzSupport.h"
#include "platform/desktop/IniFile.h"

#include <strings.h>

namespace {

// Letters and digits of the input, so the name is one ini token.
std::string Plain(const std::string& s)
{
    std::string out;
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    return out.empty() ? std::string("k") : out;
}

bool Same(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const std::string section = Plain(in.String(16));
    const std::string key = Plain(in.String(16));
    const std::string value = Plain(in.String(255));
    const std::string otherSection = Plain(in.String(16));
    const std::string otherKey = Plain(in.String(16));
    const std::string path = fuzz::ScratchFolder() + "fuzz.ini";
    fuzz::WriteFile(path, in.Rest());

    const std::string before = platform::ReadProfileString(otherSection, otherKey, "\x01", path);
    FUZZ_CHECK(before.size() <= 255);
    platform::ReadProfileString(section, key, "", path);
    FUZZ_CHECK(platform::WriteProfileString(section, key, value, path));
    FUZZ_CHECK(platform::ReadProfileString(section, key, "\x01", path) == value);
    if (!(Same(section, otherSection) && Same(key, otherKey)))
        FUZZ_CHECK(platform::ReadProfileString(otherSection, otherKey, "\x01", path) == before);
    return 0;
}
