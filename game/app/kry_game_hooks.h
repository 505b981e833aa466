#pragma once
// What the game's libraries above the game root install at start for it.
// The game root, its loader, the loading layer and the scene transitions
// create the scenes by class name and reach what those scenes do through
// these slots; an empty slot means the subsystem is not there, and the
// caller skips the step. Each library fills its slots in its start-up call.

#include "engine/core/root/slot_list.h"
#include "engine/core/script/angel_script.h"
#include "engine/core/types.h"

#include <vector>

namespace Vek {
class AppObject;
class IGUIDrawer;
class NetworkConnection;
class Object;
struct SpriteInfo;
}  // namespace Vek

class IKryCard;
class KryDungObj;
class KryFlexiGame;
struct KryGoldenShowerParticle;

// The places along the crosscut screen's picture, in its pixels, that the
// game progress bar mirrors.
struct KryCrosscutMarks {
    // The end of the picture's last section (0 without sections).
    u32 m_PictureEnd = 0;
    // "Player Pixel Pos" and "Curr. Game's End Pixel Pos".
    u32 m_Player = 0;
    u32 m_GameEnd = 0;
    u32 m_Demon = 0;
    // 0 for a quest that is not there.
    u32 m_Quests[3] = {};
};

struct KryGameHooks {
    // Set once the town and the character select screen are playable: the
    // game then starts in the town.
    bool m_StartScreensReady = false;
    // Set once the character select screen is playable without the town:
    // the game then starts on it, and a run sets out from it into the
    // hero's level.
    bool m_SelectScreenReady = false;

    // ---- the game's GUI look
    // The game GUI drawer of the look's base class, or null.
    Vek::IGUIDrawer* (*m_GameDrawerBase)() = nullptr;
    // A new drawer of the look's base class (no reference held yet).
    Vek::IGUIDrawer* (*m_CreateGameDrawerBase)() = nullptr;
    // Starts decoding the pictures a new drawer of the look loads (while
    // decoded files are open).
    void (*m_PrepareGameDrawerFiles)() = nullptr;
    // Starts decoding the sounds every level loads (while decoded files are open).
    void (*m_PrepareLevelSounds)() = nullptr;
    // The game's own drawer (its singleton) or null, and a new one.
    Vek::IGUIDrawer* (*m_GameDrawer)() = nullptr;
    Vek::IGUIDrawer* (*m_CreateGameDrawer)() = nullptr;
    // Refills the drawer's input glyphs (argument as the look defines it).
    void (*m_RefreshInputGlyphs)(Vek::IGUIDrawer* drawer, s32 kind) = nullptr;
    // The inline icons that texts of the drawer show.
    void (*m_GetInlineIcons)(Vek::IGUIDrawer* drawer, u32& count, const Vek::SpriteInfo*& icons) = nullptr;
    // The input-icon helper's frame.
    void (*m_UpdateIconHelper)(VekTime dt) = nullptr;
    // The sprite of the pad glyph of a pad action on "textures\\gui_kry.tex"; 0 while the pad is not in use.
    s32 (*m_GetPadIconSprite)(u32 action) = nullptr;

    // ---- the card widgets
    // The trigger effect of the card's lower-bar widget plays again (the
    // card acted); nothing while the card is not slotted.
    void (*m_FlashCard)(u32 cardId) = nullptr;
    // The trigger effect of the card's lower-bar widget stops.
    void (*m_StopCardFlash)(u32 cardId) = nullptr;
    // A spider web webs the card of a lower-bar slot (through its widget).
    void (*m_WebCardSlot)(u32 slot) = nullptr;

    // ---- the HUD
    // The HUD layer (its singleton), or null.
    Vek::AppObject* (*m_HudLayer)() = nullptr;
    // Opens the level-up window for the run summary's to-do page.
    void (*m_OpenLevelUpFromSummary)() = nullptr;
    // The class's outro over everything; when it ends (played or skipped) it
    // sends the receiver a GUI notification of the id. False when none could start.
    bool (*m_StartOutro)(u8 characterClass, Vek::Object* receiver, s32 eventId) = nullptr;
    // Hidden flag and hide amount (1.0 fully hidden); the reveal timer.
    void (*m_SetHudHidden)(bool hidden, f32 amount) = nullptr;
    void (*m_SetHudRevealTimer)(f32 seconds) = nullptr;
    // Deletes the layer's extra frame when it has one.
    void (*m_DropHudExtraFrame)() = nullptr;
    // The lower bar's hide flag and offset kept by the layer.
    void (*m_SetLowerBarPlacement)(bool hidden, f32 offset) = nullptr;
    // The HUD mana orb's screen point (false without one) and its flash.
    bool (*m_GetManaOrbPos)(f32& x, f32& y) = nullptr;
    void (*m_FlashManaOrb)(f32 value) = nullptr;
    // Where flying keys and stars land; false without a layer.
    bool (*m_GetKeyCounterPos)(f32& x, f32& y) = nullptr;
    // The lower bar's experience bar (false without the bar) and its charge
    // effect as bonus experience arrives.
    bool (*m_GetXpBarPoint)(f32& x, f32& y) = nullptr;
    void (*m_PlayBonusXpCharge)() = nullptr;
    // The gold and key counters pulse for the seconds.
    void (*m_PulseGoldCounter)(f32 value) = nullptr;
    void (*m_PulseKeyCounter)(f32 value) = nullptr;
    // A collectible of the kind (2 a golden key) flying from the screen point
    // to the key counter, crediting it on arrival; false without the layer.
    bool (*m_FlyCollectible)(u32 kind, u32 sprite, f32 fromX, f32 fromY, f32 toX, f32 toY, f32 delay) = nullptr;
    void (*m_OpenHallOfFame)(s32 tab) = nullptr;
    // Whether the computer reaches the Internet (the launcher's check).
    bool (*m_InternetConnected)() = nullptr;
    // The launcher's feedback window, opened over the game.
    void (*m_OpenFeedbackWindow)() = nullptr;
    // The lower bar.
    void (*m_LowerBarSyncSlotCards)() = nullptr;
    void (*m_LowerBarReapplySlotCards)() = nullptr;
    void (*m_LowerBarShow)(f32 value) = nullptr;
    void (*m_LowerBarHide)(f32 seconds) = nullptr;
    // Shown flag set, show time, level-up check (with reset) and overlay fade.
    void (*m_LowerBarReveal)(f32 showTime, f32 overlayFade) = nullptr;
    // The lower bar's hourglass effect restarts (the hourglass legend rewound the hero).
    void (*m_LowerBarPlayHourglass)() = nullptr;
    // The death-rage orb's rank-up and charge effects (a level-up ended).
    void (*m_LowerBarDeathRageRankUp)() = nullptr;
    void (*m_LowerBarDeathRageCharge)() = nullptr;
    // The sequence that shows cards being disabled for a boss fight: whether
    // one exists, whether it has finished, and a new one (false: none made).
    bool (*m_CardDisableSequenceExists)() = nullptr;
    bool (*m_CardDisableSequenceFinished)() = nullptr;
    bool (*m_StartCardDisableSequence)(const std::vector<u32>& cardIds, KryDungObj* boss) = nullptr;
    // The HUD layer takes over a flying coin of a golden shower (false: it
    // has no layer, the caller frees it); the gold counter's highlight.
    bool (*m_AddFlyingCoin)(KryGoldenShowerParticle* coin) = nullptr;
    void (*m_SetGoldHighlight)(f32 value) = nullptr;
    // The tutorial manager.
    bool (*m_IsTutorialSeen)(u32 id) = nullptr;
    void (*m_ShowTutorial)(u32 id, f32 delay) = nullptr;
    // Queues the notification of a reached achievement level; false without
    // a notifications singleton.
    bool (*m_AddAchievementNotification)(s32 achievement, s32 level) = nullptr;
    // Drops the game notifications waiting and shown (a new crosscut screen
    // leaves them behind).
    void (*m_ClearGameNotifications)() = nullptr;
    // The boss bars' rectangle; false without a boss bar manager.
    bool (*m_GetBossBarRect)(f32& left, f32& top, f32& right, f32& bottom) = nullptr;
    // The in-game menu and the death screen, or null.
    Vek::Object* (*m_InGameMenu)() = nullptr;
    Vek::Object* (*m_DeathScreen)() = nullptr;
    // The game progress bar: copies the crosscut's positions (at once for
    // 0.001 s or less); sets its position. False without a progress bar.
    bool (*m_SyncProgressBar)(f32 seconds) = nullptr;
    void (*m_SetProgressBarPosition)(s32 position) = nullptr;

    // ---- cards
    // A collected drop's charge for the item card: the picture of the
    // sprite flies from the screen point to the card's slot and gives it
    // there; false when it cannot fly (no HUD layer), and the charge is
    // then the caller's to give.
    bool (*m_FlyCardCharge)(Vek::Object* card, s32 sprite, f32 x, f32 y) = nullptr;
    // A card the hero found shows: a temporary card widget at the screen
    // point turns over, grows and settles in the card's discovery frame
    // (the identify sequence); unidentified, the variant stays unknown.
    // False when it cannot show (no HUD layer).
    bool (*m_RevealFoundCard)(Vek::Object* card, Vek::Object* variant, f32 x, f32 y, bool unidentified) = nullptr;
    // Puts the card into the first open lower-bar slot whose widget is empty
    // and takes it (items and spells from the left, artifacts from the
    // right); false when none does.
    bool (*m_ReturnCardToBar)(IKryCard* card) = nullptr;

    // ---- the cards window
    // The cards window is open on its upgrades tab.
    bool (*m_CardsWindowUpgradeTab)() = nullptr;

    // ---- the game screens
    void (*m_CrosscutShow)(Vek::Object* crosscut, bool shown) = nullptr;
    void (*m_CrosscutMarkLevelAdvance)(Vek::Object* crosscut) = nullptr;
    void (*m_CrosscutSyncQuestState)(Vek::Object* crosscut) = nullptr;
    void (*m_CrosscutStartHeroEntryWalk)(Vek::Object* crosscut) = nullptr;
    s32 (*m_CrosscutGetProgressPosition)(Vek::Object* crosscut) = nullptr;
    // The quest game is taken at the tier on the crosscut screen, its keys
    // paid; false without the screen or with too few keys.
    bool (*m_CrosscutAcceptQuest)(KryFlexiGame* game, u8 tier) = nullptr;
    // The places of the crosscut screen's picture; false without the screen
    // or while it has no picture.
    bool (*m_CrosscutGetProgressMarks)(KryCrosscutMarks& marks) = nullptr;
    // The crosscut screen's picture is made again (nothing without the screen).
    void (*m_CrosscutRebuild)() = nullptr;
    void (*m_SelectScreenStartChatAutoconnect)(Vek::Object* screen) = nullptr;
    void (*m_SelectScreenRefreshCharacter)(Vek::Object* screen) = nullptr;
    // The town hands the select screen where its heroes stand each frame it
    // draws (a negative scale: the camera has left them); true while there
    // is a select screen.
    bool (*m_SelectScreenAnchor)(f32 x, f32 y, VekTime dt, f32 scale) = nullptr;

    // ---- the town
    void (*m_TownMoveToCameraFrame)(Vek::Object* town, s32 frame) = nullptr;
    void (*m_SetTownActive)(Vek::Object* town, bool active) = nullptr;
    void (*m_RegisterTownScriptInterface)(AngelScript::asIScriptEngine* engine) = nullptr;
    // Drawn by the HUD layer over its level parts: the town's cinematic overlay.
    void (*m_DrawTownOverlay)() = nullptr;

    // ---- the town's windows
    // Whether the town shows the person (0 healer .. 3 fortune teller).
    bool (*m_TownIsCharacterShown)(s32 person) = nullptr;
    // The town's person speaks the voice line (the town music ducks); false
    // when the town cannot play it.
    bool (*m_TownNPCTalk)(s32 person, const char* path) = nullptr;
    // The town cheers the hero back from the quest of the tileset (none from 128 on).
    void (*m_TownCelebrateQuest)(u8 tileset) = nullptr;
    // Opens the NPC window at the person's page in the mode (or turns an
    // open one to it).
    void (*m_OpenNpcWindow)(s32 person, s32 mode, bool moveCamera) = nullptr;
    // A card upgrade's last rune impact shakes the open NPC window and the
    // town's camera for the seconds, by the amplitude in pixels.
    void (*m_ShakeNpcWindow)(f32 duration, f32 amplitude) = nullptr;
    void (*m_ShakeTownCamera)(f32 duration, f32 amplitude) = nullptr;
    // The town's song starts (nothing without the town or while it plays).
    void (*m_PlayTownSong)() = nullptr;
    // A death's drops go to the cauldron manager, which takes them in and
    // leaves the counters as they are; false without one (the caller then
    // converts them).
    bool (*m_StartCauldronConversion)(f32 timer, bool convert) = nullptr;
    // The gold shower of a cauldron prize over the screen point.
    void (*m_StartCauldronGoldenShower)(f32 x, f32 y) = nullptr;
    // Starts the imposed hand of a freeplay run on the HUD layer; false
    // without one.
    bool (*m_StartCardImposing)() = nullptr;
    // A life (or mana) point's fire ball from the screen point into the HUD's
    // ball, raised by the pitch step; false without the HUD layer.
    bool (*m_SendPointFireBall)(bool mana, f32 x, f32 y, u32 pitchStep) = nullptr;
    // The points' fire balls still flying.
    u32 (*m_CountPointFireBalls)() = nullptr;
    // A cauldron prize picked up at the screen point flies into the HUD
    // cauldron after the delay, counted when it lands; false without it.
    bool (*m_SpawnFlyingDrop)(u32 sprite, f32 x, f32 y, f32 delay) = nullptr;

    // ---- the dungeon
    // Whether the player retraced the path of the level (a dungeon level).
    bool (*m_DungeonPathRetraced)(Vek::Object* level) = nullptr;

    // ---- creatures
    // Drops the monster type data; true when some is still referenced.
    bool (*m_PurgeMonsterTypes)() = nullptr;

    // ---- peripheral effects
    void (*m_UpdatePeripheralEffects)(VekTime dt) = nullptr;
    // A card was cast with the key (a virtual key code): the key lights in the colour.
    void (*m_CastOnPeripherals)(u8 key, u32 colour) = nullptr;
    void (*m_CreateTutorialEffect)() = nullptr;
    // The freeze look of the peripherals at a strength 0..1; finished ends it.
    void (*m_PeripheralFreeze)(f32 strength, bool finished) = nullptr;
    // A coloured sweep over the peripherals (0xAARRGGBB).
    void (*m_PeripheralSwipe)(u32 colour) = nullptr;
    // The red curtain of a death, while the death screen is up.
    void (*m_PeripheralDeath)() = nullptr;
    // The hero is poisoned: green drops rise, unless they do already.
    void (*m_PeripheralPoison)() = nullptr;
    // The stun overlay is shown (each frame) or has gone.
    void (*m_PeripheralStun)(bool shown) = nullptr;

    // ---- the chat game bot
    // The level started or ended: the viewers' commands act on it or stop.
    void (*m_BotLevelStart)(Vek::Object* dungeon) = nullptr;
    void (*m_BotLevelExit)() = nullptr;
    // The running bot's chat connection, or null.
    const Vek::NetworkConnection* (*m_ChatBotConnection)() = nullptr;
    // The bot showed a command's tooltip this frame: the HUD holds its own back.
    bool (*m_ChatBotTooltipShown)() = nullptr;
    // The running bot's legendary voting time in seconds; -1 without a bot.
    s32 (*m_ChatBotVotingTime)() = nullptr;
    // A chat line of the running bot (nothing without one).
    void (*m_ChatBotSay)(const VekString& text) = nullptr;
    // The running bot passes its viewers' votes to the frame.
    void (*m_ChatBotEnterVote)(Vek::Object* voteFrame) = nullptr;
    // The running bot's status bar over the screen rectangle.
    void (*m_ChatBotDrawStatus)(f32 left, f32 top, f32 right, f32 bottom) = nullptr;

    // ---- special munitions
    // The munitions row rebuilt for the new current character.
    void (*m_RebuildMunitions)() = nullptr;
};

KryGameHooks& KryGetGameHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryGameHookSlots[] = {
    VEK_SLOT(KryGameHooks, m_StartScreensReady),
    VEK_SLOT(KryGameHooks, m_SelectScreenReady),
    VEK_SLOT(KryGameHooks, m_GameDrawerBase),
    VEK_SLOT(KryGameHooks, m_CreateGameDrawerBase),
    VEK_SLOT(KryGameHooks, m_PrepareGameDrawerFiles),
    VEK_SLOT(KryGameHooks, m_PrepareLevelSounds),
    VEK_SLOT(KryGameHooks, m_GameDrawer),
    VEK_SLOT(KryGameHooks, m_CreateGameDrawer),
    VEK_SLOT(KryGameHooks, m_RefreshInputGlyphs),
    VEK_SLOT(KryGameHooks, m_GetInlineIcons),
    VEK_SLOT(KryGameHooks, m_UpdateIconHelper),
    VEK_SLOT(KryGameHooks, m_GetPadIconSprite),
    VEK_SLOT(KryGameHooks, m_FlashCard),
    VEK_SLOT(KryGameHooks, m_StopCardFlash),
    VEK_SLOT(KryGameHooks, m_WebCardSlot),
    VEK_SLOT(KryGameHooks, m_HudLayer),
    VEK_SLOT(KryGameHooks, m_OpenLevelUpFromSummary),
    VEK_SLOT(KryGameHooks, m_StartOutro),
    VEK_SLOT(KryGameHooks, m_SetHudHidden),
    VEK_SLOT(KryGameHooks, m_SetHudRevealTimer),
    VEK_SLOT(KryGameHooks, m_DropHudExtraFrame),
    VEK_SLOT(KryGameHooks, m_SetLowerBarPlacement),
    VEK_SLOT(KryGameHooks, m_GetManaOrbPos),
    VEK_SLOT(KryGameHooks, m_FlashManaOrb),
    VEK_SLOT(KryGameHooks, m_GetKeyCounterPos),
    VEK_SLOT(KryGameHooks, m_GetXpBarPoint),
    VEK_SLOT(KryGameHooks, m_PlayBonusXpCharge),
    VEK_SLOT(KryGameHooks, m_PulseGoldCounter),
    VEK_SLOT(KryGameHooks, m_PulseKeyCounter),
    VEK_SLOT(KryGameHooks, m_FlyCollectible),
    VEK_SLOT(KryGameHooks, m_OpenHallOfFame),
    VEK_SLOT(KryGameHooks, m_InternetConnected),
    VEK_SLOT(KryGameHooks, m_OpenFeedbackWindow),
    VEK_SLOT(KryGameHooks, m_LowerBarSyncSlotCards),
    VEK_SLOT(KryGameHooks, m_LowerBarReapplySlotCards),
    VEK_SLOT(KryGameHooks, m_LowerBarShow),
    VEK_SLOT(KryGameHooks, m_LowerBarHide),
    VEK_SLOT(KryGameHooks, m_LowerBarReveal),
    VEK_SLOT(KryGameHooks, m_LowerBarPlayHourglass),
    VEK_SLOT(KryGameHooks, m_LowerBarDeathRageRankUp),
    VEK_SLOT(KryGameHooks, m_LowerBarDeathRageCharge),
    VEK_SLOT(KryGameHooks, m_CardDisableSequenceExists),
    VEK_SLOT(KryGameHooks, m_CardDisableSequenceFinished),
    VEK_SLOT(KryGameHooks, m_StartCardDisableSequence),
    VEK_SLOT(KryGameHooks, m_AddFlyingCoin),
    VEK_SLOT(KryGameHooks, m_SetGoldHighlight),
    VEK_SLOT(KryGameHooks, m_IsTutorialSeen),
    VEK_SLOT(KryGameHooks, m_ShowTutorial),
    VEK_SLOT(KryGameHooks, m_AddAchievementNotification),
    VEK_SLOT(KryGameHooks, m_ClearGameNotifications),
    VEK_SLOT(KryGameHooks, m_GetBossBarRect),
    VEK_SLOT(KryGameHooks, m_InGameMenu),
    VEK_SLOT(KryGameHooks, m_DeathScreen),
    VEK_SLOT(KryGameHooks, m_SyncProgressBar),
    VEK_SLOT(KryGameHooks, m_SetProgressBarPosition),
    VEK_SLOT(KryGameHooks, m_FlyCardCharge),
    VEK_SLOT(KryGameHooks, m_RevealFoundCard),
    VEK_SLOT(KryGameHooks, m_ReturnCardToBar),
    VEK_SLOT(KryGameHooks, m_CardsWindowUpgradeTab),
    VEK_SLOT(KryGameHooks, m_CrosscutShow),
    VEK_SLOT(KryGameHooks, m_CrosscutMarkLevelAdvance),
    VEK_SLOT(KryGameHooks, m_CrosscutSyncQuestState),
    VEK_SLOT(KryGameHooks, m_CrosscutStartHeroEntryWalk),
    VEK_SLOT(KryGameHooks, m_CrosscutGetProgressPosition),
    VEK_SLOT(KryGameHooks, m_CrosscutAcceptQuest),
    VEK_SLOT(KryGameHooks, m_CrosscutGetProgressMarks),
    VEK_SLOT(KryGameHooks, m_CrosscutRebuild),
    VEK_SLOT(KryGameHooks, m_SelectScreenStartChatAutoconnect),
    VEK_SLOT(KryGameHooks, m_SelectScreenRefreshCharacter),
    VEK_SLOT(KryGameHooks, m_SelectScreenAnchor),
    VEK_SLOT(KryGameHooks, m_TownMoveToCameraFrame),
    VEK_SLOT(KryGameHooks, m_SetTownActive),
    VEK_SLOT(KryGameHooks, m_RegisterTownScriptInterface),
    VEK_SLOT(KryGameHooks, m_DrawTownOverlay),
    VEK_SLOT(KryGameHooks, m_TownIsCharacterShown),
    VEK_SLOT(KryGameHooks, m_TownNPCTalk),
    VEK_SLOT(KryGameHooks, m_TownCelebrateQuest),
    VEK_SLOT(KryGameHooks, m_OpenNpcWindow),
    VEK_SLOT(KryGameHooks, m_ShakeNpcWindow),
    VEK_SLOT(KryGameHooks, m_ShakeTownCamera),
    VEK_SLOT(KryGameHooks, m_PlayTownSong),
    VEK_SLOT(KryGameHooks, m_StartCauldronConversion),
    VEK_SLOT(KryGameHooks, m_StartCauldronGoldenShower),
    VEK_SLOT(KryGameHooks, m_StartCardImposing),
    VEK_SLOT(KryGameHooks, m_SendPointFireBall),
    VEK_SLOT(KryGameHooks, m_CountPointFireBalls),
    VEK_SLOT(KryGameHooks, m_SpawnFlyingDrop),
    VEK_SLOT(KryGameHooks, m_DungeonPathRetraced),
    VEK_SLOT(KryGameHooks, m_PurgeMonsterTypes),
    VEK_SLOT(KryGameHooks, m_UpdatePeripheralEffects),
    VEK_SLOT(KryGameHooks, m_CastOnPeripherals),
    VEK_SLOT(KryGameHooks, m_CreateTutorialEffect),
    VEK_SLOT(KryGameHooks, m_PeripheralFreeze),
    VEK_SLOT(KryGameHooks, m_PeripheralSwipe),
    VEK_SLOT(KryGameHooks, m_PeripheralDeath),
    VEK_SLOT(KryGameHooks, m_PeripheralPoison),
    VEK_SLOT(KryGameHooks, m_PeripheralStun),
    VEK_SLOT(KryGameHooks, m_BotLevelStart),
    VEK_SLOT(KryGameHooks, m_BotLevelExit),
    VEK_SLOT(KryGameHooks, m_ChatBotConnection),
    VEK_SLOT(KryGameHooks, m_ChatBotTooltipShown),
    VEK_SLOT(KryGameHooks, m_ChatBotVotingTime),
    VEK_SLOT(KryGameHooks, m_ChatBotSay),
    VEK_SLOT(KryGameHooks, m_ChatBotEnterVote),
    VEK_SLOT(KryGameHooks, m_ChatBotDrawStatus),
    VEK_SLOT(KryGameHooks, m_RebuildMunitions),
};
VEK_SLOT_LIST_COVERS(KryGameHooks, kKryGameHookSlots);

// The class names the game root creates its scenes by.
namespace KryClassNames {
constexpr const char* kGuiLayer = "KryGUILayer";
constexpr const char* kTutorial = "KryTutorial";
constexpr const char* kShortcuts = "KryGUIShortcuts";
constexpr const char* kCrosscutScreen = "KryCrosscutScreen";
constexpr const char* kSelectScreen = "KrySelectScreenGUI";
constexpr const char* kTown = "KryTownClassic";
constexpr const char* kDungeon = "KryDungeon";
constexpr const char* kCongratulationsFrame = "KryGUICongratulationsFrame";
constexpr const char* kLostDaredevilDialog = "KryGUILostDaredevilDialog";
}  // namespace KryClassNames

// The first object among the application's children (any group) whose class
// is the named one or derives from it; null when there is none.
Vek::Object* KryFindInApp(const char* className);
