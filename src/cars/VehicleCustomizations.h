// A car's saved customisation: installed parts as global part indices, packed
// paints and vinyls, morph amounts as bytes; converts to and from a RideInfo.
#pragma once

#include <cstddef>

#include "cars/CarPartIDs.h"
#include "cars/PresetCar.h"
#include "physics/PhysicsUpgrades.h"

// Keeps a car's customisation in one record of fixed layout that is filled from a RideInfo, a
// preset or a car's tuning and written back to a RideInfo or tuning. The size and offset checks at
// the end stop the build when a member is added, moved or widened in a way that shifts the layout.
class RideInfo;
struct DBCarPart;
namespace Attrib { namespace Gen { class pvehicle; } }

struct PackedVinylColor {
    short huePart;
    unsigned char saturation;
    unsigned char brightness;
};

struct PackedVinylLayer {
    short vinylPart;
    PackedVinylTransform transform;
    PackedVinylColor colors[4];
};
// A colour takes 2 + 1 + 1 = 4 bytes, so four take 16, and the part index and transform share the
// other 10.
static_assert(sizeof(PackedVinylLayer) == 26);

class VehicleCustomizations {
public:
    VehicleCustomizations();

    void WriteTo(RideInfo* ride) const;
    void ReadFrom(RideInfo* ride);
    void ReadFrom(const PresetCar* preset);
    // Installs the performance parts into the car's tuning; false when refused.
    bool WriteTo(Attrib::Gen::pvehicle& vehicle) const;
    void ReadFrom(const Attrib::Gen::pvehicle& vehicle);
    DBCarPart* GetInstalledPart(int slot) const;

    short InstalledParts[CARSLOTID_NUM];
    unsigned char customPaintsValid[2];
    CarPaintPartRecordPacked customPaints[2];
    unsigned char CarPaintHandle;
    unsigned char LogoPaintHandle;
    Physics::Upgrades::Package InstalledPhysics;
    float RideDrop;
    float RidePitch;
    // Twenty layers of 26 bytes fill offsets 320 to 840; the two ints after them end at 848, where
    // the count sits.
    PackedVinylLayer VinylLayers[20];
    int VinylMirrorBits;
    int VinylFlippedBits;
    unsigned char NumVinylLayers;
    // 21 * 11 = 231 bytes from offset 849 end exactly at 1080, a multiple of 4, so the hashes
    // follow without padding.
    unsigned char MorphValues[21][11];
    unsigned int BaseColorHash;
    unsigned int LogoTextureHash;
    unsigned int CTKTextureHash;
};
static_assert(sizeof(VehicleCustomizations) == 1092);
static_assert(offsetof(VehicleCustomizations, customPaints) == 220 &&
              offsetof(VehicleCustomizations, InstalledPhysics) == 256 &&
              offsetof(VehicleCustomizations, VinylLayers) == 320 && offsetof(VehicleCustomizations, NumVinylLayers) == 848 &&
              offsetof(VehicleCustomizations, MorphValues) == 849 && offsetof(VehicleCustomizations, BaseColorHash) == 1080);
