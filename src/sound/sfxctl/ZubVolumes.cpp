// Fixed volumes of the game's one-shot sounds.
#include "sound/sfxctl/ZubVolumes.h"

int GetRoadNoiseTransitionVol(FXROADNOISE_TRANSITION t)
{
    switch (t) {
    case FXROADNOISE_TRANSITION_CURBON:
    case FXROADNOISE_TRANSITION_CURBOFF: return 15500;
    case FXROADNOISE_TRANSITION_SPIKESTRIP: return 26000;
    case FXROADNOISE_TRANSITION_BLOWN:
    default: return 32767;
    }
}
