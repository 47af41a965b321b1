#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The samples of one audio file as interleaved floats, read by frame
// position. Owned by one channel; used with the device lock held.
class AudioSource {
public:
    // Opens the file with format detection (Ogg Vorbis, WAV, FLAC, ...):
    // decoded whole, or left open and read from disk while it plays.
    // Null when it cannot be opened, holds no audio or its rate is outside
    // minSampleRate..maxSampleRate; error says why.
    static std::unique_ptr<AudioSource> Open(const std::string& path, bool streaming, std::string& error);
    virtual ~AudioSource() = default;

    // Sample rates accepted, in Hz.
    static constexpr int minSampleRate = 1000;
    static constexpr int maxSampleRate = 384000;

    // Format
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    // Length in frames; for a streamed file what its header says.
    int64_t Frames() const { return frames; }

    // Reads up to count frames starting at position; 0 at the end.
    virtual int64_t Read(int64_t position, float* out, int64_t count) = 0;

protected:
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

} // namespace platform
