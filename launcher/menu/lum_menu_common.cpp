/*
 * Gathers the helpers the menu objects call for screen measures, colours, sounds, input blocking,
 * object lookup and film-paced motion. They read the engine's singletons afresh on each call, and
 * LumFilmStep leaves its counter with the caller. The lookups and insertions accept a missing
 * application or GUI layer and answer null or false.
 */
#include "launcher/menu/lum_menu_common.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/video_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>

f32 LumFilmStep(s64& lastTick) {
    const s64 tick = Vek::VideoManager::FilmTicks(kLumFilmRate);
    // Between two film frames the result is 0; when two frames have begun, it is 2 / 12.5 = 0.16
    // s. A tick that runs backwards counts as no time passed.
    const s64 passed = lastTick < 0 ? 0 : std::max<s64>(0, tick - lastTick);
    lastTick = tick;
    return f32(passed) / kLumFilmRate;
}

s32 LumScreenW() { return Vek::Root::Get()->GetScreenWidth(); }
s32 LumScreenH() { return Vek::Root::Get()->GetScreenHeight(); }
s32 LumPictureHeight() { return LumScreenW() * 9 / 16; }
s32 LumBarHeight() { return (LumScreenH() - LumPictureHeight()) / 2; }

// Clamping comes first because converting an out-of-range float to u8 is undefined; 0.5 gives 127,
// as the fraction is cut off.
u8 LumAlphaByte(f32 opacity) { return u8(std::clamp(opacity, 0.0f, 1.0f) * 255.0f); }

Vek::Color LumWhite(f32 opacity) { return LumWithAlpha(0xFFFFFF, opacity); }

Vek::Color LumWithAlpha(u32 rgb, f32 opacity) {
    return Vek::Color((u32(LumAlphaByte(opacity)) << 24) | (rgb & 0x00FFFFFFu));
}

void (*LumMenuSoundObserver)(const char* name) = nullptr;

void LumPlayMenuSound(const char* name) {
    // The observer hears of each request before the device test, so it is told even on a machine
    // without sound.
    if (LumMenuSoundObserver) LumMenuSoundObserver(name);
    if (!Vek::Audio::IsAvailable()) return;
    Vek::SoundManager::Get()->PlaySound(name, 1.0f, 0.0f, 1.0f, 0);
}

void LumBlockInput() {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = 1;
    input.m_UnblockAtEndOfFrame = 1;
}

bool LumInputBlocked() { return Vek::Root::Get()->GetInput().m_InputBlocked != 0; }

bool LumIsEndEvent(const Vek::Event& event) {
    return event.m_Param == 1 && (event.Is(Vek::GUINotifyEvent::Kind) || event.Is(Vek::kObjectEvent));
}

s32 LumGuiNotificationId(const Vek::Event& event) {
    return event.Is(Vek::GUINotifyEvent::Kind) ? event.m_Param : -1;
}

VekString LumEscapeMarkup(const VekString& text) {
    VekString out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\\') out += '\\';
    }
    return out;
}

Vek::Texture* LumLoadTexture(const char* name) { return Vek::TextureManager::Get()->GetResource(name, false); }

Vek::Font* LumLoadFont(const char* name) { return Vek::FontManager::Get()->GetFont(name, false); }

Vek::Object* LumFindChildOfClass(Vek::Object* parent, const Vek::Class* cls) {
    return parent ? parent->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
}

Vek::Object* LumFindInApp(const Vek::Class* cls) { return LumFindChildOfClass(LumApp::Get(), cls); }

Vek::Object* LumFindInGuiLayer(const Vek::Class* cls) { return LumFindChildOfClass(LumGUILayer::Get(), cls); }

bool LumInsertIntoGuiLayer(Vek::Object* obj) {
    // When a layer exists its answer is final: a refused object is not offered to the application
    // instead.
    if (LumGUILayer* layer = LumGUILayer::Get()) return layer->InsertObject(obj, LumGUILayer::kWindows, 0) != VEK_GROUP_NONE;
    return LumInsertIntoApp(obj);
}

bool LumInsertIntoApp(Vek::Object* obj) {
    LumApp* app = LumApp::Get();
    return app && app->InsertObject(obj, VEK_GROUP_DEFAULT, 0) != VEK_GROUP_NONE;
}

f32 LumEaseInOut(f32 t) { return Vek::EaseInOutQuad(t); }

f32 LumConfiguredAspect() {
    // A question: it makes no settings where there are none.
    const LumSettings* settings = LumSettings::GetIfExists();
    // Width and height fall back separately, so one configured value can be paired with one from
    // the screen. The divisor is kept at 1 or more.
    const s32 w = settings && settings->m_Width > 0 ? settings->m_Width : LumScreenW();
    const s32 h = settings && settings->m_Height > 0 ? settings->m_Height : LumScreenH();
    return f32(w) / f32(std::max(1, h));
}
