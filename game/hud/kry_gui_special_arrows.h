#pragma once
// The row of special-munition icons above the lower bar ("Equipped
// Missiles"): one icon per munition kind the hero holds ammunition for, the
// selected kind glowing; a click on an icon selects its kind.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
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
        f32 m_SelectedGlow = 0;
        f32 m_X = 0;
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

    // The kind's card of the character when it is slotted and enabled.
    static KryCard* MunitionCard(KryCharacter* character, u8 kind);
    static u8 MaximumOf(KryCard* card);
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    void Layout();
    Vek::RefPtr<Vek::Texture> m_Texture;
    std::vector<Entry> m_Entries;
    f32 m_CentreX = 0, m_RowY = 0;
};
