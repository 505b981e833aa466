/*
 * Shows game state on lighting devices by writing colours to their key cells and zones. The hooks
 * set in KryInstallBot turn game events into effect objects, which KryPeripheralEffects owns in
 * m_Effects and steps once per Update until their own Update returns false. Most effects record
 * themselves in a static instance pointer when built, which the manager reads to avoid doubles, to
 * end an effect or to hold back other painting. All painters write to the same cells, so the order
 * of calls inside Update decides which colour stays.
 */
#include "game/bot/kry_peripheral_effects.h"

#include "compat/lighting/lighting.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/bot/kry_game_bot_start.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_lower_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Does nothing while the peripheral object doesn't exist, so effects can call it unchecked; their
// clocks still run on without a device.
template <class Paint>
void ForEachDevice(Paint paint) {
    if (Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists())
        for (Vek::PeripheralImplInterface* device : leds->m_Devices) paint(*device);
}

void SetKeyOnAll(u8 key, u32 colour) {
    if (Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists()) leds->SetKeyColorOnAll(key, colour);
}

// Null both without a game and while the game has no current character, so callers need only one
// test.
KryCharacter* CurrentCharacter() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

}  // namespace

KryPeripheralEffects::TutorialEffect::TutorialEffect() { s_Instance = this; }

KryPeripheralEffects::TutorialEffect::~TutorialEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Brightness rises for one second, stays full until a key has been pressed, then drops for the
// last 0.2 seconds. The effect ends just past 3.2, and the card slot keys are painted again in
// that same manager update.
bool KryPeripheralEffects::TutorialEffect::Update(VekTime dt) {
    m_Time += dt;
    // The press is remembered, so a key hit during the first three seconds also counts and the
    // clock then runs past 3.0 without a stop.
    if (Vek::Root::Get()->GetInput().IsAnyKeyPressed()) m_KeyPressed = true;
    bool finished = false;
    if (m_Time > 3.0f) {
        // Without a key press the clock is pinned to 3.0, where the brightness is still 1, so the
        // keys stay fully lit for as long as it takes.
        if (!m_KeyPressed)
            m_Time = 3.0f;
        else
            finished = m_Time > 3.2f;
    }
    // At 0.5 seconds v is 0.5 and vv is 127, which gives the colour 0xFF7F007F. Both branches give
    // 1 at 3.0, so there is no jump when the fade begins.
    const f32 v = m_Time <= 3.0f ? std::min(m_Time, 1.0f) : std::max(4.0f - m_Time, 0.0f);
    const u32 vv = u32(v * 255) & 0xFF;
    const u32 colour = 0xFF000000u | vv << 16 | vv;
    // A table entry of 255 means that the action has no key. The second bound keeps the index
    // within the actions that exist.
    if (KryvaneGame* game = KryvaneGame::Get())
        for (u32 action = 4; action <= 29 && action < kKryActionCount; ++action)
            if (game->m_KeyTable[action] != 255) SetKeyOnAll(game->m_KeyTable[action], colour);
    return !finished;
}

// --- poison and stun ---------------------------------------------------------------------------

KryPeripheralEffects::PoisonEffect::PoisonEffect() { s_Instance = this; }

KryPeripheralEffects::PoisonEffect::~PoisonEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

// The effect watches the hero's poison timer itself, so nobody has to end it. Once the timer is
// below 0.1, or there is no hero, the drops dim over one second and the effect ends.
bool KryPeripheralEffects::PoisonEffect::Update(VekTime dt) {
    const KryCharacter* hero = CurrentCharacter();
    bool finished = false;
    if (!hero || hero->m_PoisonTimer < 0.1f) {
        m_Fade += dt;
        finished = m_Fade >= 1.0f;
    } else {
        // The spawn timer runs only while the hero is poisoned, so the fade brings no new drops.
        m_SpawnTimer -= dt;
    }
    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists();
    if (m_SpawnTimer < 0 && leds && !leds->m_Devices.empty()) {
        m_SpawnTimer = 0.2f;
        // Drops are placed by the size of the first device, and the same list is then drawn on
        // each device.
        Vek::PeripheralImplInterface* first = leds->m_Devices.front();
        const u32 columns = first->GetColumnCount(), rows = first->GetRowCount();
        Vek::RandomEngine& random = Vek::GetRandomEngine();
        // Three drops start together in the bottom row. The size test keeps a device without cells
        // from asking for a random number below 0 or giving a row of -1.
        for (int i = 0; i < 3 && columns && rows; ++i) {
            Drop drop;
            drop.m_Column = s32(random.NextBelow(columns));
            drop.m_Row = s32(rows) - 1;
            // A drop loses 0.7 to 1.0 of its brightness per second, so it is dark after 1 to about
            // 1.4 seconds.
            drop.m_FadeSpeed = 0.7f + 0.3f * random.NextFloat01();
            m_Drops.push_back(drop);
        }
    }
    ForEachDevice([&](Vek::PeripheralImplInterface& device) {
        const u32 rows = device.GetRowCount(), columns = device.GetColumnCount();
        // The last update draws no drops and blacks out the rows from 3 down. It runs once,
        // because the manager erases the effect in the same pass.
        if (finished) {
            for (u32 row = 3; row < rows; ++row)
                for (u32 col = 0; col < columns; ++col) device.SetCell(row, col, 0, 0, 0);
            return;
        }
        // Walks backwards because erasing shifts only the drops behind i, which have already been
        // handled.
        for (size_t i = m_Drops.size(); i-- > 0;) {
            Drop& drop = m_Drops[i];
            drop.m_Age += dt;
            drop.m_Brightness = std::max(drop.m_Brightness - drop.m_FadeSpeed * dt, 0.0f);
            if (drop.m_Age > 0.5f) {
                drop.m_Age = 0;
                --drop.m_Row;
            }
            // A drop goes when it has climbed past the top row, not when it is dark. This test
            // must come before the cast to u32, which would turn -1 into a huge row.
            if (drop.m_Row < 0) {
                m_Drops.erase(m_Drops.begin() + std::ptrdiff_t(i));
                continue;
            }
            // The position came from the first device, so a smaller device skips the drops that
            // lie outside its grid.
            if (u32(drop.m_Row) < rows && u32(drop.m_Column) < columns)
                device.SetCell(u32(drop.m_Row), u32(drop.m_Column), 0, u8((1.0f - m_Fade) * drop.m_Brightness * 255),
                               0);
        }
    });
    return !finished;
}

KryPeripheralEffects::StunEffect::StunEffect() { s_Instance = this; }

KryPeripheralEffects::StunEffect::~StunEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Each phase runs from 0 to 1 and feeds half a sine wave, so the level goes from 0 up to 100 and
// back once a second and is never negative. The start values 0 and 0.5 keep one pair brightest
// while the other is dark.
bool KryPeripheralEffects::StunEffect::Update(VekTime dt) {
    m_PhaseA += dt;
    m_PhaseB += dt;
    while (m_PhaseA > 1.0f) m_PhaseA -= 1.0f;
    while (m_PhaseB > 1.0f) m_PhaseB -= 1.0f;
    // The user's option stops only the painting; the phases and the end of the effect don't depend
    // on it.
    if (lighting::GetConfigOptionBool("stun", true)) {
        const int a = int(std::sin(m_PhaseA * std::numbers::pi_v<f32>) * 100);
        const int b = int(std::sin(m_PhaseB * std::numbers::pi_v<f32>) * 100);
        lighting::SetTargetDevice(lighting::kDeviceAll);
        for (int zone = 0; zone < 4; ++zone) {
            // Even zones follow phase A, odd ones phase B. At phase 0.5 the red is 100 and the
            // green 80, on a scale of percent.
            const int red = zone % 2 == 0 ? a : b;
            lighting::SetLightingForTargetZone(lighting::kZoneSpeaker, zone, red, int(f32(red) * 0.8f), 0);
        }
        // The chosen target outlasts the call, so it is put back to the per-key devices, as
        // PaintAmbientZones does too.
        lighting::SetTargetDevice(lighting::kDevicePerKeyRgb);
    }
    return !m_Finished;
}

// Each of the four keys stands for a quarter of the maximum: full when its quarter is filled,
// dimmed by the part that is filled, black when empty. With 120 of 200 hit points a quarter is 50,
// so two keys are full, the third gets 20 / 50 * 255 = 102 and the fourth is black.
void KryPeripheralEffects::PaintHealthManaKeys() {
    const KryCharacter* hero = CurrentCharacter();
    if (!hero) return;
    const bool poisoned = hero->m_PoisonTimer > 0;
    const f32 hq = f32(hero->GetEffectiveMaxHitPoints()) * 0.25f;
    for (u32 i = 1; i <= 4; ++i) {
        const f32 e = f32(hero->m_HitPoints) - f32(i - 1) * hq;
        u32 colour = poisoned ? 0xFF00FF00u : 0xFFFF0000u;
        if (!(e >= hq)) {
            const u32 v = u32(s32(std::max(0.0f, std::trunc(e) / hq) * 255)) & 0xFF;
            colour = 0xFF000000u | (poisoned ? v << 8 : v << 16);
        }
        // Codes 116 to 119 are F5 to F8; the mana loop below goes on with 120 to 123.
        SetKeyOnAll(u8(115 + i), colour);
    }
    // The green mana is taken off both the current mana and the maximum, so the keys can still be
    // full while some is set aside. With 60 mana, 20 of it green, and a maximum of 100, 40 is
    // usable and a quarter is 20: two keys are full and two black.
    const f32 usable = f32(hero->m_Mana) - f32(hero->m_GreenMana);
    const f32 mq = (f32(hero->GetEffectiveMaxMana()) - f32(hero->m_GreenMana)) * 0.25f;
    for (u32 i = 1; i <= 4; ++i) {
        const f32 e = usable - f32(i - 1) * mq;
        u32 colour = 0xFF0000FFu;
        if (!(e >= mq)) colour = 0xFF000000u | (u32(std::min(1.0f, std::max(0.0f, std::trunc(e) / mq)) * 255) & 0xFF);
        SetKeyOnAll(u8(119 + i), colour);
    }
}

// --- the cast effect ----------------------------------------------------------------------------

KryPeripheralEffects::CastEffect::CastEffect(u32 colour, u8 keyColumn, u8 keyRow)
    : m_Blue(u8(colour)), m_Green(u8(colour >> 8)), m_Red(u8(colour >> 16)), m_KeyColumn(keyColumn), m_KeyRow(keyRow) {
    // Seeds the middle of the patch. Cells rise only beside a neighbour above 0.7, so without this
    // seed the patch would stay dark.
    m_Intensity[2 * 5 + 2] = 1.0f;
    s_Instance = this;
}

// Casts can overlap, and the pointer then names the newest one. An older effect that ends must
// leave it alone.
KryPeripheralEffects::CastEffect::~CastEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Each cell runs from 0 to 2, shown as a rise to full colour and a fall back. At 6 per second that
// takes a third of a second, and a cell passes 0.7 after about 0.12, which starts its neighbours.
// A corner, four steps from the middle, starts after about 0.35 seconds and is done by about 0.7,
// inside the effect's one second.
bool KryPeripheralEffects::CastEffect::Update(VekTime dt) {
    m_Elapsed += dt;
    if (m_Elapsed > 1.0f) m_Finished = true;
    // The light spreads in place: a cell raised earlier in the pass counts for the later ones.
    auto at = [this](s32 c, s32 r, s32 selfC, s32 selfR) {
        // A neighbour outside the patch is replaced by the cell's own value, so border cells need
        // no case of their own and no index leaves the array.
        const bool inside = c >= 0 && c < 5 && r >= 0 && r < 5;
        return inside ? m_Intensity[c * 5 + r] : m_Intensity[selfC * 5 + selfR];
    };
    for (s32 c = 0; c < 5; ++c)
        for (s32 r = 0; r < 5; ++r) {
            const f32 n = std::max({0.0f, at(c - 1, r, c, r), at(c + 1, r, c, r), at(c, r - 1, c, r), at(c, r + 1, c, r)});
            if (n > 0.7f) m_Intensity[c * 5 + r] = std::min(m_Intensity[c * 5 + r] + 6.0f * dt, 2.0f);
        }
    if (Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists())
        for (Vek::PeripheralImplInterface* device : leds->m_Devices) {
            const u32 rows = device->GetRowCount(), columns = device->GetColumnCount();
            // Near the left or top edge the whole patch is pushed inwards instead of being cut:
            // key column 1 gives first column 0. At the right and bottom the loop bounds cut it
            // off.
            const u32 firstColumn = u32(std::max(s32(m_KeyColumn) - 2, 0)), firstRow = u32(std::max(s32(m_KeyRow) - 2, 0));
            for (u32 co = 0; co < 5 && firstColumn + co < columns; ++co)
                for (u32 ro = 0; ro < 5 && firstRow + ro < rows; ++ro) {
                    f32 g = m_Intensity[co * 5 + ro];
                    // Turns the second half of the run into the fade: 1.5 shows as 0.5 and 2.0 as
                    // 0.
                    if (g > 1.0f) g = 2.0f - g;
                    const Vek::Color present = device->GetCell(firstRow + ro, firstColumn + co);
                    // Mixes with the colour the cell holds now, so at 0 the cell is left as it was
                    // and effects drawn before this one shine through.
                    auto mix = [g](u8 p, u8 b) { return u8(f32(p) * (1.0f - g) + f32(b) * g); };
                    device->SetCell(firstRow + ro, firstColumn + co, mix(present.R(), m_Red), mix(present.G(), m_Green),
                                    mix(present.B(), m_Blue));
                }
        }
    return !m_Finished;
}

// --- swipe, freeze and death -----------------------------------------------------------------

KryPeripheralEffects::SwipeEffect::SwipeEffect(Vek::Color colour) : m_Color(colour) { s_Instance = this; }

KryPeripheralEffects::SwipeEffect::~SwipeEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

bool KryPeripheralEffects::SwipeEffect::Update(VekTime dt) {
    m_Time += dt;
    ForEachDevice([this](Vek::PeripheralImplInterface& device) {
        const u32 rows = device.GetRowCount(), columns = device.GetColumnCount();
        // The middle column of the band. With 20 columns at 0.5 seconds it is 10, and columns 8 to
        // 12 get the weights 1/3, 2/3, 1, 2/3 and 1/3.
        const s32 sweep = s32(f32(columns) * m_Time);
        // Only the band is painted, so that another effect shows beside it.
        for (s32 k = std::max(sweep - 2, 0); k <= sweep + 2 && k < s32(columns); ++k) {
            const f32 w = f32(3 - std::min(std::abs(k - sweep), 3)) / 3.0f;
            for (u32 r = 0; r < rows; ++r)
                device.SetCell(r, u32(k), u8(f32(m_Color.R()) * w), u8(f32(m_Color.G()) * w), u8(f32(m_Color.B()) * w));
        }
    });
    return m_Time <= 1.0f;
}

KryPeripheralEffects::FreezeEffect::FreezeEffect() { s_Instance = this; }

KryPeripheralEffects::FreezeEffect::~FreezeEffect() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Keeps no clock: SetFreeze sets the strength and the end from outside.
bool KryPeripheralEffects::FreezeEffect::Update(VekTime) {
    // Expects a strength from 0 to 1, as a larger one would no longer fit a byte. A strength of
    // 0.5 gives 25, 25, 127.
    const u8 r = u8(m_Intensity * 50), g = u8(m_Intensity * 50), b = u8(m_Intensity * 255);
    ForEachDevice([&](Vek::PeripheralImplInterface& device) {
        const u32 rows = device.GetRowCount(), columns = device.GetColumnCount();
        // Leaves the inside to other painters: on 6 rows and 21 columns, rows 2 and 3 from column
        // 3 to 18. Writing col + 2 >= columns avoids an unsigned wrap on devices with fewer than
        // two columns.
        for (u32 row = 0; row < rows; ++row)
            for (u32 col = 0; col < columns; ++col)
                if (row < 2 || row >= 4 || col < 3 || col + 2 >= columns) device.SetCell(row, col, r, g, b);
    });
    return !m_Finished;
}

bool KryPeripheralEffects::DeathEffect::Update(VekTime dt) {
    bool finished = false;
    // The fade clock runs whenever the death screen is absent and is never set back, so the screen
    // has to be up within 0.1 seconds of the effect's start for the red to fill.
    if (!KryGuiDeathScreen::Get()) {
        m_FadeTime += dt;
        finished = m_FadeTime >= 1.0f;
    }
    const f32 a = 6.0f * dt;
    ForEachDevice([&](Vek::PeripheralImplInterface& device) {
        // The grid is cut to the size of m_Cells, so keys beyond 6 rows or 22 columns are left
        // alone.
        const u32 rows = std::min(device.GetRowCount(), kRows), columns = std::min(device.GetColumnCount(), kColumns);
        for (u32 row = 0; row < rows; ++row)
            for (u32 col = 0; col < columns; ++col) {
                // Filling goes downwards because a row starts only when the cell above has passed
                // 0.7, after about 0.12 seconds at 6 per second. When fading, all cells drop
                // together and are black within a sixth of a second.
                f32& v = m_Cells[row][col];
                if (m_FadeTime > 0.1f)
                    v = std::max(v - a, 0.0f);
                else if (row == 0 || m_Cells[row - 1][col] > 0.7f)
                    v = std::min(v + a, 1.0f);
                device.SetCell(row, col, u8(v * 255), 0, 0);
            }
    });
    return !finished;
}

// Doesn't look for a running swipe, so several can cross the keys at once.
void KryPeripheralEffects::AddSwipeEffect(Vek::Color colour) {
    if (IsEnabled()) m_Effects.push_back(std::make_unique<SwipeEffect>(colour));
}

void KryPeripheralEffects::AddFreezeEffect() {
    if (IsEnabled()) m_Effects.push_back(std::make_unique<FreezeEffect>());
}

void KryPeripheralEffects::AddDeathEffect() {
    if (IsEnabled()) m_Effects.push_back(std::make_unique<DeathEffect>());
}

// Recharge dims first, from 0.2 of the colour at fraction 1 up to nearly all of it close to 0; a
// fraction of 0.5 gives 0.6. The flash goes on top of that, and while it runs the dimming for a
// card that can't be used is left out.
Vek::Color KryPeripheralEffects::SlotKeyColour(u8 kind, bool usable, f32 recharge, bool canUse, f32 flash) {
    static constexpr u32 kKindColours[3] = {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu};
    Vek::Color colour(kind < 3 ? kKindColours[kind] : 0xFF000000u);
    if (usable && recharge > 0) {
        const f32 k = (1.0f - recharge) * 0.8f + 0.2f;
        colour = colour.ScaleChannels(k, k, k, 1.0f);
    }
    // The sine makes the flash swell and sink: the key is white at 0.5 and back to its own colour
    // at 0 and 1.
    if (flash > 0)
        colour = colour.Lerp(Vek::Color(0xFFFFFFFFu), std::sin(flash * std::numbers::pi_v<f32>));
    else if (usable && !canUse)
        colour = colour.ScaleChannels(0.7f, 0.7f, 0.7f, 1.0f);
    return colour;
}

void KryPeripheralEffects::PaintCardSlotKeys() {
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    KryvaneGame* game = KryvaneGame::Get();
    if (!bar || !game) return;
    // Slot n is triggered by action 11 + n, so its key comes from that entry of the key table.
    for (u32 slot = 0; slot < KryGUILowerBar::kSlots && 11 + slot < kKryActionCount; ++slot) {
        const u8 key = game->m_KeyTable[11 + slot];
        KryCardWidget* widget = bar->GetSlot(slot);
        if (key == 255 || !widget) continue;
        // An empty slot is painted black rather than skipped, so that the colour of a card taken
        // away doesn't stay on the key.
        Vek::Color colour(0xFF000000u);
        if (KryCard* card = widget->GetCard()) {
            auto* usable = Vek::VekCast<KryUsableCard>(card);
            colour = SlotKeyColour(card->GetKind(), usable != nullptr, card->GetRechargeFraction(),
                                   usable && usable->CanUse(game->m_CurrentCharacter), widget->m_FlashTime);
        }
        SetKeyOnAll(key, colour.m_Value);
    }
}

void KryPeripheralEffects::PaintAmbientZones() const {
    const int intensity = lighting::GetConfigOptionRange("ambient", 100, 0, 100);
    // Scales a channel from 0 to 255 into percent and then by the user's intensity: 50 gives 19 at
    // intensity 100 and 9 at 50.
    auto percent = [intensity](u8 channel) { return int(f32(channel) / 255.0f * f32(intensity)); };
    const int r = percent(m_AmbientColor.R()), g = percent(m_AmbientColor.G()), b = percent(m_AmbientColor.B());
    struct Zone {
        int m_Kind, m_Zone;
    } static constexpr kZones[] = {{lighting::kZoneHeadset, 0},
                                   {lighting::kZoneHeadset, 1},
                                   {lighting::kZoneMouse, 0},
                                   {lighting::kZoneMouse, 1},
                                   {lighting::kZoneMousemat, 0}};
    lighting::SetTargetDevice(lighting::kDeviceAll);
    for (const Zone& zone : kZones) lighting::SetLightingForTargetZone(zone.m_Kind, zone.m_Zone, r, g, b);
    // This runs after the effects in Update, so without the test the ambient colour would cover
    // the stun pulse on the speakers.
    if (!StunEffect::Get())
        for (int zone = 0; zone < 4; ++zone) lighting::SetLightingForTargetZone(lighting::kZoneSpeaker, zone, r, g, b);
    lighting::SetTargetDevice(lighting::kDevicePerKeyRgb);
}

void KryPeripheralEffects::AddPoisonEffect() {
    if (IsEnabled() && !PoisonEffect::Get()) m_Effects.push_back(std::make_unique<PoisonEffect>());
}

// Hiding only marks the effect; m_Effects owns it, and the next Update removes it.
void KryPeripheralEffects::SetStun(bool shown) {
    if (!shown) {
        if (StunEffect* stun = StunEffect::Get()) stun->m_Finished = true;
        return;
    }
    if (IsEnabled() && !StunEffect::Get()) m_Effects.push_back(std::make_unique<StunEffect>());
}

void KryPeripheralEffects::SetFreeze(f32 strength, bool finished) {
    FreezeEffect* freeze = FreezeEffect::Get();
    if (finished) {
        if (freeze) freeze->m_Finished = true;
        return;
    }
    // The constructor sets the instance pointer, so Get finds the new effect at once. It is still
    // null when no device is registered, hence the test before the strength is set.
    if (!freeze) {
        AddFreezeEffect();
        freeze = FreezeEffect::Get();
    }
    if (freeze) freeze->m_Intensity = strength;
}

bool KryPeripheralEffects::IsEnabled() const {
    const Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists();
    return leds && !leds->m_Devices.empty();
}

void KryPeripheralEffects::KeyCell(u8 keyCode, u8& column, u8& row) {
    // The rows of a keyboard of 6 rows and 21 columns, by virtual key code.
    struct Cell {
        u8 m_Code, m_Column, m_Row;
    };
    // Letters and digits are written as characters because their virtual key codes equal their
    // ASCII capitals and digits.
    static const Cell kCells[] = {
        {0x1B, 0, 0},  {0x70, 2, 0},  {0x71, 3, 0},  {0x72, 4, 0},  {0x73, 5, 0},  {0x74, 6, 0},  {0x75, 7, 0},
        {0x76, 8, 0},  {0x77, 9, 0},  {0x78, 10, 0}, {0x79, 11, 0}, {0x7A, 12, 0}, {0x7B, 13, 0}, {0xC0, 0, 1},
        {'1', 1, 1},   {'2', 2, 1},   {'3', 3, 1},   {'4', 4, 1},   {'5', 5, 1},   {'6', 6, 1},   {'7', 7, 1},
        {'8', 8, 1},   {'9', 9, 1},   {'0', 10, 1},  {0xBD, 11, 1}, {0xBB, 12, 1}, {0x08, 13, 1}, {0x09, 0, 2},
        {'Q', 1, 2},   {'W', 2, 2},   {'E', 3, 2},   {'R', 4, 2},   {'T', 5, 2},   {'Y', 6, 2},   {'U', 7, 2},
        {'I', 8, 2},   {'O', 9, 2},   {'P', 10, 2},  {0xDB, 11, 2}, {0xDD, 12, 2}, {0xDC, 13, 2}, {0x14, 0, 3},
        {'A', 1, 3},   {'S', 2, 3},   {'D', 3, 3},   {'F', 4, 3},   {'G', 5, 3},   {'H', 6, 3},   {'J', 7, 3},
        {'K', 8, 3},   {'L', 9, 3},   {0xBA, 10, 3}, {0xDE, 11, 3}, {0x0D, 13, 3}, {0x10, 0, 4},  {'Z', 2, 4},
        {'X', 3, 4},   {'C', 4, 4},   {'V', 5, 4},   {'B', 6, 4},   {'N', 7, 4},   {'M', 8, 4},   {0xBC, 9, 4},
        {0xBE, 10, 4}, {0xBF, 11, 4}, {0x11, 0, 5},  {0x5B, 1, 5},  {0x12, 2, 5},  {0x20, 6, 5},  {0x25, 15, 5},
        {0x28, 16, 5}, {0x27, 17, 5}, {0x26, 16, 4},
    };
    // Set before the search, so a code that isn't in the table yields column 1, row 0, a cell no
    // listed key uses.
    column = 1;
    row = 0;
    for (const Cell& c : kCells)
        if (c.m_Code == keyCode) {
            column = c.m_Column;
            row = c.m_Row;
            return;
        }
}

void KryPeripheralEffects::AddCastEffect(u8 keyCode, u32 colour) {
    if (!IsEnabled()) return;
    u8 column = 1, row = 0;
    if (keyCode >= 8 && keyCode < 224) KeyCell(keyCode, column, row);
    m_Effects.push_back(std::make_unique<CastEffect>(colour, column, row));
}

// Order matters here: effects first, then the keys and zones that may cover them, then the
// removal, then the slot keys. While the tutorial runs, its keys aren't painted over.
void KryPeripheralEffects::Update(VekTime dt) {
    KryDungeon* level = KryDungeon::Get();
    m_AmbientColor = level ? level->m_LightLayer.m_AmbientColor : Vek::Color(0xFF323232u);
    // Holds one flag per effect, by index, so an effect must not add to or remove from m_Effects
    // in its own Update. Ended effects live until the zones are painted, so a stun still holds the
    // speakers in its last frame.
    std::vector<bool> ended(m_Effects.size());
    for (size_t i = m_Effects.size(); i-- > 0;) ended[i] = !m_Effects[i]->Update(dt);
    if (!TutorialEffect::Get()) {
        PaintHealthManaKeys();
        PaintAmbientZones();
    }
    for (size_t i = m_Effects.size(); i-- > 0;)
        if (ended[i]) m_Effects.erase(m_Effects.begin() + std::ptrdiff_t(i));
    // Asked again after the removal, so the slot keys return in the frame in which the tutorial
    // ends.
    if (!TutorialEffect::Get()) PaintCardSlotKeys();
}

// The instance pointer makes a second call harmless while the first effect runs.
void KryPeripheralEffects::CreateTutorialEffect() {
    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists();
    if (!leds || leds->m_Devices.empty() || TutorialEffect::Get()) return;
    m_Effects.push_back(std::make_unique<TutorialEffect>());
}

// The hooks capture nothing and look up the effects object at each call, so nothing here holds on
// to it.
void KryInstallBot() {
    KryInstallGameBot();
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_UpdatePeripheralEffects = [](VekTime dt) { KryPeripheralEffects::Get()->Update(dt); };
    hooks.m_CreateTutorialEffect = [] { KryPeripheralEffects::Get()->CreateTutorialEffect(); };
    hooks.m_CastOnPeripherals = [](u8 key, u32 colour) { KryPeripheralEffects::Get()->AddCastEffect(key, colour); };
    hooks.m_PeripheralSwipe = [](u32 colour) { KryPeripheralEffects::Get()->AddSwipeEffect(Vek::Color(colour)); };
    hooks.m_PeripheralDeath = [] { KryPeripheralEffects::Get()->AddDeathEffect(); };
    hooks.m_PeripheralPoison = [] { KryPeripheralEffects::Get()->AddPoisonEffect(); };
    hooks.m_PeripheralStun = [](bool shown) { KryPeripheralEffects::Get()->SetStun(shown); };
    hooks.m_PeripheralFreeze = [](f32 strength, bool finished) {
        KryPeripheralEffects::Get()->SetFreeze(strength, finished);
    };
}
