#pragma once

#include "base/RefCounter.h"

#include <ogg/ogg.h>

#include <cstdint>

namespace wf {

// One logical stream of an Ogg file: its pages in, its packets out.
class OggStream : public ph::RefCounter {
public:
    explicit OggStream(int32_t serialNumber);
    ~OggStream() override;

    int32_t GetSerial() const { return serial; }
    // The result of the last libogg call on the stream.
    int GetLastResult() const { return lastResult; }

    // Feeds a page of this stream; false when libogg refuses it.
    bool PageIn(ogg_page* page);
    // True only when a whole packet came out; the packet's data belongs to
    // the stream and lasts until the next call on it.
    bool PacketOut(ogg_packet* packet);

    // The stream the clip decodes.
    bool IsTheora() const { return theora; }
    void MarkTheora() { theora = true; }

private:
    int32_t serial;
    int lastResult = 0;
    ogg_stream_state state;
    bool theora = false;
};

} // namespace wf
