/*
 * Loads name = "value" entries from a text file into a list and looks them up by name. The
 * constructor reads the whole file and hands the bytes to Parse, which appends entries as it goes,
 * so those before a format error stay. Find searches from the newest entry back, so a later
 * duplicate hides an earlier one without erasing it.
 */
#include "enginecore/StringTable.h"

#include <cstring>

#include "base/FileSystem.h"
#include "base/IInputStream.h"
#include "base/Log.h"

namespace {

const char kHeader[] = "[ZEKSTRINGTABLE]";
const size_t kHeaderLength = 16;
const size_t kMaxName = 63;
const size_t kMaxValue = 8191;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

StringTable::StringTable(const std::string& fileName)
{
    ph::IInputStream* stream = ph::FileSystem::Instance()->OpenForRead(fileName, false);
    if (!stream)
        return;
    uint32_t size = stream->GetSize();
    std::vector<char> data(size);
    uint32_t got = size ? stream->Read(data.data(), size) : 0;
    stream->Release();
    Parse(data.data(), got, fileName);
}

StringTable::~StringTable() = default;

// The pointer leads into the table's own string; a later Add or Parse can move the entries and
// leave it dangling.
const char* StringTable::Find(const std::string& name) const
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->name == name)
            return entry->value.c_str();
    }
    return nullptr;
}

void StringTable::Add(const std::string& name, const std::string& value)
{
    // The name is cut to 63 bytes as in Parse, but Find compares whole names, so a longer one is
    // found only by its first 63 bytes.
    entries.push_back({ name.substr(0, kMaxName), value });
}

void StringTable::ReportFormatError(const std::string& fileName)
{
    core->System_WriteLog("String table %s has incorrect format.", fileName.c_str());
    PH_LOG(1, "String table " << fileName << " has incorrect format.");
}

bool StringTable::Parse(const char* data, size_t length, const std::string& fileName)
{
    if (length < kHeaderLength || std::memcmp(data, kHeader, kHeaderLength) != 0) {
        ReportFormatError(fileName);
        return false;
    }
    // The byte after the header is meant for its line break and never read.
    size_t pos = kHeaderLength + 1;
    auto skipSpace = [&]() {
        while (pos < length && IsSpace(data[pos]))
            ++pos;
    };
    for (;;) {
        skipSpace();
        // A file of just the 16 header bytes ends here at once: pos starts at 17, and the table
        // stays empty.
        if (pos >= length)
            return true;
        if (data[pos] == ';') {
            while (pos < length && data[pos] != '\n')
                ++pos;
            if (pos >= length)
                return true;
            ++pos;
            continue;
        }

        std::string name;
        while (pos < length && data[pos] != '=' && !IsSpace(data[pos])) {
            // Bytes past the limit are still consumed, so the search for "=" starts after the full
            // name.
            if (name.size() < kMaxName)
                name += data[pos];
            ++pos;
        }
        skipSpace();
        // A name left without its "=" at the very end is dropped quietly.
        if (pos >= length)
            return true;
        if (data[pos] != '=') {
            ReportFormatError(fileName);
            return false;
        }
        ++pos;
        skipSpace();
        if (pos >= length || data[pos] != '"') {
            ReportFormatError(fileName);
            return false;
        }
        ++pos;

        std::string value;
        auto append = [&](char c) {
            if (value.size() < kMaxValue)
                value += c;
        };
        bool closed = false;
        while (pos < length) {
            char c = data[pos];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\r' || c == '\n') {
                // A line break and the indentation after it read as one space.
                while (!value.empty() && IsSpace(value.back()))
                    value.pop_back();
                // Skips the whole run of whitespace, blank lines included: "one", two spaces, CR
                // LF, a tab and "two" give "one two".
                while (pos < length && IsSpace(data[pos]))
                    ++pos;
                append(' ');
                continue;
            }
            if (c == '\\') {
                if (pos + 1 >= length) {
                    pos = length;
                    break;
                }
                char next = data[pos + 1];
                // An escaped quote or backslash stands for itself, and skipping both bytes keeps
                // that quote from ending the value.
                append(next == 'n' ? '\n' : next);
                pos += 2;
                continue;
            }
            append(c);
            ++pos;
        }
        // Stored before the check for the closing quote, so a value cut off by the end of the file
        // is kept and is no format error.
        entries.push_back({ name, value });
        if (!closed)
            return true;
        ++pos;
    }
}
