/*
 * Writes zip archives through one minizip handle, opened by the constructor and released by Close.
 * Unencrypted entries go to minizip as they are, and it compresses them and works out their CRC.
 * Encrypted entries are first compressed by RawDeflate and enciphered by Encipher, then handed
 * over as raw data with the size and CRC of the original bytes. The same raw route lets
 * AddWithBadCrc record a CRC that does not match. Entries can be added only until Close, which
 * clears the handle.
 */
#include "support/ZipBuilder.h"

#include <minizip/zip.h>
#include <zlib.h>
// After zlib and zip: the traditional PKWARE cipher of minizip.
#include <minizip/crypt.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace testing_support {

ZipBuilder::ZipBuilder(const std::string& path)
    : zip(zipOpen64(path.c_str(), APPEND_STATUS_CREATE))
{
    if (!zip)
        throw std::runtime_error("zipOpen64 failed for " + path);
}

ZipBuilder::~ZipBuilder()
{
    Close();
}

namespace {

std::vector<unsigned char> RawDeflate(const std::string& bytes)
{
    z_stream z {};
    // Negative window bits give bare deflate data without the zlib header and trailer, the form a
    // zip entry holds.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this stream, so a single deflate call with Z_FINISH can
    // take it all.
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// ZipCrypto: the 12-byte header ending in the CRC's high bytes, then the
// enciphered data. (minizip's own encrypting writer misreads zlib's CRC table
// on 64-bit systems, so the cipher runs here with a table of the right width.)
std::vector<unsigned char> Encipher(const std::vector<unsigned char>& data, const std::string& password, uLong crc)
{
    std::array<unsigned long, 256> table {};
    const z_crc_t* z = get_crc_table();
    for (int i = 0; i < 256; ++i)
        table[i] = z[i];
    unsigned long keys[3];
    init_keys(password.c_str(), keys, table.data());
    std::vector<unsigned char> plain = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    // A reader deciphers this header to check the password. For a CRC of 0x12345678 the two bytes
    // are 34 and 12, so the top byte comes last.
    plain.push_back(static_cast<unsigned char>(crc >> 16));
    plain.push_back(static_cast<unsigned char>(crc >> 24));
    plain.insert(plain.end(), data.begin(), data.end());
    std::vector<unsigned char> out;
    for (unsigned char byte : plain) {
        int t = 0;
        // zencode also advances the keys with the plain byte, so header and data must pass through
        // in one run, in order.
        out.push_back(static_cast<unsigned char>(zencode(keys, table.data(), byte, t)));
    }
    return out;
}

} // namespace

void ZipBuilder::Add(const std::string& name, const std::string& bytes, const std::string& password)
{
    zip_fileinfo info {};
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    int rc = ZIP_OK;
    if (password.empty()) {
        rc = zipOpenNewFileInZip3(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0);
        if (rc == ZIP_OK && !bytes.empty())
            rc = zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (rc == ZIP_OK)
            rc = zipCloseFileInZip(zip);
    } else {
        // Raw entry with the encrypted flag (bit 0) set through flagBase.
        const std::vector<unsigned char> sealed = Encipher(RawDeflate(bytes), password, crc);
        rc = zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1);
        if (rc == ZIP_OK)
            rc = zipWriteInFileInZip(zip, sealed.data(), static_cast<unsigned>(sealed.size()));
        // The raw close needs the size and CRC from before compression, since minizip has seen
        // only the sealed bytes.
        if (rc == ZIP_OK)
            rc = zipCloseFileInZipRaw(zip, bytes.size(), crc);
    }
    if (rc != ZIP_OK)
        throw std::runtime_error("adding " + name + " failed");
}

void ZipBuilder::AddWithBadCrc(const std::string& name, const std::string& bytes)
{
    zip_fileinfo info {};
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // Raw stored data: minizip records the size and CRC we give it.
    int rc = zipOpenNewFileInZip2(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
    if (rc == ZIP_OK)
        rc = zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    // XOR with a nonzero constant changes the CRC whatever it was.
    if (rc == ZIP_OK)
        rc = zipCloseFileInZipRaw(zip, bytes.size(), crc ^ 0x5A5A5A5Au);
    if (rc != ZIP_OK)
        throw std::runtime_error("adding " + name + " failed");
}

void ZipBuilder::Close()
{
    if (zip)
        zipClose(zip, nullptr);
    // The null handle turns a second Close into a no-op, such as the destructor's after an
    // explicit call.
    zip = nullptr;
}

} // namespace testing_support
