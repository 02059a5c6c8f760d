// The cheap engines: one looping sound-module instance per car.
#include "sound/carsfx/CARSFX_TrafficEngine.h"

#include "sound/carsfx/CheapCarSfx.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

// Runs an engine loop for cars that need only a simple one. The traffic, AI racer and cop types
// share this code and register under different ids. InitSFX picks the engine sound and InitEngine
// makes the loop and ties the position controller to the car, so the controller has to be attached
// before that. ProcessUpdate then feeds speed, pitch, volume and direction until Detach or Destroy
// deletes the loop.
SndBase::TypeInfo CARSFX_TrafficEngine::s_TypeInfo = {SndTypeId(eMM_TRAFFIC, 0), "CARSFX_TrafficEngine",
                                                      &SndBase::s_TypeInfo, CARSFX_TrafficEngine::CreateObject};
SndBase::TypeInfo CARSFX_LowLodAiEngine::s_TypeInfo = {SndTypeId(eMM_AIRACECAR, 19), "CARSFX_LowLodAiEngine",
                                                       &CARSFX_TrafficEngine::s_TypeInfo,
                                                       CARSFX_LowLodAiEngine::CreateObject};
SndBase::TypeInfo CARSFX_LowLodCopEngine::s_TypeInfo = {SndTypeId(eMM_COPCAR, 19), "CARSFX_LowLodCopEngine",
                                                        &CARSFX_TrafficEngine::s_TypeInfo,
                                                        CARSFX_LowLodCopEngine::CreateObject};

namespace {

using Morvex::DMixIO;

// The state's mixer outputs the loop follows.
constexpr int kEngineAzimuthOutput = 0;
constexpr int kEngineVolumeOutput = 1;
constexpr int kEnginePitchOutput = 5;
constexpr int kEnginePitchCentre = 4096;
constexpr int kOpenLowPass = 25000;
constexpr int kFullDry = 32767;

}  // namespace

CARSFX_TrafficEngine::~CARSFX_TrafficEngine() { Destroy(); }

// Controllers of other classes are ignored, and the stored pointer is left as it was.
void CARSFX_TrafficEngine::AttachController(SFXCTL* controller)
{
    if (SFXCTL::ClassNumber(controller) == PositionControllerClass())
        m_p3DCarPosCtl = ControllerAs<SFXCTL_3DObjPos>(controller);
}

// Linear in speed and clamped: half of kFullRangeMph gives half of kMaxRange, and anything faster
// than the full speed stays at kMaxRange.
int CARSFX_TrafficEngine::GetRange(const bVector3& velocity)
{
    const int range = static_cast<int>(static_cast<float>(kMaxRange) * cheapsfx::Mph(velocity) / kFullRangeMph);
    return range < 0 ? 0 : (range > kMaxRange ? kMaxRange : range);
}

void CARSFX_TrafficEngine::InitSFX()
{
    SndBase::InitSFX();
    Zub_CarState* car = cheapsfx::AttachedCar(*this);
    // Set before InitEngine, which passes it to the new loop; without a car it is 0.
    EngTypeID = car != nullptr ? cheapsfx::EngineSoundId(*car) : 0;
    InitEngine();
}

void CARSFX_TrafficEngine::InitEngine()
{
    // An existing loop is kept, so a new EngTypeID takes effect only after Detach or Destroy has
    // removed the old one.
    if (m_ptrelTranfficEng != nullptr) return;
    m_ptrelTranfficEng = new Trel::FX_TRAFFIC(EngTypeID, 0, 0, 0, 0, kOpenLowPass, 0, kFullDry, 0);
    refCnt = m_ptrelTranfficEng != nullptr ? m_ptrelTranfficEng->GetRefCount() : 0;
    Zub_CarState* car = cheapsfx::AttachedCar(*this);
    // Without a controller or a car the loop still exists, but no vectors are assigned to the
    // controller.
    if (m_p3DCarPosCtl == nullptr || car == nullptr) return;
    m_p3DCarPosCtl->AssignPositionVector(cheapsfx::CarPosition(*car));
    m_p3DCarPosCtl->AssignDirectionVector(cheapsfx::CarForward(*car));
    m_p3DCarPosCtl->AssignVelocityVector(&car->mVel0);
}

void CARSFX_TrafficEngine::ProcessUpdate()
{
    const Zub_CarState* car = cheapsfx::AttachedCar(*this);
    Trel::FX_TRAFFIC* fx = m_ptrelTranfficEng;
    // With no car attached nothing is committed, so the loop stays at its last values.
    if (car == nullptr || fx == nullptr) return;
    if (!car->mSimUpdating) {
        // The loop keeps running, silent, until the car moves again.
        fx->SetVolume(0);
        fx->SetAzimuth(0);
        cheapsfx::Commit(*fx);
        return;
    }
    fx->SetRange(GetRange(car->mVel0));
    // The effect takes an offset, so the centre is subtracted: an output of 4096 gives 0 and 4300
    // gives 204.
    fx->SetPitch_OFFSET(GetDMixOutput(kEnginePitchOutput, DMixIO::DMX_PITCH) - kEnginePitchCentre);
    fx->SetVolume(GetDMixOutput(kEngineVolumeOutput, DMixIO::DMX_VOL));
    fx->SetAzimuth(GetDMixOutput(kEngineAzimuthOutput, DMixIO::DMX_AZIM));
    cheapsfx::Commit(*fx);
    refCnt = fx->GetRefCount();
}

void CARSFX_TrafficEngine::Detach()
{
    delete m_ptrelTranfficEng;
    m_ptrelTranfficEng = nullptr;
    if (m_p3DCarPosCtl == nullptr) return;
    // The controller was given vectors belonging to the car, so they are withdrawn when the object
    // lets go of it.
    m_p3DCarPosCtl->AssignPositionVector(nullptr);
    m_p3DCarPosCtl->AssignDirectionVector(nullptr);
    m_p3DCarPosCtl->AssignVelocityVector(nullptr);
}

// Leaves the controller's vectors in place; only Detach clears those. The cleared pointer makes a
// second call, such as the destructor's, harmless.
void CARSFX_TrafficEngine::Destroy()
{
    delete m_ptrelTranfficEng;
    m_ptrelTranfficEng = nullptr;
    refCnt = 0;
}
