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

    static KryPeripheralEffects* Get() { return Vek::Singleton<KryPeripheralEffects>::Get(); }

    // Updates the effects; ended ones go.
    void Update(VekTime dt);
    // The tutorial effect, once, while a lighting device is registered.
    void CreateTutorialEffect();

    std::vector<std::unique_ptr<GenericEffect>> m_Effects;
};

// The chat game bot's and peripheral effects' start-up call: fills the game
// root's slots for them.
void KryInstallBot();
