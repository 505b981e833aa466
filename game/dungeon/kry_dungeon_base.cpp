/*
 * Runs the dungeon level as a whole: construction, the per-frame step, timers, tileset and music
 * choice, cinematic mode and teardown. A file-local pointer names the current level, and the
 * constructor, the game start, each update and the destructor point it at the level being worked
 * on. The frame step first derives a scaled time, passes it to timers, effects, camera and grid
 * objects, and lets go of removed objects last. The queue of sprites to draw is static, so levels
 * share it.
 */
#include "game/dungeon/kry_dungeon_base.h"

#include "compat/store/store_client.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/dungeon/dungeon_hooks.h"
#include "launcher/core/lum_app.h"

#include <algorithm>

namespace {

// Not an owning pointer: it holds no reference, and the destructor clears it if it still names the
// dying level.
KryDungeonBase* g_CurrentDungeon = nullptr;

// A texture of the manager with one reference held by the handle.
Vek::RefPtr<Vek::Texture> LoadTexture(const char* path) {
    Vek::RefPtr<Vek::Texture> handle;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString(path), true);
    handle = t;
    // The handle has taken its own reference by now, so the one that came with GetResource is
    // given back. A null texture leaves the handle empty.
    if (t) t->Release();
    return handle;
}

// The textures, sprites and five values of the three marker entries.
struct MarkerSpec {
    const char* m_Texture;
    u32 m_Sprite;
    f32 m_Values[5];
};
constexpr MarkerSpec kMarkers[3] = {
    {"textures\\gui_kry.tex", 330, {0.7f, 3.0f, 5.0f, 0.0f, 0.0f}},
    {"textures\\gui_kry.tex", 802, {1.0f, 5.0f, 5.0f, 0.0f, 10.0f}},
    {"textures\\dungeon.tex", 391, {1.0f, 5.0f, 5.0f, 0.0f, 10.0f}},
};

// Music start times in seconds by tileset kind.
const std::vector<f32>& MusicStartTimes(s32 kind) {
    static const std::vector<f32> times[3] = {{0, 10, 20}, {0, 25, 37, 45, 52}, {0, 25}};
    // A kind outside 0 to 2 falls back to the first list.
    return times[kind >= 0 && kind < 3 ? kind : 0];
}

bool EndsWith(const VekString& s, const char* tail, size_t min) {
    const size_t n = std::char_traits<char>::length(tail);
    // The length tests come first because s.size() - n would wrap around for a name shorter than
    // the tail.
    return s.size() >= min && s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

KryDungeonBase* KryDungeonBase::GetCurrent() { return g_CurrentDungeon; }

void KryDungeonBase::SetCurrent(KryDungeonBase* dungeon) { g_CurrentDungeon = dungeon; }

KryDungeonBase::KryDungeonBase(const VekString& name) : Vek::AppObject(name) {
    Vek::Root* root = Vek::Root::Get();
    m_ViewRect[2] = f32(root->GetScreenWidth());
    m_ViewRect[3] = f32(root->GetScreenHeight());
    m_LightLayer.m_LightTexture = LoadTexture("textures\\dungeon.tex");
    GetSpriteQueue().reserve(16);
    // The queue outlives a level, so sprites left by an earlier one are dropped here.
    GetSpriteQueue().clear();
    g_CurrentDungeon = this;
    m_DungeonTexture = LoadTexture("textures\\dungeon.tex");
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    SetGroupCount(1);
    SetGroup(0, &m_Effects);
    m_Effects.m_Flags = Vek::kGroupHoldsRefs;
    m_CinematicMode = false;
    auto* entries = new Vek::SpriteInfo[3];
    for (u32 i = 0; i < 3; ++i) {
        const MarkerSpec& m = kMarkers[i];
        entries[i].m_Texture = LoadTexture(m.m_Texture);
        entries[i].m_Sprite = m.m_Sprite;
        // The order of m_Values is fixed by these five lines: the first marker gets scale 0.7,
        // spacing 3 before and 5 after, and no offset, while the other two are shifted by 10 along
        // y.
        entries[i].m_Scale = m.m_Values[0];
        entries[i].m_SpacingBefore = m.m_Values[1];
        entries[i].m_SpacingAfter = m.m_Values[2];
        entries[i].m_OffsetX = m.m_Values[3];
        entries[i].m_OffsetY = m.m_Values[4];
    }
    m_MarkerSprites = new Vek::SpriteInfoArray(entries, 3);
}

KryDungeonBase::~KryDungeonBase() {
    // Code that runs during the teardown and asks GetCurrent() must find this level, even if
    // another was current.
    g_CurrentDungeon = this;
    {
        Vek::LogScope scope(Vek::kLogInfo, "Destroying KryDungeonBase...");
        ReleaseGroups(false);
        FreeLevelGeometry();
        if (Vek::SoundStream* music = m_BattleMusic.Get()) {
            if (Vek::Audio::IsAvailable()) music->Pause();
            m_BattleMusic.Reset();
            // The reference the level took when it opened the stream.
            music->Release();
        }
        CleanupUnfoldEffect(false);
        if (store::Client* client = store::Get())
            if (!client->StoreStats()) Vek::Log(Vek::kLogError, "Steam API: failed to store stats (2)");
        // Another level may have been made current in the meantime, and its pointer must stay.
        if (g_CurrentDungeon == this) g_CurrentDungeon = nullptr;
    }
    m_StateObjects.clear();
    m_DeferredRelease.clear();
}

void KryDungeonBase::NotifyStartGame(bool loaded) {
    g_CurrentDungeon = this;
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeonBase::NotifyStartGame");
    Vek::Log(Vek::kLogInfo, "Game Was Loaded = %d", loaded ? 1 : 0);
    if (!loaded && Vek::Audio::IsAvailable()) {
        Vek::Object* res = Vek::SoundManager::Get()->GetResource("sound_kry\\level_paper_open.ogg", true);
        if (Vek::Sound* sound = Vek::VekCast<Vek::Sound>(res)) sound->Play(1.0f, 0.0f, false, 1.0f);
        // Released even when the cast fails, since the reference belongs to the resource and not
        // to the cast result.
        if (res) res->Release();
    }
    LoadSounds();
    UpdateMusic();
}

bool KryDungeonBase::Update(VekTime dt) {
    g_CurrentDungeon = this;
    if (m_CinematicMode) Vek::Root::Get()->GetInput().BlockForFrame();
    UpdateBattleMusic(dt);
    // The battle music above runs on unscaled time; what follows uses the level's time scale.
    const f32 s = GetTimeScale() * dt;
    UpdateTimers(s);
    UpdateAmbientFire(s);
    // Set after UpdateTimers, so the shake and quake timers there count down by the previous
    // frame's step.
    m_LastScaledDt = s;
    UpdateUnfold(m_LastScaledDt);
    UpdateHoveredObject();
    // The game speed factor applies only outside cinematic mode: with factor 2 and a step of
    // 0.016, effects advance 0.032 in play and 0.016 in a cinematic.
    m_Effects.Update(m_CinematicMode ? m_LastScaledDt : m_GameSpeedFactor * m_LastScaledDt);
    UpdateCamera(m_LastScaledDt);
    // In cinematic mode the grid objects are still visited, but with a step of zero.
    UpdateGridObjects(m_CinematicMode ? 0.0f : s);
    m_ForcedActive.erase(std::remove_if(m_ForcedActive.begin(), m_ForcedActive.end(),
                                        [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get(); }),
                         m_ForcedActive.end());
    FlushDungSounds(m_LastScaledDt);
    // Kept at the end so that objects removed during the frame stay alive until the other steps
    // are done with them.
    ReleaseDeferred();
    return true;
}

void KryDungeonBase::ReleaseDeferred() {
    m_Releasing = true;
    // Released from a list of its own: a release may remove further objects.
    std::vector<Vek::RefPtr<KryDungObj>> releasing;
    // The swap leaves the member list empty, so an object added while others are released waits
    // for the next call instead of changing the vector being cleared.
    releasing.swap(m_DeferredRelease);
    releasing.clear();
    m_Releasing = false;
}

void KryDungeonBase::UpdateTimers(f32 s) {
    if (!m_CinematicMode) {
        m_LevelClock += m_GameSpeedFactor * s;
        if (m_LevelClock >= 1000000.0f) {
            m_LevelClock -= 1000000.0f;
            // The cells' stamps move back with the clock so that their age is unchanged: clock
            // 1000000.5 and stamp 999999.5 become 0.5 and -0.5, still 1 apart.
            for (u32 x = 0; m_Cells && x < m_GridWidth; ++x)
                for (u32 y = 0; y < m_GridHeight; ++y) m_Cells[x][y].m_ActiveStamp -= 1000000.0f;
        }
    }
    m_WrapClock += s;
    if (m_WrapClock > 100000.0f) m_WrapClock = 0;
    // Stops at -1, which is also the starting value.
    m_WindowCountdown = std::max(-1.0f, m_WindowCountdown - s);
    m_ShakeStrength = std::max(0.0f, m_ShakeStrength - m_LastScaledDt);
    m_ShakeKickTimer = std::max(0.0f, m_ShakeKickTimer - m_LastScaledDt);
    m_QuakeTimer = std::max(0.0f, m_QuakeTimer - m_LastScaledDt);
}

void KryDungeonBase::SetTileset(Vek::Object* tileset) {
    m_Tileset = tileset;
    // Clearing the tileset keeps the previous ambient colour and kind.
    if (!tileset) return;
    KryTilesetColors colors;
    if (KryGetDungeonHooks().m_GetTilesetColors && KryGetDungeonHooks().m_GetTilesetColors(tileset, colors))
        m_LightLayer.m_AmbientColor = colors.m_Ambient;
    const VekString& name = tileset->GetName();
    if (EndsWith(name, "cat.vek", 7))
        m_TilesetKind = 1;
    else if (EndsWith(name, "hell.vek", 8))
        m_TilesetKind = 2;
    else
        m_TilesetKind = 0;
}

void KryDungeonBase::SetCinematicMode(bool on, u32) {
    Vek::Log(Vek::kLogInfo, "KryDungeonBase::SetCinematicMode(%d)", on ? 1 : 0);
    // Repeated calls end here, so the snapshot and the button hook react only to a real change.
    if (m_CinematicMode == on) return;
    m_CinematicMode = on;
    if (on)
        SaveSnapshot();
    else
        ClearSnapshot();
    if (KryGetDungeonHooks().m_FeedbackButtonHide) KryGetDungeonHooks().m_FeedbackButtonHide(on);
}

KryDungObj* KryDungeonBase::GetPlayer() { return m_CameraTarget.Get(); }

void KryDungeonBase::GetCursorWorldPos(Vek::Point2D_f32& out) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    out = ScreenToWorld(f32(input.m_CursorX), f32(input.m_CursorY));
}

void KryDungeonBase::UpdateViewRect() {
    Vek::Root* root = Vek::Root::Get();
    m_ViewRect[0] = 0;
    m_ViewRect[1] = 0;
    m_ViewRect[2] = f32(root->GetScreenWidth());
    m_ViewRect[3] = f32(root->GetScreenHeight());
}

void KryDungeonBase::UpdateMusic() {
    if (LumApp* app = LumApp::Get()) app->PlayMusic(GetMusicName(), GetRandomMusicStartTime(), this, false, 0.5f, 0.5f);
}

f32 KryDungeonBase::GetRandomMusicStartTime() {
    const std::vector<f32>& times = MusicStartTimes(m_TilesetKind);
    // The remainder keeps the index in range: for kind 1 with five times, a draw of 7 gives index
    // 2, a start at 37 seconds.
    return times[Vek::GetRandomEngine().Next() % times.size()];
}

void KryDungeonBase::SaveSnapshot() {
    // An existing snapshot is kept, not overwritten; ClearSnapshot must come first to take a new
    // one.
    if (m_Snapshot) return;
    Vek::Log(Vek::kLogInfo, "KryDungeon::SaveSnapshot()");
    m_Snapshot = new Vek::VectorFile;
    Vek::BasicSerializator ser(m_Snapshot.Get(), false);
    ser.SaveHierarchy(this);
}

void KryDungeonBase::ClearSnapshot() {
    Vek::Log(Vek::kLogInfo, "KryDungeon::ClearSnapshot()");
    m_Snapshot = nullptr;
}

std::vector<KryDungeonBase::QueuedSprite>& KryDungeonBase::GetSpriteQueue() {
    static std::vector<QueuedSprite> queue;
    return queue;
}

void KryDungeonBase::QueueSpriteDraw(f32 x, f32 y, u32 sprite, f32 scale, u32 color) {
    GetSpriteQueue().push_back({x, y, sprite, scale, color});
}

bool KryDungeonBase::DrawOrderLess(const KryDungObj* a, const KryDungObj* b) {
    if (a->m_Y != b->m_Y) return a->m_Y < b->m_Y;
    // The address breaks ties so that two objects at the same y have a definite order, as sorting
    // needs. std::less orders unrelated pointers reliably, which the plain operator does not
    // promise.
    return std::less<const KryDungObj*>()(a, b);
}
