#include "game/app/kryvane_game.h"

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_loader_layer.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_package_loader.h"
#include "launcher/core/lum_save_manager.h"

#include <cstdio>

using Vek::Root;

const Vek::EventKind kKrySaveGameOverrideEvent{"KrySaveGameOverride"};

VEK_IMPLEMENT_CLASS(KryvaneGame, "KryvaneGame",
                    Vek::ClassSpec<KryvaneGame>()
                        .ByName()
                        .Base<Vek::Object>()
                        .Base<Vek::IExportable>()
                        .Base<Vek::IImportable>()
                        .Base<LumGameBase>()
                        .Base<Vek::ITask>())

namespace {

const bool g_StartInstalled = [] {
    LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (!hooks.m_StartGame) hooks.m_StartGame = &KryvaneGame::StartKryvaneGame;
    return true;
}();

constexpr u8 kDefaultKeys[kKryActionCount] = {
    0x01, 0xB1, 0x02, 0xB2, 'W', 'A', 'S', 'D', 0x10, 0x12,           // 0..9
    0x14, '1',  '2',  '3',  '4', '5', '6', '7', '8',  '9',            // 10..19
    '0',  'U',  'I',  'X',  'C', ' ', 0x1B, 'Q', kKryUnboundKey, 0x09  // 20..29
};

}  // namespace

KryvaneGame::KryvaneGame(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    m_GameId = 1;
    SetGroupCount(4);
    SetGroup(kKryGroupCharacters, &m_Characters);
    SetGroup(kKryGroupBalanceTilesets, &m_BalanceTilesets);
    SetGroup(kKryGroupPopulatorPresets, &m_PopulatorPresets);
    SetGroup(kKryGroupDaredevils, &m_Daredevils);
    m_Characters.m_Flags = Vek::kGroupHoldsRefs;
    m_BalanceTilesets.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_PopulatorPresets.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_Daredevils.m_Flags = Vek::kGroupHoldsRefs;
    ResetKeyTable();
}

KryvaneGame::~KryvaneGame() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KryvaneGame...");
    m_CurrentCharacter = nullptr;
    ReleaseGroups(false);
    ReleaseGroups(true);
}

void KryvaneGame::StartKryvaneGame(Vek::Object* picture) {
    if (KryvaneGame::Exists()) {
        Root::Get()->Log(Vek::kLogWarning, "KryvaneGame::StartKryvaneGame() -> Kryvane game already started...");
        return;
    }
    auto* game = new KryvaneGame("Kryvane Game");
    game->m_StartHold = game;
    game->StartLoading(picture);
}

bool KryvaneGame::Update(VekTime dt) {
    if (m_KeyTable[10] != kKryUnboundKey) {
        const Vek::InputState& input = Root::Get()->GetInput();
        if (input.IsKeyPressed(m_KeyTable[10])) m_HighlightToggle = !m_HighlightToggle;
    }
    if (m_KeyTable[28] != kKryUnboundKey && IsActionPressed(28)) m_HoldPositionLatch = !m_HoldPositionLatch;
    if (m_VoiceCooldown > 0) m_VoiceCooldown -= dt;
    return true;
}

VekGroup KryvaneGame::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    if (auto* character = Vek::VekCast<KryCharacter>(obj); character && character->m_SlotNumber == 0) {
        const u8 slot = FindFreeCharacterSlot();
        if (slot == 0) {
            Root::Get()->Log(Vek::kLogWarning, "Can not insert character - no empty slots");
            return VEK_GROUP_NONE;
        }
        if (LumSaveManager* saves = KryGameData::GetSlots()) saves->ClearSlot("kry_v2", slot);
        character->m_SlotNumber = slot;
        character->ResetToDefaults(true);
    }
    return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
}

bool KryvaneGame::OnEvent(Vek::Event& event) {
    // A handler may hand control back and let the game go.
    Vek::RefPtr<Vek::Object> self(this);
    if (event.Is(KryLoaderLayer::LoadingFinished)) return OnLoaderComplete(event);
    if (event.Is(kLumSaveGameEvent)) {
        SaveGame(false, false);
        return true;
    }
    if (event.Is(kKrySaveGameOverrideEvent)) {
        SaveGame(true, false);
        return true;
    }
    if (event.Is(kLumPackagesLoadedEvent)) return OnPackagesLoaded();
    return false;
}

u8 KryvaneGame::FindFreeCharacterSlot() {
    bool taken[11] = {};
    for (Vek::Object* member : m_Characters.Members())
        if (auto* character = Vek::VekCast<KryCharacter>(member); character && character->m_SlotNumber <= 10)
            taken[character->m_SlotNumber] = true;
    for (u8 slot = 1; slot <= kMaxSlot; ++slot)
        if (!taken[slot]) return slot;
    return 0;
}

bool KryvaneGame::TestActionKey(u32 action, u8 bit) const {
    if (action >= kKryActionCount || m_KeyTable[action] == kKryUnboundKey) return false;
    const Vek::InputState& input = Root::Get()->GetInput();
    return !input.m_InputBlocked && (input.m_Keys[m_KeyTable[action]] & bit);
}

bool KryvaneGame::IsActionHeld(u32 action) const { return TestActionKey(action, Vek::kKeyDown); }
bool KryvaneGame::IsActionPressed(u32 action) const { return TestActionKey(action, Vek::kKeyPressed); }
bool KryvaneGame::IsActionReleased(u32 action) const { return TestActionKey(action, Vek::kKeyReleased); }

bool KryvaneGame::IsHoldPositionActive() const { return IsActionHeld(8) || m_HoldPositionLatch; }

s32 KryvaneGame::GetPadControlMode() const {
    const Vek::InputState& input = Root::Get()->GetInput();
    if (!input.m_PadInput) return 0;
    return !input.m_Controllers.empty() && m_MouseEmulation ? 1 : 2;
}

void KryvaneGame::SetPadNavigation(bool on) { m_MouseEmulation = on ? 1 : 0; }

VekString KryvaneGame::GetActionKeyName(u32 action) const {
    if (action >= kKryActionCount) return VekString();
    const u8 key = m_KeyTable[action];
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return VekString(1, char(key));
    Root* root = Root::Get();
    char id[32];
    std::snprintf(id, sizeof(id), "kry_key_%d", key);
    if (root->HasString(id)) return root->GetString(id);
    char code[8];
    std::snprintf(code, sizeof(code), "%d", key);
    return Vek::FormatText(root->GetString("kry_generic_key"), 1, code);
}

void KryvaneGame::ResetKeyTable() {
    for (u32 i = 0; i < kKryActionCount; ++i) m_KeyTable[i] = kDefaultKeys[i];
    m_MouseWalk = 1;
    m_MouseSwap = 0;
    m_SmartWalk = 0;
    m_MouseEmulation = 0;
}

void KryvaneGame::SetTutorialSeen(u32 id, bool seen) {
    if (id < kKryTutorialCount) m_SeenTutorials.set(id, seen);
}

VekString KryvaneGame::GetSeenTutorialsText() const { return m_SeenTutorials.to_string(); }

s32 KryvaneGame::GetAchievementValue() { return 0; }

void KryvaneGame::OnAchievementUnlocked(s32 achievement, s32 level) {}

s32 KryvaneGame::GetCursorSprite() { return kDefaultCursorSprite; }

void KryvaneGame::ReloadLanguage() { LoadLanguagePacks(); }

void KryvaneGame::GetFeedbackFields(std::map<VekString, VekString>& fields) {}

KryvaneGameBase::AnchorPoint KryvaneGame::GetNotificationAnchor() { return {30.0f, 40.0f}; }

void KryvaneGame::StartLoader(Vek::Texture* picture) {
    Root::Get()->Log(Vek::kLogInfo, "KryvaneGame -> started; the game hands back to the launcher");
    ReturnToLauncher();
}

void KryvaneGame::AddPackageTasks(LumPackageLoader* loader) {}

bool KryvaneGame::OnLoaderComplete(Vek::Event& event) { return true; }

void KryvaneGame::UpdateCollectorAchievement() {}

void KryvaneGame::UpdateGameRankAchievement() {}
