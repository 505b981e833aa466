#pragma once
// The ending film of the hero's class, with its music and subtitles, over
// everything: while it plays it takes every frame's input. Started with a
// receiver and an event id; when the film ends, or once a key has been held
// for half a second (only in games of quest level 2 and above), it sends
// the receiver that GUI notification once and drops its own reference.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"

class LumMoviePlayer;

class KryOutro : public Vek::AppObject, public Vek::SingletonEx<KryOutro> {
    VEK_DECLARE_CLASS(KryOutro)
    // Seconds of holding per unit of skip progress, both ways.
    static constexpr f32 kSkipSpeed = 2.0f;

    KryOutro(const VekString& name, u8 characterClass);
    ~KryOutro() override;
    static KryOutro* Get() { return Vek::SingletonEx<KryOutro>::Get(); }
    // The films of a class (high definition first); null for other classes.
    static const char* const* FilmsOf(u8 characterClass);

    // Plays; the caller then inserts the outro into the application, whose
    // group holds the only reference that keeps it.
    void Start(Vek::Object* receiver, s32 eventId);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<LumMoviePlayer> m_Player;
    Vek::WeakPtr<Vek::Object> m_Receiver;
    s32 m_EventId = 0;
    f32 m_SkipProgress = 0;
    bool m_AutoRelease = false;
    bool m_Done = true;
    bool m_HidesFeedback = false;

private:
    // The event to the receiver (when it still exists), once; the outro leaves.
    void End();
};
