#pragma once
// The cards a boss disables for its fight: they pop up one after another in
// a grid of four a row on the right of the screen under a caption naming the
// boss, each marked blocked once the next one shows, then fly with a trail
// to their lower-bar slots (or to the screen centre when not slotted) and
// land there with a curse effect and sound, a semitone higher each. The
// sequence removes itself from the HUD once every card has landed; one at a
// time.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {
class EffectInstObj;
}
class KryCardWidget;
class KryDungObj;
class KryMonsterObj;

class KryGuiDisableCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryGuiDisableCardSequence> {
    VEK_DECLARE_CLASS(KryGuiDisableCardSequence)

    static constexpr f32 kColumnStep = 120.0f;
    static constexpr f32 kRowStep = 150.0f;
    static constexpr u32 kCaptionRgb = 0xFDE37F;

    // One card of the sequence: its widget, where it flies and how far.
    class CardHolder : public Vek::RefObj {
    public:
        enum : u8 { kAppearing = 0, kWaiting = 1, kFlying = 2 };
        CardHolder(u32 cardId, s32 index, Vek::Point2D_f32 start, Vek::Point2D_f32 target);
        ~CardHolder() override;

        void Update(f32 dt, KryGuiDisableCardSequence& sequence);
        // Off from where it is: to the slot of its card, or to the screen
        // centre without a slot; with its trail and swoosh.
        void Launch(KryGuiDisableCardSequence& sequence);
        void Render(VekTime dt);
        // Whether it reached its target.
        bool Landed() const { return m_Flight >= 1.0f; }

        Vek::RefPtr<KryCardWidget> m_Widget;
        Vek::RefPtr<Vek::Texture> m_Texture;
        Vek::RefPtr<Vek::EffectInstObj> m_Trail;
        Vek::Point2D_f32 m_Start, m_Control, m_Target, m_Position;
        f32 m_Glow = 1.0f;
        f32 m_Appear = 0;
        f32 m_Scale = 0;
        // The blocked look's fill, lock and red mark.
        f32 m_Fill = 0, m_Lock = 0, m_Mark = 0;
        f32 m_Flight;
        u32 m_CardId;
        s32 m_Index;
        bool m_NoSlot = false;
        bool m_ImpactDone = false;
        u8 m_State = kAppearing;
    };

    KryGuiDisableCardSequence();
    ~KryGuiDisableCardSequence() override;
    static KryGuiDisableCardSequence* Get() { return Vek::SingletonEx<KryGuiDisableCardSequence>::Get(); }

    // The cards to show (card ids) and the boss that disables them.
    void Start(const std::vector<u32>& cardIds, KryDungObj* boss);
    void RemoveFlying(u32 cardId);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // What the bar's card widgets draw of it: its progress (the time since
    // the cards were launched, 0 before) and whether it draws the card itself.
    f32 GetProgress() const { return m_Phase == 2 ? m_Clock : 0.0f; }
    bool DrawsCard(u32 cardId) const;
    // The caption's box over the grid.
    Vek::TextRect GetCaptionRect() const;

    std::vector<Vek::RefPtr<CardHolder>> m_Holders;
    std::vector<u32> m_Pending;
    std::vector<u32> m_Flying;
    Vek::WeakPtr<KryMonsterObj> m_Source;
    s32 m_Total = 0;
    f32 m_Clock = 0;
    s32 m_RowCount = 0, m_ColumnCount = 0;
    Vek::Point2D_f32 m_Origin;
    s32 m_Phase = 0;
    f32 m_CaptionAlpha = 0;
    s32 m_Slots = 0;
    bool m_Launched = false;
    // Set as it leaves the HUD.
    bool m_Finished = false;

private:
    void AddHolder();
    static void Block(CardHolder* holder);
};

// The boss-fight camera's way in: a new sequence in the HUD layer, started;
// false without the layer.
bool KryStartCardDisableSequence(const std::vector<u32>& cardIds, KryDungObj* boss);
