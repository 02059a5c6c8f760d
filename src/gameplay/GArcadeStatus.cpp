// The arcade state every car carries: making it, its car type, the race reset
// and the step that runs the timers.
#include "gameplay/GArcadeStatus.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/com/UCOM.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

static_assert(sizeof(GArcadeStatus::SpinOutSettings) == 40);

float Tweak_BustedNISDuration = 3.0f;
float Tweak_BustedFadeToBlackDuration = 1.0f;
float Tweak_BustedFadeToBlackDurationHOLD;
float Tweak_GoldenTiresTime = 10.0f;

namespace {

// The vehicle templates the car types are made from, tried in this order.
struct CarTypeTemplate {
    unsigned long key;
    eCarType type;
};
constexpr CarTypeTemplate kCarTypeTemplates[] = {
    {0x8ec04a1dul, eCarType_Cute},   {0x7f80ebdbul, eCarType_Heavy},  {0x0a3e0c20ul, eCarType_Petrol},
    {0x78fbe0aful, eCarType_Petrol}, {0x03d4b779ul, eCarType_Petrol}, {GArcadeStatus::kElectricTemplateKey, eCarType_Electric},
};

// A parent chain longer than this is a loop in the data, not a family.
constexpr int kMaxTemplateDepth = 32;

}  // namespace

GArcadeStatus::GArcadeStatus(ISimable* simable, const Attrib::Gen::pvehicle& attributes)
    : mDebugAttrib(Attrib::StringToKey("default"), 0),
      mVehicleDamage(simable, attributes),
      mOilSlickAttrib(Attrib::StringToKey("oilslick"), 0)
{
    Reset();
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr) {
        const DriverClass driver = vehicle->GetDriverClass();
        mIsCop = driver == DRIVER_COP || driver == DRIVER_ROADBLOCKCOP;
    }
    mCarType = FindCarType(attributes);
    // The damage model starts with both emitters on; only a switch the data
    // sets may turn one off, so a database without debug switches keeps them.
    if (mDebugAttrib.Contains(Attrib::Hash::debug::key_DamageGlassEmitters))
        mVehicleDamage.SetEmitGlass(mDebugAttrib.DamageGlassEmitters());
    if (mDebugAttrib.Contains(Attrib::Hash::debug::key_DamageSteamEmitters))
        mVehicleDamage.SetEmitSteam(mDebugAttrib.DamageSteamEmitters());
}

GArcadeStatus::~GArcadeStatus() {}

IVehicle* GArcadeStatus::GetVehicle() const
{
    ISimable* simable = mVehicleDamage.mSim;
    return simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
}

eCarType GArcadeStatus::FindCarType(const Attrib::Gen::pvehicle& attributes)
{
    if (!attributes.IsValid()) return eCarType_Invalid;
    const unsigned long collection = attributes.GetCollection();
    for (const CarTypeTemplate& t : kCarTypeTemplates) {
        if (IsVehicleDerivedFromTemplate(t.key, collection)) return t.type;
    }
    return eCarType_Invalid;
}

bool GArcadeStatus::IsVehicleDerivedFromTemplate(unsigned long templateKey, unsigned long collectionKey)
{
    const unsigned int classKey = Attrib::Gen::pvehicle::ClassKey();
    unsigned long key = collectionKey;
    for (int depth = 0; depth < kMaxTemplateDepth && key != 0; ++depth) {
        if (key == templateKey) return true;
        Attrib::Collection* collection = Attrib::FindCollection(classKey, static_cast<unsigned int>(key));
        if (collection == nullptr) return false;
        key = Attrib::Instance(collection, 0).GetParent();
    }
    return false;
}

const char* GArcadeStatus::GetCarTypeDescription() const
{
    switch (mCarType) {
    case eCarType_Cute: return "Cute";
    case eCarType_Heavy: return "Heavy";
    case eCarType_Petrol: return "Petrol";
    case eCarType_Electric: return "Electric";
    default: return "Default";
    }
}

void GArcadeStatus::Reset()
{
    GoldenTiresTimer = 0.0f;
    VirusVictimTimer = 0.0f;
    ProtectiveShellTimer = 0.0f;
    EMPHitTimer = 0.0f;
    bIsVirusContaminated = false;
    mIsDoingSpinOut = false;
    mWarpSpeedTimer = 0.0f;
    mSmokeVisionTimer = 0.0f;
    mSmokeVisionHitTime = 6.0f;
    mVehicleDamage.Reset();
    mRBandMultiplier = 0.0f;
    mDragForce = 0.0f;
    mGatheringPickup = false;
    mNumCamerasObeyed = 0;
    mNumCamerasViolated = 0;
    mSpeedLimit = 0.0f;
    mCameraResetTimer = 0.0f;
    mHasObeyedSpeedLimit = true;
    mIsInSpeedCameraZone = false;
    mBusted = false;
    // A bust cut short by the reset leaves nothing behind: the next one fades
    // again, and no police car that may be gone stays recorded.
    mBustedTimer = 0.0f;
    mDidFadeToBlack = false;
    mBustedCopCar = nullptr;
    ISimable* simable = mVehicleDamage.mSim;
    if (IPerpetrator* perp = simable != nullptr ? UCOM::QueryInterface<IPerpetrator>(simable) : nullptr)
        perp->SetHeat(0.0f);
    mVehicleDamage.Init();
}

void GArcadeStatus::Update(float dt)
{
    if (!GRaceStatus::Exists()) return;
    UpdateTimers(dt);
    mVehicleDamage.Update(dt);
    UpdateSpeedCamera(dt);
    PrintDebugStatus();
    if (mBusted) UpdateBusted(dt);
}
