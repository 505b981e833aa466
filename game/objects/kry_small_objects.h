#pragma once
// Small objects the level creates: decals on the floor, shrapnel pieces that
// fly to a spot and leave a decal, lights that fade out where an object
// left, spoken dialogue lines and the rectangles that keep drops out.

#include "engine/core/object/auto_instance_list.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryDecalObj final : public KryDungObj {
    VEK_DECLARE_CLASS(KryDecalObj)
    KryDecalObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Setup(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 style, bool quickFade, f32 delay, f32 x, f32 y);
    // Ages and removes itself once its age reaches a lifetime that is not negative.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u32 m_Sprite = 0;
    f32 m_Scale = 1.0f;
    f32 m_Rotation = 0;
    // Negative: forever.
    f32 m_Lifetime = -1.0f;
    // Starts at minus the start delay.
    f32 m_Age = 0;
    u8 m_Style = 0;
    bool m_QuickFade = false;
    bool m_Frozen = false;

private:
    void Draw(KryDungeonBase* dungeon);
};

class KryShrapnelObj final : public KryDungObj {
    VEK_DECLARE_CLASS(KryShrapnelObj)
    static constexpr f32 kFlightTime = 0.5f;
    KryShrapnelObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a, bool flag, f32 startX,
              f32 startY, f32 landX, f32 landY, f32 value);
    // Flies from the start to the landing point, then leaves its decal (and
    // effect) there and removes itself.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;

    s32 m_Sprite = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    s32 m_Preset = 0;
    VekString m_Effect;
    f32 m_StartX = 0, m_StartY = 0, m_LandX = 0, m_LandY = 0;
    f32 m_Time = 0;
    f32 m_Values[3] = {};
};

class KryLightFadeObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryLightFadeObj)
    // Takes over the object's light and fades it out over the time.
    KryLightFadeObj(f32 fadeTime = 1.0f, KryDungObj* obj = nullptr);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_FadeTime = 1.0f;
    f32 m_Left = 1.0f;
    f32 m_StartRadius = 0;
};

class KryDialogObj : public KryDungObj, public Vek::AutoInstanceList<KryDialogObj> {
    VEK_DECLARE_CLASS(KryDialogObj)
    static constexpr f32 kTalkTime = 5.0f;
    KryDialogObj(const VekString& text = VekString(), const VekString& voice = VekString(), u32 portrait = 0,
                 Vek::Color color = Vek::Color(0xC89B0000u), f32 appearTime = 1.0f, s32 priority = 0);
    // Appears, talks for the talking time, then removes itself.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool IsShown() const { return m_Clock >= m_AppearTime && m_Clock < m_AppearTime + kTalkTime; }
    // The subtitle panel while the line is shown.
    static void RenderSubtitle(KryDialogObj* dialog);

    VekString m_Text;
    VekString m_Voice;
    u32 m_Portrait = 0;
    Vek::Color m_Color;
    f32 m_AppearTime = 1.0f;
    s32 m_Priority = 0;
    f32 m_Clock = 0;
};

class KryDropColliderObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryDropColliderObj)
    KryDropColliderObj();
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // left, top, right, bottom of the width x height rectangle centred on the object.
    void GetRect(f32 rect[4]) const;

    f32 m_Width = 100.0f, m_Height = 100.0f;
};

// The objects library's start-up: fills the dungeon's slots for these objects.
void KryInstallObjects();
