#include "game/generation/kry_dung_populator.h"

VEK_IMPLEMENT_CLASS(KryIDungPopulator, "KryIDungPopulator", Vek::ClassSpec<KryIDungPopulator>().Base<Vek::Object>())
