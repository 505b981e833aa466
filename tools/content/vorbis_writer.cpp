/*
 * Drives libvorbis and libogg through one whole encode, from a callback that supplies samples to a
 * string of Ogg pages. Samples go into the analysis state in chunks, come out as blocks, become
 * packets and are gathered into pages, which AppendPage copies out. The three header packets have
 * to enter the stream before the audio, and the end of the input has to be signalled before the
 * last pages are flushed.
 */
#include "tools/content/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace VekContent {

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

std::string EncodeVorbis(const VorbisSpec& spec) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, long(spec.m_Channels), long(spec.m_Rate), spec.m_Quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state ogg;
    ogg_stream_init(&ogg, spec.m_Serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&ogg, &header);
    ogg_stream_packetin(&ogg, &headerComment);
    ogg_stream_packetin(&ogg, &headerCode);
    std::string out;
    // Flushing the headers here makes the first audio packet start on a fresh page, as Vorbis in
    // Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&ogg, &page) != 0) AppendPage(out, page);
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&ogg, &packet);
                while (ogg_stream_pageout(&ogg, &page) != 0) AppendPage(out, page);
            }
        }
    };
    constexpr uint32_t kChunk = 1024;
    // The last chunk is shorter: 2500 frames go in as 1024, 1024 and 452.
    for (uint32_t at = 0; at < spec.m_Frames; at += kChunk) {
        const uint32_t n = std::min(kChunk, spec.m_Frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t c = 0; c < spec.m_Channels; ++c) buffer[c][i] = spec.m_Sample ? spec.m_Sample(at + i, c) : 0;
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // Writing zero frames marks the end of the stream; the encoder then gives out the blocks it
    // still held back, so drain has to run once more.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&ogg, &page) != 0) AppendPage(out, page);
    ogg_stream_clear(&ogg);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace VekContent
