/*
 * Turns the process arguments into one text and reads the developer switches from it. Because the
 * text is cut at blanks again, an argument that contains a blank becomes several tokens.
 */
#include "main/EntrySwitches.h"

#include <cstdlib>
#include <vector>

ph::string JoinCommandLine(int argc, const char* const* argv)
{
    ph::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

EntrySwitches ParseEntrySwitches(const ph::string& commandLine)
{
    std::vector<ph::string> tokens;
    size_t at = 0;
    while (at < commandLine.size()) {
        size_t end = commandLine.find(' ', at);
        if (end == ph::string::npos)
            end = commandLine.size();
        // Runs of blanks give empty pieces, which are dropped.
        if (end > at)
            tokens.push_back(commandLine.substr(at, end - at));
        at = end + 1;
    }

    EntrySwitches switches;
    for (size_t j = 0; j < tokens.size(); ++j) {
        if (tokens[j] == "-waitDebugger") {
            switches.waitForDebugger = true;
            // The value is consumed here but still meets the tests below: "-waitDebugger -noLogo"
            // gives waitCount 0 and also sets noLogo.
            if (j + 1 < tokens.size())
                switches.waitCount = std::atoi(tokens[++j].c_str());
        }
        if (tokens[j] == "-noLogo")
            switches.noLogo = true;
        if (tokens[j] == "-loadLevel" && j + 1 < tokens.size())
            switches.levelName = tokens[++j];
    }
    return switches;
}
