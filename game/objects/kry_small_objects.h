#pragma once
// Small objects the level creates: decals on the floor, shrapnel pieces that
// fly to a spot and leave a decal, lights that fade out where an object
// left, spoken dialogue lines and the rectangles that keep drops out.

#include "engine/core/object/auto_instance_list.h"
#include "engine/graphics/textures/texture.h"
#include "engine/platform/media/sound_stream.h"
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

    // How the decal is drawn now, by its style and age.
    struct Look {
        bool m_Shown = false;
        f32 m_ScaleX = 0, m_ScaleY = 0;
        Vek::Color m_Color{0xFFFFFFFFu};
        // Style 0 while it spreads: the alpha-test reference.
        bool m_AlphaTest = false;
        u8 m_AlphaRef = 0;
        // Style 3 while it appears: the constant colour added to the texture.
        bool m_AddColor = false;
        Vek::Color m_Added;
    };
    Look GetLook() const;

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

// A piece of debris flying on an arc to its landing point, spinning, with a
// trailing effect; it leaves a decal there and fades out.
class KryShrapnelObj final : public KryDungObj {
    VEK_DECLARE_CLASS(KryShrapnelObj)
    static constexpr f32 kSpeed = 500.0f;
    KryShrapnelObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Setup(f32 scale, u32 sprite, Vek::Texture* texture, s32 preset, const char* effect, f32 delay, f32 height,
               bool effectFlag, f32 startX, f32 startY, f32 endX, f32 endY);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    // Velocity, times, fade, scale, sprite, preset, angle, height, effect, texture, the effect object.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Height of the sprite above the floor now: the arc plus what is left of the start height.
    f32 Lift() const;

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::WeakPtr<KryDungObj> m_EffectObj;
    Vek::Point2D_f32 m_Velocity;
    s32 m_Preset = 0;
    VekString m_Effect;
    f32 m_Height = 0;
    u32 m_Sprite = 0;
    f32 m_Arc = 0, m_FlightTime = 0, m_Time = 0, m_Distance = 0;
    f32 m_Fade = -1.0f;
    f32 m_Angle = 0, m_Scale = 1.0f;
    // Where it flew from and lands (not saved).
    f32 m_StartX = 0, m_StartY = 0, m_LandX = 0, m_LandY = 0;

private:
    void Draw(KryDungeonBase* dungeon);
    void StartTrail(KryDungeonBase* dungeon);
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

// A spoken line: a speech bubble with a portrait and the text in the lower
// part of the screen, and its voice. A line of higher priority that talks
// keeps a newer one from speaking; otherwise the newer one closes the others.
class KryDialogObj : public KryDungObj, public Vek::AutoInstanceList<KryDialogObj> {
    VEK_DECLARE_CLASS(KryDialogObj)
    enum State : s32 { kAppearing = 0, kOpening = 1, kTalking = 2, kClosing = 3, kDone = 4 };
    // Talking time of a line without voice, and at least for one with it.
    static constexpr f32 kMinTalkTime = 5.0f;
    static constexpr f32 kTextWidth = 318.0f;
    KryDialogObj(const VekString& text = VekString(), const VekString& voice = VekString(), u32 portrait = 0,
                 Vek::Color color = Vek::Color(0xC89B0000u), f32 appearTime = 1.0f, s32 priority = 0);
    ~KryDialogObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Text, priority, portrait, bubble height, state, rate, progress, screen point and speed.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool IsShown() const { return m_State >= kOpening && m_State <= kClosing; }
    // Closes at once, its voice fading out quickly.
    void Close();
    // The bubble, text and portrait in screen space while the line is shown.
    static void RenderSubtitle(KryDialogObj* dialog);
    // Where the bubbles stand on the screen.
    static Vek::Point2D_f32 GetAnchor();

    // Scale of the portrait and the shares shown: portrait alpha, characters, text alpha, bubble alpha.
    struct Look {
        f32 m_Scale = 0, m_Portrait = 0, m_Chars = 0, m_TextAlpha = 0, m_Bubble = 0;
    };
    Look GetLook() const;

    Vek::RefPtr<Vek::SoundStream> m_Voice;
    Vek::RefPtr<Vek::Texture> m_Texture;
    VekString m_Text;
    s32 m_Priority = 0;
    u32 m_Portrait = 0;
    Vek::Color m_Color;
    f32 m_BubbleHeight = 90.0f;
    s32 m_State = kAppearing;
    f32 m_Rate = 1.0f, m_Progress = 0;
    f32 m_ScreenX = 0, m_ScreenY = 0, m_SpeedY = 0;
};

class KryDropColliderObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryDropColliderObj)
    KryDropColliderObj();
    // Unseen in the editor's preview too.
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // left, top, right, bottom of the width x height rectangle centred on the object.
    void GetRect(f32 rect[4]) const;

    f32 m_Width = 100.0f, m_Height = 100.0f;
};

// The objects library's start-up: fills the dungeon's slots for these objects.
void KryInstallObjects();
