// The 3-D positioners: listening points, angles, distances and Doppler.
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

#include "attrib/gen/AttribGen.h"
#include "core/ConsoleArith.h"
#include "core/math/bAngle.h"
#include "sound/STATE_Base.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

// The third field names the parent descriptor, the link that ControllerAs tests through
// DerivesFrom, so it has to match the C++ base class: a wrong parent would let a static_cast
// through to the wrong type. The creator is null here, and each derived positioner gives its own
// CreateObject.
SndBase::TypeInfo SFXCTL_3DObjPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 10), "SFXCTL_3DObjPos",
                                                 &SFXCTL::s_TypeInfo, nullptr};
SndBase::TypeInfo SFXCTL_3DCarPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 7), "SFXCTL_3DCarPos",
                                                 &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DCarPos::CreateObject};
// Class 0 comes back for traffic, environment, drive-by and pickup; the ids stay distinct only
// because SndTypeId also packs in the slot.
SndBase::TypeInfo SFXCTL_3DColPos::s_TypeInfo = {SndTypeId(eMM_COLLISION, 0), "SFXCTL_3DColPos",
                                                 &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DColPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DScrapePos::s_TypeInfo = {SndTypeId(eMM_COLLISION, 1), "SFXCTL_3DScrapePos",
                                                    &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DScrapePos::CreateObject};
SndBase::TypeInfo SFXCTL_3DTrafficPos::s_TypeInfo = {SndTypeId(eMM_TRAFFIC, 0), "SFXCTL_3DTrafficPos",
                                                     &SFXCTL_3DCarPos::s_TypeInfo, SFXCTL_3DTrafficPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DTrailerPos::s_TypeInfo = {SndTypeId(eMM_TRUCK, 20), "SFXCTL_3DTrailerPos",
                                                     &SFXCTL_3DCarPos::s_TypeInfo, SFXCTL_3DTrailerPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DFountainPos::s_TypeInfo = {SndTypeId(eMM_ENVIRONMENT, 0), "SFXCTL_3DFountainPos",
                                                      &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DFountainPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DWooshPos::s_TypeInfo = {SndTypeId(eMM_DRIVEBY, 0), "SFXCTL_3DWooshPos",
                                                   &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DWooshPos::CreateObject};
SndBase::TypeInfo zyl::Audio::SFXCTL_3DPickupPos::s_TypeInfo = {
    SndTypeId(eMM_PICKUP, 0), "SFXCTL_3DPickupPos", &SFXCTL_3DObjPos::s_TypeInfo,
    zyl::Audio::SFXCTL_3DPickupPos::CreateObject};

namespace {

// Drops z, so the mix angles and distances lie in the x-y plane; only the Doppler works in three
// dimensions.
bVector2 FlatOf(const bVector3& v) { return bVector2(v.x, v.y); }

// Where a player car's sounds are heard from, between the source (0) and the camera (1).
float PlayerMicrophonePosition()
{
    const Attrib::Gen::camera audio(Attrib::StringHash32("audio"), 0);
    return audio.MicrophonePosition();
}

// Zero on either side counts as no change, so the zeroed history of a new positioner can't report
// a pass on its first frame.
bool SignChanged(float before, float now) { return (before < 0.0f && now > 0.0f) || (before > 0.0f && now < 0.0f); }

}  // namespace

void SFXCTL_3DObjPos::Detach()
{
    m_pV3ObjPos = nullptr;
    m_pV3ObjDir = nullptr;
}

// A measured distance is never negative, so -1 marks the missing source; angle 0 can't, since it
// also means straight ahead.
void SFXCTL_3DObjPos::WriteNoSource()
{
    SetInput(kInputAngle1, 0);
    SetInput(kInputDistance1, -1);
    SetInput(kInputAngle2, 0);
    SetInput(kInputDistance2, -1);
}

// Generate3DParams must run before UpdateDoppler, because it picks the m_PlayerRef whose car and
// camera the radial speeds are measured against.
void SFXCTL_3DObjPos::UpdateParams(float dt)
{
    if (m_pV3ObjPos == nullptr) {
        WriteNoSource();
        // Only the position bit is cleared; pass flags not yet read survive.
        SetInput(kInputFlags, GetInput(kInputFlags) & ~kFlagHasPosition);
        return;
    }
    SetInput(kInputFlags, GetInput(kInputFlags) | kFlagHasPosition);
    SetInput(kInputPlayerRef, m_PlayerRef);
    Generate3DParams(0);
    UpdateDoppler(m_PlayerRef, dt);
}

// The incoming ref is only a fallback: the single-player mix replaces it with 0 and the other with
// the nearest player, so it lasts only when NumPlayers is 0.
void SFXCTL_3DObjPos::Generate3DParams(int ref)
{
    if (m_pV3ObjPos == nullptr) return;
    m_PlayerRef = ref;
    if (g_pZubSound == nullptr || g_pZubSound->m_ePlayerMixMode == ZUBS3D_SINGLE_PLAYER_MIX) {
        POSMIXTYPE = 0;
        m_PlayerRef = 0;
    } else {
        POSMIXTYPE = 1;
        // The player whose car is nearest; a tie keeps the lower index.
        const bVector2 source = FlatOf(*m_pV3ObjPos);
        // A negative best means nobody has been measured yet, so player 0 is taken whatever the
        // distance. With cars at 30 and 12, player 0 is taken first and player 1 then replaces it.
        float best = -1.0f;
        for (int i = 0; i < SndCamera::NumPlayers && i < SndCamera::kMaxPlayers; ++i) {
            const float d = bDistBetween(&SndCamera::m_WorldCarPos[i], &source);
            if (best < 0.0f || d < best) {
                best = d;
                m_PlayerRef = i;
            }
        }
    }
    GenerateSinglePlayerMix();
}

void SFXCTL_3DObjPos::GenerateSinglePlayerMix()
{
    if (SndCamera::GetCam(m_PlayerRef) == nullptr || m_pV3ObjPos == nullptr) {
        WriteNoSource();
        return;
    }
    // This copy, the microphone point and the angle are statics shared by all positioners. They
    // hold only for the current call, and the copy must be set before Listen uses it.
    m_v2ObjPosCopy = FlatOf(*m_pV3ObjPos);
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    // Only a car in the player context is heard from a point short of the camera; other sources,
    // and those without a car, use t = 1, the listening point itself.
    const float t = car != nullptr && car->mContext == Sound::CONTEXT_PLAYER ? PlayerMicrophonePosition() : 1.0f;
    const int p = m_PlayerRef;
    switch (POSMIXTYPE) {
    case 0:
        // Both calls listen from the camera, so the two distances are equal and only the angles
        // differ: one against the averaged camera direction, the other against the car's.
        Listen(t, SndCamera::m_WorldCamPos[p], SndCamera::m_AvergeCamDir[p], kInputAngle1, kInputDistance1);
        Listen(t, SndCamera::m_WorldCamPos[p], SndCamera::m_NormCarDir[p], kInputAngle2, kInputDistance2);
        break;
    case 1:
        // Here the facing is shared and the points differ, camera first and car second, so the
        // distances differ too.
        Listen(t, SndCamera::m_AveragedCamPos[p], SndCamera::m_NormCamDir[p], kInputAngle1, kInputDistance1);
        Listen(t, SndCamera::m_WorldCarPos[p], SndCamera::m_NormCamDir[p], kInputAngle2, kInputDistance2);
        break;
    default: Listen(t, SndCamera::m_CenteredCarPos[p], SndCamera::m_NormCamDir[p], kInputAngle2, kInputDistance2);
    }
    if (m_pV3ObjDir == nullptr) {
        SetInput(5, 0);
        SetInput(6, 0);
        SetInput(10, 0);
    }
}

// The order matters: SetMicPos places the point that both the angle and the distance are then
// measured from. For t above 0 the blend moves that point along the line to the source, so it
// scales the distance and leaves the angle alone. A source 20 m from x with t = 0.25 is heard from
// 5 m and writes 500.
void SFXCTL_3DObjPos::Listen(float t, const bVector2& x, const bVector2& d, int angleInput, int distanceInput)
{
    SetMicPos(t, x);
    SetCameraAngle(d);
    SetInput(angleInput, m_CameraAngle);
    SetInput(distanceInput, FloatToInt32Sat(100.0f * bDistBetween(&m_v2ObjPosCopy, &m_v2MicPos)));
}

void SFXCTL_3DObjPos::SetMicPos(float t, const bVector2& x)
{
    m_v2MicPos = bVector2((1.0f - t) * m_v2ObjPosCopy.x + t * x.x, (1.0f - t) * m_v2ObjPosCopy.y + t * x.y);
}

// Taking the arcsine from a quarter turn gives the arccosine, which holds only if direction has
// unit length. Ahead gives 0, abeam 0x4000 and behind 0x8000. The cross product then tells the
// sides apart: facing (0, 1), a source towards +x stays at 0x4000 and one towards -x becomes
// 0xBFFF.
void SFXCTL_3DObjPos::SetCameraAngle(const bVector2& direction)
{
    const bVector2 offset = m_v2ObjPosCopy - m_v2MicPos;
    bVector2 d;
    bNormalize(&d, &offset);
    unsigned short angle = static_cast<unsigned short>(0x4000 - bASin(bDot(&d, &direction)));
    // The source on the other side of the facing.
    if (d.x * direction.y - d.y * direction.x < 0.0f) angle = static_cast<unsigned short>(0xFFFF - angle);
    m_CameraAngle = angle;
}

void SFXCTL_3DObjPos::UpdateDoppler(int ref, float)
{
    // While paused, both the speed history and the mixer inputs keep their last values, so the
    // comparison picks up from there afterwards.
    if (zyl::Audio::SoundPause::Instance().IsPaused() || m_pV3ObjVel == nullptr || m_pV3ObjPos == nullptr) return;
    bVector3 toCar, toCam, relCar, relCam;
    bSub(&relCar, m_pV3ObjVel, &SndCamera::m_v3WorldCarVel[ref]);
    bSub(&relCam, m_pV3ObjVel, &SndCamera::m_v3WorldCamVel[ref]);
    bSub(&toCar, m_pV3ObjPos, &SndCamera::m_v3WorldCarPos[ref]);
    bSub(&toCam, m_pV3ObjPos, &SndCamera::m_CurCamPos[ref]);
    // With unit directions the dot products below are plain speeds along the line between the two.
    // A player at 30 m/s closing on a source doing 20 ahead of him gets -10, written as -1000;
    // once he is past, the direction flips and the result is +10.
    bNormalize(&toCar, &toCar);
    bNormalize(&toCam, &toCam);
    // The old value must move to slot 1 before slot 0 is overwritten, or SignChanged would compare
    // the new speed with itself.
    m_fdvelmag_car[1] = m_fdvelmag_car[0];
    m_fdvelmag_car[0] = bDot(&relCar, &toCar);
    m_fdvelmag_cam[1] = m_fdvelmag_cam[0];
    m_fdvelmag_cam[0] = bDot(&relCam, &toCam);
    // The pass flags are cleared by whoever reads them.
    unsigned int flags = static_cast<unsigned int>(GetInput(kInputFlags));
    // Either direction of change sets the flag, so a source that was moving away and starts
    // closing again counts as well as one going by.
    if (SignChanged(m_fdvelmag_car[1], m_fdvelmag_car[0])) flags |= kFlagCarPassed;
    if (SignChanged(m_fdvelmag_cam[1], m_fdvelmag_cam[0])) flags |= kFlagCamPassed;
    SetInput(kInputFlags, static_cast<int>(flags));
    SetInput(kInputCarDoppler, FloatToInt32Sat(100.0f * m_fdvelmag_car[0]));
    SetInput(kInputCamDoppler, FloatToInt32Sat(100.0f * m_fdvelmag_cam[0]));
}
