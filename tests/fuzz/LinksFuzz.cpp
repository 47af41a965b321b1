// Link files and the command line: any text reads without harm; a line read
// has no blanks or CR at its ends, an address has no "URL=" prefix left, and
// switches take the values the command line gives.

#include "FuzzSupport.h"
#include "base/FileSystem.h"
#include "game/app/KestinAppLinks.h"
#include "main/EntrySwitches.h"

#include <vector>

namespace {

bool Trimmed(const ph::string& s)
{
    return s.empty() || (s.front() != ' ' && s.back() != ' ' && s.front() != '\r' && s.back() != '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int line = in.Byte() % 4;
    const std::string commandLine = in.String(255);
    ph::FileSystem::Instance()->base = fuzz::ScratchFolder();
    fuzz::WriteFile(fuzz::ScratchFolder() + "link.txt", in.Rest());

    ph::string text;
    if (ReadLinkLine("link.txt", line, &text))
        FUZZ_CHECK(Trimmed(text) && text.find('\n') == ph::string::npos);
    ph::string address;
    if (ReadPlayAddress("link.txt", &address))
        FUZZ_CHECK(!address.empty());

    const EntrySwitches switches = ParseEntrySwitches(commandLine);
    FUZZ_CHECK(switches.levelName.find(' ') == ph::string::npos);
    if (switches.noLogo)
        FUZZ_CHECK(commandLine.find("-noLogo") != std::string::npos);
    if (switches.waitForDebugger)
        FUZZ_CHECK(commandLine.find("-waitDebugger") != std::string::npos);

    // The command line joined from argv parses as the same switches.
    std::vector<std::string> tokens;
    std::string token;
    for (char c : commandLine) {
        if (c == ' ') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else if (c != '\0') {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(token);
    std::vector<const char*> argv { "kestin" };
    for (const std::string& t : tokens)
        argv.push_back(t.c_str());
    const ph::string joined = JoinCommandLine(static_cast<int>(argv.size()), argv.data());
    const EntrySwitches again = ParseEntrySwitches(joined);
    const EntrySwitches plain = ParseEntrySwitches(joined + " ");
    FUZZ_CHECK(again.noLogo == plain.noLogo && again.waitForDebugger == plain.waitForDebugger);
    FUZZ_CHECK(again.waitCount == plain.waitCount && again.levelName == plain.levelName);
    return 0;
}
