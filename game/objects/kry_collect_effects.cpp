/*
 * Shows pick-ups on the screen and books what they are worth. KryTextObj counts its time in Update
 * and derives its height and alpha from that time in RenderFront. KryExpDropCollectEffect runs a
 * parameter m_T along a curve and books its experience when this reaches 1, or in the destructor
 * if the object goes earlier. The HUD is reached through game hooks that are tested before use, so
 * the code also runs without one.
 */
#include "game/objects/kry_collect_effects.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryTextObj, "KryTextObj", Vek::ClassSpec<KryTextObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryExpDropCollectEffect, "KryExpDropCollectEffect",
                    Vek::ClassSpec<KryExpDropCollectEffect>().UnnamedOnly().Base<Vek::AppObject>())

namespace {

Vek::Allocator<KryTextObj, KryTextObj::kPoolChunk>& TextPool() {
    static Vek::Allocator<KryTextObj, KryTextObj::kPoolChunk> pool;
    return pool;
}

constexpr u32 kTextFlags = kDungObjRenderFront | kDungObjNoFloorTest | kDungObjNeverTarget | kDungObjPlayerStep;

// Prefers the drawer of the game hook and falls back to the current one. The result is null when
// there is neither, so callers have to test it.
Vek::Font* DrawerFont(u32 index) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr;
    if (!drawer) drawer = Vek::IGUIDrawer::GetCurrent();
    if (!drawer) return nullptr;
    // A look without the index's font draws with its text font.
    Vek::Font* font = drawer->GetFont(s32(index));
    return font ? font : drawer->GetFont(1);
}

Vek::RefPtr<Vek::Texture> LoadTexture(const char* name) {
    Vek::RefPtr<Vek::Texture> handle;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString(name), true);
    // The handle takes its own reference first, then the one from GetResource is given back.
    handle = t;
    if (t) t->Release();
    return handle;
}

}  // namespace

// ---- floating text -----------------------------------------------------------------

KryTextObj::KryTextObj(u32 fontIndex) : m_FontIndex(fontIndex) {
    m_Radius = 1.0f;
    m_Flags = kTextFlags;
}

// The last parameter is accepted and ignored: RenderFront draws at a fixed 1.2.
KryTextObj::KryTextObj(const VekString& text, Vek::Color color, f32 rise, f32 duration, u32 fontIndex, f32)
    : KryTextObj(fontIndex) {
    Setup(rise, text, color, duration, nullptr);
}

// The size is ignored and a block for one KryTextObj is handed out, so a larger derived class
// would not fit.
void* KryTextObj::operator new(size_t) { return TextPool().Allocate(); }

void KryTextObj::operator delete(void* p) { TextPool().Free(p); }

void KryTextObj::Setup(f32 rise, const VekString& text, Vek::Color color, f32 duration, Vek::SpriteInfoArray* icons) {
    m_Text = text;
    m_Rise = rise;
    m_Color = color;
    m_Duration = duration;
    m_Elapsed = 0;
    m_IconTable = icons;
}

void KryTextObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Elapsed += f32(dt);
    // Without a dungeon the text stays, fully faded, since nothing can remove it.
    if (dungeon && m_Elapsed >= m_Duration) dungeon->RemoveObject(this, 0);
}

// With a duration of 1.5 the alpha is 0.4 at 0.1 s, 1 from 0.25 s to 1 s and 0.5 at 1.25 s. The
// clamp covers the frames past the end.
f32 KryTextObj::Fade() const {
    f32 f = 1.0f;
    if (m_Elapsed < 0.25f)
        f = 4.0f * m_Elapsed;
    else if (m_Elapsed > m_Duration - 0.5f)
        f = 1.0f - 2.0f * (m_Elapsed - (m_Duration - 0.5f));
    return std::clamp(f, 0.0f, 1.0f);
}

void KryTextObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    Vek::Font* font = DrawerFont(m_FontIndex);
    if (!font || !dungeon || m_Text.empty()) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 left = std::trunc(m_X) - 200.0f;
    // World height becomes screen height by the vertical scale, then the rise is taken off: y 600
    // at scale 1.5, one second in and with a rise of 120, gives 400 - 170 - 10 = 220. The box is
    // 400 wide and 20 high around the point.
    const f32 top = std::trunc(m_Y / vs) - (m_Elapsed * 50.0f + m_Rise) - 10.0f;
    // The text's own icons, else the table given, else the level's inline icons.
    Vek::SpriteInfoArray* table = m_IconTable ? m_IconTable.Get() : dungeon->m_MarkerSprites.Get();
    // The count and the pointer below must follow the same order of choice, or the font would read
    // one list with the length of another.
    const u32 count = !m_Icons.empty() ? u32(m_Icons.size()) : table ? table->m_Count : 0;
    const Vek::SpriteInfo* icons = !m_Icons.empty() ? m_Icons.data() : table ? table->m_Entries : nullptr;
    font->RenderTextInRect({left, top, left + 400.0f, top + 20.0f}, 0, 6, m_Text.c_str(), m_Color.ScaleAlpha(Fade()),
                           1.2f, count, icons);
}

// ---- experience flight ---------------------------------------------------------------

KryExpDropCollectEffect::KryExpDropCollectEffect(const VekString& name, u32 amount, u32 sprite, f32 startX, f32 startY)
    : Vek::AppObject(name), m_Amount(amount), m_Sprite(sprite) {
    m_Texture = LoadTexture("textures\\dungeon.tex");
    m_Start = m_Current = {startX, startY};
    // Without an experience bar to aim at, the target stays the start; the flight still runs its
    // time and credits.
    m_Target = m_Start;
    if (auto xpBar = KryGetGameHooks().m_GetXpBarPoint) {
        f32 x = 0, y = 0;
        if (xpBar(x, y)) m_Target = {x, y};
    }
    // At least 1, since the arc's height is divided by it.
    const f32 screenWidth = f32(std::max(1, Vek::Root::Get()->GetScreenWidth()));
    const f32 a = 0.15f, b = 0.85f;
    // The control point lies near the target but far above, which bends the flight into an arc.
    // From (100, 500) to (900, 50) on a screen 1600 wide it is (780, -512.5).
    m_Control.m_X = a * m_Start.m_X + b * m_Target.m_X;
    m_Control.m_Y = a * m_Start.m_Y + b * m_Target.m_Y - ((m_Target.m_X - m_Start.m_X) / screenWidth * 300.0f + 480.0f);
}

KryExpDropCollectEffect::~KryExpDropCollectEffect() {
    // The layer went first: the experience is never lost.
    if (!m_Arrived) Credit();
}

void KryExpDropCollectEffect::Credit() {
    // Set before the booking; Update and the destructor both test it, so the amount is booked
    // once.
    m_Arrived = true;
    KryCollect::AddExperience(m_Amount);
}

bool KryExpDropCollectEffect::Update(VekTime vdt) {
    const f32 dt = f32(vdt);
    // At 1.5 a second m_T reaches 1 after two thirds of a second. It keeps growing afterwards,
    // while the trail runs out.
    m_T += 1.5f * dt;
    if (m_T < 1.0f) {
        m_Current = Vek::QuadraticBezier(m_Start, m_Control, m_Target, m_T);
    } else {
        m_Current = m_Target;
        if (!m_Arrived) {
            Credit();
            KryObj::PlaySound("sound_kry\\xp_hit.ogg");
        }
    }
    if (m_T >= 0.1f) m_Trail.AddPoint(dt, 0, m_T < 1.0f, m_Current.m_X, m_Current.m_Y);
    if (m_T >= 0.75f && !m_Charged) {
        m_Charged = true;
        if (auto charge = KryGetGameHooks().m_PlayBonusXpCharge) charge();
    }
    // After arrival the object stays until its trail has shrunk below two points. The extra
    // reference keeps it alive while its parents let go of it.
    if (m_Arrived && m_Trail.GetPointCount() < 2) {
        Vek::RefPtr<KryExpDropCollectEffect> hold(this);
        RemoveFromParents();
        return true;
    }
    return true;
}

bool KryExpDropCollectEffect::Render(VekTime) {
    // The sprite swells from 1 to 1.25 in the first quarter, then shrinks to about 0.27 at the
    // target.
    const f32 s = m_T <= 0.25f ? 1.0f + m_T : 1.25f - (m_T - 0.25f) * 1.3125f;
    Vek::Graphics::SetBlendMode(1);
    m_Trail.Draw(m_Texture.Get(), 16, 1.0f, 0.1f, 0x40808080u);
    if (m_Texture && !m_Arrived)
        m_Texture->DrawSprite(m_Current.m_X, m_Current.m_Y, m_Sprite, 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
    return true;
}

// ---- services ----------------------------------------------------------------------

namespace KryCollect {

void AddExperience(u32 amount) {
    KryCharacter* c = KryObj::Character();
    if (!c || amount == 0) return;
    // Added in 64 bits and capped, so a full counter stays at 0xFFFFFFFF instead of wrapping to a
    // small value.
    const u64 exp = u64(c->m_Exp) + amount;
    c->SetExp(exp > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(exp));
}

bool InsertIntoHud(Vek::AppObject* obj) {
    auto hud = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* layer = hud ? hud() : nullptr;
    if (!layer || !obj) return false;
    layer->InsertObject(obj, VEK_GROUP_DEFAULT);
    return true;
}

void CollectGoldenKey(KryDropObj* drop, KryDungeonBase* dungeon) {
    if (!drop || !dungeon) return;
    const KryGameHooks& hooks = KryGetGameHooks();
    const Vek::Point2D_f32 from = dungeon->WorldToScreen(drop->m_X, drop->m_Y);
    f32 tx = 0, ty = 0;
    const bool counter = hooks.m_GetKeyCounterPos && hooks.m_GetKeyCounterPos(tx, ty);
    // A flight that starts takes over the crediting; only when there is no counter, no hook or a
    // refusal are both key counts raised here. Doing both would count the key twice.
    const bool flying = counter && hooks.m_FlyCollectible && hooks.m_FlyCollectible(2, 363, from.m_X, from.m_Y, tx, ty, 0);
    if (!flying)
        if (KryCharacter* c = KryObj::Character()) {
            ++c->m_GoldenKeys;
            ++c->m_CollectedGoldenKeys;
        }
    dungeon->AddFxOnPos("effects\\key_collect.vek", {drop->m_X, drop->m_Y - 25.0f});
    if (hooks.m_PulseKeyCounter) hooks.m_PulseKeyCounter(2.0f);
}

}  // namespace KryCollect
