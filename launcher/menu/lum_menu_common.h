#pragma once
// Small helpers shared by the launcher menu's objects: screen size, opacity
// to colour, sounds that play only with an audio device, input blocking,
// events that end an object and lookups under the launcher's application.

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"

namespace Vek {
class Texture;
class Font;
}  // namespace Vek

s32 LumScreenW();
s32 LumScreenH();
// Height of the 16:9 picture for the screen width: w * 9 / 16 (integers).
s32 LumPictureHeight();
// Each black bar above and below that picture: (h - picture) / 2.
s32 LumBarHeight();

// The alpha byte of an opacity: the integer part of opacity * 255, clamped.
u8 LumAlphaByte(f32 opacity);
// White (or the colour) with that opacity.
Vek::Color LumWhite(f32 opacity);
Vek::Color LumWithAlpha(u32 rgb, f32 opacity);

// Plays a sound once (volume group 0) when an audio device and context
// exist; every request is first shown to the observer when one is set.
void LumPlayMenuSound(const char* name);
extern void (*LumMenuSoundObserver)(const char* name);
// Both input-blocked bytes set: nothing behind reacts to this frame's input.
void LumBlockInput();
bool LumInputBlocked();

// An event that asks this object to end: a GUI notification or an object
// event whose id is 1. Events handed on to everyone (the display change,
// which also carries 1) never end the objects that receive them.
bool LumIsEndEvent(const Vek::Event& event);
// A GUI notification with the id; -1 for any other event.
s32 LumGuiNotificationId(const Vek::Event& event);

// A user's text made safe inside marked-up text: every backslash doubled,
// so that it shows as itself.
VekString LumEscapeMarkup(const VekString& text);

// A texture or font from its manager, no reference added (keep it in a RefPtr).
Vek::Texture* LumLoadTexture(const char* name);
Vek::Font* LumLoadFont(const char* name);

// The first object of the class in any group of the object, or null.
Vek::Object* LumFindChildOfClass(Vek::Object* parent, const Vek::Class* cls);
template <class T>
T* LumFindChild(Vek::Object* parent) {
    return static_cast<T*>(parent ? LumFindChildOfClass(parent, T::StaticGetClass()) : nullptr);
}
// The same under the launcher's application object and its GUI layer.
Vek::Object* LumFindInApp(const Vek::Class* cls);
Vek::Object* LumFindInGuiLayer(const Vek::Class* cls);
// Inserts an object into the GUI layer (group 0), or under the application
// when there is no layer; false when neither exists.
bool LumInsertIntoGuiLayer(Vek::Object* obj);
bool LumInsertIntoApp(Vek::Object* obj);

// The frame rate of the films the idle menu shows (the background's loop
// and the logo's smoke): what moves slowly steps with them.
constexpr f32 kLumFilmRate = 12.5f;
// Seconds of the whole film frames (at kLumFilmRate) that began since the
// last call with the counter (none at the first, when it is negative): slow
// motions that move on by them change the picture only with the films.
f32 LumFilmStep(s64& lastTick);

// Quadratic ease in and out of t in 0..1.
f32 LumEaseInOut(f32 t);

// Width / height of the resolution in the launcher settings (the screen's
// while none is configured).
f32 LumConfiguredAspect();
