// Audio files: any file opens or is refused without harm; decoded whole and
// streamed it gives the same format and samples, and mixed on the device the
// output stays within -1..1.

#include "FuzzSupport.h"
#include "base/Pointer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Opened once for the whole process; a failed open is remembered as null and not tried again.
platform::AudioDevice* Device()
{
    static platform::AudioDevice* device = [] {
        // Has to come before Open, since SDL reads the variable when its audio starts; the dummy
        // driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::AudioDevice::HoldOutput(true);
        return platform::AudioDevice::Open();
    }();
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the file; its size picks streaming and repeat.
    const uint8_t mode = static_cast<uint8_t>(size % 64);
    const std::string path = fuzz::ScratchFolder() + "fuzz.audio";
    fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

    std::string error;
    std::unique_ptr<platform::AudioSource> whole = platform::AudioSource::Open(path, false, error);
    std::unique_ptr<platform::AudioSource> streamed = platform::AudioSource::Open(path, true, error);
    // Both ways of opening must agree: either each accepts the file or each refuses it.
    FUZZ_CHECK(!whole == !streamed);
    if (!whole)
        return 0;
    FUZZ_CHECK(whole->Channels() > 0 && whole->SampleRate() > 0 && whole->Frames() >= 0);
    FUZZ_CHECK(whole->Channels() == streamed->Channels() && whole->SampleRate() == streamed->SampleRate());

    const int channels = whole->Channels();
    const int64_t chunk = 512;
    // Read counts in frames, so the buffers hold 512 frames times the channels.
    std::vector<float> a(static_cast<size_t>(chunk * channels)), b(a.size());
    int64_t position = 0;
    // Compares at most 64 * 512 = 32768 frames, which bounds the time a long file takes.
    for (int i = 0; i < 64; ++i) {
        const int64_t got = whole->Read(position, a.data(), chunk);
        FUZZ_CHECK(got >= 0 && got <= chunk);
        // Asked at the same position, so a short read must be equally short in both.
        const int64_t gotStreamed = streamed->Read(position, b.data(), chunk);
        FUZZ_CHECK(gotStreamed == got);
        for (int64_t s = 0; s < got * channels; ++s)
            FUZZ_CHECK(a[s] == b[s] || (std::isnan(a[s]) && std::isnan(b[s])));
        if (got == 0)
            break;
        position += got;
    }
    // Reading right at the end must not report a negative count.
    FUZZ_CHECK(whole->Read(whole->Frames(), a.data(), chunk) >= 0);
    whole.reset();
    streamed.reset();

    platform::AudioDevice* device = Device();
    if (!device)
        return 0;
    // A size of 131 gives mode 3: bit 0 makes it streamed, bit 1 repeats it, and the volume is
    // 3/64.
    ph::Pointer<platform::AudioStream> stream
        = ph::AdoptPointer(platform::AudioStream::Open(device, path, mode & 1, error));
    if (!stream)
        return 0;
    stream->SetRepeat(mode & 2);
    stream->SetVolume(static_cast<float>(mode) / 64);
    stream->Play();
    // Sized by the device's channels, which can differ from the file's.
    std::vector<float> out(static_cast<size_t>(1000 * device->GetChannels()));
    for (int i = 0; i < 8; ++i) {
        device->Mix(out.data(), 1000);
        // NaN fails this comparison as well, so a NaN sample in the file must not reach the
        // output.
        for (float s : out)
            FUZZ_CHECK(s >= -1 && s <= 1);
        // Seeks between mixes, to frame 6300 at most, which can lie past the end of a short file.
        if (i == 3)
            stream->SetPosition(static_cast<int64_t>(mode) * 100);
    }
    stream->Stop();
    return 0;
}
