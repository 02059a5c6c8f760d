// Wind noise and weather wind.
#include "sound/carsfx/CARSFX_WindNoise.h"

#include <cmath>

#include "render/View.h"
#include "sound/ZubCar.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DWheelPos.h"

using Morvex::DMixIO;

// Ties the class's type id and name to its base's record and to the factory that builds it. The
// weather wind below differs in its class number, 9 instead of 8.
SndBase::TypeInfo CARSFX_WindNoise::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 8), "CARSFX_WindNoise",
                                                  &SndBase::s_TypeInfo, CARSFX_WindNoise::CreateObject};
SndBase::TypeInfo CARSFX_WindWeather::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 9), "CARSFX_WindWeather",
                                                    &SndBase::s_TypeInfo, CARSFX_WindWeather::CreateObject};

// Looked up with a speed in miles per hour, as UpdateParams converts before the call; passing
// metres per second would read the wrong part of the slope.
Slope WeatherWindVolSlope(1.0f, 0.25f, 0.0f, 70.0f);

namespace {
// The held speed lies just under the top speed, so the speed ratio stays below 1: 39.95 / 40 =
// 0.99875. The least speed keeps the ratio at 0.05 or more, so even a parked car has some wind.
constexpr float kWindLeastSpeed = 2.0f, kWindTopSpeed = 40.0f, kWindTopSpeedHeld = 39.95f;
constexpr float kWindFarRadius = 65.0f;
// Places a source one percent outside the car's bounding sphere when the computed radius would
// fall inside it.
constexpr float kSphereMargin = 1.01f;
// Binary angle units: 65536 a turn.
constexpr int kWindRestAngle = 1280, kWindAngleSpan = 12288;
constexpr int kWindMaxIntensity = 1040;

// Both the view and its camera must exist before the wind is recomputed.
bool ViewOneHasCamera()
{
    const View* view = View::Get(View::PLAYER1);
    return view != nullptr && view->GetCamera() != nullptr;
}

// Rotates the car's forward axis by the angle in the ground plane and steps that far from the
// car's position, at the car's own height. Angle 0 is straight ahead and 16384 a quarter turn,
// which maps forward (1, 0) to (0, 1). The axis is not normalised after its z is dropped, so a
// steeply pitched car gets a shorter orbit.
bVector3 Orbit(const Zub_CarState& car, float radius, int angle)
{
    const float a = static_cast<float>(angle) * 6.28318530718f / 65536.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float fx = car.mMatrix.v0.x, fy = car.mMatrix.v0.y;
    return bVector3(car.mMatrix.v3.x + radius * (fx * c - fy * s), car.mMatrix.v3.y + radius * (fx * s + fy * c),
                    car.mMatrix.v3.z);
}

// Truncates to whole milliseconds, so differences between two readings are whole numbers too.
unsigned int RunningMs() { return static_cast<unsigned int>(SndBase::m_fRunningTime * 1000.0f); }
}  // namespace

// Destroy nulls the pointer after the delete, so it does no harm when it has already run.
CARSFX_WindNoise::~CARSFX_WindNoise() { Destroy(); }

// The class number decides the cast, so the numbers must agree with those GetController asks for.
// A controller that is not attached leaves its pointer null, which InitSFX tests.
void CARSFX_WindNoise::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 18: m_p3DLeftWindPos = ControllerAs<SFXCTL_3DLeftWindPos>(controller); break;
    case 19: m_p3DRightWindPos = ControllerAs<SFXCTL_3DRightWindPos>(controller); break;
    default: break;
    }
}

void CARSFX_WindNoise::SetupSFX(CSTATE_Base* state)
{
    CARSFX::SetupSFX(state);
    for (int i = 0; i < 2; ++i) m_stWindParams[i].nCurrentChannel = i;
}

void CARSFX_WindNoise::InitSFX()
{
    CARSFX::InitSFX();
    // With sound off the object stays disabled, and both update methods then return without work.
    if (!carsfx::SoundOn()) return;
    IsInitialized = true;
    // Starting the clock here makes the first tick difference count from this point instead of
    // from the start of the sound system.
    m_nLastTickUpdate = RunningMs();
    // A second initialisation would otherwise lose the pointer to the earlier effect and leak it.
    carsfx::Release(m_pTrelWind);
    m_pTrelWind = new Trel::FX_WIND(4096, 0, 0, 0, 0, 0, 0, 0, 0, 25000, 0, 32767, 0, 15);
    if (m_p3DLeftWindPos != nullptr) {
        // The member's address is handed over once. UpdateParams later rewrites the member in
        // place and makes no further call to the controller.
        m_p3DLeftWindPos->AssignPositionVector(&m_v3CarBaseLeftPos);
        m_p3DLeftWindPos->AssignVelocityVector(nullptr);
    }
    if (m_p3DRightWindPos != nullptr) {
        m_p3DRightWindPos->AssignPositionVector(&m_v3CarBaseRightPos);
        m_p3DRightWindPos->AssignVelocityVector(nullptr);
    }
    m_bIsEnabled = true;
}

void CARSFX_WindNoise::UpdateParams(float)
{
    if (!m_bIsEnabled) return;
    const unsigned int now = RunningMs();
    // Taken before the car and camera checks, so after a stretch without a car the next difference
    // covers one update and not the whole gap.
    m_fmsTickDiff = static_cast<float>(now - m_nLastTickUpdate);
    m_nLastTickUpdate = now;
    const Zub_CarState* car = carsfx::CarOf(*this);
    // Leaving here keeps the last volume, intensity and positions, and ProcessUpdate goes on
    // sending them.
    if (car == nullptr || !ViewOneHasCamera()) return;
    float s = carsfx::CarSpeed(car);
    // Keeps the speed within 2 up to, but not including, 40, whatever the car does.
    s = s < kWindLeastSpeed ? kWindLeastSpeed : (s >= kWindTopSpeed ? kWindTopSpeedHeld : s);
    // The one ratio drives everything below. At 20 m/s it is 0.5, giving intensity 520, volume
    // 16383, angle 6144 + 1280 = 7424 (about 41 degrees) and radius 32.5.
    const float r = s / kWindTopSpeed;
    m_stWindParams[0].nCrossFadeWeight = static_cast<int>(kWindMaxIntensity * r);
    m_nVelocityWeightedVolume = static_cast<int>(32767.0f * r);
    const int angle = static_cast<int>(kWindAngleSpan * r) + kWindRestAngle;
    float radius = kWindFarRadius * (1.0f - r);
    const float sphere = m_pZubCar != nullptr ? m_pZubCar->m_fSphereRadius : 0.0f;
    // Near top speed the orbit shrinks into the car. With a sphere radius of 3 and a ratio of 0.96
    // the radius would be 2.6, so it becomes 3.03. Without a car object the sphere counts as 0 and
    // the computed radius stands.
    if (radius < sphere) radius = kSphereMargin * sphere;
    m_fcurwindradius = radius;
    m_v3CarBaseLeftPos = Orbit(*car, radius, angle);
    // Going the other way round the turn mirrors the left source across the car's heading, to
    // within one of the 65536 angle units.
    m_v3CarBaseRightPos = Orbit(*car, radius, 65535 - angle);
}

void CARSFX_WindNoise::ProcessUpdate()
{
    if (m_bIsEnabled && m_pTrelWind != nullptr) UpdateTRELParams();
}

void CARSFX_WindNoise::UpdateTRELParams()
{
    Trel::FX_WIND& w = *m_pTrelWind;
    const int v = m_nVelocityWeightedVolume;
    // The mixer's level is scaled by the speed's share in 15-bit fixed point: a full 32767 with a
    // weight of 16383 gives 16382.
    w.SetVolume_left(carsfx::Mul15(GetDMixOutput(2, DMixIO::DMX_VOL), v));
    w.SetVolume_right(carsfx::Mul15(GetDMixOutput(3, DMixIO::DMX_VOL), v));
    w.SetRumble_Volume(carsfx::Mul15(GetDMixOutput(4, DMixIO::DMX_VOL), v));
    w.SetPitch(GetDMixOutput(5, DMixIO::DMX_PITCH));
    w.SetAzimuth_left(GetDMixOutput(0, DMixIO::DMX_AZIM));
    w.SetAzimuth_right(GetDMixOutput(1, DMixIO::DMX_AZIM));
    w.SetIntensity(m_stWindParams[0].nCrossFadeWeight);
    w.SetFX_Dry(32767);
    // Must follow the setters, because it passes on the effect's whole data block as it stands at
    // this moment.
    carsfx::Commit(&w);
}

void CARSFX_WindNoise::Destroy() { carsfx::Release(m_pTrelWind); }

CARSFX_WindWeather::~CARSFX_WindWeather() { Destroy(); }

// Call it only while m_ptrelWind is null, as UpdateParams does: the pointer is overwritten without
// releasing what it held.
void CARSFX_WindWeather::Play()
{
    m_ptrelWind = new Trel::FX_WIND_Weather(0, 0, 0, 0);
    refCnt = m_ptrelWind != nullptr ? m_ptrelWind->GetRefCount() : 0;
}

void CARSFX_WindWeather::UpdateParams(float)
{
    // The effect is created on the first update and not at initialisation. After a Destroy, the
    // next update would create it again.
    if (m_ptrelWind == nullptr) Play();
    // Without a car the speed counts as 0, so the slope's value for a standing car applies.
    WeatherSpeedScale = WeatherWindVolSlope.GetValue(kMphPerMetrePerSecond * carsfx::CarSpeed(carsfx::CarOf(*this)));
}

void CARSFX_WindWeather::ProcessUpdate()
{
    if (m_ptrelWind == nullptr) return;
    // The product is formed in floating point and truncated, so the scale must be set by
    // UpdateParams first; until then it is 0 and the wind silent.
    m_ptrelWind->SetVolume(static_cast<int>(WeatherSpeedScale * GetDMixOutput(0, DMixIO::DMX_VOL)));
    m_ptrelWind->SetWidth(4000);
    m_ptrelWind->SetIntensity(0);
    carsfx::Commit(m_ptrelWind);
}

void CARSFX_WindWeather::Destroy() { carsfx::Release(m_ptrelWind); }
