// The sound system's modes, shared by the root, its managers and the game.
#pragma once

#include "audio/mixer/DMixID.h"  // eMAINMAPSTATES: the managers' slots and the mixer's states

enum eSndGameMode {
    SND_MODE_NONE = 0,
    SND_FRONTEND = 1,
    SND_DRAGRACE = 2,
    SND_DRIFTRACE = 3,
    SND_SMOKESHOW = 4,
    SND_STREETRACE = 5,
    SND_CHALLENGERACE = 6,
    SND_FREEROAM = 7,
    SND_CARSHOW = 8,
    SND_LOADING_SCREEN = 9,
    SND_PURSUITBREAKER = 10,
};

enum eSndAudioMode {
    AUDIO_MODE_MONO = 0,
    AUDIO_MODE_STEREO = 1,
    AUDIO_MODE_PROLOGIC = 2,
    AUDIO_MODE_MIN = 0,
    AUDIO_MODE_MAX = 2,
};

enum e3DPlayerMix { ZUBS3D_SINGLE_PLAYER_MIX = 0, ZUBS3D_TWO_PLAYER_MIX = 1 };
