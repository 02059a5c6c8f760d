// Fixed name tables and constants that car rendering and customisation read:
// car-part culling planes, decal and marker keys, car-part identifiers, the
// vehicle light maps, road noise tweaks and a few shared keys. Built once at
// start-up and never changed afterwards.
#pragma once

#include "attrib/AttribHash.h"
#include "attrib/AttribUserTypes.h"
#include "core/hash/UCrc32.h"
#include "core/math/bVector.h"

enum eCullableCarParts {
    CULLABLE_CAR_PART_TIRE_FL = 0, CULLABLE_CAR_PART_TIRE_FR, CULLABLE_CAR_PART_TIRE_RR, CULLABLE_CAR_PART_TIRE_RL,
    CULLABLE_CAR_PART_BRAKE_FL, CULLABLE_CAR_PART_BRAKE_FR, CULLABLE_CAR_PART_BRAKE_RR, CULLABLE_CAR_PART_BRAKE_RL,
    CULLABLE_CAR_PART_SIDE_FRONT, CULLABLE_CAR_PART_SIDE_REAR, CULLABLE_CAR_PART_UNDERNEATH,
    NUM_CULLABLE_CAR_PARTS = 11,
};

enum eCullingPolarity { CULLING_POLARITY_ANY_VISIBLE = 0, CULLING_POLARITY_ALL_MUST_BE_VISIBLE = 1 };

struct CarPartCullingPlaneInfo {
    eCullableCarParts Type;
    const char* Name;
    eCullingPolarity Polarity;
    int NumPlanes;  // only the first NumPlanes planes count
    bVector3 Normal[3];
    float NormalDistance[3];
};
// Indexed by Type.
extern const CarPartCullingPlaneInfo CarPartCullingPlaneInfoTable[NUM_CULLABLE_CAR_PARTS];

constexpr int kNumCarReplacementDecals = 26;
extern unsigned int CarReplacementDecalHash[kNumCarReplacementDecals];
constexpr int kNumTrunkAudioMarkers = 12;
extern unsigned int gTrunkAudioMarkerHash[kNumTrunkAudioMarkers];

struct CarPartIDName {
    int id;
    const char* name;
    UCrc32 key;
};
struct CarPartIDNameMap {
    const CarPartIDName* rows;
    int count;
};
constexpr int kNumCarPartIDs = 106;
// Row i has id i.
extern const CarPartIDNameMap CarPartIDNames;
extern const CarPartIDNameMap CarPartIDOldNames;

namespace VehicleFX {
struct FXMap {
    unsigned int flags;
    Attrib::StringKey name;
};
// Ends with flag bits 0 and an empty name.
extern const FXMap vehicle_fx_maps[22];
}  // namespace VehicleFX

extern const RoadNoiseRecord Tweak_BlowOutNoise;
extern const RoadNoiseRecord Tweak_WindNoise;

extern const unsigned int hashTransition;       // "TRANSITION": the takeover's default mask
extern const unsigned int hashPattern00;        // "PATTERN00": the takeover's neutral decal
extern const unsigned int defaultLogoHash;      // "DUMMY_LOGO0"
extern const unsigned int defaultCTKHash;       // "DUMMY_CTK0"
extern const unsigned int BSTRINGHASH_PALETTE;  // "PALETTENAME"

extern const bVector3 ZeroVector;
extern const bVector3 EnvMapEyeOffset;
extern const bVector3 EnvMapCamOffset;
extern const bVector3 feposoff;

// A table of data blocks found by name hash.
struct VectorDataOffset {
    unsigned int hash;
    unsigned int offset;
    unsigned int size;
};
struct VectorDataOffsetTable {
    const VectorDataOffset* entries;
    int count;

    // The first entry of `hash`: true with its offset and size, else false.
    bool GetOffsetAndSize(unsigned int hash, unsigned int* offset, unsigned int* size) const;
};
extern const VectorDataOffset gVinylOffsetTable_Data[1];
extern const VectorDataOffsetTable gVinylOffsetTable;
