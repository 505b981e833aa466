#include "game/bot/kry_peripheral_effects.h"

#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/app/kry_game_hooks.h"

#include <algorithm>

KryPeripheralEffects::TutorialEffect::TutorialEffect() { s_Instance = this; }

KryPeripheralEffects::TutorialEffect::~TutorialEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

void KryPeripheralEffects::Update(VekTime dt) {
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                                   [dt](const std::unique_ptr<GenericEffect>& effect) { return !effect->Update(dt); }),
                    m_Effects.end());
}

void KryPeripheralEffects::CreateTutorialEffect() {
    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists();
    if (!leds || leds->m_Devices.empty() || TutorialEffect::Get()) return;
    m_Effects.push_back(std::make_unique<TutorialEffect>());
}

void KryInstallBot() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_UpdatePeripheralEffects = [](VekTime dt) { KryPeripheralEffects::Get()->Update(dt); };
    hooks.m_CreateTutorialEffect = [] { KryPeripheralEffects::Get()->CreateTutorialEffect(); };
}
