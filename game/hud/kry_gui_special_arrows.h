#pragma once
// The row of special-munition icons above the lower bar ("Equipped
// Missiles"): one icon per munition kind the hero holds ammunition for, the
// selected kind glowing. A click on an icon selects its kind, a tooltip
// describes the one under the cursor, icons grow in and shrink out one at a
// time as munitions come and go, and the row fades with the lower bar and
// keeps to the middle of the screen left free by the cards and stats windows.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

class KryCard;
class KryCharacter;

class KryGuiSpecialArrows : public Vek::AppObject, public Vek::SingletonEx<KryGuiSpecialArrows> {
    VEK_DECLARE_CLASS(KryGuiSpecialArrows)
public:
    static constexpr u8 kKinds = 7;
    static constexpr u8 kNoMaximum = 99;
    struct Entry {
        Vek::WeakPtr<KryCard> m_Card;
        f32 m_SelectedGlow = 0;
        f32 m_HoverGlow = 0;
        // -1 while not running, else 0..1.
        f32 m_GainFlash = -1;
        f32 m_CountFlash = -1;
        f32 m_X = 0, m_Y = 0;
        u8 m_Kind = 0;
        u8 m_Count = 0;
        u8 m_Maximum = kNoMaximum;
    };

    explicit KryGuiSpecialArrows(const VekString& name = VekString("unnamed"));
    ~KryGuiSpecialArrows() override;
    static KryGuiSpecialArrows* Get() { return Vek::SingletonEx<KryGuiSpecialArrows>::Get(); }

    // The entries of the current character, the selected kind made valid.
    void Rebuild();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // The kind's card of the character, whatever its slot.
    static KryCard* CardOf(KryCharacter* character, u8 kind);
    // The same when it is slotted and enabled.
    static KryCard* MunitionCard(KryCharacter* character, u8 kind);
    static u8 MaximumOf(KryCard* card);
    const std::vector<Entry>& Entries() const { return m_Entries; }
    // The entry being added or removed (-1 none).
    s32 AnimatedEntry() const { return m_Animated; }
    f32 Visibility() const { return m_Visibility; }
    f32 Interactivity() const { return m_Interactivity; }
    f32 RowX() const { return m_RowX; }
    f32 RowY() const { return m_RowY; }
    // An entry's icon rectangle on the screen, grown by two pixels a side.
    void IconRect(const Entry& e, f32& left, f32& top, f32& right, f32& bottom) const;

private:
    // x offsets of n icons around the row centre.
    std::vector<f32> Offsets(size_t n) const;
    void Layout();
    void UpdateCentre(VekTime dt);
    void SyncEntries(KryCharacter* character);
    void Animate(VekTime dt);
    void UpdateEntries(KryCharacter* character, VekTime dt);
    void ShowTooltip(const Entry& e);
    // How an entry is drawn: its alpha, the icon's scale, the strengths of
    // its hover copy and glow, the badge's size factor and alpha.
    struct Look {
        f32 m_Alpha = 1, m_ScaleX = 1, m_ScaleY = 1, m_Hover = 1, m_Glow = 1, m_Badge = 1, m_BadgeAlpha = 1;
    };
    void DrawEntry(const Entry& e, const Look& look);

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_RowX = 0, m_RowY = 0, m_RowZ = 0;
    std::vector<Entry> m_Entries;
    s32 m_Animated = -1;
    f32 m_Progress = -1;
    f32 m_Visibility = 0, m_Interactivity = 0;
    bool m_MouseOn = false;
    f32 m_CentreTarget = 0, m_CentreStart = 0, m_CentreNow = 0, m_CentreTimer = 0;
};
