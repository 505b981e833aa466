#pragma once
// The HUD layer ("KryGUI"): the root of what the player sees on top of the
// world in a run and in the town. It owns the permanent HUD widgets (the
// notifications, the lower bar), opens, stacks and closes the HUD windows
// (cards, stats, level-up, hall of fame, the in-game menu), keeps the view
// outline that tells the dungeon which part of the screen the HUD leaves
// free, and draws the top bar with its counters, menu button and clock, the
// stairs marker and the new-card notices. Group 0 ("Objects") is updated
// front to back (the front gets input first) and drawn back to front.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "game/hud/kry_gui_coins.h"
#include "game/hud/kry_gui_counters.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tutorial.h"

#include <memory>
#include <vector>

namespace Vek {
class VekSubtitles;
}

class KryCardWidget;
class KryCardVariant;

class KryGUILayer : public Vek::AppObject, public Vek::SingletonEx<KryGUILayer> {
    VEK_DECLARE_CLASS(KryGUILayer)
    enum : VekGroup { kGroupObjects = 0, kGroupNotifications = 1, kGroupFly = 2 };

    explicit KryGUILayer(const VekString& name = VekString("unnamed"));
    ~KryGUILayer() override;
    static KryGUILayer* Get() { return Vek::SingletonEx<KryGUILayer>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;

    // The view outline, after a window opened or closed or the screen changed.
    void UpdateLayout();
    static void OpenInGameMenu();
    void OpenCardsFrame();
    void CloseCardsFrame(bool instant);
    void OpenStatsFrame();
    void OpenLevelUpFrame();
    static void OpenHallOfFame(s32 tab);
    void CloseFrames(bool keepNpcWindow);
    void SetHeldCard(KryCardWidget* widget);
    void SetDraggedCard(KryCardWidget* widget);
    KryCardWidget* GetHeldCard() const;
    // Replaces the shown subtitles by the lines of the name, placed in the
    // 16:9 band of the screen; nothing while a skipped level intro runs fast.
    void PlaySubtitles(const char* name);
    void StopSubtitles();
    // Raises the three-second envelope of the skip hint (in 1 s, held, out
    // 1 s); a hint fading out comes back from where it stands.
    void ShowSkipHint();
    Vek::VekSubtitles* GetSubtitles() const { return m_Subtitles.get(); }
    static s32 GetUsableHeight() { return KryHud::UsableHeight(); }
    static bool IsViewerInfluenceOn();
    bool ToggleTopBar();
    s32 ToggleTopBarProp() { return ToggleTopBar() ? 1 : 0; }
    // The point where flying keys and stars land: the key counter's icon.
    void GetKeyCounterPos(f32& x, f32& y);

    // The gold spill at the hero's death: 60 coins burst from the screen point
    // along the pairs (start spread, bend, target offset, target spread) and
    // fly with the golden-shower coins.
    void StartGoldSpill(f32 x, f32 y, const f32 pairs[8]);

    // ---- new-card notices
    // The character's card of the id gained the variant.
    void ShowNewCard(KryCardVariant* variant, u32 cardId);
    // A rune of the kind (0, 1 the upgrade runes, 5 a discovered card) came
    // into the collection.
    void ShowUpgradeNotice(u8 kind);
    void UpdateNewCards(VekTime dt);
    void DrawNewCards(VekTime dt);

    // ---- the stairs marker
    bool UpdateStairsMarker(VekTime dt, class KryDungeon* dungeon);
    void DrawStairsMarker();

    // ---- the top bar: the menu button and the clock
    void UpdateMenuButton(VekTime dt);
    void DrawMenuButtonAndClock();
    f32 GetCountersRightLimit() const { return m_Counters.m_RightLimit; }
    void SetCountersRightLimit(const f32& v) { m_Counters.m_RightLimit = v; }

    // Moves the object to the front (topmost) or the back of group 0.
    void ToFront(Vek::Object* obj);
    void ToBack(Vek::Object* obj);
    // The first object of the class in group 0, or null.
    Vek::Object* FindChild(const char* className) const;

    const std::vector<Vek::Point2D_f32>& GetViewOutline() const { return m_Outline; }

    // ---- data
    struct TimedMessage {
        VekString m_Text;
        f32 m_Remaining = 0;
    };
    std::vector<TimedMessage> m_TimedMessages;
    Vek::Point2D_f32 m_StairsPos;
    f32 m_StairsAlpha = 0, m_StairsAngle = 0, m_StairsPadHold = 0, m_StairsHover = 0;
    std::vector<Vek::Point2D_f32> m_Outline;
    Vek::AppObjectGroup m_Objects;
    Vek::StdVectorDynGroup<Vek::AppObject> m_NewCards;
    Vek::StdVectorDynGroup<Vek::AppObject> m_FlyObjects;
    KryGUIFlyingCoins m_Coins;
    // The gold spill: origin, pairs, coins still to come, whether it runs.
    Vek::Point2D_f32 m_SpillOrigin;
    f32 m_SpillPairs[8] = {};
    u16 m_SpillCoins = 0;
    bool m_SpillActive = false;
    f32 m_SpillTimer = 0;
    Vek::RefPtr<KryCardWidget> m_DraggedCard;
    Vek::WeakPtr<KryCardWidget> m_HeldCard;
    KryHudEffect m_StairsGlow;
    bool m_StairsGlowShown = false;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_Aspect = 0;
    // The menu button.
    f32 m_ExtendedFade = 1.0f, m_MenuGlow = 0;
    bool m_TownMode = true, m_MenuPressed = false;
    KryGUICounters m_Counters;
    f32 m_CounterFade = -1.0f;
    bool m_TopBarVisible = true;
    f32 m_TopBarFade = 1.0f;
    f32 m_StreakWidth = 1.0f, m_SpringStiffness = 250.0f, m_SpringDamping = 5.0f;
    f32 m_NewCardTimer = 0;
    f32 m_SkipHintTime = 0;
    std::unique_ptr<Vek::VekSubtitles> m_Subtitles;
    // Whether the pad drives the HUD, and the countdown of the input notice.
    static inline bool s_PadNotice = false;
    static inline f32 s_PadNoticeCountdown = 0;
};

// The HUD's start-up call: fills the game root's slots for it.
void KryInstallHud();
