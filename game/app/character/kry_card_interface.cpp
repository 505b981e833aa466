/*
 * Defines the class record of IKryCard for the engine's class system.
 */
#include "game/app/character/kry_card_interface.h"

VEK_IMPLEMENT_CLASS(IKryCard, "IKryCard", Vek::ClassSpec<IKryCard>())
