// The drawable form of one car: one model per car slot and level of detail,
// the texture-replacement tables that put this car's skin, lights, damage and
// broken glass onto the shared car textures, its markers and wheel sizes, and
// the small per-frame effect state.
#pragma once

#include <cstdint>

#include "attrib/gen/AttribGen.h"
#include "cars/CarPartCuller.h"
#include "cars/RideInfo.h"
#include "cars/UsedCarTextureInfo.h"
#include "core/list/bSList.hpp"
#include "core/umath/UMathTypes.h"
#include "render/LightFlare.h"
#include "render/LightPack.h"
#include "render/eModel.h"
#include "world/DamageZone.h"
#include "world/WWorldPos.h"

struct ePositionMarker;
class eSolid;
class eView;
namespace Rendering {
struct CarRenderParams;
}

// The places a car's effects come from: rows 0 to 9 are points between the
// tyres, the rest collect the models' markers.
enum CarEffectPosition : int {
    CARFXPOS_NONE = 0,
    CARFXPOS_FRONT_TIRES,
    CARFXPOS_REAR_TIRES,
    CARFXPOS_LEFT_TIRES,
    CARFXPOS_RIGHT_TIRES,
    CARFXPOS_TIRE_FL,
    CARFXPOS_TIRE_FR,
    CARFXPOS_TIRE_RR,
    CARFXPOS_TIRE_RL,
    CARFXPOS_ENGINE,
    CARFXPOS_EXHAUST,
    CARFXPOS_SPEEDLINE,
    CARFXPOS_LICENSE_PLATE_REAR,
    CARFXPOS_HOOD,
    CARFXPOS_TRUNK,
    CARFXPOS_ROOF,
    CARFXPOS_DOOR_LEFT,
    CARFXPOS_DOOR_RIGHT,
    CARFXPOS_BUMPER_FRONT,
    CARFXPOS_BUMPER_REAR,
    CARFXPOS_SPOILER,
    CARFXPOS_SIDE_MIRROR_LEFT,
    CARFXPOS_SIDE_MIRROR_RIGHT,
    CARFXPOS_BREAK_WINDOW_FRONT,
    CARFXPOS_BREAK_WINDOW_REAR,
    CARFXPOS_BREAK_WINDOW_LEFT_FRONT,
    CARFXPOS_BREAK_WINDOW_RIGHT_FRONT,
    CARFXPOS_BREAK_WINDOW_LEFT_REAR,
    CARFXPOS_BREAK_WINDOW_RIGHT_REAR,
    CARFXPOS_NUM,
};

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

// The render attributes of a car type: the ecar collection of its lower-case
// type name, or the class's default.
Attrib::Collection* CarTypeRenderAttributes(const CarTypeInfo* info);

class CarRenderInfo {
public:
    static constexpr int kNumSlots = CARSLOTID_MODEL_LAST - CARSLOTID_MODEL_FIRST + 1;
    static constexpr int kNumDecalHashes = 26;

    explicit CarRenderInfo(RideInfo* ride);
    // The flicker offsets' seed as at power-on (the game's shutdown).
    static void ForgetRun();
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
    // Each wheel's sideways place and its width and radius scales, from the
    // type's tyre offsets, skid widths and body-kit wheel offsets.
    void UpdateWheelYRenderOffset();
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

    // Draws the car in the view: 0 when it is not seen (too small, outside
    // the view, or the camera sits inside it), 1 when it is seen (drawn, or
    // skipped while flashing or when only visibility was asked for). The
    // matrix arrays hold the four wheels FL, FR, RR, RL; the ground arrays
    // (four wheels and the body) may be null. The level range comes from
    // the info itself.
    int Render(eView* view, const bVector3* position, const bMatrix4* body_matrix, const bMatrix4* engine_matrix,
               bMatrix4* tire_matrices, bMatrix4* brake_matrices, bMatrix4* rotor_matrices,
               unsigned int extra_render_flags, int, int reflexion, const bVector3& shadow_scale,
               bool wasCulledByViewport, int, int, float alphaFade, unsigned char fxIdx, float fxProgress,
               unsigned int worldid, float* world_heights, UMath::Vector3* world_normals);
    // One part model; a missing model draws the debug model instead.
    void RenderPart(eView* view, CarPartModel model, bMatrix4* matrix, unsigned int flags, int lod, float blend,
                    TLightCacheStruct* lightCache, Rendering::CarRenderParams* params);
    // The blob shadow under the car, as a 3 x 3 grid on the ground.
    void DrawAmbientShadow(eView* view, const bVector3* position, const bVector3& shadow_scale, bMatrix4* localWorld,
                           bMatrix4* inverseBody, bMatrix4* biasedIdentity, unsigned char alphaFade);
    // The car's light flares; `force_light_state` bits force lights on (1
    // heads, 2 brakes, 4 reverse) or off (8, 0x10, 0x20).
    void RenderFlaresOnCar(eView* view, const bVector3* position, const bMatrix4* body_matrix, int force_light_state,
                           int reflexion, int renderFlareFlags, int nonplayercar);
    // The headlights' splash of light on the road ahead.
    void RenderTextureHeadlights(eView* view, const bMatrix4* body, unsigned int flags);
    // How squarely the wheel's side faces the camera (1 when not measured).
    float TireFace(const bMatrix4* wheel, eView* view) const;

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
    // By wheel FL, FR, RR, RL.
    float WheelYRenderOffset[4] = {};
    float WheelWidthScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float WheelRadiusScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float WheelBrakeMarkerY[2] = {};  // front, rear
    // Zero until a model of the box's slots is loaded.
    bVector3 AABBMin{0.0f, 0.0f, 0.0f}, AABBMax{0.0f, 0.0f, 0.0f};
    bVector3 PivotPosition{0.0f, 0.0f, 0.0f};
    // The car type's render attributes, or the class default.
    Attrib::Gen::ecar mAttributes;
    // The cars' look: how long each timed effect runs.
    Attrib::Gen::visuallook mVisualLook;

    // Kept by the drawing from frame to frame: the last world matrices of the
    // exhausts, tyres, spoiler and roof scoop, a short history of the body,
    // the body matrix after depth biasing, and the ground under the wheels.
    bMatrix4 mExhaustLocalWorldCopy[3];
    bMatrix4 mTireLocalWorldCopy[4];
    bMatrix4 mSpoilerLocalWorldCopy;
    bMatrix4 mRoofScoopLocalWorldCopy;
    bMatrix4 LastFewMatrices[3];
    bVector3 LastFewPositions[3];
    short matrixIndex = 0;
    bMatrix4 biased_local_world;
    float AnimTime = 0.0f;
    // This car's offset on the lights' flicker clock, in [0, 1), so that the
    // cars' lights do not flicker in step.
    float CarTimebaseStart = 0.0f;
    bVector3 mVelocity{0.0f, 0.0f, 0.0f}, mAngularVelocity{0.0f, 0.0f, 0.0f}, mAcceleration{0.0f, 0.0f, 0.0f};
    bVector3 ModelOffset{0.0f, 0.0f, 0.0f};
    int SpecialFX = 0;
    // The car's collider (its render connection's) and the ground query the
    // shadow places its sides with.
    WCollider* mWCollider = nullptr;
    WWorldPos mWorldPos{0.025f};
    float mWorldHeightUnderCars[5] = {};
    UMath::Vector3 mWorldNormals[5] = {};
    int NOSstate = 0;
    float NOSFade = 0.0f;
    unsigned short mSteeringR = 0, mSteeringL = 0;  // 65536 a turn
    unsigned int AAflags = 0;
    int AAdraw_solid = 0, AAdraw_alpha = 0, AAdraw_shadows = 0;
    bool mLightsDisabled = false;
    float mDeltaTime = 0.0f;
    float mRadius = 0.0f;  // bounding radius for the screen-size test
    float mGoldenTires = 0.0f;
    float mDistanceTraveled = 0.0f;
    bool mMirrorLeftWheels = false;
    int mForceSkinNumber = 0;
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
    static constexpr int kNumEmitterPositions = CARFXPOS_NUM;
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
    // Seconds effect `index` (1 to 10) runs.
    float CarFXDuration(int index) const;

private:
    // The steps of Render: the body's slots, the parts on markers, the wheels.
    void RenderBody(eView* view, int lod, float blend, unsigned int flags, int reflexion,
                    Rendering::CarRenderParams* params);
    void RenderAttachments(eView* view, int lod, float blend, unsigned int flags, int reflexion,
                           const bMatrix4* engine_matrix, Rendering::CarRenderParams* params);
    void RenderWheels(eView* view, int bodyLod, int tireLod, float blend, unsigned int flags,
                      bMatrix4* tire_matrices, bMatrix4* brake_matrices, bMatrix4* rotor_matrices,
                      Rendering::CarRenderParams* params);
    void ReleaseModels();
    void InitShadowTexture();
    void ApplyDamageDefaults();
    void OpenAttributes();
    // The culler's parts placed by the tyres.
    void InitCullableParts();
    // The brake heights from the wheels' brake markers.
    void InitBrakeMarkerHeights();
    eSolid* SolidOf(int slot, int lod) const;
    ePositionMarker* Marker(int slot, const char* name) const;
};

// Body-kit wheel offsets in millimetres that replace the type's when not 0,
// and the brake height used until the markers give theirs.
extern float TweakKitWheelOffsetFront, TweakKitWheelOffsetRear, TweakBrakeMarkerY;

// Headlights and brake lights forced on or off, for the whole game.
extern bool ForceHeadlightsOff, ForceHeadlightsOn, ForceBrakelightsOn, ForceBrakelightsOff;

const char* GetCarRenderUsageString(CarRenderUsage usage);
// The marker names an effect position collects; false for a position without
// markers (the tyre-derived ones).
bool GetNumCarEffectMarkerHashes(CarEffectPosition position, int& count);
const unsigned int* GetCarEffectMarkerHashes(CarEffectPosition position);
// Hooks of the drawing that this game leaves empty.
void RenderVehicleFlares();
void RenderVehicleBackFire();
void DrawTestCars();
void DrawTestCars_NoFade();
