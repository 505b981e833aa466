/*
 * Runs the game's root object from the launcher's start call to its teardown. KryInstallApp hands
 * the launcher the start functions; StartKryvaneGame builds the single game and begins loading,
 * and the loader and the packages report back through OnEvent. Update then handles the per-frame
 * toggles and device lighting, while the key table answers which actions are held or pressed.
 * Level code is reached through the slots of KryGameHooks, which may be empty and are tested
 * before each call here. The destructor undoes the start in a fixed order, and the last methods
 * derive two achievements from other records.
 */
#include "game/app/kryvane_game.h"

#include "engine/animation/hier_mover.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/app/bogus_frame_renderer.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_loader_layer.h"
#include "game/app/kry_script_interface.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_package_loader.h"
#include "launcher/core/lum_save_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using Vek::Root;

// Handled in OnEvent like the launcher's save event, except that SaveOrAsk gets true as its first
// argument.
const Vek::EventKind kKrySaveGameOverrideEvent{"KrySaveGameOverride"};

VEK_IMPLEMENT_CLASS(KryvaneGame, "KryvaneGame",
                    Vek::ClassSpec<KryvaneGame>()
                        .ByName()
                        .Props(&KryvaneGame::RegisterProperties)
                        .Base<Vek::Object>()
                        .Base<Vek::IExportable>()
                        .Base<Vek::IImportable>()
                        .Base<LumGameBase>()
                        .Base<Vek::ITask>())

namespace {

// The position is the action number, and code here relies on it: 4 to 7 are the walking keys W, A,
// S and D, 8 holds position, 10 toggles the highlight and 28 latches hold position. Reordering the
// entries would silently change those meanings.
constexpr u8 kDefaultKeys[kKryActionCount] = {
    0x01, 0xB1, 0x02, 0xB2, 'W', 'A', 'S', 'D', 0x10, 0x12,           // 0..9
    0x14, '1',  '2',  '3',  '4', '5', '6', '7', '8',  '9',            // 10..19
    '0',  'U',  'I',  'X',  'C', ' ', 0x1B, 'Q', kKryUnboundKey, 0x09  // 20..29
};

}  // namespace

// The launcher enters the game through these pointers, so they must be set before it tries to
// start one.
void KryInstallApp() {
    LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    hooks.m_StartGame = &KryvaneGame::StartKryvaneGame;
    hooks.m_PrepareGameStart = &KryvaneGame::PrepareStart;
}

KryvaneGame::KryvaneGame(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    m_GameId = 1;
    if (Vek::SteamInputSource* pads = Vek::SteamInputSource::Get()) pads->ActivateActionSet("KrYControls");
    // Paired with m_ReleaseFeedbackHide in the destructor.
    if (auto hide = LumGetFrontEndHooks().m_RequestFeedbackHide) hide(true);
    SetGroupCount(4);
    SetGroup(kKryGroupCharacters, &m_Characters);
    SetGroup(kKryGroupBalanceTilesets, &m_BalanceTilesets);
    SetGroup(kKryGroupPopulatorPresets, &m_PopulatorPresets);
    SetGroup(kKryGroupDaredevils, &m_Daredevils);
    // All four groups keep their members alive by reference. Just the tilesets and presets are
    // also marked as serialized.
    m_Characters.m_Flags = Vek::kGroupHoldsRefs;
    m_BalanceTilesets.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_PopulatorPresets.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_Daredevils.m_Flags = Vek::kGroupHoldsRefs;
    s_SharedMoverParams[0] = -1.0f;
    s_SharedMoverParams[1] = -0.4f;
    // Movers shift shadow parts along this direction.
    Vek::HierMover::GroundBob() = Vek::Point2D_f32(s_SharedMoverParams[0], s_SharedMoverParams[1]);
    // The game's interface stands on the engine's (registered when the root
    // and the renderer start); a game root made without them (by a tool)
    // registers nothing.
    AngelScript::asIScriptEngine* engine = Vek::ScriptManager::Get()->m_Engine;
    // The flag is static because the script engine outlives a game: a second game in the same
    // process must not register the same types again, which AngelScript rejects. The town's part
    // follows the game's own registration.
    if (!s_ScriptInterfaceRegistered && engine && engine->GetTypeInfoByName("Point2D_f32")) {
        s_ScriptInterfaceRegistered = true;
        RegisterScriptInterface(engine);
        if (auto town = KryGetGameHooks().m_RegisterTownScriptInterface) town(engine);
    }
    ResetKeyTable();
}

KryvaneGame::~KryvaneGame() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KryvaneGame...");
    // The loading layer may outlive the game: its worker never runs the
    // game's task after this.
    if (KryLoaderLayer* layer = KryLoaderLayer::Get()) layer->RemoveTask(static_cast<Vek::ITask*>(this));
    // A game torn down before its packs are complete writes no save. The save comes before the
    // current character and the groups are let go, while both are still there.
    if (ArePacksComplete()) SaveGame(false, false);
    m_CurrentCharacter = nullptr;
    // First of two release passes; the second follows once the resource lists and the drawer have
    // been let go.
    ReleaseGroups(false);
    // Only the references the game's loader took are dropped, in the order
    // of release.
    if (ArePacksComplete())
        for (const VekString& list : GetResourceLists(IsDemo(), true))
            if (std::find(m_QueuedResourceLists.begin(), m_QueuedResourceLists.end(), list) !=
                m_QueuedResourceLists.end())
                KryLoaderLayer::ReleaseResourceList(list);
    const KryGameHooks& hooks = KryGetGameHooks();
    // An empty hook and a null drawer both skip this step. Otherwise the launcher's drawer becomes
    // current, so that the current drawer is no longer the game's.
    if (Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr) {
        drawer->Unregister();
        Vek::IGUIDrawer::SetCurrent(LumGUIDrawer::Get());
    }
    ReleaseGroups(true);
    // Runs after both group passes, when the groups' references no longer count. A true answer is
    // only logged; the teardown goes on.
    if (hooks.m_PurgeMonsterTypes && hooks.m_PurgeMonsterTypes())
        Root::Get()->Log(Vek::kLogWarning, "KryvaneGame::~KryvaneGame() -> Monster types still referenced!");
    if (auto release = LumGetFrontEndHooks().m_ReleaseFeedbackHide) release();
    UnregisterArchSkillBolts();
}

// The picture may be null or something other than a texture; both count as a start without a
// picture. A second start while a game exists is logged and ignored.
void KryvaneGame::StartKryvaneGame(Vek::Object* picture) {
    if (KryvaneGame::Exists()) {
        Root::Get()->Log(Vek::kLogWarning, "KryvaneGame::StartKryvaneGame() -> Kryvane game already started...");
        return;
    }
    auto* texture = Vek::VekCast<Vek::Texture>(picture);
    // Started without the launcher's picture (directly by the start-up),
    // the game's construction runs behind a frame presenter.
    std::unique_ptr<BogusFrameRenderer> presenter;
    // The presenter is a local, so it lasts until this function returns and covers StartLoading as
    // well as the construction.
    if (!texture) presenter = std::make_unique<BogusFrameRenderer>();
    auto* game = new KryvaneGame("Kryvane Game");
    // The game holds itself from here on, as the local pointer is gone once this function returns.
    game->m_StartHold = game;
    // Opened before the launcher lets go of what its hand-over decoded ahead.
    game->m_LoadingFiles = std::make_unique<Vek::DecodedFiles::Scope>();
    game->StartLoading(texture);
}

bool KryvaneGame::Update(VekTime dt) {
    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::GetIfExists();
    // Device lighting is built anew each update: clear here, let the hooks draw, then present
    // further down. Effects drawn after Present would be wiped by the next clear.
    if (leds)
        for (Vek::PeripheralImplInterface* device : leds->m_Devices) device->ClearFrame();
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_UpdatePeripheralEffects) hooks.m_UpdatePeripheralEffects(dt);
    if (hooks.m_UpdateIconHelper) hooks.m_UpdateIconHelper(dt);
    // The presence value comes from the current character's open game; the
    // characters' games come with the game structures.
    if (m_KeyTable[10] != kKryUnboundKey) {
        const Vek::InputState& input = Root::Get()->GetInput();
        // The pressed bit is tested, not the down bit, so that holding the key does not flip the
        // toggle on every update.
        if (!input.m_InputBlocked && (input.m_Keys[m_KeyTable[10]] & Vek::kKeyPressed))
            m_HighlightToggle = !m_HighlightToggle;
    }
    // Action 28 has no default key, so the latch stays as it is until the player binds one.
    if (IsActionPressed(28)) m_HoldPositionLatch = !m_HoldPositionLatch;
    if (leds)
        for (Vek::PeripheralImplInterface* device : leds->m_Devices) device->Present();
    // The last step is not clamped to 0, so compare this value with > 0, not with == 0.
    if (m_VoiceCooldown > 0) m_VoiceCooldown -= dt;
    return true;
}

// A character with slot number 0 is new and gets the lowest free slot; one that already has a
// number, and any other object, goes straight to the base class. With all slots taken the answer
// is VEK_GROUP_NONE and nothing is inserted, so callers must check it.
VekGroup KryvaneGame::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    if (auto* character = Vek::VekCast<KryCharacter>(obj); character && character->m_SlotNumber == 0) {
        const u8 slot = FindFreeCharacterSlot();
        if (slot == 0) {
            Root::Get()->Log(Vek::kLogWarning, "Can not insert character - no empty slots");
            return VEK_GROUP_NONE;
        }
        // Clears what the save store still has under this number, so that the new character does
        // not inherit an earlier one's data.
        if (LumSaveManager* saves = KryGameData::GetSlots()) saves->ClearSlot("kry_v2", slot);
        // Must be set before the insertion: FindFreeCharacterSlot reads it from the members to see
        // that the slot is taken.
        character->m_SlotNumber = slot;
        character->ResetToDefaults(true);
    }
    return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
}

// True means the event was handled; the loader and package events pass on their handler's answer.
bool KryvaneGame::OnEvent(Vek::Event& event) {
    // A handler may hand control back and let the game go.
    Vek::RefPtr<Vek::Object> self(this);
    if (event.Is(KryLoaderLayer::LoadingFinished)) return OnLoaderComplete(event);
    if (event.Is(kLumSaveGameEvent)) {
        SaveOrAsk(false, false);
        return true;
    }
    if (event.Is(kKrySaveGameOverrideEvent)) {
        SaveOrAsk(true, false);
        return true;
    }
    if (event.Is(kLumPackagesLoadedEvent)) return OnPackagesLoaded();
    return false;
}

// Returns the lowest unused number, or 0 when none is left: with 1, 2 and 4 taken it gives 3. The
// array has 11 entries so that slots 1 to 10 index it directly, which means kMaxSlot must not
// exceed 10.
u8 KryvaneGame::FindFreeCharacterSlot() {
    bool taken[11] = {};
    for (Vek::Object* member : m_Characters.Members())
        if (auto* character = Vek::VekCast<KryCharacter>(member); character && character->m_SlotNumber <= 10)
            taken[character->m_SlotNumber] = true;
    for (u8 slot = 1; slot <= kMaxSlot; ++slot)
        if (!taken[slot]) return slot;
    return 0;
}

// The shared test behind the three IsAction methods. An action out of range, an unbound action and
// blocked input all read as false, so callers need no checks of their own.
bool KryvaneGame::TestActionKey(u32 action, u8 bit) const {
    if (action >= kKryActionCount || m_KeyTable[action] == kKryUnboundKey) return false;
    const Vek::InputState& input = Root::Get()->GetInput();
    return !input.m_InputBlocked && (input.m_Keys[m_KeyTable[action]] & bit);
}

bool KryvaneGame::IsActionHeld(u32 action) const { return TestActionKey(action, Vek::kKeyDown); }
bool KryvaneGame::IsActionPressed(u32 action) const { return TestActionKey(action, Vek::kKeyPressed); }
bool KryvaneGame::IsActionReleased(u32 action) const { return TestActionKey(action, Vek::kKeyReleased); }

bool KryvaneGame::IsHoldPositionActive() const { return IsActionHeld(8) || m_HoldPositionLatch; }

// 0 means no pad input, 1 a pad that emulates the mouse, 2 a pad used directly. The && binds
// before the ?:, so pad input with an empty controller list gives 2 even when emulation is on.
s32 KryvaneGame::GetPadControlMode() const {
    const Vek::InputState& input = Root::Get()->GetInput();
    if (!input.m_PadInput) return 0;
    return !input.m_Controllers.empty() && m_MouseEmulation ? 1 : 2;
}

// Sets the game's option and the input state together; the suspended flag is the inverse of the
// option. The emulator itself is switched only while a pad is in use and a controller is listed.
void KryvaneGame::SetPadNavigation(bool on) {
    m_MouseEmulation = on ? 1 : 0;
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_PadNavigation = m_MouseEmulation;
    // The pad emulator runs while the pad emulates the mouse.
    input.m_PadEmulationSuspended = on ? 0 : 1;
    if (input.m_PadInput && !input.m_Controllers.empty())
        if (Vek::VekPadEmulator* emulator = Vek::VekPadEmulator::Get()) emulator->SetAppPadMode(!on);
}

// Tries three sources in turn: the character itself, a text for this key, then the generic text
// with the key's number. Space, code 32, looks up "kry_key_32". An action out of range gives an
// empty string.
VekString KryvaneGame::GetActionKeyName(u32 action) const {
    if (action >= kKryActionCount) return VekString();
    const u8 key = m_KeyTable[action];
    // Digits and capital letters have key codes equal to their characters, so they need no text
    // entry.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return VekString(1, char(key));
    Root* root = Root::Get();
    char id[32];
    std::snprintf(id, sizeof(id), "kry_key_%d", key);
    if (root->HasString(id)) return root->GetString(id);
    char code[8];
    std::snprintf(code, sizeof(code), "%d", key);
    return Vek::FormatText(root->GetString("kry_generic_key"), 1, code);
}

// Restores the mouse and walking options too, not just the keys.
void KryvaneGame::ResetKeyTable() {
    for (u32 i = 0; i < kKryActionCount; ++i) m_KeyTable[i] = kDefaultKeys[i];
    m_MouseWalk = 1;
    m_MouseSwap = 0;
    m_SmartWalk = 0;
    m_MouseEmulation = 0;
}

// Takes all the bindings or none: the table is written only after every pair has been compared.
// Unbound actions may repeat. If entries 4 and 22 both hold 'W', the call logs actions 4 and 22
// and returns false with the old table intact.
bool KryvaneGame::SetKeyBindings(const u8 (&keys)[kKryActionCount]) {
    for (u32 a = 0; a < kKryActionCount; ++a)
        for (u32 b = a + 1; b < kKryActionCount; ++b)
            if (keys[a] != kKryUnboundKey && keys[a] == keys[b]) {
                Vek::Root::Get()->Log(Vek::kLogError,
                                      "KryvaneGame::SetKeyBindings -> key %u is bound to actions %u and %u: refused",
                                      keys[a], a, b);
                return false;
            }
    std::copy(std::begin(keys), std::end(keys), m_KeyTable);
    return true;
}

// With the option off, this is still true while one of the walking keys, actions 4 to 7, is held.
bool KryvaneGame::IsMouseWalkEnabled() const {
    if (m_MouseWalk) return true;
    for (u32 action = 4; action <= 7; ++action)
        if (IsActionHeld(action)) return true;
    return false;
}

void KryvaneGame::SetTutorialSeen(u32 id, bool seen) {
    // The range check is needed because bitset::set throws for a position beyond its size.
    if (id < kKryTutorialCount) m_SeenTutorials.set(id, seen);
}

// The highest id comes first: tutorial 0 is the last character of the text.
VekString KryvaneGame::GetSeenTutorialsText() const { return m_SeenTutorials.to_string(); }

// Reads leading digits only: "12_a" gives 12, while "a12" and an empty name give 0.
s32 KryvaneGame::GameNumberOfName(const VekString& name) {
    s32 number = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
    }
    return number;
}

s32 KryvaneGame::GetAchievementValue() {
    Vek::Object* game = m_CurrentCharacter ? m_CurrentCharacter->m_OpenGame.Get() : nullptr;
    return game ? GameNumberOfName(game->GetName()) : 0;
}

void KryvaneGame::OnAchievementUnlocked(s32 achievement, s32 level) {
    if (auto notify = KryGetGameHooks().m_AddAchievementNotification) notify(achievement, level);
    // The character's own record is updated before the collector achievement is worked out again,
    // since the unlock may have completed a step of it.
    if (m_CurrentCharacter) m_CurrentCharacter->AddUnlockedAchievement(u32(achievement), u32(level));
    UpdateCollectorAchievement();
}

s32 KryvaneGame::GetCursorSprite() { return kDefaultCursorSprite; }

void KryvaneGame::ReloadLanguage() { LoadLanguagePacks(); }

void KryvaneGame::GetFeedbackFields(std::map<VekString, VekString>& fields) {
    // Without a current character the field is left out, not sent empty.
    if (m_CurrentCharacter) fields["mode"] = std::to_string(m_CurrentCharacter->m_Difficulty);
}

// Notifications start 40 below the key counter and move to 20 below the boss bar if that is lower
// and the bar begins left of 460. With the counter at 10 the anchor is 50; a bar ending at 60
// pushes it to 80.
KryvaneGameBase::AnchorPoint KryvaneGame::GetNotificationAnchor() {
    const KryGameHooks& hooks = KryGetGameHooks();
    f32 counterX = 0, counterY = 0;
    if (hooks.m_GetKeyCounterPos) hooks.m_GetKeyCounterPos(counterX, counterY);
    AnchorPoint anchor{30.0f, counterY + 40.0f};
    // An inside-out rectangle to start with: a hook that answers true but fills in nothing fails
    // the right >= left test.
    f32 left = 0, top = 0, right = -1, bottom = -1;
    if (hooks.m_GetBossBarRect && hooks.m_GetBossBarRect(left, top, right, bottom) && right >= left && bottom >= top &&
        left < 460.0f && bottom + 20.0f > anchor.m_Y)
        anchor.m_Y = bottom + 20.0f;
    return anchor;
}

// levels[n - 1] is the level reached in achievement n. The result is the collector's level and the
// count towards its next one. With three others defined at all levels and standing at 3, 2 and 1,
// atLevel[1] to atLevel[3] are 3, 2 and 1: everything has level 1 but not level 2, so the answer
// is level 1 with progress 2.
KryvaneGame::AchievementStep KryvaneGame::ComputeCollectorAchievement(const std::vector<u32>& levels,
                                                                      const std::function<bool(u32, u32)>& defined) {
    const u32 count = u32(levels.size());
    // The last level waits for every achievement that has one: a number the
    // texts give no level is no achievement to complete.
    u32 any = 0, last = 0, atLevel[4] = {};
    for (u32 n = count; n >= 1; --n) {
        // The collector does not count itself; otherwise it would wait for its own completion.
        if (n == kCollectorAchievement) continue;
        if (defined(n, 1)) ++any;
        if (defined(n, 3)) ++last;
        // An achievement counts at its level and at each defined level below it, so one at level 3
        // also adds to atLevel[1] and atLevel[2].
        for (u32 i = std::min<u32>(levels[n - 1], 3); i >= 1; --i)
            if (defined(n, i)) ++atLevel[i];
    }
    // Without the last > 0 test, texts that define no level 3 would grant it at once, as 0 >= 0.
    if (last > 0 && atLevel[3] >= last) return {3, s32(last)};
    if (atLevel[2] >= any) return {2, s32(atLevel[3])};
    if (atLevel[1] >= any) return {1, s32(atLevel[2])};
    return {0, s32(atLevel[1])};
}

void KryvaneGame::UpdateCollectorAchievement() {
    LumAchievManager* achievements = LumAchievManager::Get();
    if (!achievements) return;
    std::vector<u32> levels;
    for (u32 n = 1; n <= LumAchievManager::kAchievementCount; ++n) {
        const LumAchievManager::Record* record = achievements->GetRecord(n);
        // Stops at the first gap rather than skipping it, because the position in the vector
        // stands for the achievement number.
        if (!record) break;
        levels.push_back(record->m_Level);
    }
    const AchievementStep step = ComputeCollectorAchievement(
        levels, [achievements](u32 n, u32 level) { return achievements->IsLevelDefined(n, level); });
    achievements->SetAchievementLevel(kCollectorAchievement, step.m_Level);
    // The level is set in any case; only the progress depends on the setting.
    if (LumModConfig::Get()->m_AchievementsEnabled)
        if (LumAchievManager::Record* record = achievements->GetRecord(kCollectorAchievement))
            record->m_Progress = step.m_Progress;
}

// The low four bits of a state byte choose one of three kinds, and the high four bits less 2 give
// its rank. The lowest best rank of the three is the level, and the progress counts the kinds
// above it. States 48, 65 and 50 give best ranks 1, 2 and 1, so the level is 1 and the progress 1.
KryvaneGame::AchievementStep KryvaneGame::ComputeGameRankAchievement(const std::vector<u8>& gameStates) {
    s32 best[3] = {};
    for (u8 state : gameStates) {
        // Bytes below 32 would give a negative rank, and a kind above 2 would index past best.
        if (state < 32 || (state % 16) > 2) continue;
        best[state % 16] = std::max(best[state % 16], s32(state / 16) - 2);
    }
    // A kind with no counted game stays at 0 and holds the whole rank at 0.
    const s32 rank = std::min({best[0], best[1], best[2]});
    s32 above = 0;
    for (s32 b : best)
        if (b > rank) ++above;
    return {u32(rank), above};
}

// Games of all characters are pooled, so the three kinds may come from different characters.
void KryvaneGame::UpdateGameRankAchievement() {
    LumAchievManager* achievements = LumAchievManager::Get();
    if (!achievements) return;
    // The packed state bytes of every character's games.
    std::vector<u8> states;
    for (Vek::Object* member : m_Characters.Members())
        if (auto* character = Vek::VekCast<KryCharacter>(member))
            for (const KryFlexiGame* game : character->GetGames()) states.push_back(game->m_TilesetByte);
    const AchievementStep step = ComputeGameRankAchievement(states);
    LumAchievManager::Record* record = achievements->GetRecord(kGameRankAchievement);
    // The level is only ever raised here, so losing a character and its games does not take the
    // rank back. The progress below follows the present games and can drop.
    if (record && record->m_Level < step.m_Level) achievements->SetAchievementLevel(kGameRankAchievement, step.m_Level);
    if (LumModConfig::Get()->m_AchievementsEnabled && record) record->m_Progress = step.m_Progress;
}

