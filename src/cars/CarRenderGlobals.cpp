// Car rendering's shared state: the mirror and tyre matrices, the standard
// placeholder models, the effect names and the detail override.
#include "cars/CarRenderGlobals.h"

#include "cars/CarDrawTweaks.h"
#include "cars/SmackableRenderConn.h"
#include "cars/VehicleRenderConn.h"

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "platform/input/KeyboardManager.h"

// Holds the matrices, models and detail settings that car drawing shares, and sets them up through
// separate init calls. Until InitCarRender runs the mirror matrices are all zero, and until
// InitCarEffects runs so are the effect hashes. A key press steps the detail levels, while
// CarRender_Service passes the frame's time step to the vehicle connections and then to the
// fragment ones.
bMatrix4 LeftTireRotateZMatrix, LeftTireMirrorMatrix, ExhaustMirrorMatrix;
eModel StandardCubeModel, StandardDebugModel;
int ForceCarLOD = -1, ForceTireLOD = -1;
unsigned int CarEffectParameterHashes[kNumCarEffectPositions];

// An entry's index is also its index in CarEffectParameterHashes, so reordering names moves their
// hashes. A table shorter than the bound would leave null pointers for the hashing loop.
const char* const CarEffectParameters[kNumCarEffectPositions] = {
    "CARFX_NONE",           "CARFX_FRONT_TIRES",       "CARFX_REAR_TIRES",         "CARFX_LEFT_TIRES",
    "CARFX_RIGHT_TIRES",    "CARFX_TIRE_FL",           "CARFX_TIRE_FR",            "CARFX_TIRE_RR",
    "CARFX_TIRE_RL",        "CARFX_ENGINE",            "CARFX_EXHAUST",            "CARFX_SPEEDLINE",
    "CARFX_LICENSE_PLATE_REAR", "CARFX_HOOD",          "CARFX_TRUNK",              "CARFX_ROOF",
    "CARFX_DOOR_LEFT",      "CARFX_DOOR_RIGHT",        "CARFX_BUMPER_FRONT",       "CARFX_BUMPER_REAR",
    "CARFX_SPOILER",        "CARFX_SIDE_MIRROR_LEFT",  "CARFX_SIDE_MIRROR_RIGHT",  "CARFX_BREAK_WINDOW_FRONT",
    "CARFX_BREAK_WINDOW_REAR", "CARFX_BREAK_WINDOW_LEFT_FRONT", "CARFX_BREAK_WINDOW_RIGHT_FRONT",
    "CARFX_BREAK_WINDOW_LEFT_REAR", "CARFX_BREAK_WINDOW_RIGHT_REAR",
};

namespace {
bMatrix4 Scaled(float x, float y, float z)
{
    bMatrix4 m;
    m.v0 = bVector4(x, 0, 0, 0);
    m.v1 = bVector4(0, y, 0, 0);
    m.v2 = bVector4(0, 0, z, 0);
    m.v3 = bVector4(0, 0, 0, 1);
    return m;
}

bool ChangeCarLODKey()
{
    debugChangeCarLOD();
    return true;
}
}  // namespace

void InitCarRender()
{
    // A half turn about z; the mirrors negate y.
    LeftTireRotateZMatrix = Scaled(-1, -1, 1);
    // Negating one axis flips handedness, which the half turn does not: (2, 3, 1) becomes (2, -3,
    // 1) here but (-2, -3, 1) there.
    LeftTireMirrorMatrix = ExhaustMirrorMatrix = Scaled(1, -1, 1);
    ForceCarLOD = ForceTireLOD = -1;
    KeyboardManager::AddFunction(KeyboardManager::eKey_L, "Change Car LOD", ChangeCarLODKey,
                                 KeyboardManager::eKeyboardMode_Rendering);
}

void debugChangeCarLOD()
{
    // Successive calls from -1 give 0, 1, 2, 3, 4, then 0 again; the cycle never returns to -1,
    // which InitCarRender restores.
    ForceCarLOD = ForceCarLOD >= 4 ? 0 : ForceCarLOD + 1;
    ForceTireLOD = ForceTireLOD >= 4 ? 0 : ForceTireLOD + 1;
}

void InitStandardModels()
{
    StandardCubeModel.Init(bStringHash("DEBUG_LOD_CUBE"));
    // Both models are initialised from the same name hash, yet each needs its own UnInit in
    // CloseStandardModels.
    StandardDebugModel.Init(bStringHash("DEBUG_LOD_CUBE"));
}

void CloseStandardModels()
{
    StandardCubeModel.UnInit();
    StandardDebugModel.UnInit();
}

void InitCarEffects()
{
    CallLog::Record("InitCarEffects");
    for (int i = 0; i < kNumCarEffectPositions; ++i) CarEffectParameterHashes[i] = bStringHash(CarEffectParameters[i]);
}

void CloseCarEffects() { CallLog::Record("CloseCarEffects"); }

void SetNISRaceDriverVisible(int visible) { NISRaceDriverVisible = visible; }

void CarRender_Service(float dt)
{
    VehicleRenderConn::FetchData(dt);
    VehicleFragmentConn::FetchData(dt);
}
