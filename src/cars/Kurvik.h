// Body morphing: slider amounts of 21 car regions turned into the morph
// target weights of the parts installed there.
#pragma once

#include "render/eModel.h"

class RideInfo;
class eSolid;
class CarRenderInfo;
class View;
struct TextureInfo;

enum KurvikRegionID : int {
    RegionFrontBumper = 0,
    RegionRearBumper = 1,
    RegionSkirt = 2,
    RegionWheels = 3,
    RegionHoods = 4,
    RegionSpoilers = 5,
    RegionRoofScoops = 6,
    RegionRoofHeight = 7,
    RegionExhaust = 8,
    RegionFrontWindow = 9,
    RegionRearWindow = 10,
    RegionFrontLeftWindow = 11,
    RegionFrontRightWindow = 12,
    RegionRearLeftWindow = 13,
    RegionRearRightWindow = 14,
    RegionLeftDoor = 15,
    RegionRightDoor = 16,
    RegionInterior = 17,
    RegionDoorline = 18,
    RegionDamageFront = 19,
    RegionDamageRear = 20,
    RegionNum = 21,
    RegionDamageStart = 19,
    RegionDamageEnd = 20,
    RegionDamageNum = 2,
    RegionPresetRideLast = 8,
};

class KurvikRegion {
public:
    enum SculptZoneID : int { SculptZone0 = 0, SculptZoneNum = 11 };

    float mSculptZoneBlendAmount[SculptZoneNum] = {};
    bool mModified = false;

    void SetSculptZoneAmount(int zone, float amount);
    float GetSculptZoneAmount(int zone) const { return zone >= 0 && zone < SculptZoneNum ? mSculptZoneBlendAmount[zone] : 0.0f; }
};

class Kurvik {
public:
    static constexpr int kMorphsPerRegion = 12;
    static constexpr int kNumModelHashes = RegionNum * kMorphsPerRegion;  // 252

    struct KurvikStateRecord {
        float mAmounts[RegionNum][KurvikRegion::SculptZoneNum];
    };

    bool mIsInitialized = false;
    KurvikRegion mRegionList[RegionNum];

    static bool IsActivated() { return true; }
    // Takes the model hashes the car loader gathered (12 per region) and poses.
    void Pose(unsigned int* modelHashes, unsigned int count, RideInfo* ride);
    void Pose(RideInfo* ride);
    static void SetFastSculptOnOff(bool on);
    void DoFastPose(RideInfo* ride);
    void Save(KurvikStateRecord* record) const;
    void Load(const KurvikStateRecord* record);
    static void ResetActiveZones();
    static int GetLastActiveZoneID(int region);
    void CopyPoseValueToFamily(int region);

    KurvikRegion& GetRegion(int region) { return mRegionList[region]; }

    // Shared by every car: the region parts' model hashes, their base solids
    // and which zones those solids can morph.
    static unsigned int mSolidHash[RegionNum][kMorphsPerRegion];
    static eSolid* mSourceSolidList[RegionNum];
    static unsigned char mFunctionalZones[RegionNum][KurvikRegion::SculptZoneNum];
    static bool mFastSculptEnabled;
    static unsigned char mComplexTarget[RegionNum];
    static const int mRegionSlotList[RegionNum];
    static const int mRegionFamilyList[RegionNum];
};

// The models of every region's morphs for one rendered car, with the
// selection texture and the view the sculpting is seen in.
class KurvikRender {
public:
    eModel mModels[RegionNum][Kurvik::kMorphsPerRegion];
    bool mInitialized = false;
    CarRenderInfo* mRenderInfo = nullptr;
    TextureInfo* mSelectTexture = nullptr;
    View* mView = nullptr;

    // Once until DeInit: binds each model to its region morph's solid.
    void Init(CarRenderInfo* renderInfo);
    void DeInit();
};
