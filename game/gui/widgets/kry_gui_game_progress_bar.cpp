/*
 * Runs and draws the bar from one shared set of fields. UpdateAt advances the slide, the
 * synchronisation, the mouse and timed scrolling and the damped shown scroll, then the hover;
 * RenderAt draws from the results. SyncWithCrosscut fills m_To through a game hook and StepSync
 * eases the live fields towards it, so hit tests, tooltips and drawing read the same intermediate
 * values. MarkerY turns a place into pixels, ScrollFromCursor does the reverse, and GetRect gives
 * both passes the same rectangle. m_ScrollPos is the requested scroll, while m_ShownScroll trails
 * it and places the drawn window.
 */
#include "game/gui/widgets/kry_gui_game_progress_bar.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_drawer_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using B = KryGUIGameProgressBar;
using Vek::Color;

constexpr f32 kWidth = 53;
// The bar's top that the town fills, the bottom kept free, and the town's
// clickable part.
constexpr f32 kTownHeight = 50, kBottomMargin = 10, kTownArea = 40;
constexpr u32 kActionPrimary = 0;
constexpr u32 kTitleColor = 0xFFFCDA92, kWhite = 0xFFFFFFFF;
constexpr s32 kDefault = Vek::kToolTipDefaultMargin;
// Sprites of "textures\gui_kry.tex".
enum : u32 {
    kTownSprite = 277,
    kDemonSprite = 278,
    kDemonBeyondSprite = 279,
    kPlayerSprite = 280,
    // The quest index is added to this id, so the three quests use 281 to 283. The same is done
    // with kQuestAheadSprite for the first two quests, giving 1173 and 1174.
    kQuestSprite = 281,
    kQuestAheadSprite = 1173,
    kTopCap = 269,
    kBottomCap = 270,
    kLeftEdge = 344,
    kRightEdge = 345,
    kStripCap = 347,
    kStripTile = 348,
    kOpenStripCap = 349,
    kOpenStripTile = 350,
    kWindowSide = 151,
    kWindowTop = 342,
    kWindowBottom = 346,
};

// "Quest 1 Pos" to "Quest 3 Pos".
Vek::ValueProperty* QuestProp(u32 i) {
    using Prop = Vek::GetSetMemberProp<B, u32>;
    static constexpr const char* kNames[3] = {"Quest 1 Pos", "Quest 2 Pos", "Quest 3 Pos"};
    // The property takes plain function pointers, which a lambda capturing the index could not
    // become, so each quest has its own lambda.
    static constexpr Prop::Getter kGetters[3] = {
        [](B* b) { return b->m_Quests[0]; }, [](B* b) { return b->m_Quests[1]; }, [](B* b) { return b->m_Quests[2]; }};
    // The comma expression stores the value and then yields true as the setter's result.
    static constexpr Prop::Setter kSetters[3] = {[](B* b, const u32& v) { return (b->m_Quests[0] = v, true); },
                                                 [](B* b, const u32& v) { return (b->m_Quests[1] = v, true); },
                                                 [](B* b, const u32& v) { return (b->m_Quests[2] = v, true); }};
    return new Prop(VekString(kNames[i]), kGetters[i], kSetters[i], false, nullptr);
}

void RegisterProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_Range>("Progress Range"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_Player>("Player Pos"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_Demon>("Demon Pos"));
    for (u32 i = 0; i < 3; ++i) c->AddValueProperty(QuestProp(i));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_VisibleRange>("Scrollbar Visible Range"));
    // Writes pass through the setter, which clamps against the two ranges as they stand at that
    // moment, so both ranges need their values first.
    c->AddValueProperty(Vek::MakeGetSetProp<&B::GetScrollbarPos, &B::SetScrollbarPos>("Scrollbar Pos"));
    // The value is a time in seconds: a larger one makes the shown scroll trail longer, and zero
    // or less turns the smoothing off.
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_SmoothingTime>("Scroll Smoothing Speed"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_ScrollMode>("Scrollbar Enabled"));
}

// 2t^2 below a half, 1 - 2(1 - t)^2 above.
f32 Eased(f32 t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

f32 ScreenH() { return f32(Vek::Root::Get()->GetScreenHeight()); }

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

Color WithAlpha(u32 argb, f32 alpha) {
    // Scales the alpha the colour already has; the clamp keeps the product within the top byte.
    // 0xFFFCDA92 at 0.5 gives 127.5, cut to 0x7F, so 0x7FFCDA92.
    const f32 a = std::clamp(alpha, 0.0f, 1.0f) * f32(argb >> 24);
    return Color((u32(a) << 24) | (argb & 0xFFFFFF));
}

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

const Vek::SpriteEntry* Sprite(Vek::Texture* t, u32 n) { return t ? t->GetSprite(n) : nullptr; }

void DrawSprite(Vek::Texture* t, u32 n, f32 x, f32 y, Color c) {
    if (t && c.A()) t->DrawSprite(x, y, n, 0, 1, 1, 0, c);
}

// A vertical gradient from c0 at y0 to c1 at y1.
void Gradient(f32 l, f32 y0, f32 r, f32 y1, u32 c0, u32 c1) {
    // The test drops empty and inverted bands, so callers can pass bounds that were clamped onto
    // each other.
    if (y1 > y0) Vek::Graphics::DrawRectGradient(l, y0, r, y1, 0, c0, c0, c1, c1);
}

// Takes a colour without alpha, makes it opaque and then scales it, returning the packed value
// that the rectangle calls take.
u32 Faded(u32 rgb, f32 alpha) { return WithAlpha(0xFF000000u | rgb, alpha).m_Value; }

Vek::ToolTip* StartTooltip(f32 x, f32 y, f32 width, u8 placement) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    // The result is null without a tooltip system. AddLine ignores a null tip, so most callers
    // pass the result on unchecked.
    Vek::ToolTip* tip = tips ? tips->StartTooltip(s32(x), s32(y), s32(width), 100, nullptr, placement) : nullptr;
    if (tip) tip->m_LayoutFlags = Vek::kToolTipCenter;
    return tip;
}

void AddLine(Vek::ToolTip* tip, const VekString& text, s32 font, s32 flags, u32 color, s32 top = kDefault,
             s32 bottom = kDefault, Vek::SpriteInfoArray* icons = nullptr) {
    if (tip) tip->AddText(text.c_str(), font, flags, Color(color), icons, kDefault, top, kDefault, bottom, 1.2f);
}

f32 TextWidth(const VekString& text) {
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    Vek::Font* font = drawer ? drawer->GetFont(0) : nullptr;
    // The text is measured from 0, so its right edge is its width. Without a drawer or font this
    // is 0, and the callers' tooltips shrink to their fixed 80.
    return font ? font->GetTextRect(0, 0, text.c_str()).m_Right : 0.0f;
}

}  // namespace

VekString KryGUIGameProgressBar::FormatProgress(f32 totalMod) {
    // A total mod of 57.5 gives "50.0" and 115 gives "100.0"; no percent sign is added. Negative
    // values also end up as "0".
    const f32 p = totalMod / 115.0f * 100.0f;
    if (p < 0.001f) return VekString("0");
    char text[32];
    std::snprintf(text, sizeof(text), p < 10 ? "%1.1f" : "%2.1f", f64(p));
    return VekString(text);
}

namespace {

void SendTownEvent(KryGUIGameProgressBar* bar) {
    // The screen is looked up at each call, so the bar keeps no pointer to it; if it is not found,
    // the click has no effect.
    if (Vek::Object* crosscut = KryFindInApp(KryClassNames::kCrosscutScreen)) {
        Vek::GUINotifyEvent event(KryGUIGameProgressBar::kTownEvent, bar);
        crosscut->OnEvent(event);
    }
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIGameProgressBar, "KryGUIGameProgressBar",
                    Vek::ClassSpec<KryGUIGameProgressBar>().ByName().Props(&RegisterProps).Base<Vek::GUIWidget>())

KryGUIGameProgressBar::KryGUIGameProgressBar(const VekString& name, s32, bool shown)
    : Vek::GUIWidget(name), m_GuiTexture(KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex")),
      m_PaperTexture(KrySelectScreen::LoadGuiTexture("textures\\paper_treat.tex")), m_Slide(shown ? 1.0f : 0.0f),
      m_Shown(shown) {
    SetLayout(false);
    // Runs after SetLayout and takes the marks at once, so the bar does not ease in from zeros. If
    // the hook delivers nothing, the range stays 0 and only the town is shown.
    SyncWithCrosscut(0);
}

KryGUIGameProgressBar::~KryGUIGameProgressBar() = default;

// ---- layout, synchronisation and scrolling ------------------------------------------------

void KryGUIGameProgressBar::SetLayout(bool scrollMode) {
    m_ScrollMode = scrollMode;
    m_Position = scrollMode ? Vek::Point3D_f32(15, 15, 0) : Vek::Point3D_f32(18, 115, 0);
    // At a screen height of 1080 this is 872 in scroll mode and 851 otherwise. Relayout repeats
    // both numbers and UpdateAt repeats 208, so they have to change together.
    m_Size = Vek::Point2D_f32(kWidth, ScreenH() - (scrollMode ? 208.0f : 229.0f));
}

void KryGUIGameProgressBar::Relayout() {
    m_Size = Vek::Point2D_f32(kWidth, ScreenH() - (m_ScrollMode ? 208.0f : 229.0f));
    // The visible range depends on the screen height as well, so it has to be taken again; the
    // position does not and stays.
    SyncWithCrosscut(0.5f);
}

KryGUIGameProgressBar::Values KryGUIGameProgressBar::GetValues() const {
    Values v;
    // The braces fill the struct by position, so this order must follow the order in which its
    // members are declared.
    v.m_Marks = KryCrosscutMarks{m_Range, m_Player, m_GameEnd, m_Demon, {m_Quests[0], m_Quests[1], m_Quests[2]}};
    v.m_VisibleRange = m_VisibleRange;
    return v;
}

void KryGUIGameProgressBar::SetValues(const Values& v) {
    // Only the synchronised values are set. The scroll position and the quest alphas are left to
    // the callers.
    m_Range = v.m_Marks.m_PictureEnd;
    m_Player = v.m_Marks.m_Player;
    m_GameEnd = v.m_Marks.m_GameEnd;
    m_Demon = v.m_Marks.m_Demon;
    std::copy(std::begin(v.m_Marks.m_Quests), std::end(v.m_Marks.m_Quests), m_Quests);
    m_VisibleRange = v.m_VisibleRange;
}

void KryGUIGameProgressBar::SyncWithCrosscut(f32 seconds) {
    const auto marksOf = KryGetGameHooks().m_CrosscutGetProgressMarks;
    KryCrosscutMarks marks;
    // Leaving before anything is written keeps the present values, and a synchronisation that is
    // already running, as they are.
    if (!marksOf || !marksOf(marks)) return;
    m_To.m_Marks = marks;
    // A screen height of 1080 gives 935. The lower bound of 0 keeps a negative float from being
    // converted to unsigned.
    m_To.m_VisibleRange = u32(std::max(0.0f, ScreenH() - 145));
    m_SyncElapsed = 0;
    if (seconds <= 0.001f) {
        SetValues(m_To);
        // Also ends an eased synchronisation that was still running, which would otherwise
        // overwrite these values in the next StepSync.
        m_SyncDuration = -1;
        std::fill(std::begin(m_QuestAlpha), std::end(m_QuestAlpha), 1.0f);
    } else {
        // The start is whatever the bar shows now, even halfway through an earlier
        // synchronisation, so the places go on from there without a jump.
        m_From = GetValues();
        m_SyncDuration = seconds;
    }
}

u32 KryGUIGameProgressBar::ClampScroll(u32 position) const {
    // With a range of 3000 and 900 visible the limit is 2100, where the view's lower end meets the
    // picture's end.
    const u32 limit = m_Range - m_VisibleRange;
    return position < limit ? position : limit;
}

void KryGUIGameProgressBar::ScrollTo(f32 seconds, u32 position) {
    const u32 target = ClampScroll(position);
    if (seconds <= 0.0001f) {
        // Only the requested position jumps here; m_ShownScroll still glides after it, unlike in
        // JumpScrollTo.
        m_ScrollPos = target;
        m_ScrollTarget = -1;
        return;
    }
    m_ScrollTarget = s32(target);
    // The speed is constant over the motion: from 200 to 1000 in 0.5 s makes 1600 per second.
    // StepScrollMotion takes the direction from the target.
    m_ScrollSpeed = std::fabs(f32(target) - f32(m_ScrollPos)) / seconds;
}

void KryGUIGameProgressBar::JumpScrollTo(u32 position) {
    m_ScrollPos = ClampScroll(position);
    m_ShownScroll = f32(m_ScrollPos);
    // Without this the damping in UpdateAt would carry the old motion on past the new position.
    m_ScrollVelocity = 0;
}

void KryGUIGameProgressBar::SnapSlide() { m_Slide = m_Shown ? 1.0f : 0.0f; }

u32 KryGUIGameProgressBar::MarkerY(u32 position) const {
    // Without a picture every place is at the town's foot.
    if (m_Range == 0) return u32(kTownHeight);
    // With a bar 851 high, 791 pixels are left for the picture, so place 1500 of 3000 lies at 50 +
    // 395.5, cut to 445. A place beyond the range lands below that area, which is why drawing code
    // clamps some results.
    return u32(kTownHeight + f32(position) / f32(m_Range) * (m_Size.m_Y - kTownHeight - kBottomMargin));
}

bool KryGUIGameProgressBar::IsQuestAhead(u32 quest) {
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* ch = Character();
    if (!game || !ch) return false;
    const std::vector<KryBalansTileset*> tilesets = game->GetBalanceTilesets();
    // Quests are matched to the balance tilesets by index, so a quest without a tileset does not
    // count as ahead; nor does any quest without a game or character.
    if (quest >= tilesets.size()) return false;
    const f32 end = game->GetTilesetModRange(tilesets[quest]).second, mod = ch->GetTotalMod();
    if (end > mod) return true;
    const KryFlexiGame* open = ch->GetOpenGame();
    const bool playingIt = open && open->IsQuestGame() && open->GetTileset() == s32(quest);
    // While the quest itself is being played, a small tolerance keeps it ahead when the total mod
    // has just reached its end: with both at 30, 30 > 30 fails but 30 > 29.99 holds.
    return playingIt && end > mod - 0.01f;
}

f32 KryGUIGameProgressBar::SyncProgress() const {
    return m_SyncDuration > 0 ? Eased(std::clamp(m_SyncElapsed / m_SyncDuration, 0.0f, 1.0f)) : 1.0f;
}

void KryGUIGameProgressBar::StepSync(f32 dt) {
    if (!(m_SyncDuration > 0)) return;
    m_SyncElapsed += dt;
    if (m_SyncElapsed >= m_SyncDuration) {
        // The target is copied instead of eased, so the rounding down in mix cannot leave a place
        // one short.
        SetValues(m_To);
        m_SyncDuration = -1;
        m_SyncElapsed = 0;
        std::fill(std::begin(m_QuestAlpha), std::end(m_QuestAlpha), 1.0f);
        return;
    }
    const f32 c = Eased(m_SyncElapsed / m_SyncDuration);
    // Worked in floats because the unsigned difference would wrap when a value falls: from 800 to
    // 200 at c = 0.25 gives 650.
    const auto mix = [c](u32 a, u32 b) { return u32(f32(a) + (f32(b) - f32(a)) * c); };
    const KryCrosscutMarks &from = m_From.m_Marks, &to = m_To.m_Marks;
    m_Range = mix(from.m_PictureEnd, to.m_PictureEnd);
    m_Player = mix(from.m_Player, to.m_Player);
    m_GameEnd = mix(from.m_GameEnd, to.m_GameEnd);
    m_Demon = mix(from.m_Demon, to.m_Demon);
    m_VisibleRange = mix(m_From.m_VisibleRange, m_To.m_VisibleRange);
    for (u32 i = 0; i < 3; ++i) {
        m_Quests[i] = mix(from.m_Quests[i], to.m_Quests[i]);
        // A place of 0 means there is no such quest. One that appears fades in from 0 to 1 and one
        // that goes fades out, while its place glides from or to 0.
        const f32 a = from.m_Quests[i] ? 1.0f : 0.0f, b = to.m_Quests[i] ? 1.0f : 0.0f;
        m_QuestAlpha[i] = a + (b - a) * c;
    }
}

KryGUIGameProgressBar::Rect KryGUIGameProgressBar::GetRect(f32 x, f32 y) const {
    Rect r;
    // Hidden, the bar is shifted 80 to the left, more than its width: at position 18 it then spans
    // -62 to -9. Halfway through the slide the shift is 40. Cutting to whole pixels keeps the
    // edges sharp and the drawing aligned with the hit tests.
    r.m_Left = std::trunc(x + m_Position.m_X + (Eased(m_Slide) - 1) * 80);
    r.m_Top = std::trunc(y + m_Position.m_Y);
    r.m_Right = std::trunc(r.m_Left + kWidth);
    r.m_Bottom = std::trunc(r.m_Top + m_Size.m_Y);
    return r;
}

u32 KryGUIGameProgressBar::ScrollFromCursor(const Rect& r, f32 y) const {
    const f32 top = r.m_Top + kTownHeight, bottom = r.m_Bottom - kBottomMargin;
    // A bar too low to have a scroll area would otherwise divide by zero or by a negative height.
    if (!(bottom > top)) return 0;
    // Reverses MarkerY, less 5 pixels. With the scroll area from 65 to 877 and a range of 3000, a
    // cursor at 476 gives 406 / 812, so 1500. The lower bound catches a drag above the area before
    // the conversion to unsigned, and ClampScroll catches one below it.
    const f32 p = std::max(0.0f, (y - 5 - top) / (bottom - top) * f32(m_Range));
    return ClampScroll(u32(p));
}

void KryGUIGameProgressBar::StepScrollInput(const Rect& r) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    KryvaneGame* game = KryvaneGame::Get();
    // Read before this step blocks the input for the rest of the frame.
    const bool pressed = game && game->IsActionPressed(kActionPrimary);
    const bool held = game && game->IsActionHeld(kActionPrimary);
    if (pressed) {
        // A press here begins a drag that is handled further down in the same call, so a plain
        // click already scrolls. The strip between 40 and 50 pixels below the top belongs neither
        // to this area nor to the town's.
        if (root->IsCursorInRect(r.m_Left, r.m_Top + kTownHeight, r.m_Right, r.m_Bottom - kBottomMargin)) {
            m_Dragging = true;
            input.m_InputBlocked = 1;
        } else if (root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Top + kTownArea)) {
            SendTownEvent(this);
            input.BlockForFrame();
        }
    }
    if (!m_Dragging) return;
    // The drag sets the input block itself in each frame, so it also asks each time for the block
    // to end with the frame.
    input.m_UnblockAtEndOfFrame = 1;
    // In the frame of the release the scroll position keeps its last value; the cursor is no
    // longer read.
    if (!held) {
        m_Dragging = false;
        return;
    }
    const f32 cursorY = f32(input.m_CursorY);
    m_ScrollPos = ScrollFromCursor(r, cursorY);
    // Dragging above the bar's top asks for the town. The event is sent in each frame the cursor
    // stays there with the button held.
    if (cursorY < r.m_Top)
        SendTownEvent(this);
    else
        input.m_InputBlocked = 1;
}

void KryGUIGameProgressBar::StepScrollMotion(f32 dt) {
    if (m_ScrollTarget < 0) return;
    // Clamped again because a synchronisation may have changed the ranges since ScrollTo stored
    // the target.
    const u32 target = ClampScroll(u32(m_ScrollTarget));
    // Positions are whole numbers, so the cut fraction is added to the next step; slow scrolls
    // would otherwise lag or stand still. At 100 per second and 0.016 s, a rising position of 200
    // goes to 201 with 0.6 carried, then by 2.2 to 203.
    const f32 step = m_ScrollSpeed * dt + s_CarriedFraction;
    s_CarriedFraction = step - std::trunc(step);
    const f32 position = f32(m_ScrollPos);
    // A target within one step is taken exactly, so the motion cannot swing back and forth around
    // it. Clearing the fraction lets the next scroll start afresh.
    if (std::fabs(f32(target) - position) <= step) {
        s_CarriedFraction = 0;
        m_ScrollPos = target;
        m_ScrollTarget = -1;
        return;
    }
    const f32 moved = f32(target) > position ? position + step : position - step;
    m_ScrollPos = ClampScroll(u32(std::max(0.0f, std::trunc(moved))));
}

bool KryGUIGameProgressBar::UpdateAt(VekTime dt, f32 x, f32 y, f32) {
    // 1. The slide.
    if (m_Shown && m_Slide < 1)
        m_Slide = std::min(1.0f, m_Slide + m_SlideSpeed * dt);
    else if (!m_Shown && m_Slide > 0)
        m_Slide = std::max(0.0f, m_Slide - m_SlideSpeed * dt);
    // 2. In scroll mode the bar leaves room for the lower bar's level-up button.
    if (m_ScrollMode)
        if (f32 v = 0; KryDungeonGame::Get().GetLowerBarAnimation(v))
            m_Size.m_Y = (ScreenH() - 208) - 60 * Eased(std::clamp(2 * v, 0.0f, 1.0f));
    // 3. The synchronisation.
    StepSync(dt);
    // 4. to 6. The mouse and the scroll motion.
    const Rect r = GetRect(x, y);
    // A bar that is still sliding, or that a timed scroll is moving, takes no drag, so the mouse
    // and ScrollTo do not compete for m_ScrollPos.
    if (m_ScrollMode && m_Slide >= 1 && m_ScrollTarget < 0) StepScrollInput(r);
    StepScrollMotion(dt);
    // 7. The shown scroll follows the scroll position, critically damped.
    if (m_SmoothingTime > 0) {
        const f32 w = 2 / m_SmoothingTime, u = w * dt;
        // k approximates exp(-u) and stays between 0 and 1, so a long frame cannot make the motion
        // unstable. With 0.1 s of smoothing and a 0.016 s frame, w is 20, u is 0.32 and k about
        // 0.726; from rest, a lag of 100 shrinks to about 95.9.
        const f32 k = 1 / (1 + u + 0.48f * u * u + 0.235f * u * u * u);
        const f32 d = m_ShownScroll - f32(m_ScrollPos);
        // q needs the velocity from before this frame, so it is worked out before the velocity is
        // replaced.
        const f32 q = (m_ScrollVelocity + w * d) * dt;
        m_ScrollVelocity = (m_ScrollVelocity - w * q) * k;
        m_ShownScroll = f32(m_ScrollPos) + (d + q) * k;
    } else {
        m_ShownScroll = f32(m_ScrollPos);
        m_ScrollVelocity = 0;
    }
    // 8. Hover.
    if (m_Slide >= 1) UpdateHover(r);
    return true;
}

// ---- hover and tooltips -------------------------------------------------------------------

bool KryGUIGameProgressBar::HoverMarker(const Rect& r, u32 sprite, u32 position) const {
    const Vek::SpriteEntry* e = Sprite(m_GuiTexture.Get(), sprite);
    if (!e) return false;
    // The sprite's hot point sits on the bar's right edge at the marker's height, as RenderAt
    // draws it, so the hit area is shifted by the same offset.
    const f32 x = r.m_Right - f32(e->m_HotX), y = r.m_Top + f32(MarkerY(position)) - f32(e->m_HotY);
    return Vek::Root::Get()->IsCursorInRect(x, y, x + f32(e->Width()), y + f32(e->Height()));
}

void KryGUIGameProgressBar::UpdateHover(const Rect& r) {
    Vek::Root* root = Vek::Root::Get();
    KryCharacter* ch = Character();
    KryvaneGame* game = KryvaneGame::Get();
    // A click on a marker scrolls the view to it.
    const auto clickScroll = [&](u32 sprite, u32 position) {
        const Vek::SpriteEntry* e = Sprite(m_GuiTexture.Get(), sprite);
        if (!e || !m_ScrollMode || m_ScrollTarget >= 0 || !game || !game->IsActionPressed(kActionPrimary)) return;
        // Aims at the sprite's lower edge and not at the marker's own point; ScrollFromCursor then
        // takes off its 5 pixels and clamps the result.
        const f32 lower = r.m_Top + f32(MarkerY(position)) - f32(e->m_HotY) + f32(e->Height());
        m_ScrollPos = ScrollFromCursor(r, lower);
    };
    const auto centreOf = [&](u32 sprite, u32 position) {
        const Vek::SpriteEntry* e = Sprite(m_GuiTexture.Get(), sprite);
        // If the sprite is missing, the tooltip is centred on the marker's own height.
        const f32 top = r.m_Top + f32(MarkerY(position)) - (e ? f32(e->m_HotY) : 0.0f);
        return top + (e ? f32(e->Height()) / 2 : 0.0f);
    };
    // Without a picture there are no markers, only the town.
    const bool picture = m_Range > 0;
    // The first hit wins: the character, then the quests in order, and only then the areas of the
    // bar below the markers. This leads to at most one tooltip per frame.
    bool hovered = false;
    if (picture && HoverMarker(r, kPlayerSprite, m_Player)) {
        hovered = true;
        if (ch) ShowNameTooltip(r, ch->GetName(), centreOf(kPlayerSprite, m_Player));
        clickScroll(kPlayerSprite, m_Player);
    } else if (picture) {
        for (u32 i = 0; i < 3 && !hovered; ++i) {
            // A place of 0 marks an absent quest, which must not react at the town's foot.
            if (!m_Quests[i] || !HoverMarker(r, kQuestSprite + i, m_Quests[i])) continue;
            hovered = true;
            ShowQuestTooltip(r, i, centreOf(kQuestSprite + i, m_Quests[i]));
            clickScroll(kQuestSprite + i, m_Quests[i]);
        }
    }
    // The areas below compare raw cursor coordinates, so disabled input and a cursor outside the
    // window have to be ruled out first.
    if (hovered || !root->IsInputEnabled() || !root->m_CursorInWindow) return;
    const Vek::InputState& input = root->GetInput();
    const f32 cx = f32(input.m_CursorX), cy = f32(input.m_CursorY);
    if (cx < r.m_Left || cx > r.m_Right || cy < r.m_Top || cy > r.m_Bottom) return;
    // The archdemon's zone runs from 50 above its marker to 10 below: for a marker at 600, from
    // 550 to 610. Where it reaches into the town, the town wins because it is tested first.
    const f32 demonY = r.m_Top + f32(MarkerY(m_Demon));
    if (cy < r.m_Top + kTownHeight) {
        const VekString town = Text("game_prog_town");
        Vek::ToolTip* tip = StartTooltip(r.m_Right + 30, r.m_Top, TextWidth(town) + 80, 0);
        AddLine(tip, town, 7, 22, kTitleColor);
    } else if (picture && cy >= demonY - 50 && cy <= demonY + 10) {
        ShowArchdemonTooltip(r);
    } else {
        ShowSectionTooltip(r, cy);
    }
}

void KryGUIGameProgressBar::ShowNameTooltip(const Rect& r, const VekString& text, f32 y) {
    Vek::ToolTip* tip = StartTooltip(r.m_Right + 30, y, TextWidth(text) + 80, Vek::kTooltipCenterY);
    AddLine(tip, text, 7, 22, kTitleColor);
}

void KryGUIGameProgressBar::ShowSectionTooltip(const Rect& r, f32 y) {
    KryCharacter* ch = Character();
    KryvaneGame* game = KryvaneGame::Get();
    if (!ch || !game) return;
    const bool defeated = ch->IsArchdemonDefeated();
    // Stays empty when no case below applies; the section name in the first line is then blank.
    char key[48] = "";
    const KryFlexiGame* open = ch->GetOpenGame();
    KryBalansTileset* tileset = nullptr;
    // An open game decides the section first, then the current level's tileset, and free play is
    // named only when neither gives one.
    if (open && open->m_TilesetByte > 15)
        std::snprintf(key, sizeof(key), "game_prog_tilest_%d", s32(open->GetTileset()));
    else if (ch->HasCurrentLevel() && ch->GetCurrentPath(&tileset) && tileset)
        std::snprintf(key, sizeof(key), "game_prog_tilest_%u", u32(game->FindTilesetIndex(tileset)));
    else if (defeated)
        std::snprintf(key, sizeof(key), "game_prog_freeplay");
    Vek::ToolTip* tip = StartTooltip(r.m_Right + 30, y, 250, Vek::kTooltipCenterY);
    const VekString section = *key ? Text(key) : VekString();
    AddLine(tip, Vek::FormatText(Text("game_prog_tilest"), 1, section), 0, 22, kWhite, kDefault, 5);
    // The reached mod is shown tenfold and cut to a whole number, so 12.37 reads as 123.
    const VekString depth(std::to_string(s64(ch->GetReachedMod() * 10)));
    AddLine(tip, Vek::FormatText(Text("game_prog_depth"), 1, depth), 0, 22, kWhite, kDefault, 5);
    // Once the archdemon is defeated there is no way left to measure, so this line is left out.
    if (!defeated)
        AddLine(tip, Vek::FormatText(Text("game_prog_prog"), 1, FormatProgress(ch->GetTotalMod())), 0, 22, kWhite);
}

void KryGUIGameProgressBar::ShowQuestTooltip(const Rect& r, u32 quest, f32 y) {
    char key[32];
    std::snprintf(key, sizeof(key), "game_prog_quest_%d", s32(quest));
    Vek::ToolTip* tip = StartTooltip(r.m_Right + 30, y, 300, Vek::kTooltipCenterY);
    // The negative bottom margin draws the next line closer to the title.
    AddLine(tip, Text(key), 7, 18, kTitleColor, 5, -5);
    // A quest still ahead shows its title alone; the line about the key is added only once the
    // character has come to it.
    if (IsQuestAhead(quest)) return;
    KryCharacter* ch = Character();
    const bool keys = ch && ch->m_GoldenKeys > 0;
    AddLine(tip, Text(keys ? "game_prog_quest_key" : "game_prog_quest_no_key"), 0, 18, kWhite, 10);
}

void KryGUIGameProgressBar::ShowArchdemonTooltip(const Rect& r) {
    KryCharacter* ch = Character();
    const bool defeated = ch && ch->IsArchdemonDefeated();
    Vek::ToolTip* tip = StartTooltip(r.m_Right + 30, r.m_Bottom, 300, Vek::kTooltipAbove);
    // Needed here because AddEmptyLine is called on the tip directly, without AddLine's null test.
    if (!tip) return;
    if (defeated) {
        AddLine(tip, Text("game_prog_archdemon_ttip_header_dead"), 7, 6, kTitleColor);
        tip->AddEmptyLine(12);
        AddLine(tip, Text("game_prog_archdemon_ttip_desc_dead"), 0, 22, kWhite);
        return;
    }
    AddLine(tip, Text("game_prog_archdemon_ttip_header"), 7, 6, kTitleColor);
    tip->AddEmptyLine(12);
    AddLine(tip, Text("game_prog_archdemon_ttip_desc"), 0, 22, kWhite);
    tip->AddEmptyLine(12);
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    AddLine(tip, Text("game_prog_archdemon_ttip_locked"), 0, 22, kWhite, kDefault, kDefault,
            drawer ? drawer->GetInlineIcons() : nullptr);
}

// ---- drawing ------------------------------------------------------------------------------

void KryGUIGameProgressBar::DrawStrip(f32 x, f32 top, f32 bottom, u32 cap, u32 tile, f32 alpha) const {
    Vek::Texture* t = m_GuiTexture.Get();
    const Vek::SpriteEntry* e = Sprite(t, cap);
    if (!e || !(bottom > top)) return;
    const Color c = WithAlpha(kWhite, alpha);
    // Limiting the cap's height to the strip's keeps the tiled rest from going negative: a cap of
    // 40 in a strip of 30 leaves 0 to tile.
    const f32 capped = std::min(f32(e->Height()), bottom - top);
    DrawSprite(t, cap, x, top, c);
    KryGUIDrawerBase::DrawSpriteTiledV(t, tile, x, top + capped, bottom - top - capped, 0, 0, 0, c, c);
}

void KryGUIGameProgressBar::DrawLowerPart(const Rect& r, f32 split, bool beyond, f32 alpha) const {
    // RenderAt calls this with the crossfade's progress, which starts at 0, and with a split that
    // can lie at the bar's bottom; both cases draw nothing.
    if (!(alpha > 0) || !(r.m_Bottom > split)) return;
    const f32 l = r.m_Left, rt = r.m_Right, cx = (l + rt) / 2;
    Vek::Graphics::SetTexture(nullptr);
    if (beyond) {
        // Past the archdemon the way goes on down to the character.
        const f32 player = std::clamp(r.m_Top + f32(MarkerY(m_Player)), split, r.m_Bottom);
        Gradient(l, split, rt, player, Faded(0x3F341E, alpha), Faded(0x5A412C, alpha));
        Vek::Graphics::DrawRect(l, player, rt, r.m_Bottom, 0, Faded(0x353631, alpha));
        // The closed strip runs as far as the character and the open one takes over below, so the
        // change of pattern marks the place reached.
        DrawStrip(cx, split, player, kStripCap, kStripTile, 0.75f * alpha);
        Vek::Graphics::SetTexture(nullptr);
        DrawStrip(cx, player, r.m_Bottom, kOpenStripCap, kOpenStripTile, alpha);
    } else {
        // Ahead of the character: darkness turning to embers towards the archdemon.
        const f32 demon = std::clamp(r.m_Top + f32(MarkerY(m_Demon)), split, r.m_Bottom);
        Vek::Graphics::DrawRect(l, split, rt, demon, 0, Faded(0x353631, alpha));
        Gradient(l, demon, rt, r.m_Bottom, Faded(0x353631, alpha), Faded(0x905F62, alpha));
        DrawStrip(cx, split, r.m_Bottom, kOpenStripCap, kOpenStripTile, alpha);
    }
}

void KryGUIGameProgressBar::DrawFrame(const Rect& r) const {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    // The faded ends take at most a quarter of the height each, so the middle keeps at least half:
    // 872 splits into 40, 792 and 40, and 100 into 25, 50 and 25.
    const f32 h = r.m_Bottom - r.m_Top, fade = std::min(40.0f, h / 4);
    const Color white(kWhite);
    for (const auto& [sprite, x] : {std::pair{u32(kLeftEdge), r.m_Left}, std::pair{u32(kRightEdge), r.m_Right}})
        KryGUIDrawerBase::DrawFadedStrip(t, sprite, x, r.m_Top, fade, h - 2 * fade, fade, 0, 0, white, true);
    const f32 cx = (r.m_Left + r.m_Right) / 2;
    DrawSprite(t, kTopCap, cx, r.m_Top, white);
    DrawSprite(t, kBottomCap, cx, r.m_Bottom, white);
}

bool KryGUIGameProgressBar::RenderAt(VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    if (!(m_Slide > 0)) return true;
    Vek::Texture* t = m_GuiTexture.Get();
    Vek::Graphics::SetBlendMode(1);
    const Rect r = GetRect(x, y);
    const f32 l = r.m_Left, rt = r.m_Right, cx = (l + rt) / 2;
    const f32 c = SyncProgress();
    const bool beyond = m_Demon < m_Player;
    // Taken from both ends of the synchronisation because the live values change order somewhere
    // along the way, which would switch the picture abruptly. Without a synchronisation both flags
    // equal the current state, so nothing crosses.
    const bool wasBeyond = m_SyncDuration > 0 ? m_From.m_Marks.m_Demon < m_From.m_Marks.m_Player : beyond;
    const bool willBeBeyond = m_SyncDuration > 0 ? m_To.m_Marks.m_Demon < m_To.m_Marks.m_Player : beyond;
    const bool crossing = wasBeyond != willBeBeyond;
    // 1. The way down from the town to the character (or to the archdemon).
    const f32 split = std::min(r.m_Bottom, r.m_Top + f32(MarkerY(std::min(m_Player, m_Demon))));
    const f32 h = split - r.m_Top;
    Vek::Graphics::SetTexture(nullptr);
    // From 114 on, the ends are 69 and 45 high with a flat band between: 400 leaves 286 for it. A
    // shorter way shares its height in the same proportion, so 57 gives 34.5 and 22.5 without a
    // band.
    const f32 first = h >= 114 ? 69.0f : h * 69.0f / 114.0f, last = h >= 114 ? 45.0f : h - first;
    Gradient(l, r.m_Top, rt, r.m_Top + first, 0xFF6F515Bu, 0xFF592A30u);
    if (h >= 114) Vek::Graphics::DrawRect(l, r.m_Top + first, rt, split - last, 0, 0xFF592A30u);
    Gradient(l, split - last, rt, split, 0xFF592A30u, 0xFF863F47u);
    DrawStrip(cx, r.m_Top, split, kStripCap, kStripTile, 0.75f);
    // 2. Below it, crossfaded while a synchronisation carries the character past the archdemon.
    if (crossing) {
        // The old state stays fully opaque and the new one is laid over it with rising alpha, so
        // the background does not show through during the change.
        DrawLowerPart(r, split, wasBeyond, 1.0f);
        DrawLowerPart(r, split, willBeBeyond, c);
    } else {
        DrawLowerPart(r, split, beyond, 1.0f);
    }
    // The current game, from the character to the game's end; without a
    // picture the bar shows the town alone.
    const bool picture = m_Range > 0;
    const f32 py = r.m_Top + f32(MarkerY(m_Player)), ey = r.m_Top + f32(MarkerY(m_GameEnd));
    if (picture && ey - py > 1) {
        // A third at most for each ramp leaves room for the flat part: 200 pixels give 20, 160 and
        // 20, and 30 give three times 10.
        const f32 ramp = std::min(20.0f, (ey - py) / 3);
        Vek::Graphics::SetTexture(nullptr);
        Gradient(l, py, rt, py + ramp, 0xC87878E1u, 0xFF5050FFu);
        Vek::Graphics::DrawRect(l, py + ramp, rt, ey - ramp, 0, 0xFF5050FFu);
        Gradient(l, ey - ramp, rt, ey, 0xFF5050FFu, 0xC87878E1u);
        DrawStrip(cx, py, ey, kStripCap, kStripTile, 0.75f);
    }
    // 3. The town, 4. the archdemon.
    DrawSprite(t, kTownSprite, cx, r.m_Top + 25, Color(kWhite));
    const f32 dy = r.m_Top + f32(MarkerY(m_Demon));
    const u32 demonSprite = beyond ? kDemonBeyondSprite : kDemonSprite;
    if (picture && crossing) {
        // The two sprites swap with opposite alphas; DrawSprite skips whichever has reached 0.
        DrawSprite(t, wasBeyond ? kDemonBeyondSprite : kDemonSprite, cx, dy, WithAlpha(kWhite, 1 - c));
        DrawSprite(t, willBeBeyond ? kDemonBeyondSprite : kDemonSprite, cx, dy, WithAlpha(kWhite, c));
    } else if (picture) {
        DrawSprite(t, demonSprite, cx, dy, Color(kWhite));
    }
    // 5. The paper over it all.
    if (m_PaperTexture) {
        Vek::Graphics::SetBlendMode(4);
        KryGUIDrawerBase::DrawTiledRect(l, r.m_Top, rt, r.m_Bottom, 0, m_PaperTexture.Get(), Color(kWhite), 0, 0);
        // The paper needs its own blend mode, and the window, frame and markers drawn after it
        // rely on mode 1 again.
        Vek::Graphics::SetBlendMode(1);
    }
    // 6. The window the crosscut screen shows, and the frame.
    if (m_ScrollMode) {
        // The window gets a margin of 10 at both ends, cut at the bar's edges. With a bar 872
        // high, a range of 3000, a shown scroll of 1000 and 900 visible, it runs from 310 to 574
        // below the top. The shown scroll is held at 0 or above before it becomes unsigned.
        const f32 wTop = std::max(r.m_Top, r.m_Top + f32(MarkerY(u32(std::max(0.0f, m_ShownScroll)))) - 10);
        const f32 wBottom =
            std::min(r.m_Bottom, r.m_Top + f32(MarkerY(u32(std::max(0.0f, m_ShownScroll)) + m_VisibleRange)) + 10);
        Vek::Graphics::SetTexture(nullptr);
        if (wBottom > wTop) Vek::Graphics::DrawRect(l, wTop, rt, wBottom, 0, 0x20FFFFFFu);
        DrawFrame(r);
        // Drawn after the frame so that the window's border lies over the bar's edges.
        if (t && wBottom > wTop) {
            const Color white(kWhite);
            for (f32 side : {l + 3, rt - 3})
                KryGUIDrawerBase::DrawSpriteTiledV(t, kWindowSide, side, wTop, wBottom - wTop, 0, 0, 0, white, white);
            DrawSprite(t, kWindowTop, cx, wTop, white);
            DrawSprite(t, kWindowBottom, cx, wBottom, white);
        }
    } else {
        DrawFrame(r);
    }
    // 7. The markers on the right edge.
    for (u32 i = 0; i < 3 && picture; ++i) {
        if (!m_Quests[i]) continue;
        // Only the first two quests have a separate sprite for lying ahead; the third keeps its
        // one sprite either way.
        const u32 sprite = i < 2 && IsQuestAhead(i) ? kQuestAheadSprite + i : kQuestSprite + i;
        DrawSprite(t, sprite, rt, r.m_Top + f32(MarkerY(m_Quests[i])), WithAlpha(kWhite, m_QuestAlpha[i]));
    }
    // Drawn last, so the character covers a quest marker at the same place, matching the order in
    // which UpdateHover tests them.
    if (picture) DrawSprite(t, kPlayerSprite, rt, py, Color(kWhite));
    Vek::Graphics::SetBlendMode(1);
    return true;
}
