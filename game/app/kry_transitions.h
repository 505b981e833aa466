#pragma once
// The timed scene changes of the game ("transition"). Each is inserted into
// the launcher application, blocks input for its lifetime and runs a clock
// from -1 to 1: it darkens the screen while the clock is below 0, swaps the
// scenes in the one update in which the clock crosses 0 (the screen is then
// fully dark), brightens again and removes itself when the clock reaches 1.
// The select screen's fade-out runs from 0 to 1 and ends the game instead.

#include "engine/core/files/decoded_files.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

#include <memory>

class KryCharacter;

// What every transition shares: the clock, the input block and the drawing.
class KryTransitionBase : public Vek::AppObject {
public:
    enum class Fade { kBlack, kBlur, kLinear };

    KryTransitionBase(const VekString& name, Fade fade, f32 clock);
    ~KryTransitionBase() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // The black fade's alpha at a clock: 255 only at 0, when the scenes swap.
    static u32 BlackFadeAlpha(f32 clock);
    // The blur fade's strength: 0 at -1 and 1, 1 at the swap.
    static f32 BlurFadeAmount(f32 clock);
    // Whether a scene change is under way (a transition lives).
    static bool AnyRunning() { return s_Running > 0; }
    static s32 RunningCount() { return s_Running; }

    f32 m_Clock;

protected:
    // The scene change, while the screen is dark.
    virtual void Switch() = 0;
    // The end steps; each calls RemoveSelf where it says.
    virtual void End() { RemoveSelf(); }
    void RemoveSelf();
    // The switch's update answers false and the end waits for a later one.
    bool m_EndLater = false;

private:
    Fade m_Fade;
    bool m_PostProcessHeld = false;
    static inline s32 s_Running = 0;
};

class KryMenuSelectTransition : public KryTransitionBase {
    VEK_DECLARE_CLASS(KryMenuSelectTransition)
    explicit KryMenuSelectTransition(bool congratulate);

    bool m_Congratulate;

protected:
    void Switch() override;
    void End() override;
};

class KryDungeonCrosscutTransition : public KryTransitionBase, public Vek::SingletonEx<KryDungeonCrosscutTransition> {
    VEK_DECLARE_CLASS(KryDungeonCrosscutTransition)
    // fromBlack: the screen is dark already, the scenes swap at once.
    KryDungeonCrosscutTransition(bool fromLevel, bool advance, bool fromBlack = false);
    ~KryDungeonCrosscutTransition() override;
    // Whether the transition has swapped the scenes and only brightens.
    bool HasSwitched() const { return m_Clock >= 0; }
    static KryDungeonCrosscutTransition* Get() { return Vek::SingletonEx<KryDungeonCrosscutTransition>::Get(); }

    bool m_FromLevel;
    bool m_Advance;

protected:
    void Switch() override;
};

// The developer's setting "KRY_DEV_CROSSCUT": 1 setting out leads straight
// to the crosscut screen, not through the town (whose first visit counts as
// made); 2 the same with the first level passed, as its stairs leave it.
bool KryDevSetsOutToCrosscut();

// While the screen darkens, the pictures and sounds the level's entry
// loads decode on the workers: the entry at the swap takes them ready.
class KrySelectDungeonTransition : public KryTransitionBase {
    VEK_DECLARE_CLASS(KrySelectDungeonTransition)
    KrySelectDungeonTransition();
    ~KrySelectDungeonTransition() override;

protected:
    void Switch() override;

private:
    std::unique_ptr<Vek::DecodedFiles::Scope> m_Decoded;
    Vek::RefPtr<Vek::Object> m_Tileset;
};

// Fades the select screen to black and hands control back to the launcher.
class KrySelectScreenFadeOut : public Vek::AppObject {
public:
    KrySelectScreenFadeOut();
    ~KrySelectScreenFadeOut() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    f32 m_Clock = 0.0f;
};

class KryDeathTownTransition : public KryTransitionBase, public Vek::SingletonEx<KryDeathTownTransition> {
    VEK_DECLARE_CLASS(KryDeathTownTransition)
    KryDeathTownTransition();
    ~KryDeathTownTransition() override;
    static KryDeathTownTransition* Get() { return Vek::SingletonEx<KryDeathTownTransition>::Get(); }

    s32 m_DaredevilLost = -1;

protected:
    void Switch() override;
    void End() override;
};

class KryPortalTownTransition : public KryTransitionBase, public Vek::SingletonEx<KryPortalTownTransition> {
    VEK_DECLARE_CLASS(KryPortalTownTransition)
    explicit KryPortalTownTransition(bool toLevel);
    static KryPortalTownTransition* Get() { return Vek::SingletonEx<KryPortalTownTransition>::Get(); }

    bool m_ToLevel;

protected:
    void Switch() override;
};

class KryTownTownTransition : public KryTransitionBase, public Vek::SingletonEx<KryTownTownTransition> {
    VEK_DECLARE_CLASS(KryTownTownTransition)
    KryTownTownTransition();
    static KryTownTownTransition* Get() { return Vek::SingletonEx<KryTownTownTransition>::Get(); }

protected:
    void Switch() override;
};

// The camera has flown through the cathedral: the level-select screen
// (the crosscut) takes over from the town.
void KryShowCrosscutFromTown();

class KryDungDungTransition : public KryTransitionBase, public Vek::SingletonEx<KryDungDungTransition> {
    VEK_DECLARE_CLASS(KryDungDungTransition)
    KryDungDungTransition();
    static KryDungDungTransition* Get() { return Vek::SingletonEx<KryDungDungTransition>::Get(); }

    s32 m_DaredevilLost = -1;

protected:
    void Switch() override;
    void End() override;
};

class KryPermaDeathSelectTransition : public KryTransitionBase, public Vek::SingletonEx<KryPermaDeathSelectTransition> {
    VEK_DECLARE_CLASS(KryPermaDeathSelectTransition)
    KryPermaDeathSelectTransition();
    static KryPermaDeathSelectTransition* Get() { return Vek::SingletonEx<KryPermaDeathSelectTransition>::Get(); }

    s32 m_HallOfFameTab = -1;

protected:
    void Switch() override;
    void End() override;
};
