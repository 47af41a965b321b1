/*
 * Turns a 128 byte little-endian record into a ParticleDescription. LoadParticleDescription
 * fetches the bytes from the core, lets ParseParticleDescription decode them through FieldReader,
 * and frees them again. The sprite is not part of the record, so both functions carry the caller's
 * pointer across.
 */
#include "framework/particles/ParticleDescription.h"

#include "base/Log.h"
#include "enginecore/ZEK.h"

#include <cmath>
#include <cstring>

namespace wf {

namespace {

// Fields come off the bytes one by one, so the record's layout never
// depends on the compiler's.
class FieldReader {
public:
    explicit FieldReader(const unsigned char* bytes)
        : bytes(bytes)
    {
    }

    uint32_t Word(std::size_t offset) const
    {
        const unsigned char* p = bytes + offset;
        // The lowest byte comes first on any machine: 80 02 00 00 in hexadecimal reads as 0x280,
        // or 640.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t Int(std::size_t offset) const { return static_cast<int32_t>(Word(offset)); }
    // Clears finite when the value is NaN or infinite.
    float Float(std::size_t offset)
    {
        const uint32_t word = Word(offset);
        float value;
        std::memcpy(&value, &word, sizeof value);
        // The flag is never set back to true, so one test after the last field covers all the
        // floats read.
        if (!std::isfinite(value))
            finite = false;
        return value;
    }
    bool Bool(std::size_t offset) const { return bytes[offset] != 0; }
    ParticleColor Color(std::size_t offset)
    {
        ParticleColor c;
        c.r = Float(offset);
        c.g = Float(offset + 4);
        c.b = Float(offset + 8);
        c.a = Float(offset + 12);
        return c;
    }

    bool finite = true;

private:
    const unsigned char* bytes;
};

} // namespace

bool ParseParticleDescription(const void* bytes, std::size_t size, ParticleDescription& description)
{
    if (!bytes || size < particleDescriptionSize)
        return false;
    FieldReader in(static_cast<const unsigned char*>(bytes));
    ParticleDescription d;
    d.sprite = description.sprite;
    // Offset 0 held a pointer in the writer's memory: ignored.
    d.emission = in.Int(4);
    d.lifetime = in.Float(8);
    d.lifeMin = in.Float(12);
    d.lifeMax = in.Float(16);
    d.direction = in.Float(20);
    d.spread = in.Float(24);
    // One byte is read; 29 to 31 are skipped and the next field starts at 32.
    d.relative = in.Bool(28);
    d.speedMin = in.Float(32);
    d.speedMax = in.Float(36);
    d.gravityMin = in.Float(40);
    d.gravityMax = in.Float(44);
    d.radialMin = in.Float(48);
    d.radialMax = in.Float(52);
    d.tangentialMin = in.Float(56);
    d.tangentialMax = in.Float(60);
    d.sizeStart = in.Float(64);
    d.sizeEnd = in.Float(68);
    d.sizeVariation = in.Float(72);
    d.spinStart = in.Float(76);
    d.spinEnd = in.Float(80);
    d.spinVariation = in.Float(84);
    // A colour takes four floats, 16 bytes, so the two fill 88 to 119.
    d.colorStart = in.Color(88);
    d.colorEnd = in.Color(104);
    d.colorVariation = in.Float(120);
    // The last field ends at 124 + 4 = 128, which is what the size check at the top guarantees.
    d.alphaVariation = in.Float(124);
    if (!in.finite)
        return false;
    // The caller's description is written in one step after the check, so a rejected record leaves
    // no half-filled result.
    description = d;
    return true;
}

bool LoadParticleDescription(ZEK* core, const ph::string& name, ParticleDescription& description)
{
    pr::Animation* sprite = description.sprite;
    // Reset before reading, so values from an earlier load do not survive a failure.
    description = ParticleDescription();
    description.sprite = sprite;
    uint32_t size = 0;
    void* data = core ? core->Res_ReadFile(name.c_str(), &size) : nullptr;
    if (!data) {
        PH_LOG(1, "particle description not found: " << name);
        return false;
    }
    const bool parsed = ParseParticleDescription(data, size, description);
    // The parser has copied what it needs, so the buffer is released on success and failure alike;
    // core cannot be null once data is set.
    core->Res_FreeData(data);
    if (!parsed) {
        if (size < particleDescriptionSize)
            PH_LOG(1, "particle description shorter than 128 bytes: " << name);
        else
            PH_LOG(1, "particle description holds a value that is not finite: " << name);
    }
    return parsed;
}

} // namespace wf
