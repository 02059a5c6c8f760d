// Trailer whooshes: following the trailer's body and choosing the whoosh type.
#include "sound/carsfx/CARSFX_TruckWoosh.h"

#include <cmath>

#include "sound/carsfx/CheapCarSfx.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Moves the traffic whoosh from the truck to its trailer. UpdateParams holds a reference to the
// trailer's body, copies its position and then runs the base tests, which call the overrides here
// for the radius and the type. Detach, Destroy and the destructor each give the body back through
// ReleaseTrailer.
SndBase::TypeInfo CARSFX_TruckWoosh::s_TypeInfo = {SndTypeId(eMM_TRUCK, 11), "CARSFX_TruckWoosh",
                                                   &CARSFX_TrafficWoosh::s_TypeInfo, CARSFX_TruckWoosh::CreateObject};

namespace {

constexpr int kTrailerCrossingInput = 7;
constexpr int kTrailerCrossingOn = 32767;

}  // namespace

CARSFX_TruckWoosh::CARSFX_TruckWoosh() : m_vTrailerPos(0.0f, 0.0f, 0.0f), m_vTrailerVel(0.0f, 0.0f, 0.0f) {}

CARSFX_TruckWoosh::~CARSFX_TruckWoosh() { ReleaseTrailer(); }

void CARSFX_TruckWoosh::AttachController(SFXCTL* controller)
{
    if (SFXCTL::ClassNumber(controller) == 20) m_p3DTrailerPos = ControllerAs<SFXCTL_3DObjPos>(controller);
}

// The controller must be attached before this runs, or the positioner is never given the vectors.
// It receives their addresses, and UpdateParams rewrites the vectors in place.
void CARSFX_TruckWoosh::InitSFX()
{
    CARSFX_TrafficWoosh::InitSFX();
    if (m_p3DTrailerPos == nullptr) return;
    m_p3DTrailerPos->AssignPositionVector(&m_vTrailerPos);
    m_p3DTrailerPos->AssignVelocityVector(&m_vTrailerVel);
}

// The body stays held while the world serves it; a world gone has already
// let go of every body, so there is nothing to give back.
void CARSFX_TruckWoosh::ReleaseTrailer()
{
    if (WorldConn::_Server != nullptr) {
        m_TrailerRef.Unlock();
    } else {
        m_TrailerRef.mMatrix = nullptr;
        m_TrailerRef.mVelocity = nullptr;
        m_TrailerRef.mAcceleration = nullptr;
    }
    // Cleared last, so a later UpdateParams sees any trailer ID as new and sets the reference up
    // again.
    m_TrailerRef.mWorldID = 0;
}

void CARSFX_TruckWoosh::UpdateParams(float dt)
{
    Zub_CarState* car = cheapsfx::AttachedCar(*this);
    if (car != nullptr && car->IsTruckCarContext() && car->mTrailerID != 0) {
        if (m_TrailerRef.mWorldID != car->mTrailerID) {
            ReleaseTrailer();
            m_TrailerRef.mWorldID = car->mTrailerID;
        }
        m_TrailerRef.LockIfServed();
        if (m_TrailerRef.IsLocked()) {
            const bVector4& p = m_TrailerRef.mMatrix->v3;
            m_vTrailerPos = bVector3(p.x, p.y, p.z);
            // The velocity is the truck's own; only the position comes from the trailer's body.
            m_vTrailerVel = car->mVel0;
        }
    }
    // Runs after the copy because the base radius test and GetWooshType read the trailer vectors.
    CARSFX_TrafficWoosh::UpdateParams(dt);
}

// Only the radius test is centred on the trailer; the base's relative speed still uses the truck's
// position and velocity.
ZubTunerCar* CARSFX_TruckWoosh::GetPlayerCarInRadius() { return ::GetPlayerCarInRadius(m_vTrailerPos, kWooshRadius); }

eDRIVE_BY_TYPE CARSFX_TruckWoosh::GetWooshType()
{
    const Zub_CarState* truck = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    const Zub_CarState* player =
        truck != nullptr ? GetClosestPlayerCar(reinterpret_cast<const bVector3*>(&truck->mMatrix.v3)) : nullptr;
    if (player == nullptr) return DRIVE_BY_TREE;
    const bVector3& v = m_vTrailerVel;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const bVector4& f = player->mMatrix.v0;
    // The absolute value treats the same and the opposite direction alike: both give 1 and count
    // as alongside, while a heading more than about 78° off either way is a crossing. A trailer at
    // rest gives 0, hence a crossing.
    const float cosine = speed > 0.0f ? std::fabs((f.x * v.x + f.y * v.y + f.z * v.z) / speed) : 0.0f;
    const bool crossing = cosine < kCrossingCosine;
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kTrailerCrossingInput, crossing ? kTrailerCrossingOn : 0);
    return crossing ? cheapsfx::DriveByType(*truck) : DRIVE_BY_AI_CAR;
}

// The base Detach calls the virtual Destroy, which already releases the trailer, so ReleaseTrailer
// runs twice here and has to stand being repeated.
void CARSFX_TruckWoosh::Detach()
{
    CARSFX_TrafficWoosh::Detach();
    ReleaseTrailer();
}

void CARSFX_TruckWoosh::Destroy()
{
    CARSFX_TrafficWoosh::Destroy();
    ReleaseTrailer();
}
