// Landing and bottom-out thumps.
#include "sound/carsfx/CARSFX_BottomOut.h"

#include "sound/SoundPause.h"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/ZylSpliceManager.h"
#include "sound/sfxctl/SFXCTL.h"

using zyl::Audio::Splicer::Splice;
using zyl::Audio::Splicer::SpliceUpdateParams;

SndBase::TypeInfo CARSFX_BottomOut::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 10), "CARSFX_BottomOut",
                                                  &SndBase::s_TypeInfo, CARSFX_BottomOut::CreateObject};

namespace {

constexpr int kLandingInputOn = 0x7FFF;
constexpr int kLandingPitch = 4096;
// Indexed by the stored intensity divided by 32 and held to 0 .. 3, so 78 gives level 2 and a
// volume of 24000.
constexpr int JumpLandingVolumes[4] = {13000, 15000, 24000, 32767};
constexpr int kBigFirst = 92, kBigLast = 93;
constexpr int kNormalFirst = 80, kNormalLast = 84;

// The landing's strength from the landed pair's load: 0 at rest, 1 from 0.65 up.
float JumpLandingIntensity(float x)
{
    const float v = x / 0.65f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The next splice of a kind: its counter walks 1 .. 4 after the first use.
int NextSplice(int first, int last, int level, int& counter)
{
    // From 80 at level 0 the picks run 80, 81, 82, 83 and then 80 again. At level 1 the sum starts
    // at 84, so the clamp gives 84 every time. The big kind starts at 92 and gives 92 once, then
    // 93 three times.
    const int index = ClampInt(first + 4 * level + counter % 4, first, last);
    counter = counter % 4 + 1;
    return index;
}

// Gives null while the sound system or its splice manager is absent; the callers store that null,
// which simply leaves the slot free.
Splice* StartLanding(int index)
{
    return g_pZubSound != nullptr && g_pZubSound->mpSpliceManager != nullptr
               ? g_pZubSound->mpSpliceManager->StartSplicePlayback(0, index)
               : nullptr;
}

bool PairDown(const Zub_CarState& car, int a, int b) { return car.mWheel[a].mWheelOnGround && car.mWheel[b].mWheelOnGround; }

}  // namespace

// The front and rear pairs start as touching, so a car that first appears standing on the road
// does not count as having landed.
CARSFX_BottomOut::CARSFX_BottomOut()
    : m_pBottomOut(nullptr), m_pStichLandJump{nullptr, nullptr, nullptr}, m_Intesity{0, 0, 0},
      FrontWheelsTouched(true), RearWheelsTouched(true), RightWheelsTouched(false), LeftWheelsTouched(false),
      FrontHangTime(0.0f), RearHangTime(0.0f), RightHangTime(0.0f), LeftHangTime(0.0f), IsCarLeaningHeavily(false)
{
}

CARSFX_BottomOut::~CARSFX_BottomOut() { Destroy(); }

// Compares the wheels now with the flags and hang times left by the last call, starts sounds for
// what changed, and only then stores the new state.
void CARSFX_BottomOut::UpdateParams(float dt)
{
    Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car == nullptr) return;
    const bool player = car->mContext == Sound::CONTEXT_PLAYER;
    if (player && m_pStateBase->GetStateInfo()->DerivesFrom(&ZubTunerCar::s_StateInfo)) {
        auto* tuner = static_cast<ZubTunerCar*>(m_pStateBase);
        if (tuner->BottomOutPlay) {
            // The request is cleared as it is taken, so one request from the car gives at most one
            // thump.
            tuner->BottomOutPlay = false;
            BottomOutPlay(tuner->BottomOutIntensity);
        }
    }

    int wheelsDown = 0;
    for (const Sound::Wheel& w : car->mWheel) wheelsDown += w.mWheelOnGround ? 1 : 0;
    // With a unit up axis, 0.8 is a tilt of about 37 degrees. The flag is latched: righting the
    // car in the air does not clear it.
    if (!IsCarLeaningHeavily && car->mMatrix.v2.z < DOT_PROD_FOR_HEAVY_LEAN && wheelsDown == 0)
        IsCarLeaningHeavily = true;

    const bool front = PairDown(*car, 0, 1), rear = PairDown(*car, 2, 3), right = PairDown(*car, 1, 2), left = PairDown(*car, 0, 3);
    // A landing needs the pair to have been up at the last call and for more than 0.12 seconds, so
    // small hops over bumps stay silent.
    const bool frontLanded = front && !FrontWheelsTouched && FrontHangTime > kLeastHangTime;
    const bool rearLanded = rear && !RearWheelsTouched && RearHangTime > kLeastHangTime;
    const float force = frontLanded ? car->mWheel[0].mWheelForceZ + car->mWheel[1].mWheelForceZ
                                    : car->mWheel[2].mWheelForceZ + car->mWheel[3].mWheelForceZ;
    // For the player a load of 0.2 gives 0.2 / 0.65 * 254, cut to 78, and 0.65 or more gives 254.
    // Other cars use a fixed 127, which already reaches the loudest of the four volumes.
    const int intensity = player ? static_cast<int>(254.0f * JumpLandingIntensity(force)) : 127;
    // When both pairs land together, the front one decides the load and the hang time, and one
    // sound serves both. A rear landing in a heavy lean is left to the next test.
    if (frontLanded || (rearLanded && !IsCarLeaningHeavily))
        LandJumpPlay(intensity, frontLanded ? FrontHangTime > kBigHangTime : RearHangTime > kBigHangTime);
    // Coming down from a steep tilt is always a big landing, whichever pair meets the road first.
    if (IsCarLeaningHeavily && ((front && !FrontWheelsTouched) || (rear && !RearWheelsTouched) ||
                                (right && !RightWheelsTouched) || (left && !LeftWheelsTouched)))
        LandJumpPlay(intensity, true);
    if (wheelsDown == 1) IsCarLeaningHeavily = false;

    // The members are references, so the loop writes to the object's own flags and timers even
    // though the array is const.
    const struct {
        bool down;
        bool& touched;
        float& hang;
    } pairs[] = {{front, FrontWheelsTouched, FrontHangTime},
                 {rear, RearWheelsTouched, RearHangTime},
                 {right, RightWheelsTouched, RightHangTime},
                 {left, LeftWheelsTouched, LeftHangTime}};
    // This has to stay last: the tests above need the old flags, and the hang times are zeroed
    // here for each pair that is down.
    for (const auto& p : pairs) {
        p.touched = p.down;
        p.hang = p.down ? 0.0f : p.hang + dt;
    }
}

void CARSFX_BottomOut::LandJumpPlay(int intensity, bool big)
{
    // Searches from the last slot down for a free one. With all three busy the new landing is
    // dropped and the mixer is not told.
    int slot = kLandingSlots - 1;
    while (slot >= 0 && m_pStichLandJump[slot] != nullptr) --slot;
    if (slot < 0) return;
    const int i = ClampInt(intensity, 0, 127);
    const int index = big ? NextSplice(kBigFirst, kBigLast, i / 128, mBigCounter)
                          : NextSplice(kNormalFirst, kNormalLast, 4 * i / 128, mNormalCounter);
    m_pStichLandJump[slot] = StartLanding(index);
    m_Intesity[slot] = intensity;
    if (m_pDMixIO != nullptr) {
        m_pDMixIO->SetDMixInput(1, kLandingInputOn);
        m_pDMixIO->SetDMixInput(3, intensity * 256);
    }
}

void CARSFX_BottomOut::BottomOutPlay(int intensity)
{
    // One bottom-out sounds at a time; a request that comes while it plays is dropped.
    if (m_pBottomOut != nullptr) return;
    // Intensity 20 gives level 0 and one of the splices 80 .. 83; from 32 up the level is at least
    // 1 and the pick is 84.
    m_pBottomOut = StartLanding(NextSplice(kNormalFirst, kNormalLast, 4 * ClampInt(intensity, 0, 127) / 128, mBottomOutCounter));
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(2, kLandingInputOn);
}

void CARSFX_BottomOut::ProcessUpdate()
{
    // Takes back the signals raised when a sound was started, so each of them is a pulse that ends
    // at the next ProcessUpdate.
    if (m_pDMixIO != nullptr) {
        m_pDMixIO->SetDMixInput(2, 0);
        m_pDMixIO->SetDMixInput(1, 0);
    }
    if (m_pBottomOut != nullptr) {
        m_pBottomOut->Update(SpliceUpdateParams(GetDMixOutput(1, Morvex::DMixIO::DMX_VOL), kLandingPitch,
                                                GetDMixOutput(1, Morvex::DMixIO::DMX_AZIM), 0, SndBase::m_fDeltaTime));
        if (!m_pBottomOut->IsPlaying()) {
            delete m_pBottomOut;
            m_pBottomOut = nullptr;
        }
    }
    const bool paused = zyl::Audio::SoundPause::Instance().IsPaused();
    for (int s = 0; s < kLandingSlots; ++s) {
        Splice*& splice = m_pStichLandJump[s];
        if (splice == nullptr) continue;
        const int level = ClampInt(m_Intesity[s] / 32, 0, 3);
        // Scales the level's volume by the mixer's, with 32768 as one: 24000 at a mixer volume of
        // 16384 gives 12000.
        const int volume = JumpLandingVolumes[level] * GetDMixOutput(1, Morvex::DMixIO::DMX_VOL) / 32768;
        splice->Update(SpliceUpdateParams(volume, kLandingPitch, GetDMixOutput(0, Morvex::DMixIO::DMX_AZIM), 0,
                                          SndBase::m_fDeltaTime));
        // A pause deletes the landing splices for good, so they do not resume afterwards; the
        // bottom-out splice above ends only by itself.
        if (!splice->IsPlaying() || paused) {
            delete splice;
            splice = nullptr;
        }
    }
}

// Every pointer is nulled after its delete, because Detach and the destructor both come here and
// the second pass must find nothing left.
void CARSFX_BottomOut::Destroy()
{
    delete m_pBottomOut;
    m_pBottomOut = nullptr;
    for (Splice*& splice : m_pStichLandJump) {
        delete splice;
        splice = nullptr;
    }
}
