#include "game/app/KestinAppLinks.h"

#include "base/FileSystem.h"
#include "base/IInputStream.h"
#include "base/Pointer.h"

#include <vector>

namespace {

ph::string Trimmed(const ph::string& text)
{
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == ph::string::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

bool ReadLinkLine(const ph::string& file, int line, ph::string* text)
{
    ph::Pointer<ph::IInputStream> stream(ph::FileSystem::Instance()->OpenForRead(file, false), ph::adopt);
    if (!stream)
        return false;
    const uint32_t size = stream->GetSize();
    const char* data = stream->GetData();
    ph::string all = data ? ph::string(data, size) : ph::string();
    if (!data && size > 0) {
        all.resize(size);
        all.resize(stream->Read(&all[0], size));
    }
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        size_t end = all.find('\n', start);
        if (end == ph::string::npos)
            return false;
        start = end + 1;
    }
    if (start >= all.size() && line > 0)
        return false;
    size_t end = all.find('\n', start);
    *text = Trimmed(all.substr(start, end == ph::string::npos ? ph::string::npos : end - start));
    return true;
}

bool ReadPlayAddress(const ph::string& file, ph::string* address)
{
    ph::string line;
    if (!ReadLinkLine(file, 1, &line))
        return false;
    const size_t at = line.find("URL=");
    if (at == ph::string::npos)
        return false;
    line.erase(at, 4);
    *address = Trimmed(line);
    return !address->empty();
}
