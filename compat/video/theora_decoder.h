#pragma once
// Demultiplexes one Ogg file and decodes its Theora stream frame by frame,
// and its Vorbis stream (when there is one) alongside. Used by one thread at
// a time.
//
// Frames are numbered by counting the stream's data packets (one per frame).
// While it reads, the decoder notes where every keyframe it passed can be
// reached from, so that seeking decodes from the nearest keyframe only.

#include "compat/video/video_source.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <memory>
#include <string>
#include <vector>

namespace video {

class TheoraDecoder {
public:
    explicit TheoraDecoder(std::unique_ptr<DataSource> source);
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    // Reads the headers and checks the whole stream is there; false, logged,
    // when the source holds no playable Ogg Theora video.
    bool Open();

    int Width() const { return int(m_Info.pic_width); }
    int Height() const { return int(m_Info.pic_height); }
    double FrameRate() const { return m_FrameRate; }
    // From the last page of the stream; set to the frames actually found
    // once the end has been decoded.
    int FrameCount() const { return m_FrameCount; }
    const std::string& Description() const { return m_Description; }
    // The film says its pictures are light over black whose brightness is
    // their opacity (the comment "ALPHA=light").
    bool LightIsAlpha() const { return m_LightIsAlpha; }
    // With alpha output, such pictures come with that alpha; otherwise A is 255.
    void SetAlphaOutput(bool alpha) { m_AlphaOutput = alpha; }
    // How many times larger than its pictures the film is shown (the comment
    // "SCALE=n", 1 to 8; 1 without it): a soft film coded small.
    int DisplayScale() const { return m_DisplayScale; }

    // Index of the frame the next DecodeNext gives.
    int NextIndex() const { return m_NextIndex; }
    // Decodes the next frame; with pixels set, also writes its picture there
    // (Width() x Height() x 4 bytes, B G R and 255). False at the end of the
    // stream (FrameCount() is then exact).
    bool DecodeNext(uint8_t* pixels, int& index);
    // Decodes frame n (clamped to the stream) and writes its picture; false
    // when no frame could be decoded.
    bool SeekTo(int n, uint8_t* pixels, int& index);
    bool AtEnd() const { return m_AtEnd; }

    bool HasAudio() const { return m_HasAudio; }
    int AudioChannels() const { return m_HasAudio ? m_AudioInfo.channels : 0; }
    int AudioRate() const { return m_HasAudio ? int(m_AudioInfo.rate) : 0; }
    // Interleaved samples decoded since the caller last emptied it.
    std::vector<float>& PendingAudio() { return m_Audio; }

private:
    struct Keyframe {
        int m_Frame;
        // A page from which the packets come whole, and the number of the
        // first frame packet that begins on it.
        int64_t m_PageOffset;
        int m_FirstIndex;
    };

    bool ReadHeaders();
    bool CheckStream();
    // Finds the last page of the video stream: frame count and end mark.
    bool ScanTail();
    // Next page of the file and its offset; false at the end of the data.
    bool NextPage(ogg_page& page, int64_t& offset);
    // Next frame packet of the video stream, numbered; false at the end.
    bool NextVideoPacket(ogg_packet& packet, int& index);
    void OnVideoPage(ogg_page& page, int64_t offset);
    void OnAudioPage(ogg_page& page);
    // Back to a page: streams and sync reset, numbering from firstIndex.
    void Rewind(int64_t offset, int firstIndex);
    // Feeds one packet to the decoder; true when it produced a picture.
    bool Decode(ogg_packet& packet);
    void Convert(uint8_t* pixels);
    void ReportDamage(const char* what, int64_t offset);

    std::unique_ptr<DataSource> m_Source;
    std::string m_Description;
    ogg_sync_state m_Sync;
    int64_t m_SyncOffset = 0;

    ogg_stream_state m_VideoStream;
    bool m_HasVideo = false;
    th_info m_Info;
    th_comment m_Comment;
    th_setup_info* m_Setup = nullptr;
    th_dec_ctx* m_Decoder = nullptr;
    double m_FrameRate = 0;
    int m_FrameCount = 0;

    ogg_stream_state m_AudioStream;
    bool m_HasAudio = false;
    bool m_AudioReady = false;
    vorbis_info m_AudioInfo;
    vorbis_comment m_AudioComment;
    vorbis_dsp_state m_AudioDsp;
    vorbis_block m_AudioBlock;
    std::vector<float> m_Audio;

    bool m_HeadersDone = false;
    bool m_LightIsAlpha = false;
    bool m_AlphaOutput = false;
    int m_DisplayScale = 1;
    int m_NextIndex = 0;
    // A packet of the video stream is unfinished at the end of the last page.
    bool m_OpenPacket = false;
    long m_LastPageNo = -1;
    // Reading from the start: the header packets come before the frames.
    bool m_InHeaders = false;
    // The last two pages of the video stream on which a frame packet begins.
    Keyframe m_FreshPage{0, 0, 0}, m_PreviousFreshPage{0, 0, 0};
    std::vector<Keyframe> m_Keyframes;
    // The decoder holds the picture of frame m_Decoded (-1: none since the last rewind).
    int m_Decoded = -1;
    bool m_AtEnd = false;
    bool m_DamageReported = false;
};

}  // namespace video
