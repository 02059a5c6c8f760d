// The sound listener's view of the players' cars, and the game audio's switches.
// Interim: the sound camera is not built yet; its frame update reads no
// camera and the camera mix state stays the default view's.
#pragma once

#include "attrib/AttribHash.h"
#include "core/math/bVector.h"
#include "render/View.h"

class SndCamera {
public:
    static constexpr int kMaxPlayers = 4;
    static inline int NumPlayers = 1;  // players with a bound player car (1 at start)
    static inline bVector3 m_v3WorldCarPos[kMaxPlayers] = {};
    static inline bVector3 m_v3WorldCarDir[kMaxPlayers] = {};
    static inline float m_WorldCarVel[kMaxPlayers] = {};
    static inline Attrib::StringKey m_NewCamAction[kMaxPlayers] = {};  // each player view's camera action
    static inline int m_CurCamState[kMaxPlayers] = {};                 // the mixer's camera state (eCamStates)

    static void UpdateCameras() {}
};

// The camera director's new action of a player view; other views are ignored.
void SetNewSndCamAction(Attrib::StringKey action, EVIEW_ID view);

// Road noise off (cleared when a cinematic ends).
extern bool Tweak_DisableRoadNoise;
