#pragma once
// The one thing a laugh's object does: it lives as long as its stream plays,
// holding the stream's reference until then.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"

namespace Vek {
class SoundStream;
}  // namespace Vek

class LaughterObj : public Vek::AppObject {
public:
    explicit LaughterObj(Vek::SoundStream* stream);
    ~LaughterObj() override;
    bool Update(VekTime dt) override;
    Vek::WeakPtr<Vek::SoundStream> m_Stream;
};
