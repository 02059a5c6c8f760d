// The two sorting bases of the sound objects: SFX_Base for objects that are
// not tied to one car, CARSFX for the effect objects of a car sound state.
// Neither adds members or operations; everything is SndBase's.
#pragma once

#include "sound/SndBase.h"

class SFX_Base : public SndBase {};

class CARSFX : public SFX_Base {};
