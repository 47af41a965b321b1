#pragma once

// Audio files for tests, written with libsndfile. Header only: the test
// programs that use it link libsndfile through the platform library.

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// Tests never reach a real sound card, whatever the environment says.
inline void UseDummyAudioDriver()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Interleaved samples of a constant level (frames x channels).
inline std::vector<float> ConstantSamples(int frames, int channels, float level)
{
    return std::vector<float>(static_cast<size_t>(frames * channels), level);
}

// Interleaved samples of a sine wave, the same on every channel.
inline std::vector<float> SineSamples(int frames, int channels, int rate, float hertz, float level)
{
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f * channels + c)] = level * std::sin(6.2831853f * hertz * f / rate);
    return samples;
}

// Writes samples in the given libsndfile format; false when it cannot.
inline bool WriteAudioFile(
    const std::string& path, int format, int rate, int channels, const std::vector<float>& samples)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// 32-bit float WAV, so levels come back exactly.
inline bool WriteWav(const std::string& path, int rate, int channels, const std::vector<float>& samples)
{
    return WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, channels, samples);
}

inline bool WriteOggVorbis(const std::string& path, int rate, int channels, const std::vector<float>& samples)
{
    return WriteAudioFile(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, channels, samples);
}

// Cuts a file down to its first bytes.
inline bool TruncateFile(const std::string& path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() <= bytes)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(bytes));
    return static_cast<bool>(out);
}

// Bytes from a fixed seed, so a failure can be reproduced.
inline std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

} // namespace testing_support
