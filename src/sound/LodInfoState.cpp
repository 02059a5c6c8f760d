// The car sound states' base: the car link and the drive-by watch.
#include "sound/LodInfoState.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace {

// The audiosystem collection of the car drive-bys' tuning.
constexpr unsigned int kDriveByTuning = 0xB223DFF5;

}  // namespace

namespace zyl { namespace Audio {

void LodInfoState::AttachCar(Zub_CarState* car)
{
    if (car == nullptr) bAssertFail("pCar", "LodInfoState.cpp", __LINE__);
    car->mpAttachedState = this;
}

void LodInfoState::DetachCar(Zub_CarState* car)
{
    if (car != nullptr) car->mpAttachedState = nullptr;
}

void LodInfoState::UpdateParams(float dt)
{
    CSTATE_Base::UpdateParams(dt);
    UpdatAIDriveBy(dt);
}

// Runs on each parameter update and leaves at the first condition that fails; the time step plays
// no part.
void LodInfoState::UpdatAIDriveBy(float)
{
    if (m_pCar == nullptr) return;
    const Attrib::Gen::audiosystem tuning(kDriveByTuning, 0);
    const float radius = tuning.CarDriveByRadius();
    const float minClosingSpeed = tuning.CarDriveByMinClosingSpeed();
    const bVector3 position(m_pCar->mMatrix.v3.x, m_pCar->mMatrix.v3.y, m_pCar->mMatrix.v3.z);
    const Zub_CarState* player = GetClosestPlayerCar(&position);
    if (!IsCarInRadius(player, &position, radius)) return;
    bVector3 closing;
    bSub(&closing, &m_pCar->mVel0, &player->mVel0);
    // Length of the velocity difference, whatever its direction: cars at 50 and 30 give 20 when
    // heading the same way and 80 when heading opposite ways. A car drawing away therefore counts
    // as well.
    const float closingSpeed = bLength(&closing);
    if (closingSpeed < minClosingSpeed) return;
    stDriveByInfo info;
    info.eDriveByType = DRIVE_BY_AI_CAR;
    info.ClosingVelocity = closingSpeed;
    info.vLocation = position;
    // The state's place among the managers: stable from run to run, never 0.
    info.UniqueID = static_cast<unsigned int>(m_eStateType) << 16 | static_cast<unsigned int>(m_InstNum);
    CSTATEMGR_Base* driveBys = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_DRIVEBY] : nullptr;
    // Without a manager or a free state the pass goes unheard, and the next update tries again
    // while the conditions still hold.
    if (CSTATE_Base* state = driveBys != nullptr ? driveBys->GetFreeState(&info) : nullptr) state->Attach(&info);
}

}}  // namespace zyl::Audio
