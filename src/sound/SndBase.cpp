// The sound object base: descriptors, set-up in a state, the mixer block and
// data requests.
#include "sound/SndBase.h"

#include "audio/assets/AudioAssetManager.h"
#include "database/DALManager.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCar.h"
#include "sound/ZubSound.h"

namespace {
// The audio-mode option: 0 is mono, where nothing is placed left or right.
constexpr int kDalAudioMode = 5058;
}  // namespace

// The root descriptor has no create function, so CreateObject returns null for it.
SndBase::TypeInfo SndBase::s_TypeInfo = {static_cast<int>(0xFFFFFFFF), "SndBase", nullptr, nullptr};
float SndBase::m_fDeltaTime = 0.0f;
float SndBase::m_fRunningTime = 0.0f;

SndBase* SndBase::TypeInfo::CreateObject() const
{
    if (createObject == nullptr) return nullptr;
    // Bits 24 to 27 of the id choose the memory: 0x01000030 gives index 1, which CreateSndObject
    // allocates as temporary audio memory, while index 0 uses the lasting category.
    return createObject(static_cast<unsigned int>(SndAllocatorIndex(static_cast<unsigned int>(ObjectID))));
}

bool SndBase::TypeInfo::DerivesFrom(const TypeInfo* base) const
{
    return SndDescriptorDerivesFrom<TypeInfo, &TypeInfo::baseTypeInfo>(this, base);
}

SndBase::SndBase()
    : m_pNextSFX(nullptr), m_bIsEnabled(false), m_pDMixIO(nullptr), m_pStateBase(nullptr), m_pZubCar(nullptr),
      m_refCount(0), m_allocatorIndex(0), objectID(0)
{
    m_fDeltaTime = 0.0f;
    m_fRunningTime = 0.0f;
}

SndBase::~SndBase()
{
    // A load may still refer to this object, so the reference is dropped before the memory goes.
    // The sound system or its asset manager may be absent at this point.
    if (g_pZubSound != nullptr && g_pZubSound->mpAudioAssetManager != nullptr)
        g_pZubSound->mpAudioAssetManager->DeleteRefToLoadingAsset(this);
}

// Sets the output-enable word that TurnOffMixer clears; an object without a mixer block is
// skipped.
void SndBase::InitSFX()
{
    if (int* outputs = GetDMixOutputPtr()) outputs[Morvex::DMixIO::kOutputEnableWord] = 1;
}

int SndBase::GetController(int) { return -1; }
void SndBase::AttachController(SFXCTL*) {}

// Decides the car pointer once, from the state's type at this moment, so m_eStateType must be
// final before the state's Setup creates objects. The cast is unchecked and relies on that type
// being true.
void SndBase::SetupSFX(CSTATE_Base* state)
{
    m_pStateBase = state;
    // Traffic states are car states without the engine-driven base.
    m_pZubCar = state != nullptr && state->IsCarState() && state->m_eStateType != eMM_TRAFFIC
                    ? static_cast<ZubCar*>(state)
                    : nullptr;
}

// With no data to wait for, the output is enabled straight away. A class that loads something
// overrides this.
void SndBase::SetupLoadData() { InitSFX(); }

int* SndBase::GetDMixInputPtr() const { return m_pDMixIO != nullptr ? m_pDMixIO->GetDMixInputPtr() : nullptr; }
int* SndBase::GetDMixOutputPtr() const { return m_pDMixIO != nullptr ? m_pDMixIO->GetDMixOutputPtr() : nullptr; }

int SndBase::GetDMIX_InputValue(int i) const { return m_pDMixIO != nullptr ? m_pDMixIO->GetDMixInput(i) : 0; }

// Returns 0 when there is no output block, for preset types not listed, and for azimuth in mono;
// the other listed types go straight to the mixer block.
int SndBase::GetDMixOutput(int i, Morvex::DMixIO::DMX_PRESET_TYPE type) const
{
    if (GetDMixOutputPtr() == nullptr) return 0;
    switch (type) {
    case Morvex::DMixIO::DMX_AZIM: {
        // Starting from 0 means that a lookup which leaves the value untouched counts as mono.
        int mode = 0;
        DALManager::Get().GetInt(kDalAudioMode, mode);
        if (mode == 0) return 0;
        break;
    }
    case Morvex::DMixIO::DMX_VOL:
    case Morvex::DMixIO::DMX_PITCH:
    case Morvex::DMixIO::DMX_FREQ:
    case Morvex::DMixIO::DMX_DEPTH: break;
    default: return 0;
    }
    return m_pDMixIO->GetDMixOutput(i, type);
}

void SndBase::TurnOffMixer()
{
    if (int* outputs = GetDMixOutputPtr()) outputs[Morvex::DMixIO::kOutputEnableWord] = 0;
}

void SndBase::LoadAsset(Attrib::StringKey key, zyl::Audio::AssetManagement::eAssetDataPath path, int bankType,
                        long assetType)
{
    if (g_pZubSound == nullptr || g_pZubSound->mpAudioAssetManager == nullptr) return;
    Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    zyl::Audio::AudioObject* requester = this;
    // A player-car object whose state has no car sends its request without a requester; objects in
    // other slots still name themselves. The slot is bits 16 to 23 of the object id.
    if (car == nullptr && SndSlot(static_cast<unsigned int>(objectID)) == eMM_PLAYERCAR) requester = nullptr;
    g_pZubSound->mpAudioAssetManager->AsyncLoad(path, key, bankType, assetType, 0, requester, car);
}
