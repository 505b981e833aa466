/*
 * Plays a Theora film into a texture. Open makes a clip over the file and a texture with room
 * around the picture; after Play, each Update asks the clip for its due frame, uploads it if its
 * serial is new, pops it and then handles the end of the film. Play and Pause just set flags that
 * Update reads, and do nothing before a clip has been opened. The clip belongs to the video
 * manager's kit, so it is given back through the manager that made it.
 */
#include "engine/platform/media/video_player.h"

#include "engine/core/root/log.h"
#include "engine/graphics/device_texture.h"
#include "engine/platform/media/video_data_source.h"
#include "engine/platform/media/video_manager.h"

#include <algorithm>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(VekVideoPlayer2, "VekVideoPlayer2", ClassSpec<VekVideoPlayer2>().ByName().Base<Object>())

namespace {

// The smallest power of two strictly greater than n.
u32 PowerOfTwoAbove(u32 n) {
    // Equality keeps the loop going, so 512 gives 1024 just as 640 does. That leaves at least one
    // spare column and row, which UploadFrame needs for its repeated edge.
    u32 p = 1;
    while (p <= n) p <<= 1;
    return p;
}

}  // namespace

VekVideoPlayer2::VekVideoPlayer2(const VekString& name) : DynGroupHelper<Object>(name) {}

VekVideoPlayer2::~VekVideoPlayer2() {
    DestroyClip();
    m_Texture = nullptr;
}

void VekVideoPlayer2::DestroyClip() {
    if (!m_Clip) return;
    // A manager destroyed at exit took its clips with it.
    VideoManager* manager = VideoManager::GetIfExists();
    // After a manager has been replaced, the serials differ and the old pointer must not reach the
    // new manager's kit.
    if (manager && manager->GetSerial() == m_ManagerSerial) manager->Kit().DestroyClip(m_Clip);
    m_Clip = nullptr;
    // Back to "none", so that the next clip's first frame counts as new whatever its serial.
    m_LastFrame = 0;
}

bool VekVideoPlayer2::Open(File* file, bool alpha, s32 precachedFrames, bool waitForCache) {
    if (!file) return LogFailure(kLogError, "Vek::VekVideoPlayer2::Open -> No file");
    VideoManager* manager = VideoManager::Get();
    m_Alpha = alpha;
    // Copied before the data source takes the file, because the error message below needs it when
    // the file may already be released.
    const VekString name = file->GetName();
    DestroyClip();
    m_Clip = manager->Kit().CreateClip(new TheoraVekFileDataSource(file),
                                       alpha ? video::kOutputBgra : video::kOutputBgrx, precachedFrames);
    m_ManagerSerial = manager->GetSerial();
    if (m_Clip && waitForCache) m_Clip->WaitForCache(1.0f, 1.0f);
    m_Opened = m_Clip != nullptr;
    if (!m_Clip)
        return LogFailure(kLogError, "Vek::VekVideoPlayer2::Open -> Could not open the video <%s>", name.c_str());

    const u32 width = u32(m_Clip->Width()), height = u32(m_Clip->Height());
    if (!m_Texture) m_Texture = new Texture("VekVideoPlayer_TEX");
    if (!m_Texture->CreateEmpty(PowerOfTwoAbove(width), PowerOfTwoAbove(height))) {
        // The clip stays open here; UploadFrame returns early without a texture.
        m_Texture = nullptr;
        return false;
    }
    // The sprite leaves out the padding: a 640x360 film covers that much of a 1024x512 texture.
    m_Texture->AddSprite(0, 0, s32(width), s32(height), s32(width / 2), s32(height / 2));
    // A film without alpha is opaque up to the texture's edges, so that what
    // lies under it never shows through where filtering reaches past the
    // picture (its last row and column are also repeated there).
    PixelBuffer clear(m_Texture->GetWidth(), m_Texture->GetHeight());
    if (!alpha) clear.Fill(0xFF000000u);
    Graphics::DrawImageOnTexture(clear, 0, m_Texture->GetDeviceTexture(), 0);
    return true;
}

bool VekVideoPlayer2::Update(VekTime dt) {
    if (!m_Opened || !m_Playing || m_Paused || !m_Clip) return true;
    // A clip with sound keeps to its own clock.
    const bool onTicks = !m_Clip->HasAudio() && m_Clip->FrameRate() > 0;
    // A 25 fps film updated 60 times a second sees two or three updates per tick, and just the
    // first of them passes the test below.
    const s64 tick = onTicks ? VideoManager::FilmTicks(m_Clip->FrameRate()) : kNoTick;
    if (!onTicks || tick != m_TakenTick) {
        // Stored before the frame is asked for, so a tick that finds no due frame is used up as
        // well.
        m_TakenTick = tick;
        if (video::Frame* frame = m_Clip->DueFrame()) {
            if (frame->m_Serial != m_LastFrame) {
                m_LastFrame = frame->m_Serial;
                if (!m_NoUpload) UploadFrame(*frame);
            }
            // Popped after the upload, which reads the frame's buffer, and popped even when the
            // picture was not copied, so that the film keeps moving.
            m_Clip->PopFrame();
        }
    }
    if (m_Clip->IsDone()) {
        if (m_HoldAtEnd) {
            m_Clip->Seek(m_Clip->FrameCount());
            // Pausing makes the next Update return at its top, so the seek is not repeated on
            // every update.
            Pause();
        } else {
            // With this cleared, a later Play takes its starting branch and applies its loop
            // argument again.
            m_Playing = 0;
            m_Paused = 0;
        }
    }
    return true;
}

void VekVideoPlayer2::Play(bool loop) {
    if (!m_Opened) return;
    if (!m_Playing) {
        m_Playing = 1;
        m_Paused = 0;
        // The first frame shows at once.
        m_TakenTick = kNoTick;
        // The loop argument counts on a start; resuming from a pause keeps the earlier setting.
        m_Loop = loop;
        m_Clip->SetAutoRestart(loop);
    } else if (m_Paused) {
        m_Paused = 0;
    }
}

void VekVideoPlayer2::Pause() {
    if (m_Opened && m_Playing && !m_Paused) m_Paused = 1;
}

void VekVideoPlayer2::UploadFrame(const video::Frame& frame) {
    GfxTexture* texture = m_Texture ? m_Texture->GetDeviceTexture() : nullptr;
    if (!texture || !m_Clip) return;
    std::lock_guard<std::mutex> lock(Graphics::GetTextureLockMutex());
    GfxSurfaceDesc desc;
    if (GfxFailed(texture->GetLevelDesc(0, &desc))) {
        Log(kLogError, "Failed to get level desc...");
        return;
    }
    // Source rows are packed at the full picture width, so this stays the source step even when
    // cols is cut down to the texture.
    const u32 width = u32(m_Clip->Width());
    const u32 cols = std::min(width, desc.m_Width), rows = std::min(u32(m_Clip->Height()), desc.m_Height);
    if (cols == 0 || rows == 0) return;
    // Opaque films repeat their last column and row where the texture has room.
    const u32 edgeCols = !m_Alpha && cols < desc.m_Width ? 1 : 0, edgeRows = !m_Alpha && rows < desc.m_Height ? 1 : 0;
    // An opaque 640x360 picture in a 1024x512 texture locks 641x361 pixels.
    GfxRect rect{0, 0, s32(cols + edgeCols), s32(rows + edgeRows)};
    GfxLockedRect locked;
    // The frame covers the whole rectangle.
    if (GfxFailed(texture->LockRect(0, &locked, &rect, kGfxLockDiscard))) {
        Log(kLogWarning, "Vek::VekVideoPlayer2::UploadFrame -> Failed to lock the texture");
        return;
    }
    u8* row = static_cast<u8*>(locked.m_Bits);
    for (u32 r = 0; r < rows + edgeRows; ++r, row += locked.m_Pitch) {
        // The extra row reads the last picture row again: with 360 rows, r = 360 is held to 359.
        // The corner pixel is filled by the same pass.
        const u8* source = frame.Pixels() + size_t(std::min(r, rows - 1)) * width * 4;
        std::memcpy(row, source, size_t(cols) * 4);
        if (edgeCols) std::memcpy(row + size_t(cols) * 4, source + size_t(cols - 1) * 4, 4);
    }
    texture->UnlockRect(0);
    texture->AddDirtyRect(&rect);
}

}  // namespace Vek
