// The engine-driven car sound states' base: binding a car and its sound sets.
#include "sound/ZubCar.h"

#include "attrib/AttribSupport.h"

// The null creator marks a base entry: the player and AI states name it as their parent and supply
// their own.
CSTATE_Base::StateInfo ZubCar::s_StateInfo = {eMM_PLAYERCAR << kSndSlotShift, "ZubCar", &CSTATE_Base::s_StateInfo,
                                              nullptr};

namespace {

constexpr float kMetresPerSecondToMph = 2.23699f;

// The collection of the class that the reference names, or the class's default.
template <typename Gen>
Gen SetOrDefault(const Attrib::RefSpec& ref)
{
    return Gen(Attrib::FindCollectionWithDefault(Gen::ClassKey(), ref.GetCollectionKey()), 0);
}

}  // namespace

// The shared pointers aim at members of one state, so its destruction must clear them or other
// users would read freed memory.
ZubCar::~ZubCar()
{
    if (g_ShiftInfo == &mShiftInfo) g_ShiftInfo = nullptr;
    if (g_TurboInfo == &mTurboInfo) g_TurboInfo = nullptr;
}

// Clears only the pointers. Bound cars keep their own sets, and the next car attached supplies the
// shared ones.
void ZubCar::ResetStaticShiftAndTurboInfo()
{
    g_ShiftInfo = nullptr;
    g_TurboInfo = nullptr;
}

// Loads the sets before AttachCar and the base Attach run. A null car skips the loading, but both
// calls are still made.
void ZubCar::Attach(void* thing)
{
    Zub_CarState* car = static_cast<Zub_CarState*>(thing);
    m_pCar = car;
    if (car != nullptr) {
        mEngineInfo = Attrib::Gen::engineaudio(
            Attrib::FindCollectionWithDefault(Attrib::Gen::engineaudio::ClassKey(), car->mEngineInfo.GetCollection()),
            0);
        // The engine set names the acceleration set, so it must be valid before the reference is
        // read.
        if (mEngineInfo.IsValid()) mAccelInfo = SetOrDefault<Attrib::Gen::acceltrans>(mEngineInfo.AccelTrans());
        const bool player = car->mContext == Sound::CONTEXT_PLAYER;
        const Attrib::Gen::pvehicle& vehicle = car->mAttributes;
        mShiftInfo = SetOrDefault<Attrib::Gen::shiftpattern>(player ? vehicle.PlayerShiftPattern()
                                                                     : vehicle.AIShiftPattern());
        // Unlike turbo, each car keeps its own shift pattern; only the shared pointer stays with
        // the first.
        if (g_ShiftInfo == nullptr) g_ShiftInfo = &mShiftInfo;
        // Every car attached after the first plays the first one's turbo.
        if (g_TurboInfo == nullptr) {
            mTurboInfo = SetOrDefault<Attrib::Gen::turbosfx>(player ? vehicle.PlayerTurboSfx() : vehicle.AITurboSfx());
            g_TurboInfo = &mTurboInfo;
        } else {
            // Shares the first car's collection through a separate instance. Detach leaves
            // g_TurboInfo set, so this branch is taken until a reset or the owner's destruction.
            mTurboInfo = Attrib::Gen::turbosfx(g_TurboInfo->GetConstCollection(), 0);
        }
    }
    AttachCar(car);
    CSTATE_Base::Attach(thing);
}

bool ZubCar::Detach()
{
    // DetachCar needs the pointer, so it must run before m_pCar is cleared.
    DetachCar(m_pCar);
    m_pCar = nullptr;
    return CSTATE_Base::Detach();
}

void ZubCar::UpdateParams(float dt)
{
    // The physics hook runs first, so the level-of-detail update that follows sees this frame's
    // values.
    if (m_pCar != nullptr) UpdateCarPhysics();
    LodInfoState::UpdateParams(dt);
}

void ZubCar::ProcessUpdate()
{
    if (m_pCar != nullptr) CSTATE_Base::ProcessUpdate();
}

const Attrib::Gen::engineaudio& ZubCar::GetEngineAttributes() const
{
    return m_pCar != nullptr ? mEngineInfo : m_FEEngineAttribs;
}

float ZubCar::GetVelocityMagnitudeMPH() const
{
    // A car moving at 20 m/s gives about 44.7 mph; an unbound state gives 0.
    return m_pCar != nullptr ? bLength(&m_pCar->mVel0) * kMetresPerSecondToMph : 0.0f;
}
