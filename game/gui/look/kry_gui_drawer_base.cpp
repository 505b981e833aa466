/*
 * Holds the shared look of the game's GUI (skin, fonts, inline icons, colours, event sounds) and
 * the queue of widget parts that are drawn after the rest. The constructor loads the package
 * first, then the fonts and textures, then builds the icon table on the skin. During drawing the
 * entry functions push records through Defer. DrawDeferredWidgets later takes them off from the
 * newest back and draws each by its callback or, without one, by its widget's class.
 */
#include "game/gui/look/kry_gui_drawer_base.h"

#include "engine/core/files/package.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <mutex>

VEK_IMPLEMENT_CLASS(KryGUIDrawerBase, "KryGUIDrawerBase", Vek::ClassSpec<KryGUIDrawerBase>().Base<Vek::IGUIDrawer>())

using Vek::Color;

namespace {

constexpr const char* kSkinPath = "textures\\gui_kry.tex";
constexpr const char* kPaperPath = "textures\\paper_treat.tex";

// The position in this list is the index that GetFont takes and GetFontIndex returns, so
// reordering it changes which font a caller gets. A new font also needs its index in
// kFontLoadOrder and a higher kFontCount; with too few initialisers the remaining paths would
// silently be null.
constexpr const char* kFontFiles[KryGUIDrawerBase::kFontCount] = {
    "fonts\\fontin11pt.vek_fnt",      "fonts\\fontinsc28pt.vek_fnt",     "fonts\\caudex14ptitalic.vek_fnt",
    "fonts\\fontin11ptitalic.vek_fnt", "fonts\\kry_card.vek_fnt",         "fonts\\kry_card_num.vek_fnt",
    "fonts\\kry_shortcut_num.vek_fnt", "fonts\\fontin15ptbold.vek_fnt",   "fonts\\fontin14pt.vek_fnt",
    "fonts\\kry_num_huge.vek_fnt",     "fonts\\codenr28pt.vek_fnt"};
// The order the fonts are loaded in, by index.
constexpr u32 kFontLoadOrder[KryGUIDrawerBase::kFontCount] = {4, 5, 6, 1, 8, 2, 7, 0, 3, 10, 9};

// One row of the inline-icon table: consecutive entries from `first` with
// their frames (and y offsets and x shifts where they differ per entry).
struct IconRow {
    // Frame i of a row fills entry m_First + i. The rows below cover 0 to 94 with no gap or
    // overlap. The constructor writes them without checking against kInlineIconCount, so a longer
    // table needs a matching count.
    u32 m_First;
    std::initializer_list<u32> m_Frames;
    u32 m_Color;
    f32 m_Scale, m_Before, m_After;
    std::initializer_list<f32> m_Shift;
    std::initializer_list<f32> m_OffsetY;
};

const IconRow kIconRows[] = {
    {0, {417, 418, 419}, 0xFFFFFFFFu, 1, -3, -4, {1}, {8}},
    {3, {207}, 0xFFFFFFFFu, 0.85f, 2, 0, {0}, {7}},
    {4, {209}, 0xFFFFFFFFu, 0.7f, 3, 0, {0}, {9}},
    {5, {211}, 0xFFFFFFFFu, 0.85f, 2, 0, {0}, {8}},
    {6, {414}, 0xFFFFFFFFu, 0.85f, 1, -1, {0}, {2}},
    {7, {415, 416}, 0xFFFFFFFFu, 0.85f, 0, -1, {0}, {2}},
    {9, {365, 366}, 0xFFFFFFFFu, 1, 0, 0, {0}, {4}},
    {11, {799}, 0xFFFFFFFFu, 0.85f, 0, 0, {0}, {14}},
    {12, {798}, 0xFFFFFFFFu, 0.85f, 1, -4, {0}, {9}},
    {13, {330}, 0xFFFFFFFFu, 0.85f, 3, 5, {0}, {0}},
    {14, {544}, 0xFFFFFFFFu, 0.85f, 0, 0, {0}, {8}},
    {15, {275}, 0xFFFFFFFFu, 1, 3, 0, {0}, {7}},
    {16, {356, 357, 358}, 0x7FCDBA92u, 1, 0, 0, {0}, {0}},
    {19, {407}, 0xFFFFFFFFu, 0.5f, -8, 0, {0}, {5}},
    {20, {517}, 0xFFFFFFFFu, 1, 0, 5, {0}, {15}},
    {21, {246, 247, 248}, 0xFFFFFFFFu, 1, 0, 5, {0}, {5, 8, 5}},
    {24, {356}, 0xFFCDBA92u, 0.9f, 0, 0, {0}, {2}},
    {25, {209}, 0xFFFFFFFFu, 0.7f, 3, -3, {0}, {11}},
    {26, {211}, 0xFFFFFFFFu, 0.85f, 2, -3, {0}, {9}},
    {27, {797}, 0xFFFFFFFFu, 0.85f, 0, -5, {0}, {7}},
    {28, {800, 801, 802}, 0xFFFFFFFFu, 0.85f, -5, 0, {0}, {7}},
    {31, {102}, 0xFFFFFFFFu, -0.85f, 12, 7, {0}, {-13}},
    {32, {804}, 0xFFFFFFFFu, -0.85f, 5, 5, {0}, {0}},
    {33, {813, 875, 878}, 0xFFFF4232u, 0.75f, 4, 4, {0}, {3}},
    {36, {684, 685, 686, 687, 688, 689}, 0xFF00FF00u, 1, 2, 2, {0}, {2, 2, 4, 3, 3, 4}},
    {42, {684, 685, 686, 687, 688, 689}, 0xFFFF0000u, 1, 2, 2, {0}, {2, 2, 4, 3, 3, 4}},
    {48, {1070}, 0xFFFFFFFFu, 1, 2, 2, {0}, {5}},
    {49, {1075, 1150, 1151, 1148, 1152, 1154, 1146, 1147, 1149, 1154, 1155}, 0xFFFFFFFFu, 1, 0, 0, {0}, {4}},
    {60, {804}, 0xFFFF0000u, 0.85f, 9, 7, {0}, {-12}},
    {61, {776}, 0xFFFFFFFFu, 1, 0, 5, {0}, {6}},
    {62, {417}, 0xFFCDBA92u, 1, 0, 0, {0}, {6}},
    {63, {417, 418, 419}, 0xFFFFFFFFu, 1, -3, -8, {1, 2, 1}, {5, 6, 6}},
    {66,
     {1070, 1055, 1056, 1066, 1067, 1068, 1071, 1069, 1057, 1059, 1063, 1060, 1064, 1058, 1062, 1061, 1065, 1069, 727,
      728, 899, 898},
     0xFFFFFFFFu,
     1,
     2,
     2,
     {0},
     {5}},
    {88, {247, 248}, 0xFFFFFFFFu, 1, 0, 0, {0}, {2}},
    {90, {1153, 944}, 0xFFFFFFFFu, 1, 0, 0, {0}, {4}},
    {92, {1177}, 0xFFFFFFFFu, 1, 0, -2, {0}, {24}},
    {93, {1054, 1080}, 0xFFFFFFFFu, 1, 0, 0, {0}, {0}},
};

// The value of a per-entry list: its i-th element, or its only one.
f32 Pick(std::initializer_list<f32> values, size_t i) {
    // A list holds one value for the whole row or one per frame, and must not be empty, as its
    // first element is read without a test. For the row at 21 the offsets 5, 8, 5 go to entries
    // 21, 22 and 23, while the single shift 0 serves all three.
    return values.size() > i ? *(values.begin() + i) : *values.begin();
}

// Null stands for an event without a sound, which OnGuiEvent drops. A new code above 28 also needs
// a higher bound in GetLookFiles.
const char* SoundOf(s32 code) {
    switch (code) {
        case 0: return "sound_kry\\btn_hilight.ogg";
        case 1: return "sound_kry\\btn_click.ogg";
        case 5: return "sound_kry\\frm_open.ogg";
        case 7: return "sound_kry\\frm_closing.ogg";
        case 8: return "sound_kry\\frm_swap.ogg";
        case 17: return "sound_kry\\ttip_show.ogg";
        case 20: return "sound_kry\\crd_ass_art.ogg";
        case 21: return "sound_kry\\crd_ass_itm.ogg";
        case 22: return "sound_kry\\crd_ass_spl.ogg";
        case 23: return "sound_kry\\crd_ass_magic.ogg";
        case 24: return "sound_kry\\crd_ass_leg.ogg";
        case 25: return "sound_kry\\crd_flying.ogg";
        case 26: return "sound_kry\\crd_picked.ogg";
        case 27: return "sound_kry\\other_click.ogg";
        case 28: return "sound_kry\\crd_un_assigned.ogg";
        default: return nullptr;
    }
}

// The game's data package, unless one of that name is loaded already: the
// loading screen's drawer loads it before the loader does, and the game's
// drawer, made after the loader, must not move it ahead of the packages
// loaded after it.
void LoadDemoPackage() {
    Vek::Root* root = Vek::Root::Get();
    {
        std::lock_guard<std::recursive_mutex> lock(root->m_PackageMutex);
        for (Vek::Package* package : root->m_Packages) {
            // By its file name, wherever it was loaded from.
            const VekString& path = package->GetName();
            // A path such as data/kry_demo.pac is cut to kry_demo.pac, and a name with no slash is
            // taken whole. The package is recognised with or without its extension.
            const size_t slash = path.find_last_of("/\\");
            const VekString file = slash == VekString::npos ? path : path.substr(slash + 1);
            if (file == "kry_demo.pac" || file == "kry_demo") return;
        }
    }
    root->LoadPackage("kry_demo", false, true);
}

}  // namespace

void KrySetInlineIcon(Vek::SpriteInfo& entry, Vek::Texture* skin, u32 frame, u32 color, f32 scale, f32 before,
                      f32 after, f32 shiftX, f32 offsetY) {
    entry.m_Texture = skin;
    entry.m_Sprite = frame;
    entry.m_Color = Color(color);
    entry.m_Angle = 0;
    entry.m_Scale = scale;
    entry.m_SpacingBefore = before;
    entry.m_SpacingAfter = after;
    entry.m_OffsetX = shiftX;
    entry.m_OffsetY = offsetY;
    entry.m_Alpha = -1.0f;
}

// --- construction ----------------------------------------------------------------------

KryGUIDrawerBase::KryGUIDrawerBase() {
    Vek::LogScope scope(Vek::kLogInfo, "KryGUIDrawerBase::KryGUIDrawerBase()");
    s_Instance = this;
    // Comes before the font and texture requests below, whose files can lie in this package.
    LoadDemoPackage();
    LumSharedRenderTarget<2>::Get().m_Alpha = true;
    for (u32 index : kFontLoadOrder) {
        Vek::Font* font = Vek::FontManager::Get()->GetFont(kFontFiles[index], false);
        // Stored under the font's own index, not its turn in the load: the first font loaded is
        // number 4.
        m_Fonts[index] = font;
    }
    auto texture = [](const char* path) {
        Vek::RefPtr<Vek::Texture> t(Vek::TextureManager::Get()->GetResource(path, true));
        // The request hands out a reference of its own and the RefPtr adds another; releasing one
        // leaves the RefPtr as the holder.
        if (t) t->Release();
        return t;
    };
    m_GuiTexture = texture(kSkinPath);
    m_PaperTexture = texture(kPaperPath);

    for (auto& row : m_TooltipStyle.m_Margins)
        for (s32& v : row) v = 0;
    // Set after the sweep above, which would otherwise zero it again.
    for (s32& v : m_TooltipStyle.m_Margins[Vek::TooltipStyle::kBlockRow]) v = 10;

    auto* icons = new Vek::SpriteInfo[kInlineIconCount];
    for (const IconRow& row : kIconRows) {
        size_t i = 0;
        for (u32 frame : row.m_Frames) {
            // Needs m_GuiTexture to be set by now, as each entry is given the skin's pointer. For
            // the row at 21, i = 1 writes frame 247 with offset 8 to entry 22.
            KrySetInlineIcon(icons[row.m_First + i], m_GuiTexture.Get(), frame, row.m_Color, row.m_Scale, row.m_Before,
                             row.m_After, Pick(row.m_Shift, i), Pick(row.m_OffsetY, i));
            ++i;
        }
    }
    m_InlineIcons = new Vek::SpriteInfoArray(icons, kInlineIconCount);
}

KryGUIDrawerBase::~KryGUIDrawerBase() {
    LumSharedRenderTarget<2>::Get().FreeTexture();
    TransitionTarget().FreeTexture();
    // A newer drawer may have become the instance since, and the end of an older one must not
    // clear it.
    if (s_Instance == this) s_Instance = nullptr;
    m_DeferredWidgets.clear();
    m_DeferredWidgets.shrink_to_fit();
    // The icon entries were given the skin's pointer, so the table goes before the texture.
    m_InlineIcons = nullptr;
    m_PaperTexture = nullptr;
    m_GuiTexture = nullptr;
    // The test reads i before the decrement, so the body sees kFontCount - 1 down to 0. With an
    // unsigned i, a test for i >= 0 would not end.
    for (u32 i = kFontCount; i-- > 0;) m_Fonts[i] = nullptr;
}

// --- lookups --------------------------------------------------------------------------------

Vek::Font* KryGUIDrawerBase::GetFont(s32 index) {
    // An index outside the list gives null, so a caller with an unchecked index must test the
    // result.
    return index >= 0 && u32(index) < kFontCount ? m_Fonts[index].Get() : nullptr;
}

// The numbers are positions in kFontFiles: 1 is the 28 point font, 7 the bold 15 point one and 8
// the plain 14 point one, which also serves the kinds that have no case.
s32 KryGUIDrawerBase::GetFontIndex(s32 kind) {
    switch (kind) {
        case Vek::kGuiFontFrameTitle: return 1;
        case Vek::kGuiFontButton: return 7;
        default: return 8;
    }
}

Color KryGUIDrawerBase::GetColor(s32 id) {
    switch (id) {
        case 0:
        case 10:
        case 11:
        case 13: return Color(0xFFCDBA92u);
        case 1:
        case 7: return Color(0xFFFFFFFFu);
        case 2: return Color(0xFF646464u);
        case 3: return Color(0x80000000u);
        case 4: return Color(0xFF262729u);
        case 5: return Color(0xFFFFFF00u);
        case 6: return Color(0xFFFF00FFu);
        case 8: return Color(0xFF585858u);
        case 12: return Color(0xFF32353Eu);
        case 14: return Color(0xFF47272Au);
        case 15: return Color(0xFFC7A29Au);
        case 16: return Color(0xFF424242u);
        case 17: return Color(0xFFB4B4B4u);
        case 19: return Color(0xFFB6575Du);
        case 20: return Color(0xFFFCDA92u);
        // Ids with no case, such as 9 and 18, end here, so an unknown id shows as this dark grey
        // instead of failing.
        default: return Color(0xFF353631u);
    }
}

f32 KryGUIDrawerBase::GetScale(s32 id) {
    switch (id) {
        case Vek::kGuiScaleAppearSpeed: return 2.25f;
        case Vek::kGuiScaleDisappearSpeed: return 3.0f;
        case Vek::kGuiScaleSwapSpeed: return 1.5f;
        case Vek::kGuiScaleBlur: return 1.0f;
        case Vek::kGuiScaleDesaturate: return 0.25f;
        default: return 0.0f;
    }
}

void KryGUIDrawerBase::OnGuiEvent(Vek::GUIWidget*, const s32* event, f32, f32, f32, s32) {
    const char* sound = event ? SoundOf(*event) : nullptr;
    if (!sound) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::Get()) sounds->PlaySound(sound, 1.0f, 0.0f, 1.0f);
}

bool KryGUIDrawerBase::IsPadInput() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

bool KryGUIDrawerBase::IsInsideFrame(Vek::GUIWidget* w) {
    // A null widget counts as outside a frame, so the entry functions do not queue it.
    return w && w->FindParent(VekString(), Vek::GUIFrame::StaticGetClass(), true) != nullptr;
}

// Apart from the icon rows the list is kept by hand: a skin frame that the look starts to draw has
// to be added here unless a range covers it.
std::vector<u32> KryGUIDrawerBase::GetLookSprites() {
    std::vector<u32> frames;
    auto range = [&](u32 first, u32 last) {
        for (u32 n = first; n <= last; ++n) frames.push_back(n);
    };
    // Frames, borders, button shapes, separators, outlines, the check mark and the thumb.
    range(1, 100);
    range(103, 151);
    for (u32 n : {263u, 264u, 775u}) frames.push_back(n);
    range(286, 316);
    range(319, 326);
    range(852, 854);
    // The inline icons as built and the glyphs the input helper puts in.
    for (const IconRow& row : kIconRows)
        for (u32 frame : row.m_Frames) frames.push_back(frame);
    for (u32 n : {365u, 366u, 1156u, 1074u, 1075u, 727u, 728u, 804u}) frames.push_back(n);
    range(1146, 1155);
    range(1055, 1071);
    // The store's glyph sets by origin.
    range(1832, 2223);
    std::sort(frames.begin(), frames.end());
    // unique drops equal neighbours, hence the sort before it. Frame 804, for one, comes from two
    // icon rows and from the list above, and is kept once.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::vector<VekString> KryGUIDrawerBase::GetLookFiles() {
    std::vector<VekString> files{kSkinPath, kPaperPath};
    for (const char* font : kFontFiles) files.push_back(font);
    for (s32 code = 0; code <= 28; ++code)
        if (const char* sound = SoundOf(code)) files.push_back(sound);
    return files;
}

// --- skin sprites ---------------------------------------------------------------------------

s32 KryGUIDrawerBase::SpriteW(u32 n) const {
    // A missing skin or sprite measures 0, as it does for the height and the hot spot, so callers
    // need no null test of their own.
    const Vek::SpriteEntry* e = m_GuiTexture ? m_GuiTexture->GetSprite(n) : nullptr;
    return e ? s32(e->Width()) : 0;
}

s32 KryGUIDrawerBase::SpriteH(u32 n) const {
    const Vek::SpriteEntry* e = m_GuiTexture ? m_GuiTexture->GetSprite(n) : nullptr;
    return e ? s32(e->Height()) : 0;
}

s32 KryGUIDrawerBase::SpriteHotX(u32 n) const {
    const Vek::SpriteEntry* e = m_GuiTexture ? m_GuiTexture->GetSprite(n) : nullptr;
    return e ? e->m_HotX : 0;
}

s32 KryGUIDrawerBase::SpriteHotY(u32 n) const {
    const Vek::SpriteEntry* e = m_GuiTexture ? m_GuiTexture->GetSprite(n) : nullptr;
    return e ? e->m_HotY : 0;
}

void KryGUIDrawerBase::Blit(u32 n, f32 x, f32 y, f32 z, Color color, f32 sx, f32 sy) {
    if (m_GuiTexture) m_GuiTexture->DrawSprite(x, y, n, 0, sx, sy, z, color);
}

// --- children and the deferred pass ---------------------------------------------------------

void KryGUIDrawerBase::Defer(Vek::GUIWidget* w, f32 x, f32 y, f32 z, KryWidgetHalf top) {
    // Keeps the position but neither the time step nor the clip: the deferred draw uses those
    // given to DrawDeferredWidgets. A null top leaves the choice to the widget's class.
    m_DeferredWidgets.push_back(KryDeferredWidget{w, x, y, z, top});
}

bool KryGUIDrawerBase::DrawChildren(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    KryGUIWidgetParam* param = FindParam<KryGUIWidgetParam>(w);
    if (param && param->m_Above && IsInsideFrame(w)) {
        Defer(w, x, y, z);
        return true;
    }
    return DrawChildrenBase(w, dt, x, y, z, clip);
}

bool KryGUIDrawerBase::DrawChildrenBase(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                                        const Vek::ClipRect* clip) {
    // Named with its class to bypass virtual dispatch. A plain DrawChildren call would come back
    // here through the override and recurse without end.
    return Vek::IGUIDrawer::DrawChildren(w, dt, x, y, z, clip);
}

bool KryGUIDrawerBase::DrawBreakWidgetEntry(Vek::GUIWidget* w, KryWidgetHalf drawBreak, VekTime dt, f32 x, f32 y,
                                            f32 z, const Vek::ClipRect* clip) {
    if (IsInsideFrame(w))
        Defer(w, x, y, z, drawBreak);
    else
        DrawBreakWidget(w, drawBreak, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawBreakWidget(Vek::GUIWidget* w, KryWidgetHalf drawBreak, VekTime dt, f32 x, f32 y, f32 z,
                                       const Vek::ClipRect* clip) {
    if (drawBreak) drawBreak(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawListBoxEntry(Vek::GUIWidget* w, KryWidgetHalf contents, KryWidgetHalf overlay, VekTime dt,
                                        f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool deferred = IsInsideFrame(w);
    // Queued before the contents are drawn. The queue is emptied from its end, so if the contents
    // defer A and then B, the order is B, A and then the overlay, which ends up on top.
    if (deferred) Defer(w, x, y, z, overlay);
    DrawListBoxContents(w, contents, dt, x, y, z, clip);
    if (!deferred) DrawListBoxOverlay(w, overlay, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawListBoxContents(Vek::GUIWidget* w, KryWidgetHalf contents, VekTime dt, f32 x, f32 y, f32 z,
                                           const Vek::ClipRect* clip) {
    if (contents) contents(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawListBoxOverlay(Vek::GUIWidget* w, KryWidgetHalf overlay, VekTime dt, f32 x, f32 y, f32 z,
                                          const Vek::ClipRect* clip) {
    if (overlay) overlay(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawDeferredRecord(const KryDeferredWidget& record, VekTime dt, const Vek::ClipRect* clip) {
    Vek::GUIWidget* w = record.m_Widget;
    const f32 x = record.m_X, y = record.m_Y, z = record.m_Z;
    // A callback takes precedence over the widget's class; without one, the first cast below that
    // succeeds picks the part to draw.
    if (record.m_Top) return record.m_Top(w, dt, x, y, z, clip);
    if (auto* button = Vek::VekCast<Vek::GUIButton>(w)) return DrawButtonTop(button, dt, x, y, z, clip);
    if (auto* box = Vek::VekCast<Vek::GUICheckbox>(w)) return DrawCheckboxMark(box, dt, x, y, z, clip);
    if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(w)) return DrawSpriteTop(sprite, dt, x, y, z, clip);
    if (auto* bar = Vek::VekCast<Vek::GUIScrollbar>(w)) return DrawScrollbarThumb(bar, dt, x, y, z, clip);
    // Goes straight to the base step: DrawChildren would find m_Above set again, queue the widget
    // once more and keep DrawDeferredWidgets looping.
    return DrawChildrenBase(w, dt, x, y, z, clip);
}

bool KryGUIDrawerBase::DrawDeferredWidgets(VekTime dt, const Vek::ClipRect* clip) {
    while (!m_DeferredWidgets.empty()) {
        // Copied and popped before it is drawn, since drawing can queue further records and a
        // growing vector would invalidate a reference. Such new records are drawn by this same
        // loop, ahead of the older ones.
        const KryDeferredWidget record = m_DeferredWidgets.back();
        m_DeferredWidgets.pop_back();
        if (record.m_Widget) DrawDeferredRecord(record, dt, clip);
    }
    return true;
}
