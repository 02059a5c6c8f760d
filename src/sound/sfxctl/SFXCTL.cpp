// The controller base's descriptor: abstract, never made by itself.
#include "sound/sfxctl/SFXCTL.h"

SndBase::TypeInfo SFXCTL::s_TypeInfo = {static_cast<int>(0xFFFFFFFF), "SFXCTL", &SndBase::s_TypeInfo, nullptr};
