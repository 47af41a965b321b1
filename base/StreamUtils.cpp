#include "base/StreamUtils.h"

#include <cstring>
#include <vector>

namespace ph {

namespace {

const uint32_t lineChunk = 32;

// Bytes left after the position, as far as the stream knows.
uint32_t Remaining(IInputStream* stream)
{
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    return size > position ? size - position : 0;
}

// Text of the first n bytes, up to the first NUL.
void AppendUntilNul(string& text, const char* bytes, uint32_t n)
{
    const void* nul = std::memchr(bytes, 0, n);
    text.append(bytes, nul ? static_cast<const char*>(nul) - bytes : n);
}

} // namespace

bool ReadSizedString(IInputStream* stream, string& text)
{
    unsigned char header[4];
    if (!stream || stream->Read(header, 4) != 4)
        return false;
    const uint32_t length
        = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 | uint32_t(header[3]) << 24;
    // A damaged length must not make us allocate what the stream cannot hold.
    if (length == 0 || length > Remaining(stream))
        return false;
    std::vector<char> bytes(length);
    const uint32_t got = stream->Read(bytes.data(), length);
    if (got == 0)
        return false;
    text.clear();
    AppendUntilNul(text, bytes.data(), got);
    return true;
}

bool ReadLine(IInputStream* stream, string& line)
{
    line.clear();
    if (!stream)
        return false;
    char chunk[lineChunk];
    for (;;) {
        // Asking only for what remains lets an all-or-nothing memory stream
        // give its short tail too.
        uint32_t want = Remaining(stream);
        if (want > lineChunk)
            want = lineChunk;
        const uint32_t got = want == 0 ? 0 : stream->Read(chunk, want);
        if (got == 0)
            return !line.empty();

        uint32_t textEnd = got;
        uint32_t lineEnd = 0; // bytes of the chunk up to and with the line end
        bool found = false;
        for (uint32_t i = 0; i < got && !found; ++i) {
            if (chunk[i] == '\n') {
                textEnd = i;
                lineEnd = i + 1;
                found = true;
            } else if (chunk[i] == '\r') {
                textEnd = i;
                found = true;
                if (i + 1 < got) {
                    lineEnd = chunk[i + 1] == '\n' ? i + 2 : i + 1;
                } else {
                    lineEnd = got;
                    char next = 0;
                    const uint32_t before = stream->Tell();
                    if (stream->Read(&next, 1) == 1 && next != '\n')
                        stream->Seek(before);
                }
            }
        }
        if (found && lineEnd < got)
            stream->Seek(stream->Tell() - (got - lineEnd));
        AppendUntilNul(line, chunk, textEnd);
        if (found)
            return true;
        if (got < lineChunk)
            return true;
    }
}

} // namespace ph
