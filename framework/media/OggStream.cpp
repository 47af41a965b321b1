/*
 * Wraps one libogg stream state: pages go in, packets come out, and the raw result of the latest
 * call stays in lastResult.
 */
#include "framework/media/OggStream.h"

namespace wf {

OggStream::OggStream(int32_t serialNumber)
    : serial(serialNumber)
{
    lastResult = ogg_stream_init(&state, serial);
}

OggStream::~OggStream()
{
    ogg_stream_clear(&state);
}

bool OggStream::PageIn(ogg_page* page)
{
    lastResult = ogg_stream_pagein(&state, page);
    return lastResult == 0;
}

bool OggStream::PacketOut(ogg_packet* packet)
{
    lastResult = ogg_stream_packetout(&state, packet);
    return lastResult == 1;
}

} // namespace wf
