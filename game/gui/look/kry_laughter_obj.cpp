/*
 * Pairs a weak stream handle with a hand-counted reference, so AddRef and Release must match.
 */
#include "game/gui/look/kry_laughter_obj.h"

#include "engine/platform/media/sound_stream.h"

LaughterObj::LaughterObj(Vek::SoundStream* stream) : Vek::AppObject(VekString("laughter")) {
    m_Stream.Reset(stream);
    if (stream) stream->AddRef();
}

LaughterObj::~LaughterObj() {
    if (Vek::SoundStream* s = m_Stream.Get()) s->Release();
}

bool LaughterObj::Update(VekTime dt) {
    Vek::SoundStream* s = m_Stream.Get();
    if (!s || !s->IsPlaying()) {
        // Keeps the object alive if RemoveFromParents drops its last other reference.
        Vek::RefPtr<LaughterObj> self(this);
        RemoveFromParents();
        return false;
    }
    return true;
}
