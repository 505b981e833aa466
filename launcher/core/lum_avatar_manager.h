#pragma once
// The player's avatars: a tree of up to 253 avatars grown tier by tier, the
// unlocked ones, the current avatar, the one being researched and the
// experience points with the level and rank they give. An avatar can be
// researched when a neighbour in the tree is unlocked. Tables:
// "data\launcher_avatars.csv" (row = tier: column 1 score; row = avatar:
// column 2 game id) and "data\launcher_ranks.csv" (row = level + 1: column 0
// experience threshold, column 1 rank sprite). Kept per profile in
// "avatars.dat" of the launcher's slot ("general", 0).

#include "engine/core/object/object.h"
#include "engine/core/root/singleton.h"
#include "launcher/core/lum_save_manager.h"

#include <bitset>
#include <vector>

namespace Vek {
class DataMatrix;
class Texture;
}  // namespace Vek

class LumAvatarManager : public Vek::Object, public Vek::SingletonEx<LumAvatarManager> {
    VEK_DECLARE_CLASS(LumAvatarManager)

    static constexpr s32 kAvatarCount = 253;
    static constexpr u8 kFileVersion = 1;

    // Loads the tables and the current profile's file.
    LumAvatarManager();
    ~LumAvatarManager() override;

    // Numbers outside 1..253 are never unlocked and cannot be unlocked.
    bool IsUnlocked(s32 avatar) const;
    void UnlockAvatar(s32 avatar);
    void SetCurrentAvatar(s32 avatar);
    void SetResearchedAvatar(s32 avatar);

    bool IsAvatarSelectable(s32 avatar);
    bool IsAvatarResearchable(s32 avatar);
    bool HasUnlockedPrerequisite(s32 avatar);
    // The neighbours of the avatar in the tree (a scratch list, valid until the next call).
    const std::vector<s32>& GetPrerequisites(s32 avatar);
    s32 CountUnlockable();

    s32 GetTotalScore();
    s32 GetLevelFromScore();
    s32 GetRank();
    VekString GetRankName();
    // Column 1 of the avatars table's row; -1 without the table.
    s32 GetRowScore(s32 row);
    VekString GetAvatarGameCode(s32 avatar);
    // The tier of the avatar (3 for every avatar up to 4).
    static s32 GetAvatarRow(s32 avatar);
    // "textures\avatar_0<n>.tex" up to 9, "textures\avatar_<n>.tex" above.
    static VekString GetAvatarTextureName(s32 avatar);

    bool Load();
    // False when nothing was written; a refused file is never overwritten.
    bool Save();
    // Nothing unlocked, current 1, researched 2, no experience.
    void ResetDefaults();

    // Before a profile change and after every save: Save; after a profile
    // change: Load. True.
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // Refreshes the launcher's avatar tree and avatars window when they exist
    // (the launcher menu installs it).
    static inline void (*s_OnAvatarsChanged)() = nullptr;

    std::bitset<kAvatarCount> m_Unlocked;
    Vek::DataMatrix* m_AvatarsTable = nullptr;
    std::vector<s32> m_Prerequisites;
    s32 m_CurrentAvatar = 1;
    s32 m_ResearchedAvatar = 2;
    s32 m_AvailableAvatars = 0;
    u32 m_ExperiencePoints = 0;
    Vek::DataMatrix* m_RanksTable = nullptr;
    Vek::Texture* m_DefaultTexture = nullptr;
    Vek::Texture* m_CurrentTexture = nullptr;
    Vek::Texture* m_ResearchedTexture = nullptr;
    Vek::Texture* m_RanksTexture = nullptr;
    // "avatars.dat"; a file of another version or avatar count is left alone.
    LumLauncherFile m_File{"avatars.dat"};

private:
    s32 GetGameId(s32 avatar);
    bool IsOfThisProduct(s32 avatar);
    void ReleaseTextures();
    void SetAvatar(s32 avatar, bool allowed, const char* refusal, s32& field, Vek::Texture*& texture);
};
