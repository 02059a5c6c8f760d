// Where each local player listens from and where that player's car is,
// refreshed once a sound frame before any state manager runs, with the
// camera mix state the dynamic mixer is told; and the camera director's
// announcement of each view's camera action.
#pragma once

#include "attrib/AttribHash.h"
#include "audio/mixer/DMixCamStates.h"
#include "core/math/bVector.h"
#include "render/View.h"

class Camera;
class ZubTunerCar;

class SndCamera {
public:
    static constexpr int kMaxPlayers = 4;

    // Players 0 .. NumPlayers - 1 have a player-car state bound to a car.
    static void UpdateCameras();
    // The camera of that player, else player 0's, else null.
    static Camera* GetCam(int player);

    static inline int NumPlayers = 1;
    static inline ZubTunerCar* m_PLayerCars[kMaxPlayers] = {};
    static inline Camera* m_pCams[kMaxPlayers] = {};
    static inline bVector3 m_CurCamPos[kMaxPlayers] = {};
    static inline bVector3 m_CurCamDir[kMaxPlayers] = {};
    static inline bVector3 m_CurCamTarget[kMaxPlayers] = {};
    static inline bVector3 m_v3WorldCamVel[kMaxPlayers] = {};
    static inline bVector2 m_NormCamDir[kMaxPlayers] = {};
    static inline bVector2 m_AvergeCamDir[kMaxPlayers] = {};
    static inline bVector2 m_WorldCamPos[kMaxPlayers] = {};
    static inline bVector2 m_AveragedCamPos[kMaxPlayers] = {};
    static inline bVector2 m_WorldCarPos[kMaxPlayers] = {};
    static inline bVector3 m_v3WorldCarPos[kMaxPlayers] = {};
    static inline bVector2 m_CenteredCarPos[kMaxPlayers] = {};
    static inline bVector3 m_v3WorldCarDir[kMaxPlayers] = {};
    static inline bVector2 m_NormCarDir[kMaxPlayers] = {};
    static inline bVector3 m_v3WorldCarVel[kMaxPlayers] = {};
    static inline float m_WorldCarVel[kMaxPlayers] = {};
    static inline int m_CurCamState[kMaxPlayers] = {};  // Morvex::eCamStates
    static inline int m_PrevCamState[kMaxPlayers] = {};
    static inline Attrib::StringKey m_CamAction[kMaxPlayers] = {
        Attrib::StringKey("CDActionDrive"), Attrib::StringKey("CDActionDrive"), Attrib::StringKey("CDActionDrive"),
        Attrib::StringKey("CDActionDrive")};
    static inline Attrib::StringKey m_NewCamAction[kMaxPlayers] = {
        Attrib::StringKey("CDActionDrive"), Attrib::StringKey("CDActionDrive"), Attrib::StringKey("CDActionDrive"),
        Attrib::StringKey("CDActionDrive")};

private:
    static void UpdatePlayer(int player, const Camera& camera);
};

// The camera director's new action of a player view; other views are ignored.
void SetNewSndCamAction(Attrib::StringKey action, EVIEW_ID view);

// Road noise off (cleared when a cinematic ends).
extern bool Tweak_DisableRoadNoise;
