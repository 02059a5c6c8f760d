// World icons: their effect and model, their place on the ground and in the
// track's sections.
#include "gameplay/GIcon.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/VisibleSectionRecords.h"
#include "world/WCollisionMgr.h"
#include "world/WGridMaker.h"
#include "world/WorldModel.h"

namespace {
constexpr unsigned int kIconEffectFlags = 0x08040000;
constexpr float kBelowEverything = -999.0f;
}  // namespace

// Spawn indexes this table by type, so the rows must keep the order of the enum; the first column
// is there to check that. A key of 0 means the type has no such model or effect.
const GIcon::EffectInfo GIcon::kEffectInfo[kType_Count] = {
    {kType_Invalid, 0, 0},
    {kType_RaceSprint, 0, 0xe1eb3b0f},
    {kType_RaceCircuit, 0, 0x3ccb52c5},
    {kType_RaceDrag, 0, 0xc0087531},
    {kType_RaceSpeedtrap, 0, 0x60bb33ec},
    {kType_TimedCircuit, 0, 0x47250e17},
    {kType_SpeedTrap, 0, 0x60bb33ec},
    {kType_SpeedTrapInRace, 0, 0x2ad31b80},
    {kType_Checkpoint, 0, 0},
    {kType_TimeBonusCheckPoint, 0, 0},
};

int GIcon::sNumSpawned = 0;

// A full turn is 65536 units: 90 degrees gives 5898240 / 360 = 16384. The cast to 16 bits wraps,
// so 360 becomes 0 and -90 becomes 49152, the same heading as 270.
GIcon::GIcon(Type type, const UMath::Vector3& position, float rotationDegrees)
    : mType(type), mFlags(0), mSectionID(-1), mCombSectionID(-1),
      mRotation(static_cast<unsigned short>(static_cast<int>(65536.0f * rotationDegrees) / 360)), mModel(nullptr),
      mEmitter(nullptr), mPosition(position), mRaceHash(0), mColour(0), mTexHash(0)
{
    FindSection();
}

GIcon::~GIcon()
{
    // Must run before mFlags is cleared: Unspawn lowers sNumSpawned only while the spawned flag is
    // still set.
    Unspawn();
    mPosition = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mType = kType_Invalid;
    mFlags = 0;
    ReleaseGeometry();
    ReleaseParticleEffect();
    mSectionID = -1;
    mCombSectionID = -1;
    mRaceHash = 0;
    mColour = 0;
    mTexHash = 0;
}

void GIcon::Spawn()
{
    bAssertMsg(mType != kType_Invalid, "this->mType != kType_Invalid");
    if (mType == kType_Invalid || mType >= kType_Count) return;
    const EffectInfo& info = kEffectInfo[mType];
    bAssertMsg(info.mType == mType, "GIcon::kEffectInfo array out of sync with enum");
    if (mType == kType_RaceSprint || mType == kType_RaceCircuit || mType == kType_TimedCircuit) {
        SnapToGround();
        Enable();
    }
    // The null tests let a repeated Spawn keep what it already has and refill only what was
    // released, as after RefreshEffects.
    if (mModel == nullptr && info.mModelKey != 0) CreateGeometry(info.mModelKey);
    if (mEmitter == nullptr && info.mEffectKey != 0) CreateParticleEffect(info.mEffectKey);
    // Counted only on the change from unspawned to spawned, so a second Spawn does not count the
    // icon twice.
    if (!IsSpawned()) ++sNumSpawned;
    mFlags |= kFlag_Spawned;
    // The wish is used up here: flags 0x44 become 0x05.
    if (mFlags & kFlag_ShowWhenSpawned)
        mFlags = static_cast<unsigned char>((mFlags & ~kFlag_ShowWhenSpawned) | kFlag_Show);
}

void GIcon::Unspawn()
{
    Disable();
    ReleaseGeometry();
    ReleaseParticleEffect();
    if (IsSpawned()) --sNumSpawned;
    mFlags &= static_cast<unsigned char>(~kFlag_Spawned);
}

void GIcon::Enable()
{
    if (!IsSpawned()) return;
    // SetPosition hides the model of an icon that is not disposable, so the model has to be
    // switched on after it, not before.
    SetPosition();
    if (mModel != nullptr) mModel->SetEnabledFlag(true);
    if (mEmitter != nullptr) mEmitter->Enable();
    mFlags |= kFlag_Enabled;
}

void GIcon::Disable()
{
    if (mModel != nullptr) mModel->SetEnabledFlag(false);
    if (mEmitter != nullptr) mEmitter->Disable();
    mFlags &= static_cast<unsigned char>(~kFlag_Enabled);
}

void GIcon::RefreshEffects()
{
    // Read first, because Disable clears the flag. Enable does not create an effect, and the icon
    // stays spawned throughout, so the count of spawned icons does not change.
    const bool wasEnabled = IsEnabled();
    Disable();
    ReleaseParticleEffect();
    if (wasEnabled) Enable();
}

void GIcon::SetPosition()
{
    if (!IsSpawned()) return;
    bMatrix4 identity;
    eIdentity(&identity);
    bMatrix4 m;
    eRotateZ(&m, &identity, mRotation);
    m.v3 = bVector4(mPosition.x, mPosition.y, mPosition.z, 1.0f);
    if (mModel != nullptr) {
        mModel->SetMatrix(&m);
        if ((mFlags & kFlag_Disposable) == 0) mModel->SetEnabledFlag(false);
    }
    if (mEmitter != nullptr) mEmitter->SetLocalWorld(&m);
}

void GIcon::SnapToGround()
{
    // Without collision data the snapped flag stays clear and a later call tries again; once it is
    // set, the height is not looked up any more.
    if (!WGridMaker::GridInitializedAndPopulated(&mPosition) || (mFlags & kFlag_Snapped) != 0) return;
    // The ground is asked in simulation axes.
    const UMath::Vector3 point{-mPosition.y, mPosition.z, mPosition.x};
    float height = 0.0f;
    WCollisionMgr collisions(0, 3);
    if (!collisions.GetWorldHeightAtPointRigorous(point, height, nullptr)) return;
    mPosition.z = height;
    mFlags |= kFlag_Snapped;
    SetPosition();
}

void GIcon::FindSection()
{
    // A section once found is kept. While the section list is empty the ids stay -1, so the search
    // can be repeated later.
    if (mSectionID >= 0 || TheVisibleSectionManager.DrivableSectionList.IsEmpty()) return;
    const bVector3 point(mPosition.x, mPosition.y, kBelowEverything);
    const DrivableScenerySection* section = TheVisibleSectionManager.FindDrivableSection(&point);
    if (section == nullptr) return;
    int number = section->SectionNumber;
    // The split-screen number has to replace the plain one before the combined section is looked
    // up, so that both ids describe the same section.
    if (TheTrackStreamer.SplitScreen) number = Get2PlayerSectionNumber(number);
    mSectionID = static_cast<short>(number);
    mCombSectionID = static_cast<short>(TheTrackStreamer.GetCombinedSectionNumber(number));
}

void GIcon::CreateGeometry(unsigned int modelKey)
{
    bMatrix4 identity;
    eIdentity(&identity);
    mModel = new (kMemCategory_Gameplay, "WorldModel", 0) WorldModel(modelKey, &identity, false, false);
    mModel->SetEnabledFlag(false);
}

void GIcon::ReleaseGeometry()
{
    delete mModel;
    mModel = nullptr;
}

void GIcon::CreateParticleEffect(unsigned int effectKey)
{
    const Attrib::Collection* group = Attrib::FindCollection(Attrib::StringHash32("emittergroup"), effectKey);
    // The particle system lists the effect as it makes it.
    mEmitter = gEmitterSystem.CreateAcidEffect(group, kIconEffectFlags);
    if (mEmitter == nullptr) return;
    mEmitter->mFlags |= 1u;
    // The particle system may delete the effect by itself; this callback then clears mEmitter,
    // which would otherwise dangle and be used by Disable or deleted a second time.
    mEmitter->SubscribeToDeletion(this, &GIcon::NotifyAcidEffectDelete);
    mEmitter->Disable();
}

void GIcon::ReleaseParticleEffect()
{
    if (mEmitter == nullptr) return;
    // Unsubscribed first, since this deletion is the icon's own and needs no notice back.
    mEmitter->UnSubscribe();
    delete mEmitter;
    mEmitter = nullptr;
}

void GIcon::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    GIcon* icon = static_cast<GIcon*>(owner);
    // The comparison keeps a notice about some other effect from clearing the current one.
    if (icon->mEmitter == effect) icon->mEmitter = nullptr;
}
