// The front end's preset cars and preset skins: records kept in their chunks,
// found by the upper-case hash of their names.
#pragma once

#include <cstddef>

#include "cars/CarPartDatabase.h"

// A custom paint as stored: part-name hashes of the paint group and hue parts.
struct CarPaintPartRecordPacked {
    int group;
    int hue;
    float saturation;
    float variance;

    void EndianSwap();
};
static_assert(sizeof(CarPaintPartRecordPacked) == 16);

struct PackedVinylTransform {
    short translationX;
    short translationY;
    unsigned char rotation;
    unsigned char shear;
    unsigned char scaleX;
    unsigned char scaleY;
};
static_assert(sizeof(PackedVinylTransform) == 8);

struct VinylColor {
    unsigned int huePartNameHash;
    unsigned char saturation;
    unsigned char brightness;
    unsigned char pad[2];
};
static_assert(sizeof(VinylColor) == 8);

struct VinylLayer {
    unsigned int vinylPartNameHash;
    PackedVinylTransform transform;
    VinylColor colors[4];

    void EndianSwap();
};
static_assert(sizeof(VinylLayer) == 44);

constexpr int kNumPresetKurvikRegions = 9;
constexpr int kNumKurvikZones = 11;
constexpr int kMaxVinylLayers = 20;

struct PresetCar : public bTNode<PresetCar> {
    char CarTypeName[32];
    char PresetName[32];
    unsigned long long FEKey __attribute__((aligned(4)));
    unsigned long long VehicleKey __attribute__((aligned(4)));
    unsigned int FilterBits;
    int PhysicsLevel;
    int PartNameHashes[CARSLOTID_NUM];
    signed char customPaintsValid[2];
    signed char pad[2];
    CarPaintPartRecordPacked customPaints[2];
    unsigned char KurvikPoseValues[kNumPresetKurvikRegions][kNumKurvikZones];
    VinylLayer VinylLayers[kMaxVinylLayers];
    unsigned char tailPad[4];  // the record keeps its 64-bit keys 8-aligned in an array

    void EndianSwap();
};
static_assert(sizeof(PresetCar) == 1552);

struct PresetSkin : public bTNode<PresetSkin> {
    char PresetName[32];
    CarPaintPartRecordPacked BodyPaint;
    int PrecompVinyl;
    VinylLayer VectorVinyl;

    void EndianSwap();
};
static_assert(sizeof(PresetSkin) == 104);

extern bChunkRecordList<PresetCar> PresetCarList;
extern bChunkRecordList<PresetSkin> PresetSkinList;

// The first preset whose FEHashUpper(PresetName) is `hash`, or null.
PresetCar* FindFEPresetCar(unsigned int hash);
PresetSkin* FindFEPresetSkin(unsigned int hash);
