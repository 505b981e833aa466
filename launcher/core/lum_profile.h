#pragma once
// The launcher's player profile, kept by the engine's save manager as
// "<name>.profile" with its private files in "<name>.files", and the checks
// and fall-backs for profile names.

#include "engine/core/object/class.h"

#include <ctime>
#include <list>

class LumProfile : public Vek::Object, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(LumProfile)

    static constexpr s32 kVersion = 2;

    explicit LumProfile(const VekString& name, bool beta = false);
    ~LumProfile() override;

    // The save manager's current profile when it is a LumProfile, else null
    // (also while there is no save manager).
    static LumProfile* GetCurrent();

    // Game id 1 and 3 have played flags; every other id false.
    bool HasPlayedGame(s32 gameId) const;
    void SetFeedbackEmail(const VekString& email) { m_FeedbackEmail = email; }
    // The profile has become current: the save slots are set up for it.
    void SetAsActive();

    // Code 1 (the save manager made it current): SetAsActive. False always.
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A copy under the new name, with a copy of the profile's files; null
    // when the name cannot be a profile name or the copy did not load.
    Vek::Object* Duplicate(const VekString& name) override;

    s32 m_Version = kVersion;
    VekString m_LastPlayedGame;
    VekString m_FeedbackEmail;
    bool m_Beta = false;
    bool m_TestProfile = false;
    bool m_PlayedThisGame = false;
    bool m_SecondPlayed = false;
    bool m_ShowAvatarUnlockedWindow = true;
    bool m_ShowAvatarAutoResearchedWindow = true;
    bool m_ShowSurvey = true;
};

// The longest profile name in bytes.
constexpr size_t kLumMaxProfileNameBytes = 64;

// Whether the name can name a profile's files: not empty, at most
// kLumMaxProfileNameBytes, no path separator, "..", ':' or control
// character. A refused name is logged with the operation.
bool LumIsValidProfileName(const VekString& name, const char* operation);
// Whether a new profile of that name is a test profile: it begins with the
// test prefix, and the build is a debug build.
bool LumIsTestProfileName(const VekString& name);
// A name the player may give: only the characters of the string-table text
// "supported_input_characters" (else A-Z, a-z, 0-9), and a profile name.
bool LumIsValidPlayerName(const VekString& name);
// The string-table text "player" when there is one and it is a valid name, else "Player".
VekString LumGetDefaultPlayerName();
// The store persona name when it is a valid player name, else the default.
VekString LumGetStoreUserName();

// Moves each profile's "<name>.files" and "<name>.profile" from the save
// root into a new dated folder "backup-YYYY-MM-DD-hhmm" (".1", ".2", ... when
// that name is taken) and takes the profile out of the save manager. A
// profile whose files could not be moved stays where it is, with its files.
// Answers how many were moved.
s32 LumBackupProfiles(const VekString& root, const std::list<LumProfile*>& profiles);
// The same with the folder named after the given time.
s32 LumBackupProfiles(const VekString& root, const std::list<LumProfile*>& profiles, std::time_t when);
