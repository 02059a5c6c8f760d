// Where each local player's car is, as the sound frame last saw it.
// Interim: only the car records the world probes read; the sound camera's
// update that fills them comes with game audio.
#pragma once

#include "core/math/bVector.h"

class SndCamera {
public:
    static constexpr int kMaxPlayers = 4;

    static int NumPlayers;  // players with a car: 0 .. NumPlayers - 1
    static bVector3 m_v3WorldCarPos[kMaxPlayers];  // render frame
    static bVector3 m_v3WorldCarDir[kMaxPlayers];  // forward axis, render frame
    static float m_WorldCarVel[kMaxPlayers];       // speed, metres per second
};
