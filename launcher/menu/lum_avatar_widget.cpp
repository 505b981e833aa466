/*
 * Shows one avatar as a framed tile whose look, tooltip and reaction to the cursor depend on
 * whether it is beyond the capacity, locked or unlocked. SetupAvatar works out that state from the
 * manager, UpdateAt advances the timers and reports clicks and tooltip requests to the parents,
 * and RenderAt draws from the result. SetupAvatar has to be called again when the manager's
 * unlocks change, because the state is stored; the current and researched marks can instead follow
 * the manager live. The helpers at the top load pictures, scramble text and detect pad input, and
 * the button for the current avatar shares some of them.
 */
#include "launcher/menu/lum_avatar_widget.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/particles/effect_instance.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/menu/lum_window_helpers.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Vek::Color;

constexpr const char* kGuiTexture = "textures\\launcher_gui.tex";
constexpr const char* kPlaceholder = "textures\\avatar_00.tex";
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kFrameSprite = 110;
constexpr u32 kGlowSprite = 111;
constexpr u32 kResearchedMarker = 168;
constexpr u32 kCurrentMarker = 171;
constexpr f32 kPi = 3.14159265f;
// Text flags of the tooltip lines: centred and wrapped, also centred vertically.
constexpr s32 kCentred = Vek::kTextCenter | Vek::kTextWrap;
constexpr s32 kCentredBoth = Vek::kTextCenter | Vek::kTextCenterVertically | Vek::kTextWrap;
constexpr f32 kLineSpacing = 1.2f;

Vek::Texture* Load(const VekString& name) { return Vek::TextureManager::Get()->GetResource(name, true); }

// A code point, not a byte: letters of every script are part of words.
bool IsSeparator(char32_t c) { return c != 0 && c < 0x80 && std::strchr(" .,?!:;", int(c)) != nullptr; }

// The top byte of rgb is dropped, so kWhite can be passed as it is. The alpha is clamped and cut
// to a whole number: 0.5 becomes 127.
Color WithAlpha(u32 rgb, f32 alpha) { return Color((rgb & 0x00FFFFFFu) | (u32(std::clamp(alpha, 0.0f, 1.0f) * 255) << 24)); }

// Slow at both ends and steepest in the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 1 gives 1.
f32 EaseInOutQuadPop(f32 t) { return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2; }

// Draws sprite n of the texture at the point, unrotated.
void Blit(Vek::Texture* texture, f32 x, f32 y, u32 n, Color color, f32 scale = 1) {
    if (texture) texture->DrawSprite(x, y, n, 0, scale, scale, 0, color);
}

}  // namespace

// --- Helpers ---------------------------------------------------------------------------

VekString LumScrambleText(const VekString& text) {
    // The unchecked conversions below need valid UTF-8, so other text is handed back unchanged.
    if (!utf8::is_valid(text.begin(), text.end())) return text;
    std::u32string points;
    utf8::unchecked::utf8to32(text.begin(), text.end(), std::back_inserter(points));
    Vek::RandomEngine random;
    // Seeding with the number of code points makes the same text scramble the same way on each
    // call, so a quote does not change when its tooltip is built again.
    random.Seed(u32(points.size()));
    const size_t count = points.size();
    // Works through the text word by word, with a on the first and b on the last letter.
    // Separators stay where they are, so the word lengths remain readable.
    for (size_t a = 0; a < count;) {
        if (IsSeparator(points[a])) {
            ++a;
            continue;
        }
        size_t b = a;
        while (b + 1 < count && !IsSeparator(points[b + 1])) ++b;
        // A word of one letter is skipped, which also keeps n from being 0 in the modulo. The last
        // letter is first exchanged with an earlier one, and the loop then shuffles the n letters
        // before it. In a word of four letters n is 3, so position 3 gets a letter from positions
        // 0 to 2 and is not touched again; "ab" becomes "ba".
        if (a < b) {
            const u32 n = u32(b - a);
            std::swap(points[b], points[a + random.Next() % n]);
            for (size_t i = b; i > a; --i) std::swap(points[a + random.Next() % n], points[i - 1]);
        }
        a = b + 1;
    }
    VekString out;
    utf8::unchecked::utf32to8(points.begin(), points.end(), std::back_inserter(out));
    return out;
}

// The caller receives a reference and has to release it. When the manager's name leads to the null
// texture, that reference is given back first and the placeholder is loaded in its place.
Vek::Texture* LumLoadAvatarPicture(s32 avatar) {
    Vek::Texture* picture = Load(LumAvatarManager::GetAvatarTextureName(avatar));
    if (picture && picture != Vek::Texture::GetNullTexture()) return picture;
    if (picture) picture->Release();
    return Load(kPlaceholder);
}

// A negative cursor counter means the pad does not count as driving, even with pad input present.
bool LumPadDrivesInput() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

// --- The widget ------------------------------------------------------------------------

namespace {
void RegisterProps(Vek::CppClass*) {}
}  // namespace

VEK_IMPLEMENT_CLASS(LumAvatarWidget, "LumAvatarWidget",
                    Vek::ClassSpec<LumAvatarWidget>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIWidget>())

LumAvatarWidget::LumAvatarWidget(const VekString& name) : Vek::GUIWidget(name) {
    SetSize(142, 142);
    // Stores the texture in the member, which takes its own reference, and then drops the one the
    // loader returned.
    auto take = [](Vek::RefPtr<Vek::Texture>& slot, Vek::Texture* texture) {
        slot = texture;
        if (texture) texture->Release();
    };
    take(m_pGuiTexture, Load(kGuiTexture));
    // The picture starts as the placeholder, so there is something to draw before an avatar has
    // been set.
    take(m_pPicture, Load(kPlaceholder));
    take(m_pPlaceholder, Load(kPlaceholder));
}

LumAvatarWidget::~LumAvatarWidget() {
    // The effect is a plain pointer owned by this widget, so it has to be deleted here.
    delete m_pEffect;
    m_pEffect = nullptr;
}

// Changes the picture and the id alone; the state, the flags and the widget's name stay as
// SetupAvatar left them.
void LumAvatarWidget::SetAvatar(s32 id) {
    if (id == m_AvatarId) return;
    Vek::Texture* picture = LumLoadAvatarPicture(id);
    m_pPicture = picture;
    if (picture) picture->Release();
    m_AvatarId = id;
}

// Loads again even for an unchanged id, which SetAvatar and SetupAvatar do not do. The old picture
// is let go before the load, and the fade restarts at 0 so that the new one blends in over the
// placeholder.
void LumAvatarWidget::ReloadPicture() {
    m_pPicture = nullptr;
    Vek::Texture* picture = LumLoadAvatarPicture(m_AvatarId);
    m_pPicture = picture;
    if (picture) picture->Release();
    m_fPictureFade = 0;
}

// beyondCapacity decides only whether the placeholder is shown and the flags are left alone; the
// state itself comes from comparing the id with the manager's capacity further down.
void LumAvatarWidget::SetupAvatar(s32 id, bool ownGame, bool beyondCapacity, bool loadPicture) {
    LumAvatarManager* manager = LumAvatarManager::Get();
    if (beyondCapacity) {
        m_pPicture = m_pPlaceholder;
    } else {
        if (id != m_AvatarId) {
            if (loadPicture) {
                Vek::Texture* picture = LumLoadAvatarPicture(id);
                m_pPicture = picture;
                if (picture) picture->Release();
            } else {
                // The id is stored below all the same, so a later call with the same id will not
                // load the picture. ReloadPicture is the way to fetch it.
                m_pPicture = m_pPlaceholder;
            }
        }
        m_bOtherProduct = ownGame ? 0 : 1;
        const bool reachable = manager && manager->HasUnlockedPrerequisite(id);
        // The reveal starts only on the change from hidden to reachable, so the old value of
        // m_bHidden must be read before it is overwritten.
        if (reachable && m_bHidden) {
            m_bRevealing = 1;
            m_fRevealTime = 0;
        }
        m_bHidden = reachable ? 0 : 1;
    }
    // Without a manager the capacity is 0, which puts ids from 1 up beyond it. With a capacity of
    // 60, id 61 is beyond capacity, id 60 is locked or unlocked as the manager says, and id 0 is
    // locked.
    const s32 capacity = manager ? manager->m_AvailableAvatars : 0;
    if (id > capacity)
        m_State = kBeyondCapacity;
    else if (id < 1 || !manager || !manager->IsUnlocked(id))
        m_State = kLocked;
    else
        m_State = kUnlocked;
    // Stored last, because the picture test above compares against the previous id.
    m_AvatarId = id;
    // A widget named "avWidget" keeps its name; others are renamed after their avatar, such as
    // av_7 for id 7.
    if (GetName() != "avWidget") SetName(LumKey("av_%d", id));
}

bool LumAvatarWidget::OnEvent(Vek::Event&) { return false; }

bool LumAvatarWidget::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    // Starting from 0 on loading makes a read that changes nothing fail the version test.
    u8 version = ser->IsLoading() ? 0 : kVersion;
    ser->SerializeBytes(&version, 1);
    if (version != kVersion) return false;
    bool active = m_bActive != 0;
    ser->SerializeBools(&active, 1);
    m_bActive = active ? 1 : 0;
    return true;
}

// A widget that does not track the manager answers from its own mark, so it can show a state the
// manager does not have. IsResearched follows the same rule.
bool LumAvatarWidget::IsCurrent() const {
    if (!m_bTracksManager) return m_bCurrentMark != 0;
    LumAvatarManager* manager = LumAvatarManager::Get();
    return manager && manager->m_CurrentAvatar == m_AvatarId;
}

bool LumAvatarWidget::IsResearched() const {
    if (!m_bTracksManager) return m_bResearchedMark != 0;
    LumAvatarManager* manager = LumAvatarManager::Get();
    return manager && manager->m_ResearchedAvatar == m_AvatarId;
}

bool LumAvatarWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    // A full fade takes a third of a second in either direction.
    m_fVisibility = std::clamp(m_fVisibility + (m_bActive ? 3 : -3) * dt, 0.0f, 1.0f);
    if (m_pEffect) m_pEffect->Update(dt, 0, cx, cy, m_Position.m_Z + z, 1);
    // The pop and the reveal each last one second. Their times stop at exactly 1, so blends that
    // use them end at full value.
    if (m_bPopping && (m_fPopTime += dt) >= 1) {
        m_fPopTime = 1;
        m_bPopping = 0;
    }
    if (m_bRevealing && (m_fRevealTime += dt) >= 1) {
        m_fRevealTime = 1;
        m_bRevealing = 0;
    }
    m_fPictureFade = std::min(1.0f, m_fPictureFade + 3 * dt);

    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    if (m_bActive && root->IsCursorInRect(cx - 68, cy - 64, cx + 64, cy + 64)) {
        if (input.IsKeyPressed(Vek::VK_LBUTTON)) {
            Vek::GUINotifyEvent click(GetEventID(), this);
            NotifyParents(click);
            input.BlockForFrame();
        }
        // The sweep is meant for avatars the player can act on: unlocked ones, and locked ones of
        // this game whose picture is already shown.
        const bool researchable = m_State == kLocked && !m_bOtherProduct && !m_bHidden;
        if (!m_bShining && !m_bHoverLatched && (researchable || m_State == kUnlocked)) {
            // The latch is set even when the sweep is switched off, and stays set until the cursor
            // leaves, so each visit gives at most one sweep.
            m_bHoverLatched = 1;
            if (m_bShineOnHover) {
                m_bShining = 1;
                m_fShine = 0;
            }
        }
        m_fHoverTime = std::min(2.0f, m_fHoverTime + dt);
        m_fPressed = m_bPressable && input.IsKeyDown(Vek::VK_LBUTTON) ? 1.0f : 0.0f;
        // After half a second the parents are asked first, and the tooltip is started only if
        // NotifyParents returns true. A parent can thereby keep tooltips from appearing.
        if (m_fHoverTime >= 0.5f) {
            Vek::TooltipRequestEvent query(GetEventID(), this);
            if (NotifyParents(query) && Vek::TooltipSystem::Get()) {
                const bool unknown = m_State == kBeyondCapacity;
                const s32 width = unknown ? 250 : 350;
                u8 placement = Vek::kTooltipLeft;
                f32 ax = cx - m_Size.m_X / 2 - 20;
                // Moves the tooltip to the right when the left side lacks room. With cx 400 and a
                // width of 142, ax is 309; 309 - 350 is -41, below 5, so ax becomes 491.
                if (ax - f32(width) < 5) {
                    placement = 0;
                    ax = cx + m_Size.m_X / 2 + 20;
                }
                Vek::ToolTip* tip = Vek::TooltipSystem::Get()->StartTooltip(
                    s32(ax), s32(cy - m_Size.m_Y / 2), width, 100, LumGUIDrawer::Get(), placement);
                if (tip) BuildTooltip(tip);
                // The short tooltip of an avatar beyond the capacity leaves the input unblocked.
                if (!unknown) input.BlockForFrame();
            }
        }
    } else {
        m_bHoverLatched = 0;
        m_fHoverTime = 0;
    }
    // Runs whether or not the cursor is still here, so a started sweep finishes after 0.4 seconds.
    if (m_bShining && (m_fShine += 2.5f * dt) > 1) {
        m_fShine = 0;
        m_bShining = 0;
    }
    return true;
}

// The cases run from least to most known, and each of the first three returns early. The unlocked
// text at the end is therefore reached only when none of them applied.
void LumAvatarWidget::BuildTooltip(Vek::ToolTip* tip) {
    LumAvatarManager* manager = LumAvatarManager::Get();
    LumGUIDrawer* drawer = LumGUIDrawer::Get();
    Vek::SpriteInfoArray* icons = drawer ? drawer->GetInlineIcons() : nullptr;
    const Color white(kWhite), gold(drawer ? drawer->GetColor(0) : Color(0xFFE8BC82u));
    const VekString unknown = LumText("avatar_ttip_unknown");
    if (m_State == kBeyondCapacity) {
        tip->AddText(unknown.c_str(), 1, kCentredBoth, white, nullptr, 0, 0, 0, 0, kLineSpacing);
        return;
    }
    const VekString name = LumText(LumKey("avatar_%d", m_AvatarId));
    const VekString quote = LumText(LumKey("avatar_quote_%d", m_AvatarId));
    const VekString product = LumText("product_" + (manager ? manager->GetAvatarGameCode(m_AvatarId) : VekString()));
    const VekString origin = Vek::FormatText(LumText("avatar_origin"), 1, product);
    // The name and quote stay secret here, but the origin is given. The last line explains what is
    // needed, and belonging to another game takes precedence over being hidden.
    if (m_State == kLocked && (m_bOtherProduct || m_bHidden)) {
        tip->AddText(unknown.c_str(), 1, kCentred, white, nullptr, 0, 0, 0, 0, kLineSpacing);
        tip->AddText(origin.c_str(), 0, kCentredBoth, white, nullptr, 0, 0, 0, 0, kLineSpacing);
        const VekString last = m_bOtherProduct
                                   ? VekString(Vek::FormatText(LumText("avt_screen_cap_own_game_ttip"), 1, product))
                                   : LumText("avt_screen_cap_reveal_ttip");
        tip->AddText(last.c_str(), 0, kCentredBoth, white, nullptr, 0, 5, 0, -5, kLineSpacing);
        return;
    }
    if (m_State == kLocked) {
        // Ids below 3 are their own row; for higher ones the manager's row lookup applies.
        const s32 row = m_AvatarId >= 3 ? LumAvatarManager::GetAvatarRow(m_AvatarId) : m_AvatarId;
        const s32 cost = manager ? manager->GetRowScore(row) : -1;
        const VekString costLine =
            Vek::FormatText(LumText("avt_screen_cap_cost_ttip"), 1, std::to_string(cost));
        const bool researched = manager && manager->m_ResearchedAvatar == m_AvatarId;
        tip->AddText(name.c_str(), 1, kCentred, gold, researched ? nullptr : icons, 0, 0, 0, 5, kLineSpacing);
        // The quote is scrambled while the avatar is locked and is shown in clear once it is
        // unlocked.
        tip->AddText(LumScrambleText(quote).c_str(), 0, kCentred, white, nullptr, 0, 0, 0, 0, kLineSpacing);
        tip->AddText(origin.c_str(), 0, kCentredBoth, white, nullptr, 0, 5, 0, 0, kLineSpacing);
        tip->AddText(costLine.c_str(), 0, kCentred, white, nullptr, 10, 5, 10, 5, kLineSpacing);
        tip->AddDelimiter(0, 3, 0, 4);
        if (researched) {
            tip->AddText(LumText("avatar_resrch_progress_ttip").c_str(), 0, kCentred, white, icons, 0, 0, 0, -7,
                         kLineSpacing);
        } else if (LumPadDrivesInput()) {
            tip->AddText(LumText("avatar_click_to_research_ttip").c_str(), 0, kCentredBoth, white, icons, 0, 0, 0, -5,
                         kLineSpacing);
        } else {
            tip->AddText(LumText("avatar_click_to_research_ttip").c_str(), 0, kCentred, white, icons, 0, 0, 0, 0,
                         kLineSpacing);
        }
        return;
    }
    tip->AddText(name.c_str(), 1, kCentred, gold, nullptr, 0, 0, 0, 5, kLineSpacing);
    tip->AddText(("\"" + quote + "\"").c_str(), 0, kCentred, Color(0xFFB4B4B4u), nullptr, 0, 0, 0, 5, kLineSpacing);
    tip->AddText(origin.c_str(), 0, kCentredBoth, white, nullptr, 10, 5, 10, 10, kLineSpacing);
    tip->AddDelimiter(0, 3, 0, 2);
    if (IsCurrent()) {
        tip->AddText(LumText("avatar_ttip_this_is_current").c_str(), 0, kCentred, white, icons, 0, 0, 0, -5,
                     kLineSpacing);
    } else if (LumPadDrivesInput()) {
        LumApp* app = LumApp::Get();
        // With a pad, the line about assigning is left out when the app has m_StorePad set.
        if (!app || !app->m_StorePad)
            tip->AddText(LumText("avatar_ttip_click_to_assign_pad").c_str(), 0, kCentredBoth, white, icons, 0, 0, 0,
                         -5, kLineSpacing);
    } else {
        tip->AddText(LumText("avatar_ttip_click_to_assign").c_str(), 0, kCentred, white, icons, 0, 0, 0, -5,
                     kLineSpacing);
    }
}

// Draws a slanted translucent band moving down over the 128 by 128 square around the point. The
// offset o runs from -128 to 384 while shine goes from 0 to 1. At 0 the band lies just above the
// square, and since its right side is 50 higher, it has left the square at about 0.6.
void LumAvatarWidget::DrawShine(f32 cx, f32 cy, f32 visibility, f32 shine) {
    const f32 l = cx - 64, r = cx + 64, t = cy - 64, b = cy + 64, o = shine * 512 - 128;
    // The band is faint, with an alpha of at most 55 out of 255.
    const u32 color = (u32(s32(visibility * 55)) << 24) | 0x00FFFFFFu;
    Vek::ClipRect previous;
    const bool had = Vek::Graphics::GetClipRect(&previous);
    const Vek::ClipRect area = Vek::Graphics::IntersectClip(Vek::ClipRect{l, t, r, b}, had ? &previous : nullptr);
    // Sprites batched earlier must be drawn before the clip changes, or they would be cut to this
    // square.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SavedClip saved;
    Vek::Graphics::SetClipRect(&area);
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
    Vek::BasicVertex quad[4];
    const f32 corners[4][2] = {{l, t + o}, {r, t - 50 + o}, {r, b - 50 + o}, {l, b + o}};
    for (s32 i = 0; i < 4; ++i) {
        quad[i].m_X = corners[i][0];
        quad[i].m_Y = corners[i][1];
        quad[i].m_Color = color;
    }
    Vek::Graphics::AddQuad(quad);
    // The band has to leave the batch while the additive blend and the clip are still in force.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
}

// Draws the frame in a muted look, desaturated with shaders or tinted grey without them, and
// optionally the sprites chosen by the avatar's game over the picture first.
void LumAvatarWidget::DrawBadge(f32 cx, f32 cy, bool withIcon, f32 factor) {
    Color color = Color(kWhite).ScaleAlpha(factor);
    LumDisabledLook look;
    if (Vek::Graphics::AreShadersSupported())
        look.Begin(false);
    else
        color = Color((color.m_Value & 0xFF000000u) | 0x00C8C8C8u);
    if (withIcon) {
        LumAvatarManager* manager = LumAvatarManager::Get();
        Vek::DataMatrix* table = manager ? manager->m_AvatarsTable : nullptr;
        // The game number comes from column 2 of the avatar's row; a missing table or an id past
        // its end gives 0, which draws no icon. Game 3 draws sprite 115 and then sprite 117.
        const s32 game = table && m_AvatarId < table->GetRowCount() ? table->GetInt(m_AvatarId, 2) : 0;
        if (game >= 1 && game <= 665) {
            Blit(m_pGuiTexture.Get(), cx, cy, 115, Color(kWhite));
            Blit(m_pGuiTexture.Get(), cx, cy, u32(114 + game), Color(kWhite));
        }
    }
    // The factor enters twice, so the frame is fainter than the factor suggests: 0.6 at full
    // visibility gives 153 and then 91. This replaces the alpha set at the top.
    const s32 alpha = s32(f32(s32(f32(s32(factor * 255)) * m_fVisibility)) * factor);
    color.SetA(u8(std::clamp(alpha, 0, 255)));
    Blit(m_pGuiTexture.Get(), cx, cy, kFrameSprite, color);
    look.End();
}

bool LumAvatarWidget::RenderAt(VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    // A widget that tracks the manager is skipped when it lies outside the vertical range. With a
    // height of 142 that means a position below -71 or above 882. The return comes before the
    // transform is touched, so nothing needs restoring.
    if (m_bTracksManager && (m_Position.m_Y + m_Size.m_Y / 2 < 0 || m_Position.m_Y - m_Size.m_Y / 2 + 30 > 841))
        return true;
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(0, m_fPressed);
    Vek::Texture* gui = m_pGuiTexture.Get();
    Vek::Texture* placeholder = m_pPlaceholder.Get();
    Vek::Texture* picture = m_pPicture.Get();
    const f32 v = m_fVisibility;
    // The markers sit 22 in from the lower right corner of the widget's size, which at 142 is 49
    // from the centre.
    const f32 mx = cx + m_Size.m_X / 2 - 22, my = cy + m_Size.m_Y / 2 - 22;
    // An opaque grey backing, so the window behind does not show through a picture that is still
    // fading in.
    auto square = [&] {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRect(cx - 64, cy - 64, cx + 64, cy + 64, 0, 0xFF404040u);
    };
    auto glow = [&](u32 rgb, f32 alpha) {
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
        Blit(gui, cx, cy, kGlowSprite, WithAlpha(rgb, alpha), 2);
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    };
    if (m_State == kBeyondCapacity) {
        Color c(kWhite);
        // At full visibility this gives 178, about 70 percent opacity.
        c.SetA(u8(s32(0.7f * f32(s32(v * 255)))));
        Blit(placeholder, cx, cy, 0, c);
        DrawBadge(cx, cy, true, 0.6f);
    } else if (m_State == kLocked) {
        if (m_bHidden) {
            Blit(placeholder, cx, cy, 0, WithAlpha(kWhite, v));
        } else {
            square();
            // The dark tint turns the picture into a dim preview. While it fades in, the
            // placeholder stays underneath at full strength.
            if (m_fPictureFade < 1) {
                Blit(placeholder, cx, cy, 0, Color(kWhite));
                Blit(picture, cx, cy, 0, WithAlpha(0x323232, m_fPictureFade));
            } else {
                Blit(picture, cx, cy, 0, WithAlpha(0x323232, v));
            }
            // The placeholder is laid over the picture and thins out during the reveal, uncovering
            // it.
            if (m_bRevealing) Blit(placeholder, cx, cy, 0, WithAlpha(kWhite, 1 - m_fRevealTime));
        }
        if (m_bShining) DrawShine(cx, cy, v, m_fShine);
        if (m_bOtherProduct) {
            DrawBadge(cx, cy, true, 1);
        } else if (m_bHidden) {
            DrawBadge(cx, cy, false, 1);
            if (m_bShining) DrawShine(cx, cy, v, m_fShine);
        } else {
            Blit(gui, cx, cy, kFrameSprite, WithAlpha(kWhite, v));
            // The sweep was already drawn beneath the frame; this second pass lets it cross the
            // frame as well.
            if (m_bShining) DrawShine(cx, cy, v, m_fShine);
        }
        // The mark shows the marker whatever the manager says, while the glow below depends on
        // IsResearched.
        if (m_bResearchedMark) Blit(gui, mx, my, kResearchedMarker, WithAlpha(0xFFE27E, v));
        if (IsResearched()) {
            glow(0xFF8040, v * 80 / 255);
            Blit(gui, mx, my, kResearchedMarker, WithAlpha(0xFFE27E, v));
        }
    } else {
        const GfxMatrix beforePop = Vek::Graphics::GetTransform();
        if (m_bPopping) {
            // The sine makes the size rise and fall within the second: 1 at the start, 1.2 at half
            // time and 1 again at the end.
            const f32 s = 1 + 0.2f * EaseInOutQuadPop(std::sin(kPi * m_fPopTime));
            // Moving the centre to the origin before scaling and back afterwards makes the tile
            // grow around its own centre.
            Vek::Graphics::TranslateTransform(-cx, -cy);
            Vek::Graphics::ScaleTransform(s, s);
            Vek::Graphics::TranslateTransform(cx, cy);
        }
        if (m_fPictureFade < 1) {
            square();
            Blit(placeholder, cx, cy, 0, Color(kWhite));
            Blit(picture, cx, cy, 0, WithAlpha(kWhite, m_fPictureFade));
        } else {
            // During the pop the picture brightens from the dark tint of the locked state to full
            // colour.
            const Color c = m_bPopping ? Color(0xFF323232u).Lerp(Color(kWhite), m_fPopTime) : Color(kWhite);
            Blit(picture, cx, cy, 0, c.ScaleAlpha(v));
        }
        if (m_bShining) DrawShine(cx, cy, v, m_fShine);
        if (m_bCurrentMark) Blit(gui, mx, my, kCurrentMarker, WithAlpha(0x38FF02, v));
        Blit(gui, cx, cy, kFrameSprite, WithAlpha(kWhite, v));
        if (m_bPopping) {
            // The muted frame and the orange glow fade out over the pop, leaving the normal frame
            // drawn above.
            DrawBadge(cx, cy, false, 1 - m_fPopTime);
            glow(0xFF8040, (1 - m_fPopTime) * 80 / 255);
        }
        if (IsCurrent()) {
            glow(0x00FF00, v * 80 / 255);
            Blit(gui, mx, my, kCurrentMarker, WithAlpha(0x38FF02, v));
        }
        // The pop's scaling ends here, so it does not reach the effect or the pad highlight; the
        // press shift stays in force until the end.
        Vek::Graphics::SetTransform(beforePop);
        if (m_pEffect) m_pEffect->FlushPendingUpdate(0, cx, cy, m_Position.m_Z + z, 1);
    }
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (LumPadDrivesInput() && !input.m_PadEmulationSuspended && m_bActive &&
        Vek::Root::Get()->IsCursorInRect(cx - 68, cy - 64, cx + 64, cy + 64)) {
        if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) {
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
            // The highlight is 132 wide because it covers the same area as the cursor test, from
            // 68 left of the centre to 64 right of it.
            drawer->DrawWindowFrame(cx - 68, cy - 64, 132, 128, 1, 1);
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
        }
    }
    Vek::Graphics::SetTransform(saved);
    return true;
}
