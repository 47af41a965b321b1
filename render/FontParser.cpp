/*
 * Splits a font description into lines and turns each into a FontLine. ParseLine picks a reader by
 * the line's prefix. The readers start out as Malformed and set the real kind only once everything
 * required has been read, so each early return reports a bad line. The number readers share one
 * position that moves along the line; whatever follows the last number is ignored.
 */
#include "render/FontParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pr {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool StartsWith(const ph::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Reads a decimal int with an optional sign after optional blanks; false
// when there are no digits or the value does not fit an int.
bool ReadInt(const ph::string& s, size_t& pos, int& value)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+'))
        negative = s[pos++] == '-';
    const size_t start = pos;
    // The wider type and the check after each digit keep the sum from overflowing. The limit is
    // one above INT32_MAX so that -2147483648 gets through; the same digits without a minus fail
    // the range check below.
    int64_t v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + (s[pos++] - '0');
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (pos == start)
        return false;
    v = negative ? -v : v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Reads " , %d": optional blanks, a comma, then the number.
bool ReadCommaInt(const ph::string& s, size_t& pos, int& value)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    if (pos >= s.size() || s[pos] != ',')
        return false;
    ++pos;
    return ReadInt(s, pos, value);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

FontLine ParseBitmap(const ph::string& line)
{
    FontLine out;
    out.kind = FontLine::Kind::Malformed;
    size_t pos = std::strlen("Bitmap");
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return out;
    ++pos;
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    // The name ends at the first blank, so "Bitmap = a b.png" names "a".
    size_t end = pos;
    while (end < line.size() && !IsSpace(line[end]))
        ++end;
    if (end == pos)
        return out;
    out.kind = FontLine::Kind::Bitmap;
    out.bitmap = line.substr(pos, end - pos);
    return out;
}

FontLine ParseChar(const ph::string& line, size_t equals)
{
    FontLine out;
    out.kind = FontLine::Kind::Malformed;
    size_t pos = equals + 1;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size())
        return out;
    int code = 0;
    if (line[pos] == '"') {
        // The byte after the quote is the character, whatever it is; the
        // closing quote is stepped over unchecked.
        if (pos + 1 >= line.size())
            return out;
        // The cast keeps bytes from 128 up positive, as the code later serves as an array index.
        code = static_cast<unsigned char>(line[pos + 1]);
        // Steps over quote, character and closing quote. This may pass the end of the line, which
        // ReadCommaInt checks before reading.
        pos += 3;
    } else {
        const size_t start = pos;
        for (int d; pos < line.size() && (d = HexDigit(line[pos])) >= 0; ++pos) {
            // Adding stops once the code is above 255, so a long run of digits cannot overflow;
            // the loop still consumes them. "41" gives 4 * 16 + 1 = 65.
            if (code <= 255)
                code = code * 16 + d;
        }
        if (pos == start || code > 255)
            return out;
    }
    // The array order is the order of the numbers in the line.
    int* fields[] = { &out.x, &out.y, &out.w, &out.h, &out.pre, &out.post };
    for (int* field : fields) {
        if (!ReadCommaInt(line, pos, *field))
            return out;
    }
    out.kind = FontLine::Kind::Char;
    out.code = code;
    return out;
}

} // namespace

std::vector<ph::string> FontParser::SplitLines(const ph::string& text)
{
    std::vector<ph::string> lines;
    const size_t end = std::min(text.size(), text.find('\0'));
    size_t pos = 0;
    while (pos < end) {
        while (pos < end && (text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
        size_t stop = pos;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        // Line ends at the close of the text leave an empty piece, which is not stored.
        if (stop > pos)
            lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return lines;
}

bool FontParser::IsHeader(const ph::string& line)
{
    return line == "[ZEKFONT]";
}

FontLine FontParser::ParseLine(const ph::string& line)
{
    if (StartsWith(line, "Bitmap"))
        return ParseBitmap(line);
    if (StartsWith(line, "Char")) {
        const size_t equals = line.find('=');
        // A Char line without an equals sign ends up as Other, so the loader passes over it
        // without counting it as malformed.
        if (equals != ph::string::npos)
            return ParseChar(line, equals);
    }
    return FontLine();
}

ph::string FontParser::ImagePath(const ph::string& fontName, const ph::string& file)
{
    // A backslash wins even when a slash comes later: "a\b/c.fnt" with "x.png" gives "a\x.png".
    size_t cut = fontName.rfind('\\');
    if (cut == ph::string::npos)
        cut = fontName.rfind('/');
    if (cut == ph::string::npos)
        return file;
    return fontName.substr(0, cut + 1) + file;
}

} // namespace pr
