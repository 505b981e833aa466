#pragma once
// Feedback of pick-ups and hits: the floating text over the level (gold
// gains "+%u\s0", damage numbers, messages), the experience that flies from
// a scroll to the HUD's experience bar and is credited on arrival, and the
// golden key's flight to the key counter.

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/sprite_info.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/dungeon/kry_trail.h"

#include <vector>

namespace Vek {
class Font;
class Texture;
}  // namespace Vek

class KryDropObj;

// A text that rises 50 pixels a second over its point and goes after its
// duration, fading in over 0.25 s and out over the last 0.5 s.
class KryTextObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryTextObj)
    static constexpr u32 kPoolChunk = 8;
    // The font of the game drawer of that index (8 for drops).
    explicit KryTextObj(u32 fontIndex = 8);
    // The text at once: text, colour, rise, duration, font index and a scale
    // that older callers pass (the font's values are 1.0 and 1.2).
    KryTextObj(const VekString& text, Vek::Color color, f32 rise = 120.0f, f32 duration = 1.5f, u32 fontIndex = 8,
               f32 scale = 1.5f);
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Text, rise and colour and duration, elapsed 0; the icon table given,
    // or the level's inline icons when none.
    void Setup(f32 rise, const VekString& text, Vek::Color color, f32 duration, Vek::SpriteInfoArray* icons);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    f32 Fade() const;

    // Icons of the text's "\s" marks, taken before the table's.
    std::vector<Vek::SpriteInfo> m_Icons;
    Vek::RefPtr<Vek::SpriteInfoArray> m_IconTable;
    u32 m_FontIndex = 8;
    Vek::Color m_Color = Vek::Color(0xFFFFFFFFu);
    VekString m_Text;
    f32 m_Rise = 120.0f;
    f32 m_Duration = 1.5f;
    f32 m_Elapsed = 0;
};

// The experience of a scroll (or a cauldron prize) flying in screen space
// from where it was taken to the experience bar in two thirds of a second;
// credited once on arrival, or by the destructor when the layer goes first.
class KryExpDropCollectEffect : public Vek::AppObject, public Vek::IPositionable {
    VEK_DECLARE_CLASS(KryExpDropCollectEffect)
    KryExpDropCollectEffect(const VekString& name = VekString("drop"), u32 amount = 0, u32 sprite = 0,
                            f32 startX = 0, f32 startY = 0);
    ~KryExpDropCollectEffect() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    Vek::Point3D_f32 GetPosition() override { return {m_Current.m_X, m_Current.m_Y, 0}; }
    void SetPosition(const Vek::Point3D_f32& p) override { m_Current = {p.m_X, p.m_Y}; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    KryTrail m_Trail{0.125f};
    u32 m_Amount = 0;
    u32 m_Sprite = 0;
    Vek::Point2D_f32 m_Start, m_Control, m_Target, m_Current;
    f32 m_T = 0;
    bool m_Arrived = false;
    bool m_Charged = false;

private:
    void Credit();
};

namespace KryCollect {
// Credits experience to the current character (its level follows).
void AddExperience(u32 amount);
// Puts an effect object into the HUD layer; false without the layer.
bool InsertIntoHud(Vek::AppObject* obj);
// The golden key of a drop flies to the key counter (credited on arrival,
// at once without a HUD), with its effect above the drop.
void CollectGoldenKey(KryDropObj* drop, KryDungeonBase* dungeon);
}  // namespace KryCollect
