#include "platform/audio/AudioSource.h"

#include "platform/files/FileNames.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// SDL's converter handles at most this many channels.
const int maxChannels = 8;
const sf_count_t decodeChunkFrames = 4096;

class DecodedSource : public AudioSource {
public:
    DecodedSource(int channels_, int rate, std::vector<float>&& samples_)
        : samples(std::move(samples_))
    {
        channels = channels_;
        sampleRate = rate;
        frames = static_cast<int64_t>(samples.size()) / channels;
    }

    int64_t Read(int64_t position, float* out, int64_t count) override
    {
        if (position < 0 || position >= frames)
            return 0;
        int64_t n = std::min(count, frames - position);
        std::memcpy(out, samples.data() + position * channels, static_cast<size_t>(n * channels) * sizeof(float));
        return n;
    }

private:
    std::vector<float> samples;
};

class StreamedSource : public AudioSource {
public:
    StreamedSource(SNDFILE* file_, const SF_INFO& info)
        : file(file_)
    {
        channels = info.channels;
        sampleRate = info.samplerate;
        frames = info.frames;
    }
    ~StreamedSource() override { sf_close(file); }

    int64_t Read(int64_t position, float* out, int64_t count) override
    {
        if (position != next) {
            if (sf_seek(file, position, SEEK_SET) < 0)
                return 0;
            next = position;
        }
        sf_count_t n = sf_readf_float(file, out, count);
        if (n < 0)
            return 0;
        next += n;
        return n;
    }

private:
    SNDFILE* file;
    // Frame the file will read next, so sequential reads need no seek.
    int64_t next = 0;
};

} // namespace

std::unique_ptr<AudioSource> AudioSource::Open(const std::string& path, bool streaming, std::string& error)
{
    // Windows name rules; a directory or FIFO is no file (a FIFO would block the open).
    if (!IsRegularFile(path)) {
        error = "no such file";
        return nullptr;
    }
    const std::string resolved = ResolvePath(path);
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* file = sf_open(resolved.c_str(), SFM_READ, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > maxChannels) {
        error = "unsupported format";
        sf_close(file);
        return nullptr;
    }
    // Rates far from the device's make the resampler's buffers and work unbounded.
    if (info.samplerate < minSampleRate || info.samplerate > maxSampleRate) {
        error = "sample rate " + std::to_string(info.samplerate) + " Hz outside " + std::to_string(minSampleRate) + ".."
            + std::to_string(maxSampleRate);
        sf_close(file);
        return nullptr;
    }

    if (streaming) {
        // Read the first chunk a whole decode reads, so a file whose audio
        // cannot be decoded fails here as it fails decoded whole (a damaged
        // MPEG stream gives nothing for a read that meets the damage).
        std::vector<float> probe(static_cast<size_t>(decodeChunkFrames * info.channels));
        sf_count_t n = sf_readf_float(file, probe.data(), decodeChunkFrames);
        sf_close(file);
        // Opened again rather than sought back: a lossy decoder's state after
        // a seek differs from a fresh start, and the stream must give the
        // samples a whole decode gives.
        SF_INFO again;
        std::memset(&again, 0, sizeof(again));
        file = n > 0 ? sf_open(resolved.c_str(), SFM_READ, &again) : nullptr;
        if (file && (again.channels != info.channels || again.samplerate != info.samplerate)) {
            sf_close(file);
            file = nullptr;
        }
        if (!file) {
            error = "no audio could be decoded";
            return nullptr;
        }
        return std::unique_ptr<AudioSource>(new StreamedSource(file, again));
    }

    std::vector<float> samples;
    std::vector<float> chunk(static_cast<size_t>(decodeChunkFrames * info.channels));
    for (;;) {
        sf_count_t n = sf_readf_float(file, chunk.data(), decodeChunkFrames);
        if (n <= 0)
            break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
    }
    sf_close(file);
    if (samples.empty()) {
        error = "no audio could be decoded";
        return nullptr;
    }
    return std::unique_ptr<AudioSource>(new DecodedSource(info.channels, info.samplerate, std::move(samples)));
}

} // namespace platform
