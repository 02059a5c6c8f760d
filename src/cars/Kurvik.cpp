// Body morphing: each region's slider amounts become the morph target weights
// of its part's base solid, which is then re-posed.
#include "cars/Kurvik.h"

#include <cmath>
#include <cstring>

#include "cars/RideInfo.h"
#include "render/eSolid.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/eRenderSync.h"

// Turns slider amounts into morph target weights and re-poses the solids they belong to. Pose with
// model hashes finds each region's base solid and records which zones have a target; Pose with a
// ride then pushes the amounts into those solids, and can be repeated as sliders move. The solids,
// hashes and active zones are static, shared by every Kurvik, while the amounts belong to each
// object. KurvikRender builds its models from the same shared hashes.
unsigned int Kurvik::mSolidHash[RegionNum][kMorphsPerRegion];
eSolid* Kurvik::mSourceSolidList[RegionNum];
unsigned char Kurvik::mFunctionalZones[RegionNum][KurvikRegion::SculptZoneNum];
bool Kurvik::mFastSculptEnabled = false;
unsigned char Kurvik::mComplexTarget[RegionNum];

const int Kurvik::mRegionSlotList[RegionNum] = {
    CARSLOTID_FRONT_BUMPER,       CARSLOTID_REAR_BUMPER,       CARSLOTID_SKIRT,          CARSLOTID_FRONT_WHEEL,
    CARSLOTID_HOOD,               CARSLOTID_SPOILER,           CARSLOTID_ROOF_SCOOP,     CARSLOTID_ROOF,
    CARSLOTID_EXHAUST,            CARSLOTID_FRONT_WINDOW,      CARSLOTID_REAR_WINDOW,    CARSLOTID_FRONT_LEFT_WINDOW,
    CARSLOTID_FRONT_RIGHT_WINDOW, CARSLOTID_REAR_LEFT_WINDOW,  CARSLOTID_REAR_RIGHT_WINDOW, CARSLOTID_DOOR_LEFT,
    CARSLOTID_DOOR_RIGHT,         CARSLOTID_INTERIOR,          CARSLOTID_BODY_DOORLINE,  CARSLOTID_DAMAGE0_FRONT,
    CARSLOTID_DAMAGE0_REAR,
};
// The region whose amounts a region copies (RegionNum: none): the roof
// height drives the windows, doors, interior and door line.
const int Kurvik::mRegionFamilyList[RegionNum] = {
    RegionNum, RegionNum, RegionNum, RegionNum, RegionNum, RegionNum, RegionNum, RegionNum, RegionNum,
    7,         7,         7,         7,         7,         7,         7,         7,         7,         7,
    RegionNum, RegionNum,
};

namespace {

constexpr int kNumZones = KurvikRegion::SculptZoneNum;
constexpr unsigned int kComplexTargetKey = 0x87557E1Eu;
// Each entry names the slider that feeds that target. The repeated 5 makes room for one slider's
// second target, so target 7 reads slider 6 and slider 10 feeds nothing.
constexpr unsigned char MappingWheel[kNumZones] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
constexpr unsigned char MappingSpoilers[kNumZones] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
constexpr unsigned char MappingRoofScoop[kNumZones] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9};
constexpr unsigned char MappingHoods[kNumZones] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct KurvikMorphState {
    float amount[kNumZones];
};

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// One slider drives two opposite targets, with the base shape at 0.5.
void ConvertComplexTarget(KurvikMorphState& state, const float* amounts, const unsigned char* mapping, int pivot,
                          bool upperFirst)
{
    for (int i = 0; i < kNumZones; ++i) state.amount[i] = amounts[mapping[i]];
    const float v = state.amount[pivot];
    // At most one of the pair is non-zero. A slider at 0.25 gives lower 0.5 and upper 0; at 0.5
    // both are 0; at 0.75 lower is 0 and upper 0.5.
    const float lower = v <= 0.5f ? 1.0f - Clamp01(2.0f * v) : 0.0f;
    const float upper = v <= 0.5f ? 0.0f : Clamp01(2.0f * (v - 0.5f));
    state.amount[pivot] = upperFirst ? upper : lower;
    state.amount[pivot + 1] = upperFirst ? lower : upper;
}

// The region's morph state, converted when its part is a complex target.
KurvikMorphState ManageComplexTarget(int region, const KurvikRegion& r, RideInfo* ride)
{
    KurvikMorphState state;
    // Works on a copy, so the conversion never alters the slider amounts that Save writes out.
    std::memcpy(state.amount, r.mSculptZoneBlendAmount, sizeof(state.amount));
    const DBCarPart* part = ride ? ride->mPartsTable[Kurvik::mRegionSlotList[region]] : nullptr;
    const bool complex = part && region != RegionHoods && part->GetAppliedAttributeIParam(kComplexTargetKey, 0) == 1;
    Kurvik::mComplexTarget[region] = complex;
    if (!complex) return state;
    // Only these three regions have a mapping; another region whose part is flagged complex keeps
    // its amounts as they are. Roof scoops store the upper target before the lower one.
    if (region == RegionWheels) ConvertComplexTarget(state, r.mSculptZoneBlendAmount, MappingWheel, 5, false);
    if (region == RegionSpoilers) ConvertComplexTarget(state, r.mSculptZoneBlendAmount, MappingSpoilers, 5, false);
    if (region == RegionRoofScoops) ConvertComplexTarget(state, r.mSculptZoneBlendAmount, MappingRoofScoop, 3, true);
    (void)MappingHoods;  // hoods are never complex
    return state;
}

}  // namespace

void KurvikRegion::SetSculptZoneAmount(int zone, float amount)
{
    // Setting an equal amount leaves mModified alone, so the flag marks a real change.
    if (zone < 0 || zone >= SculptZoneNum || mSculptZoneBlendAmount[zone] == amount) return;
    mSculptZoneBlendAmount[zone] = amount;
    mModified = true;
}

void Kurvik::Pose(unsigned int* modelHashes, unsigned int count, RideInfo* ride)
{
    // The copy below takes the full table size whatever count says, so the two have to agree.
    bAssertMsg(count == kNumModelHashes, "num_model_hashes == maxNumHashes");
    std::memcpy(mSolidHash, modelHashes, sizeof(mSolidHash));
    ResetActiveZones();
    for (int region = 0; region < RegionNum; ++region) {
        eSolid* solid = mSolidHash[region][0] ? eFindSolid(mSolidHash[region][0]) : nullptr;
        mSourceSolidList[region] = solid;
        if (solid == nullptr) continue;
        solid->InitMorph();
        solid->Flags |= eSolid::kMorphResolved;
        if (solid->mMorphTargetList == nullptr) continue;
        // Target 0 is skipped: zone k is driven by target k + 1 here and in the weights set by
        // Pose.
        for (int k = 0; k < 10; ++k)
            if (solid->mMorphTargetList[k + 1].mTarget != nullptr) mFunctionalZones[region][k] = 1;
    }
    // The rear bumper's last zone is driven by the exhaust.
    const int last = GetLastActiveZoneID(RegionRearBumper);
    // With zones 0 to 4 active, zone 4 is cleared here; Pose then finds 3 as the last active zone
    // and writes the exhaust's amount to zone 4. The test on zone 0 is needed because a last zone
    // of 0 can also mean that none is active.
    if (last > 0 || mFunctionalZones[RegionRearBumper][0]) mFunctionalZones[RegionRearBumper][last] = 0;
    Pose(ride);
}

void Kurvik::Pose(RideInfo* ride)
{
    // The damage parts take the bumpers' amounts before the loop below, so they are posed to match
    // in the same call.
    for (int z = 0; z < kNumZones; ++z) {
        mRegionList[RegionDamageFront].SetSculptZoneAmount(z, mRegionList[RegionFrontBumper].mSculptZoneBlendAmount[z]);
        mRegionList[RegionDamageRear].SetSculptZoneAmount(z, mRegionList[RegionRearBumper].mSculptZoneBlendAmount[z]);
    }
    if (ride != nullptr) {
        const DBCarPart* exhaust = ride->mPartsTable[CARSLOTID_EXHAUST];
        if (exhaust && exhaust->GetAppliedAttributeIParam(CARPART_KEY("MORPHTARGET_NUM"), 0) >= 1) {
            const int zone = GetLastActiveZoneID(RegionRearBumper) + 1;
            mRegionList[RegionRearBumper].SetSculptZoneAmount(zone,
                                                              mRegionList[RegionExhaust].mSculptZoneBlendAmount[0]);
        }
    }
    for (int region = 0; region < RegionNum; ++region) {
        const KurvikMorphState state = ManageComplexTarget(region, mRegionList[region], ride);
        eSolid* solid = mSourceSolidList[region];
        if (solid != nullptr && solid->mMorphTargetList != nullptr) {
            bool changed = false;
            for (int k = 0; k < 10; ++k) {
                float& weight = solid->mMorphTargetList[k + 1].mBlendAmnt;
                // Small differences skip the costly re-pose. The comparison is with the weight
                // last applied, so slow drags still add up: from 0.50, a move to 0.505 is ignored
                // but one to 0.515 is applied.
                if (std::fabs(state.amount[k] - weight) >= 0.01f) {
                    weight = state.amount[k];
                    changed = true;
                }
            }
            if (changed) {
                solid->PoseMorph();
                solid->PosePositionMarkers();
            }
        }
        // The roof is region 7 and its followers are 9 to 18, so they receive its amounts before
        // the loop reaches them and are posed in the same call.
        CopyPoseValueToFamily(region);
    }
}

void Kurvik::SetFastSculptOnOff(bool on)
{
    mFastSculptEnabled = on;
    eWaitUntilRenderingDone();
}

void Kurvik::DoFastPose(RideInfo* ride)
{
    if (mFastSculptEnabled) Pose(ride);
}

void Kurvik::Save(KurvikStateRecord* record) const
{
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < kNumZones; ++z) record->mAmounts[r][z] = mRegionList[r].mSculptZoneBlendAmount[z];
}

void Kurvik::Load(const KurvikStateRecord* record)
{
    // Loading changes only the amounts; the solids keep their shape until the next Pose.
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < kNumZones; ++z) mRegionList[r].SetSculptZoneAmount(z, record->mAmounts[r][z]);
}

void Kurvik::ResetActiveZones() { std::memset(mFunctionalZones, 0, sizeof(mFunctionalZones)); }

int Kurvik::GetLastActiveZoneID(int region)
{
    if (region < 0 || region >= RegionNum) return 0;
    // Returns 0 both when only zone 0 is active and when no zone is, so a caller that cares must
    // test zone 0 itself.
    for (int z = 10; z >= 1; --z)
        if (mFunctionalZones[region][z]) return z;
    return 0;
}

void Kurvik::CopyPoseValueToFamily(int region)
{
    if (region < 0 || region > RegionDamageEnd) return;
    for (int r = 0; r < RegionNum; ++r) {
        if (mRegionFamilyList[r] != region) continue;
        std::memcpy(mRegionList[r].mSculptZoneBlendAmount, mRegionList[region].mSculptZoneBlendAmount,
                    sizeof(mRegionList[r].mSculptZoneBlendAmount));
        // The direct copy bypasses SetSculptZoneAmount, so the modified flag has to be carried
        // over by hand.
        mRegionList[r].mModified = mRegionList[region].mModified;
    }
}

void KurvikRender::Init(CarRenderInfo* renderInfo)
{
    // Until DeInit is called, a further Init is ignored, even with different render data.
    if (mInitialized) return;
    mInitialized = true;
    mRenderInfo = renderInfo;
    mView = View::Get(1);
    mSelectTexture = GetTextureInfo(bStringHash("KV_SELECT_ANIM001"), 0, 0);
    // Uses the hashes stored by the last Pose that was given model hashes, so that call has to
    // come first.
    for (int r = 0; r < RegionNum; ++r)
        for (int m = 0; m < Kurvik::kMorphsPerRegion; ++m) mModels[r][m].Init(Kurvik::mSolidHash[r][m]);
}

void KurvikRender::DeInit()
{
    // Only the flag and the render data pointer are reset; the view, texture and models stay until
    // the next Init overwrites them.
    mInitialized = false;
    mRenderInfo = nullptr;
}
