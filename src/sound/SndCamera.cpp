// The sound camera: each player's listener and car, and the camera mix state.
#include "sound/SndCamera.h"

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

// Copies each local player's camera and car into static arrays that other sound code reads, and
// turns the camera action into a mix state. SetNewSndCamAction only records a pending action;
// UpdateCameras then visits the players, and UpdatePlayer takes the action up. The arrays are
// indexed by player, and a player without a car or camera keeps the values of the last update.
bool Tweak_DisableRoadNoise = false;

namespace {

bVector2 Flat(const bVector3& v) { return bVector2(v.x, v.y); }

// Dropping z before normalising gives a steep direction a full-length heading: (3, 4, 12) becomes
// (3, 4) and then (0.6, 0.8).
bVector2 FlatUnit(const bVector3& v)
{
    const bVector2 flat = Flat(v);
    bVector2 unit;
    bNormalize(&unit, &flat);
    return unit;
}

bVector3 Row3(const bVector4& v) { return bVector3(v.x, v.y, v.z); }

}  // namespace

// The action waits until the next UpdatePlayer of that view, so of several calls in between the
// last one counts.
void SetNewSndCamAction(Attrib::StringKey action, EVIEW_ID view)
{
    if (view < EVIEW_PLAYER1 || view > EVIEW_PLAYER4) return;
    SndCamera::m_NewCamAction[view - EVIEW_PLAYER1] = action;
}

Camera* SndCamera::GetCam(int player)
{
    // The range is checked before the array is read, so an index of -1 or 4 falls back to player
    // 0.
    if (player >= 0 && player < kMaxPlayers && m_pCams[player] != nullptr) return m_pCams[player];
    return m_pCams[0];
}

void SndCamera::UpdateCameras()
{
    NumPlayers = 0;
    for (int i = 0; i < kMaxPlayers; ++i) {
        ZubTunerCar* state = g_pZubSound != nullptr ? g_pZubSound->GetPlayerTunerCar(i) : nullptr;
        if (state == nullptr) continue;
        // Stored before UpdatePlayer runs, which reaches the car through this entry; the null
        // check on m_pCar below guards that access.
        m_PLayerCars[i] = state;
        if (state->m_pCar == nullptr) continue;
        // A player with a car counts even if the camera turns out to be missing.
        ++NumPlayers;
        const View* view = View::Get(EVIEW_PLAYER1 + i);
        Camera* camera = view != nullptr ? view->pCamera : nullptr;
        if (camera == nullptr) {
            bAssertFailPrint("0", "SndCamera", __LINE__);
            continue;
        }
        m_pCams[i] = camera;
        UpdatePlayer(i, *camera);
    }
}

void SndCamera::UpdatePlayer(int i, const Camera& camera)
{
    const Zub_CarState& car = *m_PLayerCars[i]->m_pCar;
    m_CurCamPos[i] = camera.CurrentKey.Position;
    m_CurCamDir[i] = camera.CurrentKey.Direction;
    m_CurCamTarget[i] = camera.CurrentKey.Target;
    m_v3WorldCamVel[i] = camera.VelocityKey.Position;
    m_NormCamDir[i] = FlatUnit(m_CurCamDir[i]);
    m_AvergeCamDir[i] = m_NormCamDir[i];
    m_WorldCamPos[i] = Flat(m_CurCamPos[i]);
    m_AveragedCamPos[i] = m_WorldCamPos[i];
    m_v3WorldCarPos[i] = Row3(car.mMatrix.v3);
    m_WorldCarPos[i] = Flat(m_v3WorldCarPos[i]);
    // Needs both flat positions from the lines above; the result points from camera to car.
    m_CenteredCarPos[i] = m_WorldCarPos[i] - m_WorldCamPos[i];
    m_v3WorldCarDir[i] = Row3(car.mMatrix.v0);
    m_NormCarDir[i] = FlatUnit(m_v3WorldCarDir[i]);
    m_v3WorldCarVel[i] = car.mVel0;
    m_WorldCarVel[i] = bLength(&car.mVel0);

    // Copied before the early return, so the two states differ for one update only: when default
    // changes to jump, the previous state reads default now and jump on the next pass.
    m_PrevCamState[i] = m_CurCamState[i];
    if (m_CamAction[i] == m_NewCamAction[i]) return;
    m_CamAction[i] = m_NewCamAction[i];
    // The state changes only with the action: a car wrecked later keeps its jump view.
    if (m_CamAction[i] == Attrib::StringKey("CDActionDrive")) {
        m_CurCamState[i] = Morvex::DMIX_DEFAULT_CAM;
    } else if (m_CamAction[i] == Attrib::StringKey("CDActionTrackCar")) {
        // Zero health selects the collision view and any other value the jump view. An action that
        // matches none of the three names leaves the state as it was.
        m_CurCamState[i] = car.mHealth == 0.0f ? Morvex::DMIX_ZYL_COLLISION_CAM : Morvex::DMIX_ZYL_JUMP_CAM;
    } else if (m_CamAction[i] == Attrib::StringKey("CDActionIce")) {
        m_CurCamState[i] = Morvex::DMIX_ZYL_NIS_CAM;
    }
}
