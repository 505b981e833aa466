/*
 * Encodes generated pictures as Theora packets, packs them into Ogg pages kept as byte strings,
 * and joins those with the pages of a second stream. EncodeTheora sets up the encoder, collects
 * the header pages, then converts the pictures to 4:2:0 planes frame by frame and drains the
 * packets they give. Pages stay separate until the end because the headers of both streams have to
 * precede the data. SplitPages and IsHeaderPage take the other stream's file apart for that merge.
 */
#include "tools/content/theora_writer.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VekContent {

namespace {

std::string PageBytes(const ogg_page& page) {
    std::string out(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    return out;
}

// The pages of a whole Ogg file, in order.
std::vector<std::string> SplitPages(const std::string& file) {
    std::vector<std::string> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, long(file.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) pages.push_back(PageBytes(page));
    ogg_sync_clear(&sync);
    return pages;
}

bool IsHeaderPage(const std::string& page) {
    // A granule position of 0 (or none) before the first data page.
    ogg_page p;
    p.header = reinterpret_cast<unsigned char*>(const_cast<char*>(page.data()));
    // An Ogg page header is 27 fixed bytes plus a table of one byte per segment, and byte 26 holds
    // that table's length. PageBytes stored header and body back to back, so the body is whatever
    // follows.
    p.header_len = 27 + p.header[26];
    p.body = p.header + p.header_len;
    p.body_len = long(page.size()) - p.header_len;
    return ogg_page_granulepos(&p) <= 0;
}

// Clamping before adding 0.5 keeps the cast in range: 300 becomes 255, then 255.5, which truncates
// to 255. Values are not negative by then, so truncation rounds to the nearest.
uint8_t Clamp(double v) { return uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); }

// BT.601, studio range.
void ToYCbCr(uint32_t argb, uint8_t& y, uint8_t& cb, uint8_t& cr) {
    double r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    y = Clamp(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255);
    cb = Clamp(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
    cr = Clamp(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
}

}  // namespace

std::string EncodeTheora(const TheoraSpec& spec) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 macroblocks, so the frame is rounded up while the picture size
    // keeps the asked value: a height of 50 gives (50 + 15) & ~15 = 64.
    info.frame_width = uint32_t(spec.m_Width + 15) & ~15u;
    info.frame_height = uint32_t(spec.m_Height + 15) & ~15u;
    info.pic_width = uint32_t(spec.m_Width);
    info.pic_height = uint32_t(spec.m_Height);
    info.fps_numerator = uint32_t(spec.m_FpsNumerator);
    info.fps_denominator = uint32_t(spec.m_FpsDenominator);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = spec.m_Quality;
    // The low 6 bits of a granule position count the frames since the last keyframe, which bounds
    // the keyframe distance at 1 << 6 = 64, the default of m_KeyframeInterval.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) return {};
    int interval = spec.m_KeyframeInterval;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
    int speed = 0;
    if (th_encode_ctl(encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof(speed)) == 0)
        th_encode_ctl(encoder, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof(speed));

    ogg_stream_state stream;
    ogg_stream_init(&stream, 77);
    std::vector<std::string> headers, frames;
    th_comment comment;
    th_comment_init(&comment);
    for (const auto& [tag, value] : spec.m_Comments)
        th_comment_add_tag(&comment, const_cast<char*>(tag.c_str()), const_cast<char*>(value.c_str()));
    ogg_packet packet;
    ogg_page page;
    // The first header alone on the first page, the others on their own pages.
    bool first = true;
    // The encoder hands out one header per call and returns 0 when none is left. The flush after
    // the loop ends the last header page, so the first frame's packet starts on a fresh page.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first)
            while (ogg_stream_flush(&stream, &page)) headers.push_back(PageBytes(page));
        first = false;
    }
    while (ogg_stream_flush(&stream, &page)) headers.push_back(PageBytes(page));
    th_comment_clear(&comment);

    const int fw = int(spec.m_Width + 15) & ~15, fh = int(spec.m_Height + 15) & ~15;
    std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(size_t(fw) * fh, 16),
                                      std::vector<uint8_t>(size_t(fw / 2) * (fh / 2), 128),
                                      std::vector<uint8_t>(size_t(fw / 2) * (fh / 2), 128)};
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
        buffer[p].width = p ? fw / 2 : fw;
        buffer[p].height = p ? fh / 2 : fh;
        buffer[p].stride = buffer[p].width;
        buffer[p].data = planes[p].data();
    }
    for (int n = 0; n < spec.m_Frames; ++n) {
        std::vector<int> cbSum(planes[1].size()), crSum(planes[2].size());
        for (int y = 0; y < spec.m_Height; ++y)
            for (int x = 0; x < spec.m_Width; ++x) {
                uint8_t yy, cb, cr;
                ToYCbCr(spec.m_Picture ? spec.m_Picture(n, x, y, spec.m_Width, spec.m_Height) : 0xFF000000u, yy, cb, cr);
                planes[0][size_t(y) * fw + x] = yy;
                size_t c = size_t(y / 2) * (fw / 2) + x / 2;
                cbSum[c] += cb;
                crSum[c] += cr;
            }
        // Chroma averaged over each 2 x 2 block.
        for (size_t c = 0; c < cbSum.size(); ++c) {
            planes[1][c] = uint8_t((cbSum[c] + 2) / 4);
            planes[2][c] = uint8_t((crSum[c] + 2) / 4);
        }
        th_encode_ycbcr_in(encoder, buffer);
        // The end-of-stream mark travels in the final packet, so the encoder has to learn of the
        // last frame while its packets are drained.
        const bool last = n + 1 == spec.m_Frames;
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) frames.push_back(PageBytes(page));
        }
    }
    while (ogg_stream_flush(&stream, &page)) frames.push_back(PageBytes(page));
    ogg_stream_clear(&stream);
    th_encode_free(encoder);

    // Beginning pages first, then the other headers, then the data pages
    // interleaved in proportion.
    std::vector<std::string> other = SplitPages(spec.m_OtherStream), otherHeaders, otherData;
    for (const std::string& p : other) (IsHeaderPage(p) ? otherHeaders : otherData).push_back(p);
    std::string out = headers.empty() ? std::string() : headers[0];
    if (!otherHeaders.empty()) out += otherHeaders[0];
    for (size_t i = 1; i < headers.size(); ++i) out += headers[i];
    for (size_t i = 1; i < otherHeaders.size(); ++i) out += otherHeaders[i];
    // Other page a is written once a / otherData.size() <= v / frames.size(), multiplied out to
    // stay in integers. With 2 video and 4 other pages the order is V0 O0 V1 O1 O2, and the loop
    // at the end adds O3.
    size_t a = 0;
    for (size_t v = 0; v < frames.size(); ++v) {
        out += frames[v];
        while (a < otherData.size() && a * frames.size() <= v * otherData.size()) out += otherData[a++];
    }
    while (a < otherData.size()) out += otherData[a++];
    return out;
}

}  // namespace VekContent
