// The drawable form of one car: one model per car slot and level of detail,
// the texture-replacement tables that put this car's skin, lights, damage and
// broken glass onto the shared car textures, its markers and wheel sizes, and
// the small per-frame effect state.
#pragma once

#include <cstdint>

#include "cars/CarPartCuller.h"
#include "cars/RideInfo.h"
#include "cars/UsedCarTextureInfo.h"
#include "core/list/bSList.hpp"
#include "render/LightFlareInterim.h"
#include "render/LightPack.h"
#include "render/eModel.h"
#include "world/DamageZone.h"

struct ePositionMarker;
class eSolid;
class eView;

// Where an effect of the car is emitted: a point in the car's space, and the
// marker it came from (null for points derived from the tyres).
struct CarEmitterPosition : public bSNode<CarEmitterPosition> {
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
    ePositionMarker* PositionMarker = nullptr;
};

// One model's vertex lighting for one view: a lit-colour table made by the
// renderer, its size, and the frame tag of its last update.
struct TLightCacheStruct {
    unsigned int* pLitColourTable;
    unsigned short uAllocatedColourEntries;
    unsigned char uLightingUpdate;
};

// One model word: an eModel pointer whose two low bits are flags (bit 0:
// hidden); values below 4 hold no model.
typedef uintptr_t CarPartModel;

enum CarReplacementTexID : int {
    REPLACETEX_CARSKIN = 0,
    REPLACETEX_CARSKINB = 1,
    REPLACETEX_GLOBALSKIN = 2,
    REPLACETEX_BODY0 = 3,
    REPLACETEX_BODY1 = 4,
    REPLACETEX_BADGING = 5,
    REPLACETEX_WHEEL = 6,
    REPLACETEX_SPINNER = 7,
    REPLACETEX_SPOILER = 8,
    REPLACETEX_ROOFSCOOP = 9,
    REPLACETEX_DASHSKIN = 10,
    REPLACETEX_DRIVER = 11,
    REPLACETEX_TIRE = 12,
    REPLACETEX_DAMAGE0 = 13,
    REPLACETEX_WINDOW_FRONT = 14,
    REPLACETEX_WINDOW_REAR = 15,
    REPLACETEX_WINDOW_LEFT_FRONT = 16,
    REPLACETEX_WINDOW_LEFT_REAR = 17,
    REPLACETEX_WINDOW_RIGHT_FRONT = 18,
    REPLACETEX_WINDOW_RIGHT_REAR = 19,
    REPLACETEX_WINDOW_REAR_DEFROST = 20,
    REPLACETEX_HEADLIGHT_LEFT = 28,
    REPLACETEX_HEADLIGHT_RIGHT = 29,
    REPLACETEX_MAPPED_LIGHTS = 38,
    REPLACETEX_DECALS = 48,
    REPLACETEX_LICENSEPLATE = 74,
    REPLACETEX_NUM = 75,
};

class CarRenderInfo {
public:
    static constexpr int kNumSlots = 93;
    static constexpr int kNumDecalHashes = 26;

    explicit CarRenderInfo(RideInfo* ride);
    ~CarRenderInfo();
    CarRenderInfo(const CarRenderInfo&) = delete;
    CarRenderInfo& operator=(const CarRenderInfo&) = delete;

    // Clears the damage last applied; the next damage word is applied in full.
    void Init() { mDamageInfoCache.Value = 0; }
    void UpdateCarParts();
    void RefreshParts();
    void UpdateReplacementTextures();
    void SwitchSkin(RideInfo* ride);
    void UpdateDecalTextures(RideInfo* ride);
    void UpdateCarReplacementTextures();
    void UpdateLightStateTextures();
    // The slot's solid at the minimum level, after hiding or showing its models.
    eSolid* HideCarPart(int slot, bool hide);
    eSolid* FindCarPart(int slot);
    eModel* GetModel(int slot, int lod) const;
    bool IsHidden(int slot, int lod) const { return (mCarPartModels[slot][lod] & 1u) != 0; }

    void TriggerCarFX(unsigned char index);
    void UpdateCarFX(float dt);
    void SetWheelWobble(unsigned int wheel, bool on);
    // Picks the paint, carbon, window-tint and rim materials for the fitted parts.
    void InitLightMaterials();
    // Advances the flashing phase: the car is skipped while it is positive.
    void UpdateFlashing();

    // The effect emitter lists: marker rows at construction, tyre rows from the
    // first call that gives the four tyre positions (FL, FR, RR, RL).
    void InitEmitterPositions(bVector4* tyrePositions);
    // Adds a point for every marker of these names in the minimum-level models;
    // the number added.
    int GetEmitterPositions(bSList<CarEmitterPosition>& list, const unsigned int* markerHashes, int count);
    // One flare per light marker of the minimum-level models, once.
    void CreateCarLightFlares();
    // The head and tail light of this car, handed to the renderer as a pack.
    void InitCarDynamicLights();
    void CloseCarDynamicLights();
    // Frees every lit-colour table of the car's levels and clears the cache.
    void ResetLightCache();
    // The cache entry of a slot and level for the view's player (null outside
    // the cache).
    TLightCacheStruct* GetLightCache(int slot, int lod, eView* view);

    void SetDamageInfo(const DamageZone::Info& info);
    void SetPlayerDamage(const DamageZone::Info& info);
    void SetCarDamageState(unsigned int level, unsigned int firstSlot, unsigned int lastSlot, unsigned int tex0,
                           unsigned int tex1, unsigned int tex2);
    void SetCarGlassDamageState(unsigned int level, CarReplacementTexID entry, unsigned int tex0, unsigned int tex1,
                                unsigned int tex2, unsigned int tex3);

    RideInfo* pRideInfo = nullptr;
    CarTypeInfo* pCarTypeInfo = nullptr;
    int CarbonHood = 0;
    int mKitNumber = 0;
    int mMinLodLevel = 0;
    int mMaxLodLevel = 0;
    int mMinReflectionLodLevel = 0;
    eLightMaterial* LightMaterial_CarSkin = nullptr;
    eLightMaterial* LightMaterial_Carbon = nullptr;
    eLightMaterial* LightMaterial_WindowTint = nullptr;
    eLightMaterial* LightMaterial_WheelRim = nullptr;
    eLightMaterial* LightMaterial_Caliper = nullptr;
    eLightMaterial* LightMaterial_Spoiler = nullptr;
    eLightMaterial* LightMaterial_Roof = nullptr;
    eLightMaterial* LightMaterial_Spinner = nullptr;
    ePositionMarker* SpoilerPositionMarker = nullptr;
    ePositionMarker* SpoilerPositionMarker2 = nullptr;
    ePositionMarker* RoofScoopPositionMarker = nullptr;
    ePositionMarker* DriverPositionMarker = nullptr;
    ePositionMarker* DriverHandPositionMarker = nullptr;
    ePositionMarker* ExhaustPositionMarkers[3] = {};
    ePositionMarker* PlatePositionMarkers[2] = {};  // front, rear
    float WheelWidths[2] = {};
    float WheelRadius[2] = {};
    bVector3 AABBMin, AABBMax;
    eReplacementTextureTable MasterReplacementTextureTable[REPLACETEX_NUM];
    eReplacementTextureTable CarbonReplacementTextureTable[REPLACETEX_NUM];
    eReplacementTextureTable DecalReplacementTextureTable[2];
    eReplacementTextureTable BrakeLeftReplacementTextureTable[2];
    eReplacementTextureTable BrakeRightReplacementTextureTable[2];
    CarPartModel mCarPartModels[kNumSlots][CARPART_LOD_NUM] = {};
    UsedCarTextureInfo mUsedTextureInfos;
    unsigned int mOnLights = 0;
    unsigned int mBrokenLights = 0;
    DamageZone::Info mDamageZoneInfo;
    DamageZone::Info mDamageInfoCache;
    bool mWheelWobbleEnabled[4] = {};
    unsigned char mFxIndex = 0;
    float mFxProgress = 0.0f;
    short LastCarPartChanged = -1;
    int mCullPixels = 6;
    short TailDrag = 3;
    unsigned int HeadlightColour = 0x80605050u;
    int mRestrictedViewID = -1;
    bool mFlashing = false;
    float mFlashInterval = 0.0f;
    bool mIsShadowAllowed = true;
    float mAlphaFade = 1.0f;
    static constexpr int kNumEmitterPositions = 29;
    static constexpr int kNumLightCacheSlots = 99;
    static constexpr int kNumLightCacheViews = 4;
    bSList<CarEmitterPosition> EmitterPositionList[kNumEmitterPositions];
    short mEmitterPositionsInitialized = 0;
    eDynamicLightPack DynamicLightPack;
    eDynamicLight DynamicLightsTable[2];
    TLightCacheStruct mLightCache[kNumLightCacheSlots][CARPART_LOD_NUM][kNumLightCacheViews] = {};
    CarPartCuller TheCarPartCuller;
    bTList<eLightFlare> LightFlareList;  // owned
    KurvikRender mKurvikRender;
    // The car's ground shadow: its own "<type>_SHADOW", else the shared one.
    TextureInfo* ShadowTexture = nullptr;

    // Names of the decal textures the models use (entries 48 to 73).
    static const unsigned int CarReplacementDecalHash[kNumDecalHashes];
    // Seconds each effect runs, by index 1 to 10.
    static float CarFXDuration[11];

private:
    void ReleaseModels();
    void InitShadowTexture();
    void ApplyDamageDefaults();
    eSolid* SolidOf(int slot, int lod) const;
    ePositionMarker* Marker(int slot, const char* name) const;
};

// Headlights and brake lights forced on or off, for the whole game.
extern bool ForceHeadlightsOff, ForceHeadlightsOn, ForceBrakelightsOn, ForceBrakelightsOff;

const char* GetCarRenderUsageString(CarRenderUsage usage);
// The marker names an effect position collects; false for a position without
// markers (the tyre-derived ones).
bool GetNumCarEffectMarkerHashes(int position, int& count);
const unsigned int* GetCarEffectMarkerHashes(int position);
// Hooks of the drawing that this game leaves empty.
void RenderVehicleFlares();
void RenderVehicleBackFire();
void DrawTestCars();
void DrawTestCars_NoFade();
