/*
 * Draws and animates what the select screens share: a band of art with widgets at the top and
 * bottom edge, and the current character between them. Update advances the timers and Render and
 * RenderCharacters turn them into positions, so the drawing code changes no timer. m_Slide moves
 * the bands off the screen, and m_SwapProgress runs from 0 to 1 while m_Previous differs from
 * m_Current. The free functions in KrySelectScreen hold the curves and placement, apart from the
 * class's state.
 */
#include "game/gui/dialogs/kry_select_screen_gui_base.h"

#include "engine/animation/anim_obj.h"
#include "engine/animation/anim_obj_instance.h"
#include "engine/animation/anim_obj_layer.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"

namespace KrySelectScreen {

// The full curve needs u from 0 to 2: it gives 0.5 at 1 and 1 at 2. The callers here pass 0 to 1
// and so get only the accelerating half, up to 0.5.
f32 EaseInOut2(f32 u) { return u < 1.0f ? 0.5f * u * u : 0.5f - 0.5f * (u - 1.0f) * (u - 3.0f); }

// Goes from 0 to 1 but overshoots on the way: at p = 0.5 it is already about 1.09, then it settles
// back to 1.
f32 BackOut(f32 p) {
    const f32 u = p - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

// A slide that falls from 1 to 0 moves the band from 0 to 80: at 0.5 it is 160 * 0.125 = 20. A
// negative slide means no shift.
f32 BandShift(f32 slide) { return slide >= 0 ? 160.0f * EaseInOut2(1.0f - slide) : 0.0f; }

// The noise swings around zero, so the pace wavers around 1 and idle animations don't look like
// clockwork.
f32 IdlePace(f32 t) { return 1.0f + 0.5f * Vek::PerlinNoise3D(t, 0.1f * t, 0.33f * t); }

// One timer serves two phases by its sign: from zero up it counts down the wait between blinks,
// below zero it counts up through the blink. Returns 1 when a blink starts, -1 when it ends and 0
// in between, so the caller acts only on changes.
s32 BlinkClock::Step(f32 dt, Vek::RandomEngine& rng) {
    if (m_Timer >= 0) {
        m_Timer -= dt;
        if (m_Timer > 0) return 0;
        m_Timer = -Vek::WordToFloat(rng.Next(), 0.1f, 0.2f);
        return 1;
    }
    m_Timer += dt;
    if (m_Timer < 0) return 0;
    // One wait in six on average is short, which now and then gives two blinks close together.
    const bool shortWait = rng.Next() % 6 == 0;
    m_Timer = shortWait ? Vek::WordToFloat(rng.Next(), 0.3f, 0.6f) : Vek::WordToFloat(rng.Next(), 1.5f, 3.2f);
    return -1;
}

// At p = 0.5 the previous character stands 62.5 left of the base with alpha 127, while the current
// one, coming from 250 to the right, has overshot to about 22 left of it. At p = 1 the current one
// rests on the base and the previous one is transparent.
SwapPlacement PlaceSwap(f32 baseX, f32 p) {
    SwapPlacement s;
    if (p <= 0) {
        s.m_CurrentX = baseX;
        return s;
    }
    s.m_PreviousX = baseX - 500.0f * EaseInOut2(p);
    s.m_PreviousAlpha = u8((1.0f - p) * 255.0f);
    s.m_CurrentX = baseX + 250.0f * (1.0f - BackOut(p));
    s.m_CurrentAlpha = u8(p * 255.0f);
    return s;
}

// Walks the widget tree and fills only sprites that have no texture yet, so one set earlier is
// kept. Children that are not widgets become null in the cast and end at the first test.
void GiveTexture(Vek::GUIWidget* root, Vek::Texture* texture) {
    if (!root || !texture) return;
    if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(root); sprite && !sprite->GetTexture()) sprite->SetTexture(texture);
    std::vector<Vek::Object*> children;
    root->EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* child : children) GiveTexture(Vek::VekCast<Vek::GUIWidget>(child), texture);
}

Vek::RefPtr<Vek::Texture> LoadGuiTexture(const char* path) {
    Vek::RefPtr<Vek::Texture> held;
    if (Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString(path), true)) {
        held = t;
        // Gives up the reference that came with GetResource; the RefPtr now holds its own. A
        // failed load returns an empty pointer.
        t->Release();
    }
    return held;
}

// A 4:3 screen (1.33) gives -430, a 16:9 one (1.78) gives -510.
Vek::Point3D_f32 CharacterPosition(f32 aspect) { return {aspect < 1.5f ? -430.0f : -510.0f, 0.0f, 0.0f}; }

void DrawBand(Vek::Texture* texture, bool top, Vek::AppObjectGroup& objects, VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    Vek::Graphics::SetBlendMode(1);
    if (texture) {
        // One piece of art serves both bands: the negative vertical scale turns it over for the
        // lower edge, and the second draw mirrors it to cover the other half.
        const f32 y = top ? 0.0f : h, sy = top ? 1.0f : -1.0f;
        texture->DrawSprite(w / 2, y, kBandSprite, 0, 1, sy, 0, Vek::Color(0xFFFFFFFFu));
        texture->DrawSprite(w / 2, y, kBandSprite, 0, -1, sy, 0, Vek::Color(0xFFFFFFFFu));
    }
    // The widgets come after the art so that they lie on top of it, and are drawn even when the
    // texture is missing.
    objects.RenderAll(dt);
}

}  // namespace KrySelectScreen

namespace {

void RegisterBaseProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("top", 0, KrySelectScreenGUIBase::kGroupTop,
                                               Vek::AppObject::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("bottom", 0, KrySelectScreenGUIBase::kGroupBottom,
                                               Vek::AppObject::StaticGetClass()));
}

f32 ScreenAspect() {
    Vek::Root* root = Vek::Root::Get();
    const f32 h = f32(root->GetScreenHeight());
    // A screen without height gives 0 instead of a division by zero, and the layout then takes the
    // narrow position.
    return h > 0 ? f32(root->GetScreenWidth()) / h : 0.0f;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KrySelectScreenGUIBase, "KrySelectScreenGUIBase",
                    Vek::ClassSpec<KrySelectScreenGUIBase>().ByName().Props(&RegisterBaseProps).Base<Vek::AppObject>())

KrySelectScreenGUIBase::KrySelectScreenGUIBase(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(2);
    // The groups have to be in place before the back button is inserted into the top one below.
    SetGroup(kGroupTop, &m_Top);
    SetGroup(kGroupBottom, &m_Bottom);
    Vek::Root* root = Vek::Root::Get();
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    const VekString effect("effects\\character_locked_fx.vek");
    if (Vek::EffectManager* effects = Vek::EffectManager::Get())
        m_LockedEffect = effects->CreateObjInstance(effect, "char locked effect", 0, 0, 0, false, false);
    if (m_LockedEffect)
        m_LockedEffect->m_Scale = {1.0f, 1.5f};
    else
        root->Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s", effect.c_str());
    if (Vek::File* file = root->OpenFile("frames\\selscreen_back.vek", true)) {
        if (Vek::GUIWidget* widget = Vek::LoadGUIWidget(file)) {
            // Only a button is taken in; the release below frees a widget of any other class.
            if (Vek::VekCast<Vek::GUIButton>(widget)) InsertObject(widget, kGroupTop, 0);
            widget->Release();
        }
        file->Release();
    }
    UpdateLayout(ScreenAspect());
}

KrySelectScreenGUIBase::~KrySelectScreenGUIBase() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KrySelectScreenGUIBase ...");
    ReleaseGroups(true);
}

bool KrySelectScreenGUIBase::UpdateLayout(f32 aspect) {
    m_CharacterPos = KrySelectScreen::CharacterPosition(aspect);
    return false;
}

// Null for an index outside the list, such as -1. The pointer leads into m_Characters, so don't
// keep it across a change of that list.
KrySelectScreenGUIBase::Entry* KrySelectScreenGUIBase::EntryAt(s32 index) {
    return index >= 0 && index < s32(m_Characters.size()) ? &m_Characters[size_t(index)] : nullptr;
}

KrySelectScreenGUIBase::Entry* KrySelectScreenGUIBase::GetCurrent() { return EntryAt(m_Current); }
KrySelectScreenGUIBase::Entry* KrySelectScreenGUIBase::GetPrevious() { return EntryAt(m_Previous); }

bool KrySelectScreenGUIBase::IsLocked(s32 index) const {
    return index >= 0 && index < s32(m_Characters.size()) && m_Characters[size_t(index)].m_Locked != 0;
}

// Switches the layer named "eyes" of the current character. A character without an instance or
// without such a layer simply does not blink.
void KrySelectScreenGUIBase::SwitchEyes(bool on) {
    Entry* current = GetCurrent();
    Vek::AnimObjInstance* instance = current ? current->m_Instance.Get() : nullptr;
    Vek::AnimObj* obj = instance ? instance->GetAnimObj() : nullptr;
    if (!obj) return;
    auto* layer = Vek::VekCast<Vek::AnimObjLayer>(
        obj->FindObject(VekString("eyes"), Vek::AnimObjLayer::StaticGetClass(), 2));
    if (layer && layer->m_Id >= 0) instance->SetLayerEnabled(u32(layer->m_Id), on, 1.0f / 0.05f);
}

bool KrySelectScreenGUIBase::Update(VekTime dt) {
    m_Top.Update(dt);
    m_Bottom.Update(dt);
    const f32 pace = KrySelectScreen::IdlePace(m_NoiseTime);
    if (Entry* current = GetCurrent(); current && current->m_Instance) current->m_Instance->Update(dt * pace);
    // The outgoing character keeps moving only while the swap is under way and it can still be
    // seen.
    if (m_SwapProgress > 0)
        if (Entry* previous = GetPrevious(); previous && previous->m_Instance) previous->m_Instance->Update(dt * pace);
    m_NoiseTime += 2.0f * dt;
    if (const s32 eyes = m_Eyes.Step(dt, Vek::GetRandomEngine())) SwitchEyes(eyes > 0);
    if (m_Slide > 0) {
        // At 4 a second, a slide set to 1 takes a quarter of a second. The -3 set after the hook
        // lies below the -2 that Render tests, so the bands stay hidden instead of jumping back.
        m_Slide -= 4.0f * dt;
        if (m_Slide <= 0) {
            OnSlideOutFinished();
            m_Slide = -3.0f;
        }
    }
    if (m_Previous != m_Current) {
        m_SwapProgress += 4.0f * dt;
        if (m_SwapProgress >= 1.0f) {
            // Making the two indexes equal is what ends the swap; until then the progress keeps
            // growing.
            m_Previous = m_Current;
            m_SwapProgress = 0;
        }
    }
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) {
        effect->Update(dt);
        f32 power = IsLocked(m_Current) ? 1.0f : 0.0f;
        if (m_SwapProgress > 0) {
            const f32 before = IsLocked(m_Previous) ? 1.0f : 0.0f;
            // Blends the effect's strength along with the swap: going from an unlocked to a locked
            // character, it is 0.25 after a quarter of the way.
            power = before + (power - before) * m_SwapProgress;
        }
        effect->m_Power = power;
        effect->SetPosition(m_CharacterPos);
    }
    return true;
}

bool KrySelectScreenGUIBase::Render(VekTime dt) {
    if (m_Slide < -2.0f) return true;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    const f32 shift = KrySelectScreen::BandShift(m_Slide);
    Vek::Graphics::TranslateTransform(0, -shift);
    DrawTop(dt);
    // Undoes the upward shift and adds the downward one: with a shift of 20 the top band is drawn
    // at -20 and the bottom one at +20.
    Vek::Graphics::TranslateTransform(0, 2.0f * shift);
    DrawBottom(dt);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
    return true;
}

void KrySelectScreenGUIBase::DrawTop(VekTime dt) { KrySelectScreen::DrawBand(m_GuiTexture.Get(), true, m_Top, dt); }

void KrySelectScreenGUIBase::DrawBottom(VekTime dt) {
    KrySelectScreen::DrawBand(m_GuiTexture.Get(), false, m_Bottom, dt);
}

// With setView the view is stored and the hook may take over the drawing by returning true.
// Without it x, y and scale are ignored, the stored view is used and the hook is skipped, so a
// hook can call back in here without endless recursion.
bool KrySelectScreenGUIBase::RenderCharacters(VekTime dt, f32 x, f32 y, f32 scale, bool setView) {
    if (setView) {
        m_ViewX = x, m_ViewY = y, m_ViewScale = scale;
        if (OnRenderCharacters()) return true;
    }
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_ViewX, m_ViewY);
    Vek::Graphics::ScaleTransform(m_ViewScale, m_ViewScale);
    Entry* current = GetCurrent();
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) {
        // Drawn before the characters, so the effect lies behind them.
        if (current && current->m_Locked) effect->Render(dt);
    }
    const KrySelectScreen::SwapPlacement place = KrySelectScreen::PlaceSwap(m_CharacterPos.m_X, m_SwapProgress);
    auto draw = [&](Entry* entry, f32 px, u8 alpha) {
        if (!entry || !entry->m_Instance) return;
        Vek::AnimObjInstance* instance = entry->m_Instance.Get();
        instance->SetPosition({px, m_CharacterPos.m_Y, m_CharacterPos.m_Z});
        // Replaces only the alpha in the top byte and keeps the instance's own colour.
        instance->m_Color = Vek::Color((instance->m_Color.m_Value & 0x00FFFFFFu) | (u32(alpha) << 24));
        instance->Render(dt);
    };
    // The previous character goes first, so the incoming one covers it where they overlap.
    if (m_SwapProgress > 0) draw(GetPrevious(), place.m_PreviousX, place.m_PreviousAlpha);
    draw(current, place.m_CurrentX, place.m_CurrentAlpha);
    Vek::Graphics::SetTransform(saved);
    return true;
}
