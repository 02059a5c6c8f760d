// Road and surface noise.
#include "sound/carsfx/CARSFX_RoadNoise.h"

#include "sim/SimSurface.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/ZylSpliceManager.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DWheelPos.h"
#include "sound/sfxctl/SFXCTL_Wheel.h"
#include "sound/sfxctl/ZubSndUtil.h"

using Morvex::DMixIO;
using zyl::Audio::Splicer::SpliceUpdateParams;

// Keeps one rolling loop for each side of the car and fires one-shot transitions, all from
// ProcessUpdate. UpdateSide compares the wheel controller's terrain with that of the frame before:
// a changed side surface may swap the loop, a changed wheel surface may start a transition, and
// punctures and blowouts start their own. It then sends the mixer's values to the live loops. A
// side holds either a sound-module loop or a splice loop, not both, because Play destroys both
// kinds first. Without a wheel controller InitSFX leaves the object disabled.
SndBase::TypeInfo CARSFX_RoadNoise::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 7), "CARSFX_RoadNoise",
                                                  &SndBase::s_TypeInfo, CARSFX_RoadNoise::CreateObject};

namespace {
constexpr int kRoadPitch = 4096;
constexpr int kWetFxOutput = 15;
// Maps speed to transition pitch: 3600 at 12 mph, rising to 4400 at 60 mph.
Slope RoadNoiseTransitionPitchSlope(3600.0f, 4400.0f, 12.0f, 60.0f);

int GetRoadNoiseTransitionVol(FXROADNOISE_TRANSITION kind)
{
    switch (kind) {
    case FXROADNOISE_TRANSITION_CURBON:
    case FXROADNOISE_TRANSITION_CURBOFF: return 15500;
    case FXROADNOISE_TRANSITION_SPIKESTRIP: return 26000;
    default: return 32767;
    }
}

// A side's wheels, front first, and their surfaces now and the frame before.
struct SideWheels {
    // These point into the wheel controller, so the struct is built afresh for each update and not
    // kept.
    const SimSurface* now[2];
    const SimSurface* before[2];
    const SimSurface* side;
    const SimSurface* sideBefore;
    bool touching;
    // The car's tyre indexes run round the car: 0 front left, 1 front right, 2 rear right, 3 rear
    // left.
    int wheels[2];
};

SideWheels WheelsOf(const SFXCTL_Wheel& w, int side)
{
    if (side == CARSFX_RoadNoise::kLeft)
        return {{&w.FrontLeftTerrain, &w.RearLeftTerrain},
                {&w.PrevFrontLeftTerrain, &w.PrevRearLeftTerrain},
                &w.LeftSideTerrain,
                &w.PrevLeftSideTerrain,
                w.LeftSideTouchingGround,
                {0, 3}};
    return {{&w.FrontRightTerrain, &w.RearRightTerrain},
            {&w.PrevFrontRightTerrain, &w.PrevRearRightTerrain},
            &w.RightSideTerrain,
            &w.PrevRightSideTerrain,
            w.RightSideTouchingGround,
            {1, 2}};
}
}  // namespace

CARSFX_RoadNoise::~CARSFX_RoadNoise() { Destroy(); }

int CARSFX_RoadNoise::GetController(int i)
{
    // The class numbers must match the cases in AttachController; an index outside 0 to 2 gives
    // -1.
    static constexpr int kWanted[] = {1, 12, 13};
    return i >= 0 && i < 3 ? kWanted[i] : -1;
}

void CARSFX_RoadNoise::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 1: m_pWheelCtl = ControllerAs<SFXCTL_Wheel>(controller); break;
    case 12: m_pRightWheelPos = ControllerAs<SFXCTL_3DRightWheelPos>(controller); break;
    case 13: m_pLeftWheelPos = ControllerAs<SFXCTL_3DLeftWheelPos>(controller); break;
    default: break;
    }
}

void CARSFX_RoadNoise::InitSFX()
{
    CARSFX::InitSFX();
    // Only the wheel controller is required, since the terrain comes from it; the two position
    // controllers may be missing.
    if (m_pWheelCtl == nullptr) {
        m_bIsEnabled = false;
        return;
    }
    if (m_pLeftWheelPos != nullptr) m_pLeftWheelPos->AssignPositionVector(const_cast<bVector3*>(m_pWheelCtl->GetWheelPos(0, 2)));
    if (m_pRightWheelPos != nullptr) m_pRightWheelPos->AssignPositionVector(const_cast<bVector3*>(m_pWheelCtl->GetWheelPos(1, 2)));
    m_bIsEnabled = true;
}

FXROADNOISE_LOOP CARSFX_RoadNoise::LoopOf(const SimSurface& surface)
{
    int v = FXROADNOISE_LOOP_NONE;
    // The number read is cast without a range check, so the surface data must hold values of the
    // enum.
    if (!surface.IsValid() || !surface.RoadNoiseLoop(v)) return FXROADNOISE_LOOP_NONE;
    return static_cast<FXROADNOISE_LOOP>(v);
}

// NONE means the surface names no arrival sound, while DONTPLAY is a real value that makes
// UpdateSide suppress the whole transition.
FXROADNOISE_TRANSITION CARSFX_RoadNoise::ArrivalOf(const SimSurface& surface)
{
    int v = FXROADNOISE_TRANSITION_NONE;
    if (!surface.IsValid() || !surface.RoadNoiseArriveTransition(v)) return FXROADNOISE_TRANSITION_NONE;
    return static_cast<FXROADNOISE_TRANSITION>(v);
}

FXROADNOISE_TRANSITION CARSFX_RoadNoise::LeavingOf(const SimSurface& surface)
{
    int v = FXROADNOISE_TRANSITION_NONE;
    if (!surface.IsValid() || !surface.RoadNoiseLeaveTransition(v)) return FXROADNOISE_TRANSITION_NONE;
    return static_cast<FXROADNOISE_TRANSITION>(v);
}

// The result is the index of a mixer output, not a volume. Loops without a case of their own, NONE
// among them, share output 10.
int CARSFX_RoadNoise::MapLoopToVolume(FXROADNOISE_LOOP loop)
{
    switch (loop) {
    case FXROADNOISE_LOOP_GRAVEL00: return 5;
    case FXROADNOISE_LOOP_COBBLESTONE00: return 7;
    case FXROADNOISE_LOOP_METAL: return 11;
    case FXROADNOISE_LOOP_STITCH_LOOP: return 12;
    default: return 10;
    }
}

void CARSFX_RoadNoise::DestroyLoop(int side)
{
    carsfx::Release(m_pRoadNoiseControl[side]);
    delete m_pSpliceLoopControl[side];
    m_pSpliceLoopControl[side] = nullptr;
}

void CARSFX_RoadNoise::Play(FXROADNOISE_LOOP loop, int side)
{
    // Both kinds of loop go first, so a change between a stitched and a plain surface cannot leave
    // the old one sounding.
    DestroyLoop(side);
    // STITCH_LOOP (8) and anything above it is played as a splice; lower values pass straight to
    // the sound module as its loop number.
    if (loop >= FXROADNOISE_LOOP_STITCH_LOOP) {
        if (g_pZubSound != nullptr && g_pZubSound->mpSpliceManager != nullptr)
            m_pSpliceLoopControl[side] = g_pZubSound->mpSpliceManager->StartSpliceLoop(0, kStitchLoopSpliceKey);
        return;
    }
    // Volumes start at zero, but UpdateSide calls this before it sends the mixer's levels, so the
    // loop gets them in the same update.
    m_pRoadNoiseControl[side] = new Trel::FX_ROADNOISE(loop, 0, 0, kRoadPitch, 0, Trel::FXROADNOISETYPETYPE_LOOP, 0, 0,
                                                       25000, 0, 32767, 0);
}

void CARSFX_RoadNoise::PlayTransition(FXROADNOISE_TRANSITION kind, int side)
{
    const float mph = kMphPerMetrePerSecond * carsfx::CarSpeed(carsfx::CarOf(*this));
    // Spike strips use mixer output 13, blown tyres 14 and all other kinds 2.
    const int output = kind == FXROADNOISE_TRANSITION_SPIKESTRIP ? 13 : (kind == FXROADNOISE_TRANSITION_BLOWN ? 14 : 2);
    // The volume is worked out once, at the start; later mixer changes do not reach a transition
    // that is already playing.
    const int volume = carsfx::Mul15(carsfx::Mul15(GetRoadNoiseTransitionVol(kind), 32767),
                                     GetDMixOutput(output, DMixIO::DMX_VOL));
    TransitionVol[side] = volume;
    const int pitch = static_cast<int>(RoadNoiseTransitionPitchSlope.GetValue(mph));
    carsfx::Release(m_pTransition[side]);
    m_pTransition[side] = new Trel::FX_ROADNOISE_TRANS(kind, volume, pitch, GetDMixOutput(side, DMixIO::DMX_AZIM),
                                                       Trel::FXROADNOISETRANSTYPETYPE_TRANSITION_, 0, 0, 25000, 0,
                                                       32767, GetDMixOutput(kWetFxOutput, DMixIO::DMX_VOL));
}

void CARSFX_RoadNoise::ProcessUpdate()
{
    if (!m_bIsEnabled || m_pWheelCtl == nullptr) return;
    // Cleared once before both sides run, so a loop change on either side raises the input and the
    // other side cannot wipe it out.
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(0, 0);
    UpdateSide(kLeft);
    UpdateSide(kRight);
}

void CARSFX_RoadNoise::UpdateSide(int side)
{
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (car == nullptr) return;
    const SideWheels w = WheelsOf(*m_pWheelCtl, side);
    bool punctured = false, blown = false;
    for (int i : w.wheels) {
        punctured = punctured || car->DidTireJustPucture(i);
        blown = blown || car->DidTireJustBlow(i);
    }
    // The wheel that crossed from one sounding surface to another; the rear one wins.
    int crossing = -1;
    // The loops must differ as well as the surfaces: two surfaces that both name loop 5 leave
    // crossing at -1, and no transition plays.
    for (int i = 0; i < 2; ++i)
        if (*w.now[i] != *w.before[i] && LoopOf(*w.now[i]) != LoopOf(*w.before[i])) crossing = i;

    if (*w.side != *w.sideBefore) {
        const FXROADNOISE_LOOP loop = LoopOf(*w.side);
        // A new surface with the same loop leaves the running loop alone instead of restarting it.
        if (loop != LoopID[side]) {
            LoopID[side] = loop;
            if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(0, 32767);
            if (loop == FXROADNOISE_LOOP_NONE) DestroyLoop(side);
            else Play(loop, side);
        }
    }
    if (w.touching && crossing >= 0) {
        const FXROADNOISE_TRANSITION arrive = ArrivalOf(*w.now[crossing]);
        const FXROADNOISE_TRANSITION leave = LeavingOf(*w.before[crossing]);
        // DONTPLAY on either surface silences the pair. Otherwise the arrival sound wins, and the
        // leaving sound plays only when there is no arrival: arrive -1 with leave 1 plays 1, while
        // arrive 0 with leave 4 plays nothing.
        if (arrive != FXROADNOISE_TRANSITION_DONTPLAY && leave != FXROADNOISE_TRANSITION_DONTPLAY) {
            if (arrive != FXROADNOISE_TRANSITION_NONE) PlayTransition(arrive, side);
            else if (leave != FXROADNOISE_TRANSITION_NONE) PlayTransition(leave, side);
        }
    }
    // Order sets the priority. Each call replaces the side's transition, so a blown tyre beats a
    // puncture, and a puncture beats a surface crossing. Neither needs the side to touch the
    // ground.
    if (punctured) PlayTransition(FXROADNOISE_TRANSITION_SPIKESTRIP, side);
    if (blown) PlayTransition(FXROADNOISE_TRANSITION_BLOWN, side);

    // In the air the loop keeps playing, silent.
    const int dry = w.touching ? GetDMixOutput(MapLoopToVolume(LoopID[side]), DMixIO::DMX_VOL) : 0;
    const int wet = w.touching ? GetDMixOutput(9, DMixIO::DMX_VOL) : 0;
    const int azimuth = GetDMixOutput(side, DMixIO::DMX_AZIM);
    const int wetFx = GetDMixOutput(kWetFxOutput, DMixIO::DMX_VOL);
    const float mph = kMphPerMetrePerSecond * carsfx::CarSpeed(car);
    if (Trel::FX_ROADNOISE* loop = m_pRoadNoiseControl[side]) {
        loop->SetSpeed(static_cast<int>(mph));
        loop->SetVolume_wetroads(wet);
        loop->SetVolume_dryroads(dry);
        loop->SetPitch(kRoadPitch);
        loop->SetAzimuth(azimuth);
        loop->SetFilter_Effects_Wet_FX(wetFx);
        carsfx::Commit(loop);
    }
    // The splice loop takes only the dry level; the separate wet-road volume goes to the
    // sound-module loop alone.
    if (m_pSpliceLoopControl[side] != nullptr)
        m_pSpliceLoopControl[side]->Update(SpliceUpdateParams(dry, kRoadPitch, azimuth, wetFx, SndBase::m_fDeltaTime));
    // This touches only a transition that still sounds, which a count above 1 shows, and only
    // during a pause.
    if (Trel::FX_ROADNOISE_TRANS* t = m_pTransition[side]; t != nullptr && carsfx::SoundPaused() && t->GetRefCount() > 1) {
        t->SetVolume(0);
        t->SetPitch(kRoadPitch);
        carsfx::Commit(t);
    }
    if (zyl::Audio::Splicer::Splice*& s = m_pSpliceTransition[side]; s != nullptr) {
        if (!s->IsPlaying()) {
            delete s;
            s = nullptr;
        } else {
            s->Update(SpliceUpdateParams(GetDMixOutput(4, DMixIO::DMX_VOL), kRoadPitch, azimuth, wetFx,
                                         SndBase::m_fDeltaTime));
        }
    }
}

void CARSFX_RoadNoise::Destroy()
{
    for (int side = 0; side < kSides; ++side) {
        DestroyLoop(side);
        carsfx::Release(m_pTransition[side]);
        // Destroy runs from Detach and again from the destructor, so the pointer is cleared to
        // keep the second pass from deleting the splice twice.
        delete m_pSpliceTransition[side];
        m_pSpliceTransition[side] = nullptr;
    }
}
