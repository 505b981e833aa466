// The balancer: the game root's serialized form (balance tilesets, populator
// presets and the curves and numbers of gold, cards, upgrades, experience and
// boss points per mod), its file "data\kryvane_full.kry" and the budgets read
// from it.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Divisor that turns a mod into a curve position for gold and upgrades: mod 0 is x 0, mod 57.5 is
// 0.5, mod 115 is 1. Cards divide by m_CardsEndMod instead.
constexpr f32 kCampaignMods = 115.0f;

// Rounds down to a whole count and clamps to the range of u32, because converting a float outside
// that range is undefined in C++. 2.9 gives 2.
u32 Truncate(f32 v) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(v > 0.0f)) return 0;
    // 4294967040 is the largest float below 2^32, so this value and anything above it, infinity
    // included, becomes UINT32_MAX.
    return v >= 4294967040.0f ? UINT32_MAX : u32(v);
}

Kry::PointCurve Curve(std::initializer_list<Vek::Point2D<f32>> points) { return Kry::PointCurve(points); }

// One property per entry of a four-entry member array.
template <auto Member, size_t... I>
void AddArrayProperties(Vek::CppClass* c, const char* const (&names)[4], std::index_sequence<I...>) {
    using T = std::remove_cvref_t<decltype((std::declval<KryvaneGame&>().*Member)[0])>;
    (c->AddValueProperty(new Vek::GetSetMemberProp<KryvaneGame, T>(
         names[I], [](KryvaneGame* g) { return (g->*Member)[I]; },
         [](KryvaneGame* g, const T& v) {
             (g->*Member)[I] = v;
             // The setter accepts whatever value it is given; ranges are not checked here.
             return true;
         },
         false, nullptr)),
     ...);
}

// Supplies the indices 0 to 3, so that the fold expression above registers one property per array
// entry, in the order of the names. Member and the index are template arguments, which leaves the
// lambdas without captures.
template <auto Member>
void AddArrayProperties(Vek::CppClass* c, const char* const (&names)[4]) {
    AddArrayProperties<Member>(c, names, std::make_index_sequence<4>());
}

}  // namespace

// One routine both reads and writes, so the order of the calls is the file layout. A field added
// or moved here changes that layout and needs a new version number with its own branch for older
// files.
bool KryvaneGame::Serialize(Vek::ObjectSerializator* ser) {
    // Saving writes 2. When loading, the byte from the file replaces it and steers the branch
    // further down.
    u8 version = 2;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    if (ser->IsLoading() && version != 1 && version != 2)
        return Vek::LogFailure(Vek::kLogError, "KryvaneGame::Serialize -> Unknown balancer version %u", version);
    // The base class part lies between the version byte and the curves, so this call has to keep
    // its place.
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    // The curves are stored in this order: gold, cards, upgrades, boss. The first one that fails
    // ends the whole routine.
    for (Kry::PointCurve* curve : {&m_GoldCurve, &m_CardsCurve, &m_UpgradeCurve, &m_BossCurve})
        if (!Kry::SerializePointCurve(*curve, ser)) return false;
    // The || chain stops at the first short count. Values read before that point stay in the
    // members, as nothing is rolled back.
    if (ser->Serialize32(&m_GoldMax, 1) != 1 || ser->Serialize32(m_GoldPerModFP, 4) != 4 ||
        ser->Serialize32(&m_CardsEndMod, 1) != 1 || ser->Serialize32(&m_UpgradeCardsAtEndMod, 1) != 1)
        return false;
    // Version 1 files do not hold these five numbers, so reading them there would consume the boss
    // points that come next.
    if (version >= 2) {
        if (ser->Serialize32(&m_FPUpgradeCardsPerMod, 1) != 1 || ser->Serialize32(m_FPExpPerMod, 4) != 4) return false;
    } else {
        // For a version 1 file this replaces the value read just above with a fixed 64, and the
        // fields that version lacks are zeroed.
        m_UpgradeCardsAtEndMod = 64;
        m_FPUpgradeCardsPerMod = 0.0f;
        std::fill(std::begin(m_FPExpPerMod), std::end(m_FPExpPerMod), 0.0f);
    }
    return ser->Serialize32(m_BossPointsPerModFP, 4) == 4 && ser->Serialize32(&m_BossMax, 1) == 1;
}

// Writes the game root with everything below it. A set flag is refused just like a null file;
// Export passes false.
bool KryvaneGame::ExportBalancer(bool flag, Vek::File* file) {
    if (!file || flag) return false;
    Vek::BasicSerializator ser(file, false);
    return ser.SaveHierarchy(this);
}

// Counterpart of ExportBalancer. The caller keeps ownership of the file and releases it
// afterwards.
bool KryvaneGame::ImportBalancer(bool flag, Vek::File* file) {
    if (!file || flag) return false;
    // The three groups are emptied before anything is read, so their earlier entries are gone even
    // when the load then fails. A group that GetGroup does not find is skipped.
    for (u32 group : {kKryGroupBalanceTilesets, kKryGroupPopulatorPresets, kKryGroupDaredevils})
        if (Vek::IDynGroup* g = GetGroup(group)) g->Clear(this, VekGroup(group));
    Vek::BasicSerializator ser(file, false);
    if (!ser.LoadHierarchy(this, false, false))
        return Vek::LogFailure(Vek::kLogError, "KryvaneGame::ImportBalancer(%s) -> The balancer could not be loaded",
                               file->GetName().c_str());
    return true;
}

// Reports false, the one value that ExportBalancer and ImportBalancer accept.
bool KryvaneGame::GetExportFlag(bool& flag) {
    flag = false;
    return true;
}

// Format 0 is the only format: these four functions describe it, and Export and Import reject any
// other number.
VekString KryvaneGame::GetExportCaption(u32 format) { return format == 0 ? "Kry balanser definition" : VekString(); }
VekString KryvaneGame::GetExportExtension(u32 format) { return format == 0 ? ".kry" : VekString(); }
VekString KryvaneGame::GetImportCaption(u32 format) { return format == 0 ? "Kry balanser definition" : VekString(); }
VekString KryvaneGame::GetImportExtension(u32 format) { return format == 0 ? ".kry" : VekString(); }

// Writes through a replacing file: Commit runs only after the whole balancer was written, and a
// failure of either step leads to Discard.
bool KryvaneGame::Export(u32 format, const VekString& path) {
    if (format != 0) return false;
    Vek::RefPtr<Vek::ReplacingFile> file(Vek::ReplacingFile::Create(path, "KryvaneGame::Export"));
    if (!file->IsOpen()) return false;
    if (ExportBalancer(false, file.Get()) && file->Commit()) return true;
    file->Discard();
    return Vek::LogFailure(Vek::kLogError, "KryvaneGame::Export(%s) -> Failed, the file was left as it was",
                           path.c_str());
}

bool KryvaneGame::Import(u32 format, const VekString& path) {
    if (format != 0) return false;
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) return false;
    const bool ok = ImportBalancer(false, file);
    // Released on success and failure alike, since ImportBalancer does not do it.
    file->Release();
    return ok;
}

// Neither a missing file nor a failed import is reported to the caller; the defaults are filled in
// afterwards in every case.
void KryvaneGame::LoadBalancerFile(const VekString& path) {
    if (Vek::File* file = Vek::Root::Get()->OpenFile(path, true)) {
        ImportBalancer(false, file);
        file->Release();
    }
    FillBalancerDefaults();
}

// An empty curve marks a block that was not loaded. Each curve guards the numbers that belong to
// it, so a loaded block keeps its own values and calling this twice changes nothing more.
void KryvaneGame::FillBalancerDefaults() {
    if (m_GoldCurve.empty()) {
        // With these points and the maximum of 100000, GetGoldForMod gives 50000 at mod 57.5 and
        // 100000 at mod 115.
        m_GoldCurve = Curve({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
        m_GoldMax = 100000;
        const u32 perMod[4] = {1000, 1500, 3000, 4000};
        std::copy(std::begin(perMod), std::end(perMod), m_GoldPerModFP);
    }
    if (m_CardsCurve.empty()) {
        m_CardsCurve = Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        // The card curve ends at mod 120 rather than 115, so at mod 115 x is only about 0.96.
        m_CardsEndMod = 120.0f;
    }
    if (m_UpgradeCurve.empty()) {
        m_UpgradeCurve = Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        // This 60 applies when no upgrade curve was loaded; the 64 in Serialize applies to a
        // version 1 file.
        m_UpgradeCardsAtEndMod = 60;
        m_FPUpgradeCardsPerMod = 0.0f;
    }
    if (m_BossCurve.empty()) {
        m_BossCurve = Curve({{0.0f, 0.2f}, {1.0f, 0.2f}});
        const f32 perMod[4] = {10.0f, 15.0f, 20.0f, 25.0f};
        std::copy(std::begin(perMod), std::end(perMod), m_BossPointsPerModFP);
        m_BossMax = 100.0f;
    }
}

// A curve needs two points to span a range; with fewer the answer is 0. The mod is not capped
// here, so above 115 x passes 1 and the result depends on how EvaluatePointCurve treats that.
u32 KryvaneGame::GetGoldForMod(f32 mod) {
    if (m_GoldCurve.size() < 2) return 0;
    return Truncate(f32(m_GoldMax) * Kry::EvaluatePointCurve(m_GoldCurve, mod / kCampaignMods));
}

// The curve gives a share of the current character's cards. With the default curve and 40 cards,
// mod 120 gives 40; without a current character the count, and so the result, is 0.
u32 KryvaneGame::GetCardsForMod(f32 mod) {
    if (m_CardsCurve.size() < 2) return 0;
    return Truncate(Kry::EvaluatePointCurve(m_CardsCurve, mod / m_CardsEndMod) * f32(GetCurrentCardCount()));
}

// Mods above 115 count as 115, so mod 230 gives the same number as mod 115, which is 60 with the
// defaults.
u32 KryvaneGame::GetUpgradesForMod(f32 mod) {
    const f32 x = std::min(mod, kCampaignMods) / kCampaignMods;
    return Truncate(f32(m_UpgradeCardsAtEndMod) * Kry::EvaluatePointCurve(m_UpgradeCurve, x));
}

// Starting gold is not a field of its own: it is the height of the gold curve's first point times
// m_GoldMax. It therefore moves when m_GoldMax is edited.
u32 KryvaneGame::GetStartingGold() {
    if (m_GoldCurve.empty()) return 0;
    return Truncate(f32(m_GoldMax) * m_GoldCurve.front().m_Y);
}

// Inverse of GetStartingGold: 5000 with a maximum of 100000 stores 0.05 in the first point. This
// also changes what GetGoldForMod gives for low mods. Without a curve there is no point to set,
// and a maximum of 0 cannot be divided by.
bool KryvaneGame::SetStartingGold(u32 gold) {
    if (m_GoldCurve.empty() || m_GoldMax == 0) return false;
    m_GoldCurve.front().m_Y = f32(gold) / f32(m_GoldMax);
    return true;
}

namespace {

// Bit is a mask, not a position: 1 and 2 are the two lowest bits of m_ProgressFlags.
template <u8 Bit>
bool ProgressBit(KryvaneGame* g) {
    return (g->m_ProgressFlags & Bit) != 0;
}

template <u8 Bit>
bool SetProgressBit(KryvaneGame* g, const bool& on) {
    // The operators widen to int, hence the cast back to u8. The other bits are kept.
    g->m_ProgressFlags = u8(on ? g->m_ProgressFlags | Bit : g->m_ProgressFlags & ~Bit);
    return true;
}

}  // namespace

s32 KryvaneGame::ResetTutorials() {
    m_SeenTutorials.reset();
    return 0;
}

void KryvaneGame::RegisterProperties(Vek::CppClass* c) {
    using G = KryvaneGame;
    // Read-only, as it has no setter. The hook may be unset, and the property then shows 0.
    c->AddValueProperty(new Vek::GetSetMemberProp<G, u32>(
        "Stored Monster Types", [](G*) { return s_StoredMonsterTypesHook ? s_StoredMonsterTypesHook() : 0u; }, nullptr,
        true, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_ReviewWindowStatus>("Review Window Status"));
    c->AddGroupProperty(new Vek::GroupProperty("Characters", 0, kKryGroupCharacters, KryCharacter::StaticGetClass()));
    c->AddValueProperty(new Vek::GetSetPointerProp<G, KryCharacter>(
        "Cur. Character", [](G* g) { return g->m_CurrentCharacter; }, nullptr, true, KryCharacter::StaticGetClass()));
    // The member classes of the daredevils and the populator presets live
    // in libraries that register after this one; their groups name them.
    c->AddGroupProperty(new Vek::GroupProperty("Daredevils", 0, kKryGroupDaredevils, nullptr));
    // The flag is static, so the lambdas ignore the object and a change holds for the whole
    // program. PrepareStart, OnLoaderComplete and UsesDirectLevelStart read it.
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>(
        "Skip to Dungeon", [](G*) { return s_SkipToDungeon; },
        [](G*, const bool& on) {
            s_SkipToDungeon = on;
            return true;
        },
        false, nullptr));
    c->AddGroupProperty(
        new Vek::GroupProperty("Tilesets", 0, kKryGroupBalanceTilesets, KryBalansTileset::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Populator Presets", 0, kKryGroupPopulatorPresets, nullptr));
    RegisterBalancerProperties(c);
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>("Char. unlocked message seen", &ProgressBit<1>,
                                                           &SetProgressBit<1>, false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>("Char. unlocked anim. seen", &ProgressBit<2>,
                                                           &SetProgressBit<2>, false, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_LastSeenScopeSize>("Char. last seen scope size"));
    // The member is a number shown as a bool: any non-zero value reads as true, and writing stores
    // exactly 1 or 0.
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>(
        "Dungeon visited", [](G* g) { return g->m_DungeonVisited != 0; },
        [](G* g, const bool& on) {
            g->m_DungeonVisited = on ? 1 : 0;
            return true;
        },
        false, nullptr));
    c->AddFunctionProperty(new Vek::FunctionProperty<G>(">> Reset Tutorials", &G::ResetTutorials));
}

void KryvaneGame::RegisterBalancerProperties(Vek::CppClass* c) {
    using G = KryvaneGame;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_GoldMax>("Balanser\\Gold Scale & Max"));
    // Goes through the getter and setter because the value lives in the gold curve; an edit is
    // refused while there is no curve or m_GoldMax is 0.
    c->AddValueProperty(Vek::MakeGetSetProp<&G::GetStartingGold, &G::SetStartingGold>("Balanser\\Starting Gold"));
    static const char* const kGoldPerMod[4] = {"Balanser\\FP0 - Gold per Mod", "Balanser\\FP1 - Gold per Mod",
                                               "Balanser\\FP2 - Gold per Mod", "Balanser\\FP3 - Gold per Mod"};
    static const char* const kBossPoints[4] = {"Balanser\\FP0 - Boss Points p Mod", "Balanser\\FP1 - Boss Points p Mod",
                                               "Balanser\\FP2 - Boss Points p Mod",
                                               "Balanser\\FP3 - Boss Points p Mod"};
    static const char* const kExpPerMod[4] = {"Balanser\\FP0 - Exp p Mod", "Balanser\\FP1 - Exp p Mod",
                                              "Balanser\\FP2 - Exp p Mod", "Balanser\\FP3 - Exp p Mod"};
    AddArrayProperties<&G::m_GoldPerModFP>(c, kGoldPerMod);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_BossMax>("Balanser\\Boss Scale & Max"));
    AddArrayProperties<&G::m_BossPointsPerModFP>(c, kBossPoints);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_CardsEndMod>("Balanser\\Cards End Mod"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_UpgradeCardsAtEndMod>("Balanser\\Upgrade Cards At End Mod"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_FPUpgradeCardsPerMod>("Balanser\\FP - Upgrade Cards p Mod"));
    AddArrayProperties<&G::m_FPExpPerMod>(c, kExpPerMod);
}
