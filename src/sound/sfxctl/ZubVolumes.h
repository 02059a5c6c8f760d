// Fixed volumes of the game's one-shot sounds.
#pragma once

enum FXROADNOISE_TRANSITION {
    FXROADNOISE_TRANSITION_CURBON = 0,
    FXROADNOISE_TRANSITION_CURBOFF = 1,
    FXROADNOISE_TRANSITION_SPIKESTRIP = 2,
    FXROADNOISE_TRANSITION_BLOWN = 3,
};

// The volume (0 .. 32767) of a road-noise transition; unknown ones play at full volume.
int GetRoadNoiseTransitionVol(FXROADNOISE_TRANSITION t);
