#pragma once
// Game events on lighting peripherals, as far as the game root uses them for
// now: the running effects, updated each frame, and the tutorial effect the
// game makes once it has loaded when a lighting device is registered.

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

    class TutorialEffect : public GenericEffect {
    public:
        TutorialEffect();
        ~TutorialEffect() override;
        static TutorialEffect* Get() { return s_Instance; }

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

    static KryPeripheralEffects* Get() { return Vek::Singleton<KryPeripheralEffects>::Get(); }

    // While a lighting device is registered.
    bool IsEnabled() const;
    // A cast effect on the key (a virtual key code) in the colour 0xAARRGGBB.
    void AddCastEffect(u8 keyCode, u32 colour);
    // The keyboard cell (column, row) of a key code from 8 to 223.
    static void KeyCell(u8 keyCode, u8& column, u8& row);

    // Updates the effects; ended ones go.
    void Update(VekTime dt);
    // The tutorial effect, once, while a lighting device is registered.
    void CreateTutorialEffect();

    std::vector<std::unique_ptr<GenericEffect>> m_Effects;
};

// The chat game bot's and peripheral effects' start-up call: fills the game
// root's slots for them.
void KryInstallBot();
