#pragma once
// Plays one Ogg Theora clip into one texture, "VekVideoPlayer_TEX", whose
// sprite 1 covers the picture; the owner draws that sprite itself.

#include "compat/video/video_clip.h"
#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/graphics/textures/texture.h"

#include <cstdint>

namespace Vek {

class VekVideoPlayer2 : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(VekVideoPlayer2)

    explicit VekVideoPlayer2(const VekString& name = VekString("unnamed"));
    // Destroys the clip (which releases the file) and releases the texture.
    ~VekVideoPlayer2() override;

    // Takes over the caller's reference to the file. Makes the clip with
    // precachedFrames decoded ahead (waiting up to a second for them when
    // asked), then the texture: power-of-two sizes above the picture's, all
    // transparent black. False when no clip could be made (the texture is
    // left alone) or the texture could not be made.
    bool Open(File* file, bool alpha, s32 precachedFrames, bool waitForCache);
    // Uploads the frame that is due when it is a new one; at the end of the
    // clip stops, or with hold at end pauses on the last frame. Always true.
    // A film without sound takes its frame only on the first update of each
    // tick of the films' shared clock (VideoManager::FilmTicks at its rate):
    // a frame decoded late waits for the next tick, so that all films of one
    // rate change their pictures on the same updates, one picture a frame.
    bool Update(VekTime dt) override;
    void Play(bool loop);
    void Pause();
    // Copies the frame's picture into the texture's top left, under the
    // renderer's texture lock.
    void UploadFrame(const video::Frame& frame);

    video::Clip* GetClip() const { return m_Clip; }
    Texture* GetTexture() const { return m_Texture.Get(); }

    video::Clip* m_Clip = nullptr;
    // Owners set it: the end freezes on the last frame and pauses.
    u8 m_HoldAtEnd = 0;
    // The serial of the frame uploaded last (0: none). The kit reuses frame
    // buffers, so their addresses do not tell frames apart.
    u64 m_LastFrame = 0;
    RefPtr<Texture> m_Texture;
    u8 m_Opened = 0;
    u8 m_Playing = 0;
    u8 m_Paused = 0;
    u8 m_Loop = 0;
    u8 m_Alpha = 0;
    // Owners set it: frames are consumed on time but not copied.
    u8 m_NoUpload = 0;

private:
    void DestroyClip();
    // The video manager that made the clip.
    u64 m_ManagerSerial = 0;
    // The tick of the shared clock at which the due frame was last taken.
    s64 m_TakenTick = kNoTick;
    static constexpr s64 kNoTick = INT64_MIN;
};

}  // namespace Vek
