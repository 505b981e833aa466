#pragma once
// The boss bar at the top centre of the screen while the hero fights a
// boss: its name, one marker and one skill bubble per boss state, the
// smoothed health fill, and the experience paid out as states are beaten.
// The manager ("bossbar") lives under the HUD layer while bosses are being
// fought, shows one bar, slides bars when the shown boss changes and hides
// the bar while the cursor is over it.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

#include <vector>

class KryMonsterObj;
class KrySkillBubble;

class KryGUIBossBar : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIBossBar)
    explicit KryGUIBossBar(const VekString& name = VekString("unnamed"));
    ~KryGUIBossBar() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void SetMonster(KryMonsterObj* monster, bool animate);
    void CastStarted(s32 skill, f32 castTime);
    void SetExpReward(s32 amount);
    // The boss's progress through its states, 0 to 1.
    static f32 ProgressOf(KryMonsterObj* monster);
    KryMonsterObj* GetMonster() const;
    // The bar's body at an alpha: fill, markers, plate, frame and bubbles.
    void DrawBody(const Vek::TextRect& r, f32 alpha, f32 markerTime, bool collecting, bool bubbles);
    void DrawFill(const Vek::TextRect& r, f32 alpha, f32 progress);
    void DrawMarkers(const Vek::TextRect& r, f32 alpha, f32 time, f32 stagger, bool collecting);
    void DrawPlate(const Vek::TextRect& r, f32 alpha);
    void DrawFrame(const Vek::TextRect& r, f32 alpha);
    void PayReward(s32 amount);

    Vek::RefPtr<Vek::Texture> m_GuiTexture, m_DungeonTexture;
    Vek::RefPtr<Vek::Font> m_NameFont;
    Vek::WeakPtr<KryMonsterObj> m_Monster;
    s32 m_State = 1;
    f32 m_Timer = 0;
    s32 m_ExpReward = 0;
    VekString m_Name;
    std::vector<s32> m_StateTypes;
    std::vector<Vek::RefPtr<KrySkillBubble>> m_Bubbles;
    f32 m_NameOverflow = 0;
    s32 m_ShownStateIndex = -1;
    f32 m_MarkerTimer = 0;
    f32 m_ShownProgress = 0, m_ProgressVelocity = 0;
    bool m_DisappearStarted = false;
    bool m_Done = false;
    bool m_SparksSpawned = false;
};

class KryGUIBossBarMgr : public Vek::GUIWidget, public Vek::SingletonEx<KryGUIBossBarMgr> {
    VEK_DECLARE_CLASS(KryGUIBossBarMgr)
    explicit KryGUIBossBarMgr(const VekString& name = VekString("unnamed"));
    ~KryGUIBossBarMgr() override;
    static KryGUIBossBarMgr* Get() { return Vek::SingletonEx<KryGUIBossBarMgr>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // The manager of the HUD layer, made on the first boss.
    static void AddBoss(KryMonsterObj* monster);
    void AddMonster(KryMonsterObj* monster);
    KryGUIBossBar* FindBossBar(KryMonsterObj* monster) const;
    void CastStarted(KryMonsterObj* monster);
    Vek::TextRect GetCurrentBarRect() const;
    void AddEffect(Vek::AppObject* effect);
    // Leaves the HUD layer.
    void ReleaseSelf();

    Vek::StdListDynGroup<Vek::AppObject> m_Effects;
    std::vector<Vek::WeakPtr<KryMonsterObj>> m_Bosses;
    std::vector<Vek::RefPtr<KryGUIBossBar>> m_Bars;
    Vek::WeakPtr<KryGUIBossBar> m_Current, m_Previous;
    f32 m_MoveStartX = 0, m_MoveTargetX = 0, m_MoveTimer = 1;
    f32 m_HideTimer = 0;
    f32 m_SlideTimer = 0;
    s8 m_SlideDirection = 1;
    bool m_Placed = false;
};
