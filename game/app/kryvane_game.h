#pragma once
// The game's application object ("Kryvane Game"), hosted by the launcher as
// game 1. For now the game is the least one: started from the launcher it
// hands control back at its first update, and the launcher's menu returns.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "launcher/core/lum_game_base.h"

class KryvaneGame : public Vek::AppObject, public LumGameBase, public Vek::SingletonEx<KryvaneGame> {
    VEK_DECLARE_CLASS(KryvaneGame)
    explicit KryvaneGame(const VekString& name = VekString("unnamed"));
    ~KryvaneGame() override;

    // Creates the game under the launcher's application and starts it with
    // the intro film's texture (or none); a second start is refused.
    static void StartKryvaneGame(Vek::Object* videoTexture);

    bool Update(VekTime dt) override;
    void StartLoading(Vek::Object* backdrop) override;
    s32 GetAchievementValue() override { return 0; }
    void OnAchievementUnlocked(s32, s32) override {}
    s32 GetCursorSprite() override { return 9; }
    void ReloadLanguage() override {}
    void GetFeedbackFields(std::map<VekString, VekString>& fields) override { fields["mode"] = "0"; }

    u8 m_Started = 0;
    u8 m_HandedBack = 0;
};
