/*
 * Stages the hero's death as a full-screen scene: it prices the death, animates the laugh, title
 * and banner, and hands the player on to what follows. The constructor takes a snapshot of the
 * character and the open game, and drawing works from those members. Update moves two clocks, one
 * of which starts below zero, so picture, laugh and input stay off until it reaches zero. LeadOn
 * puts a transition or the quest death frame in place, and the destructor settles the character's
 * slot afterwards. The comparison of m_Gold with m_Toll picks the message, the way on and the
 * erasure, so these places have to keep the same test.
 */
#include "game/hud/kry_death_screen.h"

#include "engine/core/files/text_utils.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGuiDeathScreen, "KryGuiDeathScreen",
                    Vek::ClassSpec<KryGuiDeathScreen>().ByName().Base<Vek::AppObject>())

namespace {

// Carries no alpha: callers add it with WithAlpha or by setting the top byte.
constexpr u32 kTextRgb = 0xFDE37F;

// The laugh envelopes: time in seconds, intensity.
const f32 kLaugh1[][2] = {{0.41f, 0},    {0.5f, 0.5f},  {0.6f, 0.05f},  {0.7f, 0.55f},  {0.8f, 0.1f},   {0.93f, 0.6f},
                          {1.01f, 0.12f}, {1.11f, 0.6f}, {1.21f, 0.2f},  {1.31f, 0.6f},  {1.4f, 0.1f},   {1.51f, 0.5f},
                          {1.62f, 0.1f},  {1.72f, 0.6f}, {1.84f, 0.2f},  {1.92f, 0.7f},  {2.02f, 0.25f}, {2.15f, 0.6f},
                          {2.24f, 0.12f}, {2.35f, 0.6f}, {2.43f, 0.16f}, {2.55f, 0.6f},  {2.66f, 0.2f},  {2.76f, 0.5f},
                          {2.89f, 0.1f},  {3.17f, 0.5f}, {3.9f, 0.1f},   {4.5f, 0}};
// Times must rise within a table, because GetLaughIntensity stops its search at the first point
// later than the asked time. A table may hold 64 points at most, the size of m_Envelope; the copy
// in the constructor drops what lies beyond.
const f32 kLaugh2[][2] = {{0.47f, 0},    {0.7f, 0.9f},  {0.89f, 0.1f},  {1.05f, 0.95f}, {1.16f, 0.2f},  {1.3f, 0.95f},
                          {1.43f, 0.16f}, {1.59f, 0.85f}, {1.7f, 0.21f}, {1.81f, 0.9f},  {1.97f, 0.18f}, {2.1f, 0.8f},
                          {2.24f, 0.16f}, {2.36f, 0.8f}, {2.5f, 0.16f},  {2.63f, 0.85f}, {2.73f, 0.2f},  {2.85f, 0.7f},
                          {3.0f, 0.12f},  {3.1f, 0.66f}, {3.26f, 0.1f},  {3.38f, 0.7f},  {3.5f, 0.12f},  {3.62f, 0.7f},
                          {3.76f, 0.14f}, {3.88f, 0.6f}, {4.01f, 0.1f},  {4.11f, 0.6f},  {4.24f, 0.1f},  {4.35f, 0.75f},
                          {4.48f, 0.16f}, {4.59f, 0.77f}, {5.27f, 0.77f}, {5.47f, 0.1f}, {6.23f, 0}};
const f32 kLaugh3[][2] = {{0.33f, 0},    {0.63f, 0.9f},  {0.94f, 0.1f},  {1.15f, 0.99f}, {1.45f, 0.3f},  {1.58f, 0.9f},
                          {1.8f, 0.2f},   {1.99f, 0.88f}, {2.12f, 0.25f}, {2.29f, 0.88f}, {2.43f, 0.3f},  {2.58f, 0.85f},
                          {2.71f, 0.2f},  {2.86f, 0.8f},  {3.01f, 0.14f}, {3.14f, 0.75f}, {3.28f, 0.16f}, {3.81f, 0.99f},
                          {3.96f, 0.4f},  {4.1f, 0.9f},   {4.21f, 0.25f}, {4.31f, 0.75f}, {4.41f, 0.14f}, {4.52f, 0.77f},
                          {4.63f, 0.12f}, {4.7f, 0.6f},   {4.8f, 0.12f},  {4.9f, 0.65f},  {4.99f, 0.14f}, {5.1f, 0.65f},
                          {5.19f, 0.14f}, {5.28f, 0.6f},  {5.41f, 0.1f},  {6.0f, 0.85f},  {6.51f, 0.9f},  {7.0f, 0.1f},
                          {7.37f, 0}};

// Indexed by m_Mode, capped at 2, so the order has to follow the mode numbers.
const char* kModeKeys[3] = {"wnd_diff_casual", "wnd_diff_normal", "wnd_diff_insane"};

// Turns a level into the rank number of the class title key. Each bound belongs to the higher
// rank: level 9 gives 0, 10 gives 1, 34 gives 2 and 35 gives 3.
u32 Rank(u32 level) { return level < 10 ? 0 : level < 20 ? 1 : level < 35 ? 2 : 3; }

}  // namespace

// Without a character the members fall back to mode 1, no gold and no toll, which makes the death
// payable and leaves the rest of the screen working.
KryGuiDeathScreen::KryGuiDeathScreen(const VekString& name, const VekString& killer, bool questDeath)
    : Vek::AppObject(name), m_Killer(killer), m_QuestDeath(questDeath) {
    // Group 20 needs a count of 21, since groups are numbered from 0. The group's storage is the
    // member m_Widgets, which matters again in the destructor.
    SetGroupCount(21);
    SetGroup(20, &m_Widgets);
    if (auto death = KryGetGameHooks().m_PeripheralDeath) death();
    if (KryGUILayer* layer = KryGUILayer::Get()) layer->CloseFrames(false);
    KryCharacter* ch = Character();
    const KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    m_Mode = ch ? ch->m_Difficulty : 1;
    m_GameDifficulty = game ? game->m_FreeplayLevel : 0;
    m_Deaths = ch ? ch->m_Deaths : 0;
    m_Unrecovered = ch ? ch->m_DeathsSinceTombstone : 0;
    // The price of the death.
    m_Gold = ch ? s32(std::min<u32>(ch->m_Gold, 0x7FFFFFFF)) : 0;
    // The death is not counted yet: the toll is that of the count with it.
    if (!questDeath && m_Mode == 2) m_Toll = s32(std::min(std::ldexp(1000.0, s32(m_Deaths) + 1), 2147483647.0));
    // The toll exists just for an ordinary death in mode 2 and doubles with each death: 1000 times
    // two to the power of m_Deaths + 1. A first death (m_Deaths 0) costs 2000, a fourth 16000.
    // From m_Deaths 21 on the product would pass the s32 range, so it stays at 2147483647. The
    // loss starts as the toll, or as the whole purse when that is smaller.
    m_GoldLost = std::min(m_Gold, m_Toll);
    const u32 d = m_GameDifficulty;
    // The percentage applies to what the toll leaves, not to the whole purse. With 10000 gold, a
    // toll of 2000 and a row value of 10, the extra loss is 800 and m_GoldLost becomes 2800. Rows
    // are numbered from 0, hence d - 1, and difficulty 0 has no such loss.
    if (d > 0 && m_Toll < m_Gold) {
        char row[32];
        std::snprintf(row, sizeof(row), "diff_%u_gold_loss", d - 1);
        const f32 p = f32(KryGameData::GlobalInt(row));
        m_GoldLost += s32(f32(m_Gold - m_Toll) * (p / 100.0f));
    }
    // Difficulties 0 to 2 cost no cards, 3 costs one, and 4 or more cost five.
    m_CardsLost = d < 3 ? 0 : d == 3 ? 1 : 5;
    // A hero can't lose more cards than there are occupied slots: with 2 slots filled, difficulty
    // 4 takes 2 instead of 5.
    if (ch) m_CardsLost = std::min<s32>(m_CardsLost, ch->m_OccupiedSlots);
    // A tombstone amount is worked out only when the toll can be paid and the death is no quest
    // death; otherwise it stays 0 and Render leaves its line out. The count includes this death,
    // and the cap at 0xFFFF keeps the cast to u16 from wrapping to a small number.
    if (ch && !questDeath && m_Gold >= m_Toll)
        m_TombstoneGold = ch->GoldLeftByDeath(u16(std::min<u32>(m_Deaths + 1, 0xFFFF)));
    // The share button.
    Vek::RefPtr<Vek::GUIButton> share(new Vek::GUIButton("share_btn", 0, 0, 0, 1, 1, true, true, 240, 50));
    share->SetLabel(VekString("dung_death_share"));
    InsertObject(share.Get(), 20, 1);
    // A weak pointer does not keep the button alive once share goes out of scope, so Update and
    // Render test it before use.
    m_ShareButton.Reset(share.Get());
    // The texts.
    const u32 level = ch ? ch->m_Level : 1;
    // The slots are: 0 name, 1 level, 2 class title, 3 killer, 4 place, 5 reached mod, 6 adverb.
    // Slot 1 must be filled before slot 2, which has the level formatted into it.
    m_ShareTexts[0] = ch ? ch->GetName() : VekString();
    m_ShareTexts[1] = Decimal(level);
    char key[48];
    std::snprintf(key, sizeof(key), "class_%u_lev_rank_%u", ch ? u32(ch->m_Class) : 0u, Rank(level));
    m_ShareTexts[2] = Format(key, m_ShareTexts[1]);
    // The killer may come as a string key or as a finished name; a name without an entry in the
    // string table is used as it is.
    m_ShareTexts[3] = Vek::Root::Get()->HasString(killer) ? Text(killer.c_str()) : killer;
    const u8 type = game ? game->m_TilesetByte : 0;
    // The high four bits of the byte choose the key and the low four are a signed index. Shifting
    // them to the top and back as s8 spreads the sign: 0x03 gives 3, 0x0F gives -1, and 0x12 gives
    // the key cc_quest_2_title.
    const s32 index = s32(s8(u8(type << 4)) >> 4);
    std::snprintf(key, sizeof(key), (type >> 4) == 0 ? "cc_flexi_ts_%d" : "cc_quest_%d_title", index);
    m_ShareTexts[4] = Text(key);
    // Shown in tenths and cut, not rounded: a reached mod of 3.27 becomes 32.
    m_ShareTexts[5] = Decimal(s64(std::trunc(ch ? ch->GetReachedMod() * 10 : 0)));
    // The text table itself says how many adverbs there are. A text that is no number reads as 0,
    // and any count below 2 leaves the choice at adverb 0, which also keeps the modulo below away
    // from zero.
    s32 adverbs = std::atoi(Text("dung_death_adverb_count").c_str()), adverb = 0;
    if (adverbs >= 2) {
        // A local generator seeded from the hero's name gives the same hero the same adverb on
        // each death while the count stays the same.
        Vek::RandomEngine own;
        own.Seed(Vek::HashString(m_ShareTexts[0]));
        adverb = s32(own.Next() % u32(adverbs));
    }
    std::snprintf(key, sizeof(key), "dung_death_adverb_%d", adverb);
    m_ShareTexts[6] = Text(key);
    // The argument order is the one dung_death_info_fmt relies on: name, class title, place,
    // reached mod, adverb, killer. The bare level is not passed, as the class title was formatted
    // with it.
    m_Info = Vek::FormatText(Text("dung_death_info_fmt"), 6, m_ShareTexts[0], m_ShareTexts[2], m_ShareTexts[4],
                             m_ShareTexts[5], m_ShareTexts[6], m_ShareTexts[3]);
    // The laugh.
    const u32 n = std::clamp<u32>(m_Unrecovered, 1, 3);
    // One number from 1 to 3 picks both the sound and its envelope, so that the title shakes in
    // time with the laugh heard. Zero unrecovered deaths count as 1, and 7 count as 3.
    std::snprintf(key, sizeof(key), "sound_kry\\boss\\archdemon_laugh_%u.ogg", n);
    m_LaughPath = key;
    const f32 (*points)[2] = n == 1 ? kLaugh1 : n == 2 ? kLaugh2 : kLaugh3;
    const size_t count = n == 1 ? std::size(kLaugh1) : n == 2 ? std::size(kLaugh2) : std::size(kLaugh3);
    // Slots after the last copied point keep their default time of -1, which GetLaughIntensity
    // takes as the end of the envelope.
    for (size_t i = 0; i < count && i < 64; ++i) m_Envelope[i] = {points[i][0], points[i][1]};
    m_DungeonTexture = LoadTexture("textures\\dungeon.tex");
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> the hero died (toll %d, gold lost %d, cards lost %d)",
                          m_Toll, m_GoldLost, m_CardsLost);
}

// The slot is erased here and not in LeadOn, so the character stays readable for as long as this
// screen lives. The scores go up first, while the slot still holds the character.
KryGuiDeathScreen::~KryGuiDeathScreen() {
    KryCharacter* ch = Character();
    KryvaneGame* game = Game();
    if (ch && game) game->UploadLeaderboardScores(ch, true);
    if (ch && game && m_Gold < m_Toll) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> the hero could not pay: its slot is erased");
        game->ClearCharacterSlot(ch->m_SlotNumber);
    } else if (ch) {
        // LeadOn and Update read this flag to work out the value they hand to the transition, so
        // it may not be cleared before the screen is gone.
        ch->SetModeFlag(false);
    }
    // The release has to happen in this body: m_Widgets is a member and is already destroyed when
    // the base class destructor runs.
    ReleaseGroups(true);
}

// Finds the envelope points on both sides of t and blends between them with a quadratic ease in
// and out. In the first table t = 0.55 lies halfway between 0.5 at 0.5 s and 0.05 at 0.6 s, so the
// result is 0.275; at t = 0.525 only an eighth of the way is done, giving about 0.444.
f32 KryGuiDeathScreen::GetLaughIntensity(f32 t) const {
    f32 ta = 0, ia = 0;
    s32 last = -1;
    // While t is before the first point, last stays -1 and the blend starts from time 0 and
    // intensity 0.
    for (s32 i = 0; i < 64 && m_Envelope[i].m_Time >= 0 && m_Envelope[i].m_Time <= t; ++i) last = i;
    if (last >= 0) ta = m_Envelope[last].m_Time, ia = m_Envelope[last].m_Intensity;
    const s32 next = std::min(last + 1, 63);
    const f32 tb = m_Envelope[next].m_Time, ib = m_Envelope[next].m_Intensity;
    // Past the last point there is nothing to blend to and its intensity holds, which is 0 in the
    // three tables.
    if (tb < 0) return ia;
    // Equal times would divide by zero. That happens at the end of a full envelope, where next is
    // held at 63 and so equals last.
    const f32 u = (tb >= 0 && ta >= 0 && tb != ta) ? (t - ta) / (tb - ta) : 0;
    const f32 s = 2 * u;
    if (s < 1) return ia + (ib - ia) * s * s / 2;
    return ia + (ib - ia) * (-0.5f) * ((s - 1) * (s - 3) - 1);
}

// Plays the laugh over and over with a pause of half a second and derives m_Shake from it. The
// timer starts at 999999, so the first call with audio available starts a laugh at once. When no
// stream comes back the timer keeps its high value and the next call tries again.
void KryGuiDeathScreen::UpdateLaughter(VekTime dt) {
    if (m_LaughTimer > m_LaughLength + 0.5f && AudioAvailable()) {
        if (Vek::SoundStream* s = Vek::SoundManager::Get()->GetStream(m_LaughPath, nullptr, true, true)) {
            m_LaughStream.Reset(s);
            m_LaughTimer = 0;
            // The floor of one second keeps a stream that reports no duration from being restarted
            // in quick succession.
            m_LaughLength = std::max(1.0f, f32(s->GetDuration()));
            if (LumApp* app = LumApp::Get())
                app->InsertObject(Vek::RefPtr<Vek::AppObject>(new LaughterObj(s)).Get(), VEK_GROUP_DEFAULT, 0);
            s->Play(false, 0, false);
            // Gives back the reference that came with GetStream. It stands last because the lines
            // above still use s, and m_LaughStream is weak and would not hold it.
            s->Release();
        }
    }
    m_LaughTimer += dt;
    if (m_LaughStream.Get()) {
        // The envelope lies between 0 and 1, so this factor is the largest shift in screen units.
        // With two unrecovered deaths the peak of 0.95 moves the title by 19.
        const f32 amp = m_Unrecovered == 3 ? 25.0f : m_Unrecovered == 2 ? 20.0f : 15.0f;
        m_Shake = GetLaughIntensity(m_LaughTimer) * amp;
    } else {
        // Without a living stream the title still moves: smooth noise over the screen's clock
        // stands in for the envelope and, unlike it, can go below zero.
        const f32 T = m_ScreenTimer;
        m_Shake = Vek::PerlinNoise3D(0.1f * T, 0.5f * T, 5 * T) * 20;
    }
}

// The unpaid case can't hide a quest death: the toll stays 0 for those and m_Gold is not negative,
// so the first test fails for them.
const char* KryGuiDeathScreen::MessageKey() const {
    if (m_Gold < m_Toll) return "dung_death_you_dead_daredevil";
    if (m_QuestDeath) return "dung_death_you_dead_qm";
    // Until the town is playable the run goes on at the level's way in.
    return KryGetGameHooks().m_StartScreensReady ? "dung_death_you_dead" : "dung_death_you_dead_rise";
}

// Chooses the way on from the same facts as MessageKey: the hall of fame when the toll can't be
// paid, the town after an ordinary death, the quest death frame after a quest death. Without an
// app it returns before m_LedOn is set, so a later key press can try again.
void KryGuiDeathScreen::LeadOn() {
    KryCharacter* ch = Character();
    LumApp* app = LumApp::Get();
    if (!app) return;
    if (m_Gold < m_Toll) {
        Vek::RefPtr<KryPermaDeathSelectTransition> t(new KryPermaDeathSelectTransition());
        t->m_HallOfFameTab = 2;
        app->InsertObject(t.Get(), VEK_GROUP_DEFAULT, 0);
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> to the hall of fame");
    } else {
        // The transition gets -1 when there is no character or its mode flag is not set, otherwise
        // 1 in mode 2 and 0 in the other modes.
        const s32 code = !(ch && ch->m_ModeFlag) ? -1 : (m_Mode == 2 ? 1 : 0);
        if (!m_QuestDeath) {
            Vek::RefPtr<KryDeathTownTransition> t(new KryDeathTownTransition());
            t->m_DaredevilLost = code;
            app->InsertObject(t.Get(), VEK_GROUP_DEFAULT, 0);
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> back to the town");
        } else if (!m_QuestFrameOpened) {
            m_QuestFrameOpened = true;
            if (!OpenQuestDeathFrame(code, s32(std::trunc(ch ? ch->GetModAtCurrentLevel() * 10 : 0)))) {
                Vek::Root::Get()->Log(Vek::kLogError,
                                      "KryGuiDeathScreen -> no quest death frame: back to the town instead");
                // Set before the town transition is requested, since Update would otherwise see an
                // opened quest frame that is gone and send the hero to town a second time.
                m_TownAfterQuest = true;
                ToTownAfterQuest(code);
            }
        }
    }
    // GetIfExists is asked first so that a missing sound manager is not created just to fade a
    // sound.
    if (Vek::SoundStream* s = m_LaughStream.Get(); s && s->IsPlaying() && Vek::SoundManager::GetIfExists())
        Vek::SoundManager::Get()->FadeStream(s, s->GetVolume(), 0, 2);
    // Stops Update from taking further keys or share presses while the transition or frame does
    // its work.
    m_LedOn = true;
}

// The frame is made through its registered class name and its values are set as named properties,
// so this file needs no header of it. A property the class lacks is skipped; a missing layer,
// class or object gives false, and LeadOn then goes to town.
bool KryGuiDeathScreen::OpenQuestDeathFrame(s32 daredevilLost, s32 modReached) {
    KryGUILayer* layer = KryGUILayer::Get();
    Vek::Class* cls = LumFindClass("KryQuestDeathFrame");
    Vek::RefPtr<Vek::AppObject> frame;
    if (layer && cls) frame = Vek::VekCast<Vek::AppObject>(cls->CreateObject(VekString("Death Frame")));
    if (!frame) return false;
    const std::pair<const char*, s32> values[2] = {{"Daredevil Lost", daredevilLost}, {"Mod Reached", modReached}};
    for (const auto& [name, value] : values)
        if (Vek::ValueProperty* p = frame->GetClass()->FindValueProperty(VekString(name)))
            p->SetValueString(frame.Get(), Decimal(value));
    // At the front: updated before this screen takes the input, drawn over it.
    layer->InsertObject(frame.Get(), KryGUILayer::kGroupObjects, 0);
    // Held weakly on purpose: the pointer turning null is how Update learns that the frame has
    // closed.
    m_QuestFrame.Reset(frame.Get());
    return true;
}

// The character's state is put in order before the transition is inserted: the first game becomes
// current and the current level is cleared. A character without games skips the first step, as
// front() on an empty list is undefined.
void KryGuiDeathScreen::ToTownAfterQuest(s32 daredevilLost) {
    KryCharacter* ch = Character();
    if (ch) {
        const std::vector<KryFlexiGame*> games = ch->GetGames();
        if (!games.empty()) games.front()->SetAsCurrent();
        ch->SetCurrentLevel(nullptr);
        ch->m_LevelState = 1;
    }
    if (LumApp* app = LumApp::Get()) {
        Vek::RefPtr<KryDeathTownTransition> t(new KryDeathTownTransition());
        t->m_DaredevilLost = daredevilLost;
        app->InsertObject(t.Get(), VEK_GROUP_DEFAULT, 0);
    }
}

// m_Timer starts at -2.3, so nothing is drawn or heard for the first 2.3 seconds, and keys count
// only after one more second. m_ScreenTimer starts at 0 and just feeds the noise.
bool KryGuiDeathScreen::Update(VekTime dt) {
    // Keeps the object alive to the end of this call, even if something done below drops the last
    // other reference.
    Vek::RefPtr<KryGuiDeathScreen> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    m_Timer += dt;
    m_ScreenTimer += dt;
    if (m_Timer >= 0) {
        if (Vek::GUIButton* share = m_ShareButton.Get()) {
            // Set anew on each update, so the button stays at the lower left when the screen size
            // changes.
            share->SetPosition({40, ScreenH() - 90, 0});
            share->UpdateAt(dt, 0, 0, 0);
        }
        UpdateLaughter(dt);
        if (!KryDeathTownTransition::Get() && !KryPermaDeathSelectTransition::Get() && m_Timer > 1.0f && !m_LedOn) {
            const Vek::VekController* pad = in.m_ActiveController;
            if (pad && pad->IsButtonPressed(Vek::kPadY)) {
                // The pad's Y button raises the same notification as the share button. It is
                // tested before the any-key check, so Y shares the death instead of leading on.
                Vek::GUINotifyEvent event(1, nullptr);
                OnEvent(event);
            } else if (in.IsAnyKeyPressed()) {
                LeadOn();
            }
        }
    }
    // The quest death frame went without leading anywhere: the way on is the town.
    if (m_QuestFrameOpened && !m_QuestFrame.Get() && !m_TownAfterQuest && !KryDungDungTransition::Get() &&
        !KryDeathTownTransition::Get()) {
        m_TownAfterQuest = true;
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> the quest death frame led nowhere: to the town");
        const s32 code = !(Character() && Character()->m_ModeFlag) ? -1 : (m_Mode == 2 ? 1 : 0);
        ToTownAfterQuest(code);
    }
    // Comes after this screen has read its own input; blocking earlier would shut out its own keys
    // too. It runs during the opening wait as well, so presses made then don't reach the game
    // behind.
    in.BlockForFrame();
    return true;
}

bool KryGuiDeathScreen::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == 1) {
        // The share pages are services this build does not reach.
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryGuiDeathScreen -> share: %s", m_Info.c_str());
        return false;
    }
    return true;
}

// Draws a banner from two end pieces, a centre piece and tiled stretches between them, opening
// from the middle outwards as t0 goes from 0 to 1.
void KryGuiDeathScreen::DrawBanner(f32 l, f32 t, f32 r, f32 b, Vek::Color c, f32 t0) {
    Vek::Texture* g = m_GuiTexture.Get();
    if (!g) return;
    const f32 w = r - l, cx = (l + r) / 2, cy = (t + b) / 2;
    // This backing sprite takes no part in the opening: it is drawn at full width before t0 is
    // looked at.
    g->DrawSprite(cx, cy, 753, 0, w / 100, w / 100, 0, Vek::Color(0xFF401008u));
    auto sprite = [&](u32 n) { return g->GetSprite(n); };
    const Vek::SpriteEntry* e761 = sprite(761);
    const Vek::SpriteEntry* e763 = sprite(763);
    const Vek::SpriteEntry* e765 = sprite(765);
    if (!e761 || !e763 || !e765) return;
    // Positions refer to a sprite's hot spot, so the ends are moved inwards until their outer
    // edges meet l and r. A right piece 60 wide with its hot spot at 20 and r = 500 is placed at
    // 460 and covers 440 to 500.
    const f32 lx = l + f32(e761->m_HotX), rx = r - f32(e765->Width()) + f32(e765->m_HotX);
    const f32 midL = cx - f32(e763->m_HotX), midR = midL + f32(e763->Width());
    auto pieces = [&] {
        auto tiled = [&](u32 n, f32 x0, f32 x1) {
            const Vek::SpriteEntry* e = sprite(n);
            // A sprite of width 0 would keep the tiling loop from ever advancing, and a narrow
            // banner may leave no room between its pieces.
            if (!e || e->Width() == 0 || x1 <= x0) return;
            Vek::Graphics::SavedClip clip;
            Vek::ClipRect cur;
            const bool had = Vek::Graphics::GetClipRect(&cur);
            // The last tile usually reaches past x1, and the clip cuts it there. The huge vertical
            // bounds leave the height to the clip already in force.
            Vek::ClipRect rc = Vek::Graphics::IntersectClip({x0, -100000, x1, 100000}, had ? &cur : nullptr);
            Vek::Graphics::SetClipRect(&rc);
            for (f32 at = x0; at < x1; at += f32(e->Width())) g->DrawSprite(at + f32(e->m_HotX), cy, n, 0, 1, 1, 0, c);
        };
        tiled(762, lx, midL);
        tiled(764, midR, rx);
        // The solid pieces come after the tiles and cover their seams.
        g->DrawSprite(lx, cy, 761, 0, 1, 1, 0, c);
        g->DrawSprite(cx, cy, 763, 0, 1, 1, 0, c);
        g->DrawSprite(rx, cy, 765, 0, 1, 1, 0, c);
    };
    // An ease that overshoots: e is 0 at t0 = 0, about 1.09 at 0.5 and 1 at the end, so the banner
    // opens a little too wide and settles back.
    const f32 u = t0 - 1, e = u * u * (2.70158f * u + 1.70158f) + 1;
    if (t0 >= 1) {
        pieces();
        return;
    }
    if (t0 <= 0) return;
    // dx moves the finished banner so that its left end sits on the opening edge. With l = 460, cx
    // = 960, w = 1000 and e = 0.5, half is 250 and dx is 250. In the overshoot dx is negative and
    // the end moves outwards.
    const f32 half = w / 2 * e, dx = cx - half - l;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::SavedClip savedClip;
    Vek::ClipRect cur;
    const bool had = Vek::Graphics::GetClipRect(&cur);
    Vek::ClipRect left = Vek::Graphics::IntersectClip({cx - half, t, cx, b}, had ? &cur : nullptr);
    Vek::Graphics::SetClipRect(&left);
    Vek::Graphics::TranslateTransform(dx, 0);
    pieces();
    Vek::ClipRect right = Vek::Graphics::IntersectClip({cx, t, cx + half, b}, had ? &cur : nullptr);
    Vek::Graphics::SetClipRect(&right);
    // Takes back the shift of the left half and applies its mirror image, so the right end sits on
    // the right opening edge.
    Vek::Graphics::TranslateTransform(-2 * dx, 0);
    pieces();
    Vek::Graphics::SetTransform(saved);
}

bool KryGuiDeathScreen::Render(VekTime dt) {
    if (m_Timer < 0) return true;
    const f32 W = ScreenW(), H = ScreenH(), T = m_ScreenTimer;
    const f32 a = std::clamp(m_Timer, 0.0f, 1.0f);
    Vek::Texture* d = m_DungeonTexture.Get();
    // 1. The darkening.
    Vek::Graphics::SetBlendMode(4);
    // The darkening takes half a second: at m_Timer 0.25 k is 0.5 and the constant colour is a
    // grey of 127. From k = 1 on the default combine mode is enough.
    const f32 k = m_Timer < 0.5f ? 2 * m_Timer : 1.0f;
    if (k < 1) {
        Vek::Graphics::SetTextureCombineMode(2);
        const u32 grey = u32((1 - k) * 255);
        Vek::Graphics::SetTextureConstantColor(0xFF000000u | (grey << 16) | (grey << 8) | grey);
    }
    if (d) d->DrawSprite(W / 2, H / 2, 224, 0, W < 1920 ? 23.4f : 25.4f, 25.4f, 0, Vek::Color(0xFFFFFFFFu));
    // Sprites are batched, so they must go out before the blend and combine modes change;
    // otherwise they would be drawn with the later states.
    Vek::Graphics::FlushBatch();
    BlendAlpha();
    if (k < 1) Vek::Graphics::SetTextureCombineMode(1);
    const f32 y0 = (H - 200) * 0.3f;
    Vek::Font* font = DrawerFont(1);
    // 3. The title.
    if (d) {
        d->DrawSprite(W / 2, y0, 225, 0, 10, 10, 0, Vek::Color(0xFFFFFFFFu));
        // The two title sprites move against each other: this one by the full shake, the next by a
        // tenth of it in the opposite direction. The small time offsets in the noise keep their
        // rotations slightly out of step.
        d->DrawSprite(W / 2, y0 + m_Shake, 227,
                      0.1f * Vek::PerlinNoise3D((T + 0.05f) * 0.3f, (T + 0.1f) * -0.2f, (T + 0.05f) * 2), 1, 1, 0,
                      Vek::Color(0xFFFFFFFFu));
        d->DrawSprite(W / 2, y0 - 0.1f * m_Shake, 226, 0.1f * Vek::PerlinNoise3D(0.3f * T, -0.2f * T, 2 * T), 1, 1, 0,
                      Vek::Color(0xFFFFFFFFu));
    }
    u32 iconCount = 0;
    const Vek::SpriteInfo* icons = nullptr;
    InlineIcons(iconCount, icons);
    // 4. The info line.
    if (font)
        font->RenderTextInRect({0, y0 + 190, W, y0 + 290}, 0, Vek::kTextCenter | Vek::kTextWrap, m_Info.c_str(),
                               WithAlpha(kTextRgb, a), 1.0f, iconCount, icons);
    // 5. The share button.
    if (Vek::GUIButton* share = m_ShareButton.Get()) {
        Vek::Graphics::SetTextureCombineMode(3);
        // The button has no alpha of its own here, so the fade goes through the constant colour.
        // The flush afterwards draws it before the mode is put back.
        Vek::Graphics::SetTextureConstantColor((u32(a * 255) << 24) | 0xFFFFFF);
        share->RenderAt(dt, 0, 0, 0, nullptr);
        Vek::Graphics::FlushBatch();
        Vek::Graphics::SetTextureCombineMode(1);
    }
    // 6. The banner.
    const f32 by = H - 370;
    VekString messageKey(MessageKey());
    // The pad wording is used only where such a string exists; otherwise the plain message stays.
    if (PadActive() && Vek::Root::Get()->HasString(messageKey + "_pad")) messageKey += "_pad";
    const VekString message = Text(messageKey.c_str());
    // The banner is as wide as its message plus 200. Without a font 400 is assumed, which on a
    // screen 1920 wide gives a banner from 660 to 1260.
    const f32 tw = font ? font->GetTextRect(0, 0, message.c_str()).m_Right : 400;
    const f32 bl = W / 2 - (tw + 200) / 2, br = W / 2 + (tw + 200) / 2;
    const f32 t0 = std::min(m_Timer, 1.0f);
    DrawBanner(bl, by, br, by + 180, Vek::Color(0xFFFF2008u), t0);
    // The second pass lays a tint over the same shape in another blend mode. It must get the same
    // rectangle and t0, or the two would part while the banner opens.
    Vek::Graphics::SetBlendMode(2);
    DrawBanner(bl, by, br, by + 180, Vek::Color(0x64FFFF20u), t0);
    BlendAlpha();
    if (font)
        font->RenderTextInRect({bl, by, br, by + 180}, 0, Vek::kTextCenter | Vek::kTextCenterVertically,
                               message.c_str(), Vek::Color(0xFF000000u | kTextRgb), 1.0f, iconCount, icons);
    // 7. The price, and the gold left at the tombstone (above the price
    // lines when they are drawn).
    const f32 py = H - 126;
    if (!m_QuestDeath && m_Mode != 0 && font) {
        // False only when neither the difficulty nor the toll costs anything; the price lines are
        // then left out and the tombstone line moves down into their place.
        const bool priced = !(m_GameDifficulty == 0 && m_Toll == 0);
        if (m_TombstoneGold > 0) {
            const f32 ty = priced ? py - 45 : py;
            font->RenderTextInRectScale({0, ty, W, ty + 50}, 0, Vek::kTextCenter,
                                        Format("dung_death_you_gold_tombstone", Decimal(m_TombstoneGold)).c_str(), 1.2f,
                                        WithAlpha(kTextRgb, a));
        }
        if (m_Toll > m_Gold) {
            font->RenderTextInRectScale({0, py, W, py + 80}, 0, Vek::kTextCenter | Vek::kTextCenterVertically,
                                        Text("dung_death_cannot_resurrect").c_str(), 1.2f, WithAlpha(kTextRgb, a));
        } else if (priced) {
            char key2[32];
            // Difficulties 0 and 1 share the name key with 0, and 2 uses 1. The subtraction is
            // done in int, so 0 becomes -1 and max can lift it back.
            std::snprintf(key2, sizeof(key2), "dung_death_you_%u", u32(std::max<s32>(m_GameDifficulty - 1, 0)));
            const VekString line1 = Format("dung_death_you_toll", Text(kModeKeys[std::min<u8>(m_Mode, 2)]), Text(key2));
            // The wording with cards begins at difficulty 2, although cards are lost only from 3
            // on, so at 2 it reports 0 cards.
            const VekString line2 = m_GameDifficulty > 1
                                        ? Format("dung_death_you_toll_cards", Decimal(m_GoldLost), Decimal(m_CardsLost))
                                        : Format("dung_death_you_toll_gold", Decimal(m_GoldLost));
            font->RenderTextInRectScale({0, py, W, py + 50}, 0, Vek::kTextCenter, line1.c_str(), 1.2f,
                                        WithAlpha(kTextRgb, a));
            font->RenderTextInRectScale({0, py + 45, W, py + 145}, 0, Vek::kTextCenter, line2.c_str(), 1.2f,
                                        WithAlpha(kTextRgb, a));
        }
    }
    BlendAlpha();
    return true;
}
