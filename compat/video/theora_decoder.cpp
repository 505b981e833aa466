#include "compat/video/theora_decoder.h"

#include "compat/video/pixel_convert.h"
#include "compat/video/video_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace video {

namespace {

constexpr int kReadChunk = 65536;
// Larger pictures are refused before the decoder allocates its frames.
constexpr uint64_t kMaxPicturePixels = 4096ull * 4096ull;
constexpr int64_t kTailWindow = 65536;
constexpr int kMaxAudioChannels = 8;
constexpr long kMaxAudioRate = 192000;

}  // namespace

TheoraDecoder::TheoraDecoder(std::unique_ptr<DataSource> source) : m_Source(std::move(source)) {
    if (m_Source) m_Description = m_Source->Description();
    ogg_sync_init(&m_Sync);
    th_info_init(&m_Info);
    th_comment_init(&m_Comment);
    vorbis_info_init(&m_AudioInfo);
    vorbis_comment_init(&m_AudioComment);
}

TheoraDecoder::~TheoraDecoder() {
    if (m_Decoder) th_decode_free(m_Decoder);
    th_setup_free(m_Setup);
    th_comment_clear(&m_Comment);
    th_info_clear(&m_Info);
    if (m_AudioReady) {
        vorbis_block_clear(&m_AudioBlock);
        vorbis_dsp_clear(&m_AudioDsp);
    }
    vorbis_comment_clear(&m_AudioComment);
    vorbis_info_clear(&m_AudioInfo);
    if (m_HasVideo) ogg_stream_clear(&m_VideoStream);
    if (m_HasAudio) ogg_stream_clear(&m_AudioStream);
    ogg_sync_clear(&m_Sync);
}

bool TheoraDecoder::Open() {
    if (!m_Source) return false;
    if (m_Source->FormatName() != "Theora") {
        Log().Write(0, "Video <%s>: format %s is not supported", m_Description.c_str(), m_Source->FormatName().c_str());
        return false;
    }
    m_Source->Seek(0);
    if (!ReadHeaders() || !CheckStream() || !ScanTail()) return false;
    m_HeadersDone = true;
    const char* alpha = th_comment_query(&m_Comment, const_cast<char*>("ALPHA"), 0);
    m_LightIsAlpha = alpha && std::strcmp(alpha, "light") == 0;
    if (const char* scale = th_comment_query(&m_Comment, const_cast<char*>("SCALE"), 0)) {
        const int n = std::atoi(scale);
        if (n >= 1 && n <= 8 && std::strlen(scale) == 1)
            m_DisplayScale = n;
        else
            Log().Write(0, "Video <%s>: display scale \"%s\" refused", m_Description.c_str(), scale);
    }
    m_Keyframes.push_back({0, 0, 0});
    Rewind(0, 0);
    return true;
}

bool TheoraDecoder::ReadHeaders() {
    const char* name = m_Description.c_str();
    bool videoDone = false;
    int audioHeaders = 0;
    ogg_page page;
    int64_t offset = 0;
    while (!videoDone || (m_HasAudio && audioHeaders < 3)) {
        if (!NextPage(page, offset)) {
            if (!m_HasVideo) {
                Log().Write(0, "Video <%s>: no Ogg Theora stream found", name);
                return false;
            }
            if (!videoDone) {
                Log().Write(0, "Video <%s>: the headers are cut short", name);
                return false;
            }
            Log().Write(1, "Video <%s>: the sound headers are cut short; playing without sound", name);
            m_HasAudio = false;
            ogg_stream_clear(&m_AudioStream);
            break;
        }
        int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page)) {
            ogg_stream_state probe;
            ogg_stream_init(&probe, serial);
            ogg_stream_pagein(&probe, &page);
            ogg_packet packet;
            bool kept = false;
            if (ogg_stream_packetout(&probe, &packet) == 1) {
                if (!m_HasVideo && th_decode_headerin(&m_Info, &m_Comment, &m_Setup, &packet) > 0) {
                    m_VideoStream = probe;
                    m_HasVideo = kept = true;
                } else if (!m_HasAudio && vorbis_synthesis_idheader(&packet) &&
                           vorbis_synthesis_headerin(&m_AudioInfo, &m_AudioComment, &packet) == 0) {
                    m_AudioStream = probe;
                    m_HasAudio = kept = true;
                    audioHeaders = 1;
                }
            }
            if (!kept) ogg_stream_clear(&probe);
            continue;
        }
        if (!m_HasVideo) {
            Log().Write(0, "Video <%s>: no Ogg Theora stream found", name);
            return false;
        }
        ogg_packet packet;
        if (serial == m_VideoStream.serialno && !videoDone) {
            ogg_stream_pagein(&m_VideoStream, &page);
            while (!videoDone) {
                int r = ogg_stream_packetout(&m_VideoStream, &packet);
                if (r == 0) break;
                int h = r < 0 ? TH_EBADHEADER : th_decode_headerin(&m_Info, &m_Comment, &m_Setup, &packet);
                if (h < 0) {
                    Log().Write(0, "Video <%s>: the headers are damaged", name);
                    return false;
                }
                // The first frame packet follows the last header.
                videoDone = h == 0;
            }
        } else if (m_HasAudio && serial == m_AudioStream.serialno && audioHeaders < 3) {
            ogg_stream_pagein(&m_AudioStream, &page);
            while (audioHeaders < 3) {
                int r = ogg_stream_packetout(&m_AudioStream, &packet);
                if (r == 0) break;
                if (r < 0 || vorbis_synthesis_headerin(&m_AudioInfo, &m_AudioComment, &packet) != 0) {
                    Log().Write(1, "Video <%s>: the sound headers are damaged; playing without sound", name);
                    m_HasAudio = false;
                    ogg_stream_clear(&m_AudioStream);
                    break;
                }
                ++audioHeaders;
            }
        }
    }
    return true;
}

bool TheoraDecoder::CheckStream() {
    const char* name = m_Description.c_str();
    uint64_t pixels = uint64_t(m_Info.pic_width) * m_Info.pic_height;
    uint64_t framePixels = uint64_t(m_Info.frame_width) * m_Info.frame_height;
    if (pixels == 0 || pixels > kMaxPicturePixels || framePixels > 2 * kMaxPicturePixels) {
        Log().Write(0, "Video <%s>: picture size %ux%u is not supported", name, m_Info.pic_width, m_Info.pic_height);
        return false;
    }
    if (m_Info.fps_numerator == 0 || m_Info.fps_denominator == 0) {
        Log().Write(0, "Video <%s>: the frame rate is missing", name);
        return false;
    }
    m_FrameRate = double(m_Info.fps_numerator) / double(m_Info.fps_denominator);
    if (m_FrameRate > 1000.0) {
        Log().Write(0, "Video <%s>: frame rate %g is not supported", name, m_FrameRate);
        return false;
    }
    m_Decoder = th_decode_alloc(&m_Info, m_Setup);
    if (!m_Decoder) {
        Log().Write(0, "Video <%s>: the decoder refused the headers", name);
        return false;
    }
    if (m_HasAudio) {
        bool usable = m_AudioInfo.channels >= 1 && m_AudioInfo.channels <= kMaxAudioChannels &&
                      m_AudioInfo.rate >= 1 && m_AudioInfo.rate <= kMaxAudioRate;
        if (usable && vorbis_synthesis_init(&m_AudioDsp, &m_AudioInfo) == 0) {
            vorbis_block_init(&m_AudioDsp, &m_AudioBlock);
            m_AudioReady = true;
        } else {
            Log().Write(1, "Video <%s>: the sound cannot be decoded; playing without sound", name);
            m_HasAudio = false;
            ogg_stream_clear(&m_AudioStream);
        }
    }
    return true;
}

bool TheoraDecoder::ScanTail() {
    const char* name = m_Description.c_str();
    int64_t size = m_Source->Size();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_int64_t last = -1;
    bool end = false;
    // Windows from the end, growing until one holds a page of the stream.
    for (int64_t window = kTailWindow;; window *= 4) {
        int64_t start = std::max<int64_t>(0, size - window);
        m_Source->Seek(start);
        ogg_sync_reset(&sync);
        for (;;) {
            ogg_page page;
            long r = ogg_sync_pageseek(&sync, &page);
            if (r > 0) {
                if (ogg_page_serialno(&page) == m_VideoStream.serialno) {
                    if (ogg_page_granulepos(&page) >= 0) last = ogg_page_granulepos(&page);
                    if (ogg_page_eos(&page)) end = true;
                }
                continue;
            }
            if (r < 0) continue;
            char* buffer = ogg_sync_buffer(&sync, kReadChunk);
            int n = buffer ? m_Source->Read(buffer, kReadChunk) : -1;
            if (n <= 0) break;
            ogg_sync_wrote(&sync, n);
        }
        if (last >= 0 || end || start == 0) break;
    }
    ogg_sync_clear(&sync);
    if (!end) {
        Log().Write(0, "Video <%s>: the file is cut short: the video stream has no end page", name);
        return false;
    }
    int64_t frame = last >= 0 ? th_granule_frame(m_Decoder, last) : -1;
    // Every frame takes at least one byte of the file.
    if (frame < 0 || frame >= size) {
        Log().Write(0, "Video <%s>: the video stream holds no frames", name);
        return false;
    }
    m_FrameCount = int(frame + 1);
    return true;
}

bool TheoraDecoder::NextPage(ogg_page& page, int64_t& offset) {
    for (;;) {
        long r = ogg_sync_pageseek(&m_Sync, &page);
        if (r > 0) {
            offset = m_SyncOffset;
            m_SyncOffset += r;
            return true;
        }
        if (r < 0) {
            ReportDamage("damaged data skipped", m_SyncOffset);
            m_SyncOffset -= r;
            continue;
        }
        char* buffer = ogg_sync_buffer(&m_Sync, kReadChunk);
        int n = buffer ? m_Source->Read(buffer, kReadChunk) : -1;
        if (n <= 0) return false;
        ogg_sync_wrote(&m_Sync, n);
    }
}

void TheoraDecoder::OnVideoPage(ogg_page& page, int64_t offset) {
    int segments = page.header[26];
    const unsigned char* lacing = page.header + 27;
    long pageNo = ogg_page_pageno(&page);
    // A gap in the page numbers: the stream drops its unfinished packet.
    if (m_LastPageNo >= 0 && pageNo != m_LastPageNo + 1) {
        ReportDamage("video pages are missing", offset);
        m_OpenPacket = false;
    }
    m_LastPageNo = pageNo;

    bool continued = ogg_page_continued(&page);
    // The first segment of a packet that begins on this page.
    int first = 0;
    if (continued) {
        while (first < segments && lacing[first] == 255) ++first;
        ++first;
    }
    // A continuation without its beginning is dropped by the stream.
    int freshIndex = m_NextIndex + (continued && m_OpenPacket ? 1 : 0);
    bool dropsAll = continued && !m_OpenPacket && first > segments;
    if (first < segments && !m_InHeaders) {
        m_PreviousFreshPage = m_FreshPage;
        m_FreshPage = {0, offset, freshIndex};
    }
    if (segments > 0) m_OpenPacket = lacing[segments - 1] == 255 && !dropsAll;
    ogg_stream_pagein(&m_VideoStream, &page);
}

void TheoraDecoder::OnAudioPage(ogg_page& page) {
    ogg_stream_pagein(&m_AudioStream, &page);
    ogg_packet packet;
    int r;
    while ((r = ogg_stream_packetout(&m_AudioStream, &packet)) != 0) {
        // Headers come again after a rewind to the start; odd packet types are headers.
        if (r < 0 || (packet.bytes > 0 && (packet.packet[0] & 1))) continue;
        if (vorbis_synthesis(&m_AudioBlock, &packet) == 0) vorbis_synthesis_blockin(&m_AudioDsp, &m_AudioBlock);
        float** pcm = nullptr;
        int n;
        int channels = m_AudioInfo.channels;
        while ((n = vorbis_synthesis_pcmout(&m_AudioDsp, &pcm)) > 0) {
            size_t at = m_Audio.size();
            m_Audio.resize(at + size_t(n) * channels);
            for (int s = 0; s < n; ++s)
                for (int c = 0; c < channels; ++c) m_Audio[at + size_t(s) * channels + c] = pcm[c][s];
            vorbis_synthesis_read(&m_AudioDsp, n);
        }
    }
}

bool TheoraDecoder::NextVideoPacket(ogg_packet& packet, int& index) {
    for (;;) {
        int r = ogg_stream_packetout(&m_VideoStream, &packet);
        if (r > 0) {
            // Headers come again after a rewind to the start.
            if (packet.bytes > 0 && (packet.packet[0] & 0x80)) continue;
            m_InHeaders = false;
            index = m_NextIndex++;
            if (index > m_Keyframes.back().m_Frame && th_packet_iskeyframe(&packet) == 1) {
                // A packet that began before the latest fresh page began on the one before it.
                const Keyframe& from = index >= m_FreshPage.m_FirstIndex ? m_FreshPage : m_PreviousFreshPage;
                m_Keyframes.push_back({index, from.m_PageOffset, from.m_FirstIndex});
            }
            return true;
        }
        if (r < 0) continue;
        ogg_page page;
        int64_t offset;
        if (!NextPage(page, offset)) return false;
        int serial = ogg_page_serialno(&page);
        if (serial == m_VideoStream.serialno)
            OnVideoPage(page, offset);
        else if (m_AudioReady && serial == m_AudioStream.serialno)
            OnAudioPage(page);
    }
}

void TheoraDecoder::Rewind(int64_t offset, int firstIndex) {
    m_Source->Seek(offset);
    ogg_sync_reset(&m_Sync);
    m_SyncOffset = offset;
    ogg_stream_reset(&m_VideoStream);
    if (m_AudioReady) {
        ogg_stream_reset(&m_AudioStream);
        vorbis_synthesis_restart(&m_AudioDsp);
    }
    m_Audio.clear();
    m_NextIndex = firstIndex;
    m_OpenPacket = false;
    m_LastPageNo = -1;
    m_InHeaders = offset == 0;
    m_FreshPage = m_PreviousFreshPage = {0, offset, firstIndex};
    m_Decoded = -1;
    m_AtEnd = false;
}

bool TheoraDecoder::Decode(ogg_packet& packet) {
    ogg_int64_t granule = 0;
    int r = th_decode_packetin(m_Decoder, &packet, &granule);
    if (r == 0) return true;
    // An empty packet repeats the previous picture.
    if (r == TH_DUPFRAME) return m_Decoded >= 0;
    ReportDamage("a frame could not be decoded", m_SyncOffset);
    return false;
}

bool TheoraDecoder::DecodeNext(uint8_t* pixels, int& index) {
    if (m_AtEnd) return false;
    ogg_packet packet;
    while (NextVideoPacket(packet, index)) {
        if (!Decode(packet)) continue;
        m_Decoded = index;
        if (pixels) Convert(pixels);
        return true;
    }
    m_AtEnd = true;
    m_FrameCount = m_NextIndex;
    return false;
}

bool TheoraDecoder::SeekTo(int n, uint8_t* pixels, int& index) {
    if (m_FrameCount <= 0) return false;
    n = std::clamp(n, 0, m_FrameCount - 1);
    if (n == m_Decoded) {
        index = n;
        Convert(pixels);
        return true;
    }
    auto key = std::upper_bound(m_Keyframes.begin(), m_Keyframes.end(), n,
                                [](int frame, const Keyframe& k) { return frame < k.m_Frame; });
    --key;
    int skipBelow = 0;
    // Decoding on from here is cheaper unless a known keyframe lies ahead.
    bool onward = m_Decoded >= 0 && !m_AtEnd && m_NextIndex <= n && key->m_Frame < m_NextIndex;
    if (!onward) {
        Rewind(key->m_PageOffset, key->m_FirstIndex);
        skipBelow = key->m_Frame;
    }
    ogg_packet packet;
    int i = 0;
    bool reached = false;
    while (!reached) {
        if (!NextVideoPacket(packet, i)) {
            m_AtEnd = true;
            m_FrameCount = m_NextIndex;
            break;
        }
        if (i < skipBelow) continue;
        if (Decode(packet)) m_Decoded = i;
        reached = i >= n;
    }
    // Sound from before the target is stale.
    m_Audio.clear();
    if (m_Decoded < 0) return false;
    index = m_Decoded;
    Convert(pixels);
    return true;
}

void TheoraDecoder::Convert(uint8_t* pixels) {
    if (!pixels) return;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(m_Decoder, planes) != 0) return;
    ConvertToBgra(planes, m_Info.pixel_fmt, int(m_Info.pic_x), int(m_Info.pic_y), Width(), Height(), pixels,
                  m_AlphaOutput && m_LightIsAlpha);
}

void TheoraDecoder::ReportDamage(const char* what, int64_t offset) {
    if (!m_HeadersDone) return;
    // Once an error per clip; the rest only for debugging.
    Log().Write(m_DamageReported ? 3 : 0, "Video <%s>: %s at byte %lld", m_Description.c_str(), what,
                static_cast<long long>(offset));
    m_DamageReported = true;
}

}  // namespace video
