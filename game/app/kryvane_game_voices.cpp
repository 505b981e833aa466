// The hero's spoken lines: sound ids to the class's voice files and
// subtitles, played as dialogue lines of the running level or as plain sounds.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"

#include <cstdio>

namespace {

// How a line's name gets its random part.
enum VariantKind : u8 {
    kFixed,
    kBit,         // the lowest bit of the next word: 0 or 1
    kBitPlusOne,  // that bit + 1: 1 or 2
    kBelow,       // the next word modulo (n + 1), in decimal
};

// A line's name is the class word, this suffix and the variant text joined. For hero class 1, id
// 25 with a draw of 2 becomes "rogue_happy_2". Rows that leave out the last two values get a fixed
// name.
struct DialogueLine {
    u32 m_Id;
    const char* m_Suffix;
    u8 m_Flag;
    f32 m_Fade;
    VariantKind m_Variant = kFixed;
    u32 m_Highest = 0;
};

// PlayClassSound searches this table before its switch, so a row added here with id 6, 24, 26 or
// 41 would hide the plain sound of that id. Ids 27, 28, 29 and 39 are in neither place and end in
// the warning.
const DialogueLine kDialogueLines[] = {
    {0, "_q0_intro", 1, 0.1f},
    {1, "_q0_find_key", 0, 0.1f},
    {2, "_q0_engage", 0, 0.1f},
    {3, "_q1_intro", 1, 0.1f},
    {4, "_q1_engage", 0, 0.1f},
    {5, "_q2_engage", 0, 0.1f},
    {7, "_0_erectus", 1, 0.1f},
    {8, "_0_erectus_op", 1, 1.2f},
    {9, "_1_erectus", 1, 0.1f},
    {10, "_1_erectus_op", 1, 0.1f},
    {11, "_2_erectus", 1, 0.1f},
    {12, "_2_erectus_op", 1, 0.1f},
    {13, "_0_first", 1, 3.3f},
    {14, "_1_first", 1, 3.3f},
    {15, "_2_first", 1, 3.3f},
    {16, "_fp0", 1, 3.3f},
    {17, "_fp1", 1, 3.3f},
    {18, "_fp2", 1, 3.3f},
    {19, "_fp3", 1, 3.3f},
    {20, "_0_funny", 1, 3.3f, kBit},
    {21, "_1_funny", 1, 3.3f, kBit},
    {22, "_2_funny", 1, 3.3f, kBit},
    {23, "_cant_do", 0, 0.1f},
    {25, "_happy_", 1, 0.1f, kBelow, 3},
    {30, "_slay_", 1, 0.1f, kBelow, 3},
    {31, "_slay_slow_", 1, 0.1f, kBelow, 1},
    {32, "_slay_fast_", 1, 0.1f, kBelow, 1},
    {33, "_q2_ob0", 1, 0.1f},
    {34, "_q2_ob1", 1, 0.1f},
    {35, "_q2_ob3", 1, 0.1f},
    {36, "_q2_ob5", 1, 0.1f},
    {37, "_q2_ob6", 1, 0.1f},
    {38, "_q2_portal", 1, 0.1f},
    {40, "_not_fair", 1, 0.1f},
    {42, "_golem", 0, 0.1f},
    {43, "_decoy", 0, 0.1f},
    {44, "_sisters", 0, 0.1f},
    {45, "_charge", 1, 0.0f},
    {46, "_leroy", 1, 0.0f},
    {47, "_war_killed", 1, 7.0f},
    {48, "_rog_killed", 1, 7.0f},
    {49, "_mag_killed", 1, 6.0f},
    {50, "_cursed0", 0, 0.1f},
    {51, "_sarc0", 0, 0.1f},
    {52, "_cursed", 0, 0.1f, kBitPlusOne},
    {53, "_sarc", 0, 0.1f, kBitPlusOne},
    {54, "_q0_death", 0, 0.1f},
    {55, "_q1_death", 0, 0.1f},
    {56, "_q2_death", 0, 0.1f},
    {57, "_poem0", 1, 0.1f},
    {58, "_poem1", 1, 0.1f},
    {59, "_poem2", 1, 0.1f},
    {60, "_terminator", 1, 0.1f},
    {61, "_q0_battle", 1, 0.1f},
    {62, "_q1_battle", 1, 0.1f},
    {63, "_q2_gate", 1, 0.1f},
    {64, "_q2_open", 1, 0.1f},
    {65, "_q2_intro", 1, 0.1f},
};

constexpr u32 kDisgustId = 6;
constexpr u32 kDeathId = 24;
constexpr u32 kHitId = 26;
constexpr u32 kRageId = 41;
constexpr f32 kDisgustCooldown = 60.0f;

// A fixed line returns empty text without drawing, so it leaves the shared random sequence where
// it was. The other kinds each use up one draw.
VekString VariantText(VariantKind kind, u32 highest) {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    switch (kind) {
        case kBit: return std::to_string(rng.Next() & 1u);
        case kBitPlusOne: return std::to_string((rng.Next() & 1u) + 1);
        // The bound is inclusive, hence the + 1: a highest of 3 gives 0 to 3, and a highest of 1
        // gives 0 or 1.
        case kBelow: return std::to_string(rng.NextBelow(highest + 1));
        case kFixed: break;
    }
    return VekString();
}

VekString VoiceFile(const VekString& lineName) { return "voices\\" + lineName + ".ogg"; }

// The hook may be unset, in which case the sound is dropped without a message.
void PlayPlainSound(const VekString& file) {
    if (auto play = KryvaneGame::GetVoiceLineHooks().m_PlaySound) play(file);
}

}  // namespace

// Class 0 and every value above 2 share the "war" voice, so an unknown class still gets a usable
// file prefix.
const char* KryvaneGame::GetClassVoiceWord(u8 heroClass) {
    switch (heroClass) {
        case 1: return "rogue";
        case 2: return "mage";
        default: return "war";
    }
}

void KryvaneGame::PlayCharacterSound(u32 id) {
    if (id == UINT32_MAX) return;
    PlayClassSound(GetCurrentHeroClass(), id);
}

// Ids found in the table go out as dialogue with a subtitle; the few in the switch go straight to
// the sound hook. UINT32_MAX means no sound and returns before the warning can be logged.
void KryvaneGame::PlayClassSound(u8 heroClass, u32 id) {
    if (id == UINT32_MAX) return;
    const VekString word = GetClassVoiceWord(heroClass);
    for (const DialogueLine& line : kDialogueLines) {
        if (line.m_Id != id) continue;
        const VekString name = word + line.m_Suffix + VariantText(line.m_Variant, line.m_Highest);
        // The variant has been drawn by now, so the random sequence moves on even if PlayVoiceLine
        // then refuses the line. Speaker kinds for heroes start at 2: class 0 is passed as 2,
        // class 1 as 3.
        PlayVoiceLine(u32(heroClass) + 2, line.m_Flag, name, line.m_Fade);
        return;
    }
    switch (id) {
        case kDisgustId:
            // While the cooldown is above zero the request is dropped, not queued. It is set
            // before the sound is handed over, so it runs even when no sound hook is installed.
            // The other cases do not look at it.
            if (m_VoiceCooldown > 0.0f) return;
            m_VoiceCooldown = kDisgustCooldown;
            PlayPlainSound(VoiceFile(word + "_disgust"));
            return;
        case kDeathId: PlayPlainSound(VoiceFile(word + "_death")); return;
        case kHitId:
            PlayPlainSound(VoiceFile(word + "_hit_" + std::to_string(Vek::GetRandomEngine().NextBelow(5))));
            return;
        case kRageId: PlayPlainSound(VoiceFile(word + "_rage")); return;
        default: break;
    }
    Vek::Log(Vek::kLogWarning, "PlayCharacterSound: Sound %d not implemented", s32(id));
}

// The line name serves twice, as the key of the subtitle string and as the stem of the voice file,
// so both must be named alike. Both dialogue hooks must be set, and the first must agree, before
// anything is looked up or added.
void KryvaneGame::PlayVoiceLine(u32 speakerKind, u32 flag, const VekString& lineName, f32 fadeTime) {
    KryVoiceLineHooks& hooks = GetVoiceLineHooks();
    if (!hooks.m_CanAddDialog || !hooks.m_AddDialog || !hooks.m_CanAddDialog()) return;
    hooks.m_AddDialog(Vek::Root::Get()->GetString(lineName), VoiceFile(lineName), speakerKind, flag, fadeTime);
}

KryVoiceLineHooks& KryvaneGame::GetVoiceLineHooks() {
    // Created on the first call and shared from then on. The reference lets callers install their
    // hooks in the same object that the play functions read.
    static KryVoiceLineHooks hooks;
    return hooks;
}
