// String tables: any file parses without harm; a table written from the
// input's texts, with quotes, backslashes and line feeds escaped, gives the
// texts back exactly.

#include "FuzzSupport.h"
#include "base/Log.h"
#include "enginecore/StringTable.h"
#include "enginecore/ZEK_Impl.h"

#include <vector>

namespace {

// Printable characters only: runs of blanks around raw line ends are the
// reader's business, not this round trip's.
std::string Printable(const std::string& s)
{
    std::string out;
    for (char c : s)
        if ((c >= '!' && c <= '~') || c == '\n')
            out += c;
    return out;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The tables are made without a file: keep its "file not found" line quiet.
    ph::logVerbosity = -1;
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    {
        fuzz::Input in(data, size);
        std::vector<std::string> values;
        const int count = in.Byte() % 8;
        for (int i = 0; i < count; ++i)
            values.push_back(Printable(in.String(200)));

        StringTable parsed("");
        const std::string rest = in.Rest();
        parsed.Parse(rest.data(), rest.size(), "fuzz.txt");

        std::string file = "[ZEKSTRINGTABLE]\n";
        for (size_t i = 0; i < values.size(); ++i)
            file += "NAME" + std::to_string(i) + " = \"" + Escape(values[i]) + "\"\n";
        StringTable table("");
        FUZZ_CHECK(table.Parse(file.data(), file.size(), "round.txt"));
        for (size_t i = 0; i < values.size(); ++i) {
            const char* found = table.Find("NAME" + std::to_string(i));
            FUZZ_CHECK(found && values[i] == found);
        }
    }
    core->System_Release();
    return 0;
}
