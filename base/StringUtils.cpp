/*
 * Works on text, hexadecimal numbers and paths as plain bytes, in free functions that keep no
 * state between calls. PathBaseName and PathDirectory first drop one trailing slash through a
 * shared helper and then split at "/" alone, so a path with backslashes has to pass through
 * NormalizeSlashes before them. StaysInside accepts both separators and judges the name by its
 * text, without touching the disk.
 */
#include "base/StringUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <locale>
#include <sstream>

namespace ph {

namespace {

// Used instead of tolower, whose result depends on the C locale and which is undefined for
// negative char values; bytes above 127 pass unchanged.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The path without one trailing "/".
string WithoutTrailingSlash(const string& path)
{
    if (!path.empty() && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

} // namespace

int CountLines(const string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void ReverseString(string& text)
{
    std::reverse(text.begin(), text.end());
}

bool EqualsNoCase(const string& a, const string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::vector<string> ExplodeString(const string& text, const string& delimiter)
{
    std::vector<string> segments;
    // An empty delimiter would match at start without advancing it, and the loop below would never
    // end.
    if (delimiter.empty()) {
        segments.push_back(text);
        return segments;
    }
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(delimiter, start);
        if (found == string::npos) {
            segments.push_back(text.substr(start));
            return segments;
        }
        // Adjacent delimiters give an empty segment: "a,,b" splits at "," into "a", "" and "b".
        segments.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

string FormatString(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Negative means a formatting error. A result of 1024 or more only means the text was cut; the
    // buffer is still NUL-terminated.
    if (n < 0)
        return string();
    return string(buffer);
}

uint32_t ParseHex(const string& text)
{
    std::istringstream in(text);
    // The classic locale keeps a global locale's digit grouping out of the parse.
    in.imbue(std::locale::classic());
    uint32_t value = 0;
    in >> std::hex >> value;
    // Overflow stores the largest value and sets the fail bit, so the check turns it into 0.
    return in.fail() ? 0 : value;
}

string FormatHex(uint32_t value)
{
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
    return string(buffer);
}

string PathExtension(const string& path)
{
    const size_t dot = path.rfind('.');
    return dot == string::npos ? string() : path.substr(dot + 1);
}

string PathBaseName(const string& path)
{
    const string trimmed = WithoutTrailingSlash(path);
    const size_t slash = trimmed.rfind('/');
    const size_t begin = slash == string::npos ? 0 : slash + 1;
    const size_t dot = trimmed.rfind('.');
    // A dot before begin belongs to a folder: in "img.d/hero" the dot is at 3 and begin is 6, so
    // the result is "hero".
    const size_t end = (dot != string::npos && dot >= begin) ? dot : trimmed.size();
    return trimmed.substr(begin, end - begin);
}

string PathDirectory(const string& path)
{
    const string trimmed = WithoutTrailingSlash(path);
    const size_t slash = trimmed.rfind('/');
    return slash == string::npos ? string() : trimmed.substr(0, slash);
}

void NormalizeSlashes(string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
}

bool StaysInside(const string& relativeName)
{
    if (relativeName.empty() || relativeName[0] == '/' || relativeName[0] == '\\')
        return false;
    if (relativeName.size() > 1 && relativeName[1] == ':')
        return false;
    // Counts how many folders deep the name is after each part: "a/../b" goes 1, 0, 1 and passes,
    // "a/../../b" reaches -1 and fails. Empty parts and "." leave the depth alone.
    int depth = 0;
    size_t start = 0;
    while (start <= relativeName.size()) {
        size_t end = relativeName.find_first_of("/\\", start);
        if (end == string::npos)
            end = relativeName.size();
        const size_t length = end - start;
        if (length == 2 && relativeName.compare(start, 2, "..") == 0) {
            if (--depth < 0)
                return false;
        } else if (length > 0 && !(length == 1 && relativeName[start] == '.')) {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

} // namespace ph
