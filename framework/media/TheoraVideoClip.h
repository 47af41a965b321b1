#pragma once

#include "base/IInputStream.h"
#include "base/Pointer.h"
#include "base/String.h"
#include "framework/media/OggStream.h"
#include "framework/media/VideoClip.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <deque>
#include <map>

namespace wf {

// The pictures of the Theora stream of an Ogg file, decoded on the caller's
// thread at most 10 frames ahead of playback. Other streams are ignored.
class TheoraVideoClip : public VideoClip {
public:
    // Largest picture side accepted, whatever the texture limit allows.
    static constexpr int32_t maxPictureSide = 4096;

    // Lifetime
    // Finds the stream, reads its headers and queues the first frames; the
    // caller checks HasVideo. Retains the input. maxSide caps the picture
    // and the coded frame (the texture limit); a larger one gives no video
    // (logged).
    TheoraVideoClip(ph::IInputStream* input, bool hasSeparateAudio, int32_t maxSide = maxPictureSide);
    ~TheoraVideoClip() override;
    // New clip (count 1, the caller's).
    static TheoraVideoClip* Create(ph::IInputStream* input, bool hasSeparateAudio, int32_t maxSide = maxPictureSide);

    // Clip
    bool HasVideo() const override { return decoder != nullptr; }
    void GetSize(int32_t& width, int32_t& height) const override;
    bool IsFinished() const override { return finished; }
    void DecodeTo(float time, uint8_t* pixels, int32_t pitch) override;
    ph::Pointer<VideoFrame> FrameAt(float time) override;

    // The frame index of a playback time: trunc(numerator x time) / denominator.
    static uint32_t FrameIndex(float time, uint32_t numerator, uint32_t denominator);
    // The stream's frames per second as a fraction; 0 / 0 without video.
    void GetFrameRate(uint32_t& numerator, uint32_t& denominator) const;
    // Frames decoded and waiting.
    size_t QueuedFrames() const { return queue.size(); }
    bool HasSeparateAudio() const { return separateAudio; }
    // Why a Theora stream that was found does not play; empty when none was found or it plays.
    const ph::string& GetRefusal() const { return refusal; }

private:
    // Pages of the beginning streams until the first other page.
    void FindVideoStream();
    // Header packets, then the decoder and the first frames; false when
    // the stream cannot be played (logged).
    bool StartDecoding();
    bool CheckInfo();
    // Logs the reason and keeps it; false for the caller to return.
    bool Refuse(const ph::string& reason);
    void ResetHeaders();
    // Next page from the input; false at its end.
    bool NextPage(ogg_page* page);
    // Hands the page to its stream in the map; other pages are dropped.
    void FeedPage(ogg_page* page);
    // Next packet of the video stream; false when there is none left.
    bool NextVideoPacket(ogg_packet* packet);
    void DecodePacket(ogg_packet* packet);
    void FillQueue();
    // The frame for the time as FrameAt chooses it.
    ph::Pointer<VideoFrame> ChooseFrame(float time);
    // Packs the decoded picture (offset applied, chroma by its decimation).
    void PackPicture(VideoFrame& frame) const;

    ph::Pointer<ph::IInputStream> input;
    ogg_sync_state sync;
    // Not owned: the map holds it.
    OggStream* videoStream = nullptr;
    std::map<int32_t, ph::Pointer<OggStream>> streams;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    th_ycbcr_buffer picture;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t maxSide;
    int32_t nextFrameId = 0;
    // Index of the last call that looked for a frame.
    uint32_t lastIndex = 0xFFFFFFFFu;
    std::deque<ph::Pointer<VideoFrame>> queue;
    bool separateAudio;
    bool finished = false;
    ph::string refusal;
};

} // namespace wf
