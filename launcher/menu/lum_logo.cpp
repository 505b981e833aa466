/*
 * Animates the launcher's logo: smoke films, gates, twelve letters, a picture, a flash and passing
 * glints. LumLogo::Update collects frame time and spends it in fixed steps; Step moves the
 * children, the letters and the timers, while the films are updated once per frame after the
 * steps. The opening film gives way to the looping one when it reaches its end, and SkipToEnd
 * jumps to that state. Render draws it all under one transform and then lets LumGameIntroPlayer
 * draw its film over the logo's area.
 */
#include "launcher/menu/lum_logo.h"

#include "compat/window/process.h"
#include "engine/core/object/property.h"
#include "engine/core/object/value_text.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/media/video_manager.h"
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_logo_gate.h"
#include "launcher/menu/lum_menu_background.h"
#include "launcher/menu/lum_menu_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Vek::Point2D_f32;
constexpr f32 kPi = 3.14159265358979f;

// Relative to m_Pos. The index ties the tables together: letter i uses sprite 20 + i and starts
// 0.2 * i seconds late, so the order here is the order of appearance.
const Point2D_f32 kLetterPositions[12] = {{94, 300},  {135, 300}, {173, 300}, {214, 300}, {260, 300}, {303, 300},
                                          {415, 300}, {545, 300}, {613, 301}, {668, 300}, {723, 300}, {764, 300}};

void RegisterLogoProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Objects", 0, 0, Vek::AppObject::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<Point2D_f32>("Pos", Vek::MemberOffset(&LumLogo::m_Pos)));
    c->AddValueProperty(new Vek::GetSetMemberProp<LumLogo, Point2D_f32>(
        "GlowPosition", [](LumLogo* l) { return l->GetGlowPosition(); },
        [](LumLogo* l, const Point2D_f32& p) {
            l->SetGlowPosition(p);
            return true;
        },
        false, nullptr));
}

void RegisterLetterProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::MemberProp<Point2D_f32>("Pos", Vek::MemberOffset(&LumLetter::m_Pos)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumLetter, "LumLetter",
                    Vek::ClassSpec<LumLetter>().ByName().Stored().Props(&RegisterLetterProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(LumLogoGlow, "LumLogoGlow", Vek::ClassSpec<LumLogoGlow>().ByName().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(LumLogo, "LumLogo", Vek::ClassSpec<LumLogo>().ByName().Props(&RegisterLogoProps).Base<Vek::AppObject>())

// ---- letters ------------------------------------------------------------------------

LumLetter::LumLetter(const VekString& name) : Vek::AppObject(name) {}

// Runs only once the gate is done. After its delay a letter grows from 0.8 to 1 in 0.2 seconds and
// becomes opaque in a third of a second. The last letter waits 2.2 seconds, so the whole word
// stands after about 2.5.
bool LumLetter::Update(VekTime dt) {
    m_Delay = std::max(0.0f, m_Delay - dt);
    if (m_Delay <= 0) {
        m_Scale = std::min(1.0f, m_Scale + dt);
        m_Alpha = std::min(1.0f, m_Alpha + 3 * dt);
    }
    return true;
}

// ---- glints -------------------------------------------------------------------------

LumLogoGlow::LumLogoGlow(const VekString& name) : Vek::AppObject(name) {}

void LumLogoGlow::Setup(Vek::Texture* texture, s32 sprite, f32 sx, f32 sy, f32 duration, s32 layers, f32 x, f32 y) {
    m_Layers = layers;
    m_Duration = duration;
    m_Texture = texture;
    m_Slant = 30;
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(u32(sprite)) : nullptr;
    if (!e) {
        // Without the sprite Render draws nothing, as it needs at least two nodes.
        m_NodeCount = 0;
        return;
    }
    const s32 g = s32(f32(e->Height()) * sy);
    // The two halves cancel for an even height and leave half a pixel for an odd one: a g of 41
    // gives -20.5 + 20, so the strip starts 0.5 higher.
    const f32 top = y - f32(e->m_HotY) * sy - f32(g) * 0.5f + f32(g / 2);
    const f32 bottom = top + f32(g);
    m_NodeCount = kNodes;
    for (s32 i = 0; i < kNodes; ++i) {
        Node& n = m_Nodes[i];
        // Columns 20 apart whose lower ends lie 30 further left, which slants the strip. The sine
        // makes it brightest in the middle and clear at the edges: opacity 0 at node 0, 1 at node
        // 2, 0 again at node 4.
        n.top.x = f32(i - 2) * 20;
        n.bottom.x = n.top.x - 30;
        n.top.y = top;
        n.bottom.y = bottom;
        n.top.opacity = n.bottom.opacity = std::sin(f32(i) / 4 * kPi);
        n.top.v = e->m_TopV;
        n.bottom.v = e->m_BottomV;
    }
    m_Left = x - f32(e->m_HotX) * sx;
    m_Right = x + (f32(e->Width()) - f32(e->m_HotX)) * sx;
    // The margins put the strip wholly outside the sprite at both ends. At the start the top of
    // node 4, at offset 40, is still 10 left of m_Left; at the end the bottom of node 0, at offset
    // -70, is 10 right of m_Right.
    m_SweepStart = m_Left - 50;
    m_SweepEnd = m_Right + 80;
    m_U0 = e->m_LeftU;
    m_U1 = e->m_RightU;
    m_Shown = m_Ended = false;
    m_FilmTick = -1;
    LumFilmStep(m_FilmTick);
}

bool LumLogoGlow::Update(VekTime dt) {
    m_Time = std::max(0.0f, std::min(m_Duration, m_Time + dt));
    m_Sweep = m_SweepStart + (m_SweepEnd - m_SweepStart) * (m_Duration > 0 ? m_Time / m_Duration : 1.0f);
    const f32 span = std::max(1e-6f, m_Right - m_Left);
    // The strip is a moving window on the sprite: u follows each vertex's place on the screen, and
    // beyond the sprite it stays at the edge. With m_Left 100 and m_Right 500, a vertex at 200
    // gets a quarter of the way from m_U0 to m_U1.
    for (s32 i = 0; i < m_NodeCount; ++i)
        for (Vertex* v : {&m_Nodes[i].top, &m_Nodes[i].bottom})
            v->u = m_U0 + (m_U1 - m_U0) * (std::clamp(v->x + m_Sweep, m_Left, m_Right) - m_Left) / span;
    // With a video manager the glint waits until Render has taken in the end; without one the time
    // alone decides. The reference keeps the object alive while its parents let go.
    if (m_Time >= m_Duration && (m_Ended || !Vek::VideoManager::GetIfExists())) {
        Vek::RefPtr<LumLogoGlow> held(this);
        RemoveFromParents();
    }
    return true;
}

bool LumLogoGlow::Render(VekTime) {
    // With a video manager the shown copy changes only when the films have stepped, so the glint
    // moves in time with the smoke; frames in between repeat the same copy. Without one each
    // render takes the newest state.
    if (LumFilmStep(m_FilmTick) > 0 || !Vek::VideoManager::GetIfExists()) {
        m_ShownSweep = m_Sweep;
        std::copy(m_Nodes, m_Nodes + m_NodeCount, m_ShownNodes);
        m_Shown = true;
        m_Ended = m_Time >= m_Duration;
    }
    if (!m_Shown || m_Ended || m_NodeCount < 2 || !m_Texture) return true;
    Vek::Graphics::SetBlendMode(2);
    Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
    auto vertex = [&](const Vertex& v) {
        Vek::BasicVertex out;
        out.m_X = v.x + m_ShownSweep;
        out.m_Y = v.y;
        out.m_Color = LumWhite(v.opacity).m_Value;
        out.m_U = v.u;
        out.m_V = v.v;
        return out;
    };
    for (s32 i = 0; i + 1 < m_NodeCount; ++i) {
        const Vek::BasicVertex quad[4] = {vertex(m_ShownNodes[i].top), vertex(m_ShownNodes[i + 1].top),
                                          vertex(m_ShownNodes[i + 1].bottom), vertex(m_ShownNodes[i].bottom)};
        for (s32 k = 0; k < m_Layers; ++k) Vek::Graphics::AddQuad(quad);
    }
    Vek::Graphics::SetBlendMode(1);
    return true;
}

// ---- logo ---------------------------------------------------------------------------

LumLogo::LumLogo(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Objects);
    m_Objects.m_Flags = Vek::kGroupUpdated | Vek::kGroupHoldsRefs;
    m_IntroVideo = LumOpenFilm("movies\\fumes.ogv", true, 5, true);
    m_LoopVideo = LumOpenFilm("movies\\fumes_loop_alpha.ogv", true, 4, true);
    m_IntroEnded = false;
    m_IntroVideo->m_HoldAtEnd = 1;
    m_Texture = LumLoadTexture("textures\\lum_logo.tex");
    for (s32 i = 0; i < 12; ++i) {
        Vek::RefPtr<LumLetter> letter(new LumLetter("LumLetter"));
        letter->m_Delay = 0.2f * f32(i);
        letter->m_Sprite = 20 + i;
        letter->m_Scale = 0.8f;
        letter->m_Alpha = 0;
        letter->m_Pos = kLetterPositions[i];
        m_Letters.push_back(letter);
    }
    // Needs the films opened above for their size, and must run before GatePoint, which builds on
    // m_Pos.
    UpdateLayout();
    m_GlintTimer = 7.0f;
    m_SecondGlintTimer = 10.1f;
    m_SecondGlintDone = false;
    // Rises by one a second once the start delay is over; Render shows the flash from 0 to 1, so
    // it begins five seconds in and lasts one.
    m_FlashClock = -5;
    const Point2D_f32 g = GatePoint();
    Vek::RefPtr<LumLogoGate> gate;
    gate = LumLogoGate::Load("data\\lumlogo_gate.vek");
    if (gate) {
        gate->Release();  // Load's reference; the RefPtr holds its own
        gate->Setup(m_Texture.Get(), 18, 1, g.m_X, g.m_Y, "effects\\gate_dust_fx.vek", "effects\\gate_tracer_fx.vek",
                    1);
        gate->Play();
        InsertObject(gate.Get(), VEK_GROUP_DEFAULT, 0);
        m_Gate = Vek::WeakPtr<LumLogoGate>(gate.Get());
    }
    m_StartDelay = 0.9f;
    m_UnderscoreGate = LumLogoGate::Load("data\\lumlogo_gate_underscore.vek");
    if (m_UnderscoreGate) {
        m_UnderscoreGate->Release();
        m_UnderscoreGate->Setup(m_Texture.Get(), 19, 1, g.m_X, g.m_Y, "", "", 1);
        m_UnderscoreGate->Play();
        m_UnderscoreGate->m_Duration = 0.5f;
    }
    // This timer stands still during the start delay, so the underscore's gate joins the group
    // after about 0.9 + 0.9 = 1.8 seconds of steps. The main gate, already in the group, runs from
    // the first step.
    m_UnderscoreTimer = 0.9f;
}

LumLogo::~LumLogo() {
    ReleaseGroups(true);
    m_UnderscoreGate = nullptr;
    m_Letters.clear();
}

LumLogoGate* LumLogo::GetGate() const { return m_Gate.Get(); }

s32 LumLogo::LoopW() const { return m_LoopVideo && m_LoopVideo->m_Clip ? m_LoopVideo->m_Clip->DisplayWidth() : 0; }
s32 LumLogo::LoopH() const { return m_LoopVideo && m_LoopVideo->m_Clip ? m_LoopVideo->m_Clip->DisplayHeight() : 0; }

void LumLogo::UpdateLayout() {
    Vek::VekVideoPlayer2* clip = m_IntroVideo ? m_IntroVideo.Get() : m_LoopVideo.Get();
    // The films' size as shown (a soft film may be coded smaller).
    m_ClipWidth = clip && clip->m_Clip ? clip->m_Clip->DisplayWidth() : 0;
    m_ClipHeight = clip && clip->m_Clip ? clip->m_Clip->DisplayHeight() : 0;
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    // Centres the film with small offsets and ties its height to the top of a centred 16:9
    // picture. On 1920 by 1080 a film 1280 wide gets x = 960 - 610 - 7 = 343 and y = -116; on 1920
    // by 1200 the bar of 60 moves y to -56.
    m_Pos = Point2D_f32(w * 0.5f - f32(m_ClipWidth - 60) * 0.5f - 7, (h - w * 9 * 0.0625f) * 0.5f - 116);
    m_PictureHeight = LumPictureHeight();
    m_BarHeight = LumBarHeight();
}

Point2D_f32 LumLogo::GatePoint() const {
    return Point2D_f32(f32(LoopW() / 2) + m_Pos.m_X - 25, f32(LoopH() / 2) + m_Pos.m_Y + 100);
}

Point2D_f32 LumLogo::GlintPoint() const {
    return Point2D_f32(f32(LoopW() / 2) + m_Pos.m_X + m_GlowPosition.m_X,
                       f32(LoopH() / 2) + m_Pos.m_Y + m_GlowPosition.m_Y);
}

void LumLogo::Play() {
    if (!m_IntroVideo) return;
    if (m_IntroVideo->m_Clip) m_IntroVideo->m_Clip->Seek(0);
    m_IntroVideo->Play(false);
}

void LumLogo::AddGlint(s32 sprite, f32 duration, s32 layers) {
    Vek::RefPtr<LumLogoGlow> glint(new LumLogoGlow("Lumlogo blik"));
    const Point2D_f32 l = GlintPoint();
    glint->Setup(m_Texture.Get(), sprite, 4, 4, duration, layers, l.m_X, l.m_Y);
    InsertObject(glint.Get(), VEK_GROUP_DEFAULT, 0);
}

bool LumLogo::Step() {
    m_StepTime -= kStep;
    m_Scale = std::max(1.0f, m_Scale - 1.0f / 120);
    {
        std::vector<Vek::Object*> children;
        m_Objects.EnumObjects(children);
        // A child may remove itself in its update, as LumLogoGlow does; the references keep the
        // rest of the list valid until the loop ends.
        std::vector<Vek::RefPtr<Vek::Object>> held(children.begin(), children.end());
        for (auto& child : held)
            if (!child->Update(kStep)) break;
    }
    // Values above -5 mean the timer still runs; -6 marks it as spent, so its action happens once.
    // Until then Step returns false and letters, picture, flash and glints wait. The film is
    // rewound here so that the smoke begins as the delay ends. m_UnderscoreTimer works the same
    // way.
    if (m_StartDelay > -5) {
        m_StartDelay -= kStep;
        if (m_StartDelay > 0) return false;
        if (m_IntroVideo && m_IntroVideo->m_Clip) m_IntroVideo->m_Clip->Seek(0);
        m_StartDelay = -6;
    }
    if (m_UnderscoreTimer > -5) {
        m_UnderscoreTimer -= kStep;
        if (m_UnderscoreTimer <= 0) {
            if (m_UnderscoreGate) InsertObject(m_UnderscoreGate.Get(), VEK_GROUP_DEFAULT, 0);
            m_UnderscoreGate = nullptr;
            m_UnderscoreTimer = -6;
        }
    }
    // The flag stays set after the gate itself is gone; from then on Render draws sprite 18 in its
    // place.
    if (LumLogoGate* gate = m_Gate.Get())
        if (gate->IsFinished()) m_GateDone = true;
    if (m_GateDone)
        for (auto& letter : m_Letters) letter->Update(kStep);
    m_PictureDelay = std::max(0.0f, m_PictureDelay - kStep);
    if (m_PictureDelay <= 0) m_PictureAlpha = std::min(1.0f, m_PictureAlpha + 1.0f / 30);
    m_FlashClock = std::min(1.0f, m_FlashClock + kStep);
    m_GlintTimer -= kStep;
    m_SecondGlintTimer -= kStep;
    // The first glint arms the second, which follows 0.2 seconds later and then waits for the next
    // pair. Pairs come 5 to 8 seconds apart.
    if (m_GlintTimer <= 0) {
        AddGlint(36, 1.5f, 2);
        m_SecondGlintDone = false;
        m_SecondGlintTimer = 0.2f;
        m_GlintTimer = 5 + 3 * Vek::GetRandomEngine().NextFloat01();
    }
    if (!m_SecondGlintDone && m_SecondGlintTimer <= 0) {
        m_SecondGlintDone = true;
        AddGlint(37, 1.1f, 1);
    }
    return true;
}

bool LumLogo::Update(VekTime dt) {
    Vek::RefPtr<LumLogo> self(this);
    UpdateLayout();
    const Point2D_f32 g = GatePoint();
    {
        std::vector<Vek::Object*> children;
        m_Objects.EnumObjects(children);
        for (Vek::Object* child : children)
            if (auto* gate = Vek::VekCast<LumLogoGate>(child)) gate->SetPosition(1, 1, g.m_X, g.m_Y);
    }
    m_StepTime += dt;
    bool stepped = false;
    while (m_StepTime > kStep) {
        stepped = true;
        // During the start delay this ends the update after one step, before the films are
        // touched; the time left in m_StepTime stays for later.
        if (!Step()) return true;
    }
    const f32 t = stepped ? kStep : dt;
    if (m_StartDelay > 0) return true;
    if (m_LoopVideo && m_LoopVideo->m_Playing) m_LoopVideo->Update(0);
    // Tested before the end is noted below, so the film goes one update later: the frame between
    // still draws its held last picture while the loop starts, and the smoke doesn't blink.
    if (m_IntroEnded && m_IntroVideo) {
        // The smoke's opening film is the last of the opening to go.
        m_IntroVideo = nullptr;
        ReturnFreedMemory();
    }
    if (m_IntroVideo) {
        m_IntroVideo->Update(0);
        // A film that never opened counts as ended.
        if (LumFilmHeldOrMissing(m_IntroVideo.Get()) && !m_IntroEnded) {
            m_IntroEnded = true;
            if (m_LoopVideo->m_Clip) m_LoopVideo->m_Clip->Seek(0);
            m_LoopVideo->Play(true);
        }
    }
    if (m_HandOver) {
        m_HandOverClock = std::min(8.0f, m_HandOverClock + t);
        // The clock stops at 8, above the limit, so this goes on until both values reach their
        // ends. As m_FilmCover falls the intro film shows through over the logo, and m_Rise lifts
        // the logo at half that pace.
        if (m_HandOverClock > 7) {
            m_FilmCover = std::max(0.0f, m_FilmCover - t);
            m_Rise = std::min(1.0f, m_Rise + t / 2);
        }
    }
    return true;
}

// Does nothing once the opening is over. Each timer and flag gets the value it would have at the
// end, or a late step would replay part of the opening: a flash clock of 1 gives a sine of about
// 0, hence no flash. The picture still fades in over 30 steps if it wasn't there yet.
void LumLogo::SkipToEnd() {
    if (m_IntroEnded) return;
    m_IntroVideo = nullptr;
    m_Scale = 1;
    m_StartDelay = -6;
    m_UnderscoreTimer = -6;
    m_GateDone = true;
    m_UnderscoreGate = nullptr;
    if (LumLogoGate* gate = m_Gate.Get()) {
        Vek::RefPtr<LumLogoGate> held(gate);
        RemoveObject(gate, VEK_GROUP_MULTIPLE);
    }
    m_Gate = Vek::WeakPtr<LumLogoGate>();
    m_GlintTimer = Vek::RandFloat(5, 8);
    m_IntroEnded = true;
    if (m_LoopVideo->m_Clip) m_LoopVideo->m_Clip->Seek(0);
    m_LoopVideo->Play(true);
    m_FlashClock = 1;
    for (auto& letter : m_Letters) {
        letter->m_Delay = 0;
        letter->m_Alpha = 1;
        letter->m_Scale = 1;
    }
    m_PictureDelay = 0;
}

bool LumLogo::OnEvent(Vek::Event& event) {
    if (!LumIsEndEvent(event)) return true;
    // Leaving the parents may release the last other reference while this method still runs.
    Vek::RefPtr<LumLogo> held(this);
    RemoveFromParents();
    return false;
}

bool LumLogo::Render(VekTime dt) {
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    // The cube makes the rise start slowly: half way through it is 12.5 up, at the end 100.
    const f32 dy = -100 * m_Rise * m_Rise * m_Rise;
    if (m_BarHeight > 0) {
        // Only the upper bar needs the cut, because m_Pos puts the films' top edge above the
        // picture. The clip stays on for the intro film too and is cleared last.
        const Vek::ClipRect clip{0, f32(m_BarHeight), w, h};
        Vek::Graphics::SetClipRect(&clip);
    }
    // Each call applies before the ones made earlier: the zoom about its
    // point first, then the rise.
    Vek::Graphics::TranslateTransform(0, dy);
    const f32 cx = f32(m_ClipWidth + 60), cy = f32(m_ClipHeight) * 0.5f;
    Vek::Graphics::TranslateTransform(cx, cy);
    Vek::Graphics::ScaleTransform(m_Scale, m_Scale);
    Vek::Graphics::TranslateTransform(-cx, -cy);
    Vek::Graphics::SetBlendMode(1);
    const f32 x2 = m_Pos.m_X + f32(m_ClipWidth), y2 = m_Pos.m_Y + f32(m_ClipHeight);
    // The top byte, 185 of 255, leaves the smoke about 73 percent opaque.
    if (m_IntroVideo) LumDrawFilm(m_IntroVideo.Get(), m_Pos.m_X, m_Pos.m_Y, x2, y2, Vek::Color(0xB9FFFFFFu));
    if (m_LoopVideo && m_LoopVideo->m_Playing)
        LumDrawFilm(m_LoopVideo.Get(), m_Pos.m_X, m_Pos.m_Y, x2, y2, Vek::Color(0xB9FFFFFFu));
    if (m_Texture) {
        const Point2D_f32 p = m_Pos + m_PictureOffset;
        if (const Vek::SpriteEntry* e = m_Texture->GetSprite(17); e && m_PictureAlpha > 0) {
            Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
            Vek::Graphics::DrawRect(p.m_X, p.m_Y, p.m_X + f32(LoopW()), p.m_Y + f32(LoopH()), 0,
                                    LumWhite(m_PictureAlpha).m_Value, e->m_LeftU, e->m_TopV, e->m_RightU,
                                    e->m_BottomV);
        }
        if (m_GateDone) {
            const Point2D_f32 g = GatePoint();
            m_Texture->BlitSprite(g.m_X, g.m_Y, 18, 0, Vek::Color(0xFFFFFFFFu));
            for (auto& letter : m_Letters)
                if (letter->m_Delay <= 0)
                    m_Texture->DrawSprite(m_Pos.m_X + letter->m_Pos.m_X, m_Pos.m_Y + letter->m_Pos.m_Y,
                                          u32(letter->m_Sprite), 0, letter->m_Scale, 1, 0, LumWhite(letter->m_Alpha));
        }
    }
    {
        // Gates and glints come after the letters and so lie over them. They may change the blend
        // mode, which is why it is set again afterwards.
        std::list<Vek::AppObject*> children;
        std::vector<Vek::Object*> all;
        m_Objects.EnumObjects(all);
        for (Vek::Object* o : all)
            if (auto* a = Vek::VekCast<Vek::AppObject>(o)) children.push_back(a);
        Vek::RenderMembers(children, dt, false);
    }
    Vek::Graphics::SetBlendMode(1);
    if (m_FlashClock >= 0 && m_FlashClock <= 1 && m_Texture) {
        Vek::Graphics::SetBlendMode(2);
        const Vek::Color flash = LumWhite(std::sin(kPi * m_FlashClock));
        const Point2D_f32 l = GlintPoint();
        m_Texture->DrawSprite(l.m_X, l.m_Y, 36, 0, 4, 4, 0, flash);
        m_Texture->DrawSprite(l.m_X, l.m_Y, 37, 0, 4, 4, 0, flash);
        Vek::Graphics::SetBlendMode(1);
    }
    // Restored before the intro film is drawn, since RenderInRect reads its corners as screen
    // positions to find the matching part of the film. The rise is therefore added to them by
    // hand, and the zoom doesn't apply. While m_FilmCover is 1 the opacity is 0 and nothing is
    // drawn.
    Vek::Graphics::SetTransform(saved);
    if (LumGameIntroPlayer* intro = LumGameIntroPlayer::Get())
        intro->RenderInRect(m_Pos.m_X - 50, m_Pos.m_Y + dy, m_Pos.m_X + f32(m_ClipWidth) + 50,
                            m_Pos.m_Y + f32(m_ClipHeight) + 150 + dy, 1 - m_FilmCover);
    Vek::Graphics::SetClipRect(nullptr);
    return true;
}
