// Profiles: any file reads the same through the file and the memory reader
// (check sum, sized strings, lines); a body written with its check sum reads
// back exactly and passes, and any one flipped byte fails.

#include "FuzzSupport.h"
#include "base/Data.h"
#include "base/FileReader.h"
#include "base/FileWriter.h"
#include "base/MemoryReader.h"
#include "base/Pointer.h"
#include "base/StreamUtils.h"

#include <cstring>

namespace {

// The same bytes are put behind a file reader and a memory reader, which must agree on each
// answer. This happens first with the raw input, whose check sum may be anything, and then with
// the file a checksumming writer made of it. Each stage overwrites the same scratch file, so the
// writer has to be gone before the file is read again.
ph::Pointer<ph::IInputStream> MemoryStream(const std::string& bytes)
{
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(static_cast<uint32_t>(bytes.size())), ph::adopt);
    if (!bytes.empty())
        std::memcpy(data->buffer, bytes.data(), bytes.size());
    return ph::Pointer<ph::IInputStream>(new ph::MemoryReader(data.Get()), ph::adopt);
}

// Both readers give the same answers, whatever the bytes.
void SameReads(const std::string& path, const std::string& bytes)
{
    ph::Pointer<ph::IInputStream> file(new ph::FileReader(path), ph::adopt);
    ph::Pointer<ph::IInputStream> memory = MemoryStream(bytes);
    FUZZ_CHECK(file->GetSize() == bytes.size() && memory->GetSize() == bytes.size());
    FUZZ_CHECK(file->testCheckSum() == memory->testCheckSum());
    for (int i = 0; i < 64; ++i) {
        // Equal starting texts make a failed read comparable as well: both readers must leave the
        // string alone or change it in the same way.
        ph::string a = "unchanged", b = "unchanged";
        const bool readA = ph::ReadSizedString(file.Get(), a);
        const bool readB = ph::ReadSizedString(memory.Get(), b);
        FUZZ_CHECK(readA == readB && a == b);
        if (!readA)
            break;
        // Positions are compared only after a successful read; a failed one has already left the
        // loop.
        FUZZ_CHECK(file->Tell() == memory->Tell());
    }
    // The sized strings stopped at some arbitrary offset, so both readers return to the start
    // before the lines are read.
    FUZZ_CHECK(file->Seek(0) && memory->Seek(0));
    for (int i = 0; i < 256; ++i) {
        ph::string a, b;
        const bool readA = ph::ReadLine(file.Get(), a);
        const bool readB = ph::ReadLine(memory.Get(), b);
        FUZZ_CHECK(readA == readB && a == b);
        if (!readA)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::ScratchFolder() + "profile.dat";
    fuzz::WriteFile(path, bytes);
    SameReads(path, bytes);

    {
        // The scope ends the writer's life before the file is read back below.
        ph::FileWriter writer(path);
        FUZZ_CHECK(writer.IsOpen());
        writer.appendChecksum = 1;
        FUZZ_CHECK(writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size());
    }
    const std::string saved = fuzz::ReadFile(path);
    // The check sum adds 4 bytes, so a body of 10 gives 14, but an empty body gets none and the
    // file stays empty.
    FUZZ_CHECK(saved.size() == (bytes.empty() ? 0 : bytes.size() + 4));
    FUZZ_CHECK(saved.compare(0, bytes.size(), bytes) == 0);
    FUZZ_CHECK(MemoryStream(saved)->testCheckSum());
    SameReads(path, saved);
    if (!bytes.empty()) {
        std::string damaged = saved;
        // The mask runs from 1 to 255 and is never 0, so the byte really changes: data[0] of 254
        // gives 255, and 255 gives 1.
        damaged[size % damaged.size()] ^= static_cast<char>(1 + data[0] % 255);
        FUZZ_CHECK(!MemoryStream(damaged)->testCheckSum());
    }
    return 0;
}
