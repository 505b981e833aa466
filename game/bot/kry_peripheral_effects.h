#pragma once
// Game events on lighting peripherals, as far as the game root uses them for
// now: the running effects, updated each frame, and the tutorial effect the
// game makes once it has loaded when a lighting device is registered.

#include "engine/core/root/color.h"
#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

#include <memory>
#include <vector>

class KryPeripheralEffects : public Vek::Singleton<KryPeripheralEffects> {
public:
    class GenericEffect {
    public:
        virtual ~GenericEffect() = default;
        // False when the effect has ended.
        virtual bool Update(VekTime dt) { return true; }
    };

    // The game's keys pulse magenta once it has loaded, until a key is pressed.
    class TutorialEffect : public GenericEffect {
    public:
        TutorialEffect();
        ~TutorialEffect() override;
        static TutorialEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        f32 m_Time = 0;
        bool m_KeyPressed = false;

    private:
        static inline TutorialEffect* s_Instance = nullptr;
    };

    // A card was cast: its key's neighbourhood lights up in the card's
    // colour and the light spreads over a 5 x 5 patch of keys, then fades
    // within a second.
    class CastEffect : public GenericEffect {
    public:
        CastEffect(u32 colour, u8 keyColumn, u8 keyRow);
        ~CastEffect() override;
        static CastEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        bool m_Finished = false;
        f32 m_Elapsed = 0;
        u8 m_Blue = 0, m_Green = 0, m_Red = 0;
        u8 m_KeyColumn = 0, m_KeyRow = 0;
        // Column offset x 5 + row offset.
        f32 m_Intensity[25] = {};

    private:
        static inline CastEffect* s_Instance = nullptr;
    };

    // A band of the colour sweeps the key grid from left to right in one second.
    class SwipeEffect : public GenericEffect {
    public:
        explicit SwipeEffect(Vek::Color colour);
        ~SwipeEffect() override;
        static SwipeEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        f32 m_Time = 0;
        Vek::Color m_Color;

    private:
        static inline SwipeEffect* s_Instance = nullptr;
    };

    // A frost border around the key grid, as strong as its owner sets it
    // every frame, until the owner ends it.
    class FreezeEffect : public GenericEffect {
    public:
        FreezeEffect();
        ~FreezeEffect() override;
        static FreezeEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        bool m_Finished = false;
        f32 m_Intensity = 0;

    private:
        static inline FreezeEffect* s_Instance = nullptr;
    };

    // Red runs down the keys row by row while the death screen is up and
    // fades once it has gone.
    class DeathEffect : public GenericEffect {
    public:
        static constexpr u32 kRows = 6, kColumns = 22;
        bool Update(VekTime dt) override;

        f32 m_FadeTime = 0;
        f32 m_Cells[kRows][kColumns] = {};
    };

    // Green drops rise from the bottom row while the hero is poisoned.
    class PoisonEffect : public GenericEffect {
    public:
        struct Drop {
            s32 m_Column = 0, m_Row = 0;
            f32 m_Age = 0, m_Brightness = 1, m_FadeSpeed = 1;
        };
        PoisonEffect();
        ~PoisonEffect() override;
        static PoisonEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        f32 m_Fade = 0;
        std::vector<Drop> m_Drops;
        f32 m_SpawnTimer = 0;

    private:
        static inline PoisonEffect* s_Instance = nullptr;
    };

    // The speakers' two pairs of lights pulse amber, half a second apart,
    // until the owner ends it.
    class StunEffect : public GenericEffect {
    public:
        StunEffect();
        ~StunEffect() override;
        static StunEffect* Get() { return s_Instance; }
        bool Update(VekTime dt) override;

        bool m_Finished = false;
        f32 m_PhaseA = 0, m_PhaseB = 0.5f;

    private:
        static inline StunEffect* s_Instance = nullptr;
    };

    static KryPeripheralEffects* Get() { return Vek::Singleton<KryPeripheralEffects>::Get(); }

    // While a lighting device is registered.
    bool IsEnabled() const;
    // A cast effect on the key (a virtual key code) in the colour 0xAARRGGBB.
    void AddCastEffect(u8 keyCode, u32 colour);
    // The keyboard cell (column, row) of a key code from 8 to 223.
    static void KeyCell(u8 keyCode, u8& column, u8& row);

    void AddSwipeEffect(Vek::Color colour);
    void AddFreezeEffect();
    void AddDeathEffect();
    // Unless one runs.
    void AddPoisonEffect();
    // The stun overlay: shown starts the effect unless one runs, hidden ends it.
    void SetStun(bool shown);

    // F5 to F8 show the hero's health (green while poisoned), F9 to F12 his usable mana.
    static void PaintHealthManaKeys();
    // The keys of the lower bar's ten card slots in their cards' colours.
    static void PaintCardSlotKeys();
    // The ambient colour on the zones of headsets, mice, mouse mats and,
    // unless a stun shows there, speakers, at the user's chosen intensity.
    void PaintAmbientZones() const;
    // A slot key's colour: by the card's kind (0 artifact, 1 item, 2 spell),
    // dimmed while a usable card recharges (fraction above 0), blended
    // towards white while the slot flashes (timer above 0), else dimmed
    // when a usable card cannot be used now.
    static Vek::Color SlotKeyColour(u8 kind, bool usable, f32 recharge, bool canUse, f32 flash);
    // The HUD's freeze: the effect starts, follows the strength and ends when finished.
    void SetFreeze(f32 strength, bool finished);

    // Updates the effects from the last added to the first, so that the
    // earlier ones paint over the later; then the ended ones go.
    void Update(VekTime dt);
    // The tutorial effect, once, while a lighting device is registered.
    void CreateTutorialEffect();

    std::vector<std::unique_ptr<GenericEffect>> m_Effects;
    // The level's light inside a dungeon, else a dim grey.
    Vek::Color m_AmbientColor = Vek::Color(0xFF000000u);
};

// The chat game bot's and peripheral effects' start-up call: fills the game
// root's slots for them.
void KryInstallBot();
