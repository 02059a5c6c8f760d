// The car states' rear and front positioners.
#include "sound/sfxctl/SFXCTL_3DRearPos.h"

#include <cmath>

#include "sound/STATE_Base.h"
#include "sound/SndCamera.h"
#include "sound/Zub_CarState.h"

// Shifts a car's sound source along its heading, behind or ahead of its centre. On init a
// positioner hands over the address of its own vector and, if a car is bound, of that car's
// heading. UpdateParams then rewrites the vector in place and ends with
// SFXCTL_3DObjPos::UpdateParams, which so runs after the new position is in. The rear classes
// share one implementation, and the slot in objectID picks the offset. Without a bound car the
// vector keeps its last value, zero after init.
SndBase::TypeInfo SFXCTL_3DRearPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 8), "SFXCTL_3DRearPos",
                                                  &SFXCTL_3DCarPos::s_TypeInfo, SFXCTL_3DRearPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DAIRearPos::s_TypeInfo = {SndTypeId(eMM_AIRACECAR, 8), "SFXCTL_3DAIRearPos",
                                                    &SFXCTL_3DRearPos::s_TypeInfo, SFXCTL_3DAIRearPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DCopRearPos::s_TypeInfo = {SndTypeId(eMM_COPCAR, 8), "SFXCTL_3DCopRearPos",
                                                     &SFXCTL_3DRearPos::s_TypeInfo, SFXCTL_3DCopRearPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DFrontPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 9), "SFXCTL_3DFrontPos",
                                                   &SFXCTL_3DCarPos::s_TypeInfo, SFXCTL_3DFrontPos::CreateObject};

namespace {

constexpr float kRacerRearOffset = -4.0f;  // AI and cop cars, metres along the heading
constexpr float kFrontOffset = 2.0f;

const Zub_CarState* BoundCar(const SndBase& ctl)
{
    return ctl.m_pStateBase != nullptr ? ctl.m_pStateBase->m_pCar : nullptr;
}

// The car's forward axis, the first row of its matrix.
const bVector3* Heading(const Zub_CarState& car) { return reinterpret_cast<const bVector3*>(&car.mMatrix.v0); }
// The car's position, held in the matrix's v3 row; the pointer reaches into the car state and
// lives no longer than that.
const bVector3* Centre(const Zub_CarState& car) { return reinterpret_cast<const bVector3*>(&car.mMatrix.v3); }

}  // namespace

void SFXCTL_3DRearPos::InitSFX()
{
    SFXCTL_3DCarPos::InitSFX();
    vRearPos = bVector3(0.0f, 0.0f, 0.0f);
    AssignPositionVector(&vRearPos);
    const Zub_CarState* car = BoundCar(*this);
    AssignDirectionVector(car != nullptr ? Heading(*car) : nullptr);
}

void SFXCTL_3DRearPos::UpdateParams(float dt)
{
    if (const Zub_CarState* car = BoundCar(*this)) {
        vRearPos = *Centre(*car);
        float offset = 0.0f;
        // The slot decides here, not the C++ class: a rear positioner under any other slot takes
        // the camera branch below.
        const int slot = SndSlot(static_cast<unsigned int>(objectID));
        if (slot == eMM_AIRACECAR || slot == eMM_COPCAR) {
            offset = kRacerRearOffset;
        } else {
            // A camera inside the car hears it from up to 1 m behind its centre.
            int player = m_pStateBase->m_InstNum;
            // Clamped to 0 or 1 before it indexes the camera positions.
            player = player < 0 ? 0 : (player > 1 ? 1 : player);
            const float dx = car->mMatrix.v3.x - SndCamera::m_CurCamPos[player].x;
            const float dy = car->mMatrix.v3.y - SndCamera::m_CurCamPos[player].y;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Height plays no part in d. A camera 0.25 m away gives -0.75 and one at the centre
            // -1; at exactly 1 m the offset is 0, so the source does not jump as the camera leaves
            // the car.
            if (d <= 1.0f) offset = d - 1.0f;
        }
        bScaleAdd(&vRearPos, &vRearPos, Heading(*car), offset);
    }
    SFXCTL_3DObjPos::UpdateParams(dt);
}

void SFXCTL_3DFrontPos::InitSFX()
{
    SFXCTL_3DCarPos::InitSFX();
    vFrontPos = bVector3(0.0f, 0.0f, 0.0f);
    AssignPositionVector(&vFrontPos);
    const Zub_CarState* car = BoundCar(*this);
    AssignDirectionVector(car != nullptr ? Heading(*car) : nullptr);
}

void SFXCTL_3DFrontPos::UpdateParams(float dt)
{
    if (const Zub_CarState* car = BoundCar(*this)) bScaleAdd(&vFrontPos, Centre(*car), Heading(*car), kFrontOffset);
    SFXCTL_3DObjPos::UpdateParams(dt);
}
