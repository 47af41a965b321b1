/*
 * Unpacks one zip entry into a new buffer. ReadPackEntry finds the entry and checks its size, then
 * its encryption flag picks the path: minizip does the work for plain entries, while encrypted
 * ones are read raw, deciphered, inflated and checked here. Each path closes the entry it opened,
 * so the archive is ready for the next call.
 */
#include "base/PackEntry.h"

#include "base/Pointer.h"
#include "base/StringUtils.h"

#include <minizip/unzip.h>
#include <zlib.h>
// After zlib and unzip: the traditional PKWARE cipher of minizip.
#include <minizip/crypt.h>

#include <array>
#include <vector>

namespace ph {

namespace {

// Bytes the cipher puts before the entry's data; compressed_size includes them.
const int zipCryptHeader = 12;
const unsigned long encryptedFlag = 1;

// crypt.h wants the CRC table as unsigned long; zlib's entries are 32-bit.
const unsigned long* CryptTable()
{
    static const std::array<unsigned long, 256> table = [] {
        std::array<unsigned long, 256> t {};
        const z_crc_t* z = get_crc_table();
        for (int i = 0; i < 256; ++i)
            t[i] = z[i];
        return t;
    }();
    return table.data();
}

Data<char>* NewData(uLong size)
{
    // The cast loses nothing, because ReadPackEntry refuses sizes above 0x7FFFFFFF.
    Data<char>* data = new Data<char>(static_cast<uint32_t>(size));
    if (size != 0 && !data->buffer) {
        data->Release();
        return nullptr;
    }
    return data;
}

// Plain entry: minizip inflates and checks the CRC on close.
Data<char>* ReadPlain(unzFile archive, const unz_file_info64& info)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return nullptr;
    // adopt takes over the reference NewData returns, so the early exits below free the buffer.
    Pointer<Data<char>> data(NewData(info.uncompressed_size), adopt);
    const unsigned size = data ? data->count : 0;
    const int got = (!data || size == 0) ? 0 : unzReadCurrentFile(archive, data->buffer, size);
    // Closed even when the allocation failed. The result matters: a CRC mismatch is reported here,
    // not by the read.
    const int closed = unzCloseCurrentFile(archive);
    if (!data || got < 0 || static_cast<unsigned>(got) != size || closed != UNZ_OK)
        return nullptr;
    // Offsets the release when the local pointer goes, leaving one reference for the caller.
    data->AddRef();
    return data.Get();
}

// Encrypted entry: this minizip build cannot decrypt, so the raw bytes are
// deciphered and inflated here, and the CRC checked the same way.
Data<char>* ReadEncrypted(unzFile archive, const unz_file_info64& info, const string& password)
{
    // The upper limit keeps the byte count within the int that unzReadCurrentFile returns.
    if (password.empty() || info.compressed_size < zipCryptHeader || info.compressed_size > 0x7FFFFFFFu
        || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return nullptr;
    int method = 0;
    int level = 0;
    // The final 1 asks for raw mode: the bytes come as stored, still compressed.
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        return nullptr;
    std::vector<unsigned char> raw(static_cast<size_t>(info.compressed_size));
    const int got = unzReadCurrentFile(archive, raw.data(), static_cast<unsigned>(raw.size()));
    unzCloseCurrentFile(archive);
    if (got < 0 || static_cast<size_t>(got) != raw.size())
        return nullptr;

    const unsigned long* table = CryptTable();
    unsigned long keys[3];
    init_keys(password.c_str(), keys, table);
    // The keys change with each deciphered byte, so the 12 header bytes must go through too, in
    // order, although they are dropped afterwards.
    for (unsigned char& byte : raw) {
        int c = byte;
        zdecode(keys, table, c);
        byte = static_cast<unsigned char>(c);
    }

    Pointer<Data<char>> data(NewData(info.uncompressed_size), adopt);
    if (!data)
        return nullptr;
    const uInt size = data->count;
    unsigned char* body = raw.data() + zipCryptHeader;
    // A compressed_size of 112 leaves 100 bytes of body.
    const uInt bodySize = static_cast<uInt>(raw.size() - zipCryptHeader);
    if (method == 0) {
        if (bodySize != size)
            return nullptr;
        std::copy(body, body + bodySize, data->buffer);
    } else if (size != 0) {
        z_stream z {};
        // Negative window bits mean bare deflate data, as zip stores it, without a zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return nullptr;
        z.next_in = body;
        z.avail_in = bodySize;
        z.next_out = reinterpret_cast<Bytef*>(data->buffer);
        z.avail_out = size;
        const int rc = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        inflateEnd(&z);
        // The output has exactly the declared size, so the stream must both end and fill it.
        if (rc != Z_STREAM_END || produced != size)
            return nullptr;
    }
    const uLong crc = size == 0 ? 0 : crc32(0, reinterpret_cast<const Bytef*>(data->buffer), size);
    // A wrong password that got this far shows up as a mismatch.
    if (crc != info.crc)
        return nullptr;
    data->AddRef();
    return data.Get();
}

} // namespace

Data<char>* ReadPackEntry(void* pack, const string& entryName, const string& password)
{
    unzFile archive = static_cast<unzFile>(pack);
    string name = entryName;
    NormalizeSlashes(name);
    // Names of 256 characters or more are refused before the lookup; the 2 selects the comparison
    // that ignores case.
    if (!archive || name.size() >= 256 || unzLocateFile(archive, name.c_str(), 2) != UNZ_OK)
        return nullptr;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > 0x7FFFFFFFu)
        return nullptr;
    // A password only matters for entries that are encrypted.
    if (info.flag & encryptedFlag)
        return ReadEncrypted(archive, info, password);
    return ReadPlain(archive, info);
}

} // namespace ph
