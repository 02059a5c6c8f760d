// Interim: the tunnel controller is not built yet. Only the levels the
// engine's transmission whine reads are here: the sound-module voices' wet
// and dry send (0 .. 32767). It is not registered, so no car state has one
// and the whine keeps the levels it was created with.
#pragma once

#include "sound/sfxctl/SFXCTL.h"

class SFXCTL_Tunnel : public SFXCTL {
public:
    int m_QUMSWetVol = 0;
    int m_QUMSDryVol = 0;
};
