/*
 * Handles ini files as plain lists of lines. Reading and writing both load the file through
 * ReadLines and walk it with ParseSection and ParseEntry. A read returns the first matching entry;
 * a write changes or inserts one line, then joins the whole list again. The new text goes to a
 * stream from CreateFileBeside, and FinishFileBeside moves it over the old file. Nothing is cached
 * between calls, so each call sees the file as it is on disk.
 */
#include "platform/desktop/IniFile.h"

#include <cstdio>
#include <strings.h>
#include <vector>

#include "base/Log.h"
#include "platform/files/FileNames.h"

namespace platform {

namespace {

// Counted in bytes, after the quotes are gone.
const size_t kMaxValue = 255;

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& crlf)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    // One "\r\n" anywhere marks the whole text, so WriteProfileString gives a file with mixed
    // endings a single kind.
    crlf = text.find("\r\n") != std::string::npos;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        // Only a last line without "\n" leaves here; "a\nb" and "a\nb\n" both give two lines, with
        // no empty third one.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Section name of a "[name]" line; false for other lines.
bool ParseSection(const std::string& line, std::string& name)
{
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed[0] != '[')
        return false;
    size_t close = trimmed.find(']');
    if (close == std::string::npos)
        return false;
    // Text after the "]" is ignored, so "[ Video ] x" gives "Video".
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// Key and raw value of a "key=value" line; false for other lines.
bool ParseEntry(const std::string& line, std::string& key, std::string& value)
{
    std::string trimmed = Trim(line);
    // Only ";" starts a comment; a line such as "#a=1" is an entry with the key "#a".
    if (trimmed.empty() || trimmed[0] == ';')
        return false;
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    // Split at the first "=", so "a = b=c" gives the key "a" and the value "b=c".
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

std::string Unquote(const std::string& value)
{
    // The size check keeps a lone quote from pairing with itself. Quotes of different kinds stay
    // in the value.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string ReadProfileString(
    const std::string& section, const std::string& key, const std::string& defaultValue, const std::string& path)
{
    std::vector<std::string> lines;
    bool crlf = false;
    std::string result = defaultValue;
    if (!path.empty() && ReadLines(path, lines, crlf)) {
        bool inSection = false;
        for (const std::string& line : lines) {
            std::string name, entryKey, value;
            if (ParseSection(line, name)) {
                // Set anew at each header, so a section that appears twice is searched in both
                // places.
                inSection = SameName(name, section);
                continue;
            }
            if (inSection && ParseEntry(line, entryKey, value) && SameName(entryKey, key)) {
                // A key with nothing after "=" gives an empty result, not the default.
                result = Unquote(value);
                break;
            }
        }
    }
    // Applies to the default as well as to a value from the file.
    if (result.size() > kMaxValue)
        result.resize(kMaxValue);
    return result;
}

bool WriteProfileString(
    const std::string& section, const std::string& key, const std::string& value, const std::string& path)
{
    if (path.empty())
        return false;
    std::vector<std::string> lines;
    bool crlf = false;
    ReadLines(path, lines, crlf);

    std::string entry = key + "=" + value;
    bool inSection = false;
    bool written = false;
    // Where a new key goes: just after the section's last line that isn't blank. For "[A]", "x=1",
    // "", "[B]" it ends as 2, so the key lands above the blank line. The npos value means that the
    // section was not found.
    size_t sectionEnd = std::string::npos;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name, entryKey, oldValue;
        if (ParseSection(lines[i], name)) {
            // The next header ends the search, so only the first section of that name is edited.
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (ParseEntry(lines[i], entryKey, oldValue) && SameName(entryKey, key)) {
            // The whole line is replaced, including the old spacing, quotes and spelling of the
            // key.
            lines[i] = entry;
            written = true;
        } else if (!Trim(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }

    const char* newline = crlf ? "\r\n" : "\n";
    std::string text;
    for (const std::string& line : lines)
        text += line + newline;

    std::string temporary;
    FILE* file = CreateFileBeside(path, &temporary);
    if (!file) {
        PH_LOG(1, "Can't write ini file " << path);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Called even after a short write: ok is then false, which discards the temporary file. It
    // also closes the stream, so no fclose follows.
    if (!FinishFileBeside(file, temporary, path, ok)) {
        PH_LOG(1, "Can't write ini file " << path);
        return false;
    }
    return true;
}

} // namespace platform
