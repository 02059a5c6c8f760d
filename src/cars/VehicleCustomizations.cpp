// Saved customisations: a car description stored by global part index and
// restored part by part.
#include "cars/VehicleCustomizations.h"

#include <cstring>

#include "cars/RideInfo.h"

// Converts a car's customisation between a live RideInfo, which points at its parts, and a compact
// record that holds part indices from CarPartDB, with -1 for no part. Reading a ride fills the
// record; writing rebuilds a ride from its stock parts, then lays the installed parts, paints,
// vinyls and body morphs over them. A preset is first loaded into a temporary ride and read from
// there. The physics package travels apart from all this, through the pvehicle overloads, so a
// whole car takes both kinds of call.
VehicleCustomizations::VehicleCustomizations()
{
    for (short& p : InstalledParts) p = -1;
    customPaintsValid[0] = customPaintsValid[1] = 0;
    std::memset(customPaints, 0, sizeof(customPaints));
    CarPaintHandle = LogoPaintHandle = 0xFF;
    InstalledPhysics.Default();
    RideDrop = RidePitch = 0.0f;
    // All-ones bytes make the signed part indices -1, which WriteTo reads as no part.
    std::memset(VinylLayers, 0xFF, sizeof(VinylLayers));
    VinylMirrorBits = VinylFlippedBits = 0;
    NumVinylLayers = 0;
    std::memset(MorphValues, 0, sizeof(MorphValues));
    BaseColorHash = LogoTextureHash = CTKTextureHash = 0;
}

namespace {
DBCarPart* PartAt(int index) { return CarPartDB.GetCarPartByIndex("VehicleCustomizations", index); }
short IndexOf(DBCarPart* part) { return part ? static_cast<short>(CarPartDB.GetPartIndex(part)) : -1; }

// Slots that keep their stock part when nothing is installed there.
bool KeepsStockPart(int slot)
{
    // The range test leans on the order of the slot constants: a slot added between headlight and
    // rear wheel would keep its stock part too.
    return slot == CARSLOTID_BODY || slot == CARSLOTID_ROOF || slot == CARSLOTID_HOOD ||
           (slot >= CARSLOTID_HEADLIGHT && slot <= CARSLOTID_REAR_WHEEL) || slot == CARSLOTID_BASE_PAINT;
}
}  // namespace

DBCarPart* VehicleCustomizations::GetInstalledPart(int slot) const
{
    bAssert(slot >= 0 && slot < CARSLOTID_NUM);
    return InstalledParts[slot] == -1 ? nullptr : PartAt(InstalledParts[slot]);
}

void VehicleCustomizations::WriteTo(RideInfo* ride) const
{
    bAssert(ride->Type != CARTYPE_NONE);
    ride->mCarPaintHandle = CarPaintHandle;
    ride->mLogoPaintHandle = LogoPaintHandle;
    // Stock parts go in first, since the loop below leaves some slots without an installed part
    // alone and they then keep the stock one.
    ride->SetStockParts();
    const DBCarPart* body = GetInstalledPart(CARSLOTID_BODY);
    const bool kitBody = body && body->GetAppliedAttributeIParam(0x796C0CB0u, 0) != 0;
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        if (DBCarPart* part = GetInstalledPart(slot)) {
            ride->SetPart(slot, part);
        } else if (slot == CARSLOTID_FRONT_BUMPER || slot == CARSLOTID_REAR_BUMPER) {
            // The stock bumper is taken off only when the installed body has a nonzero value for
            // the attribute; otherwise it stays fitted.
            if (kitBody) ride->SetPart(slot, nullptr);
        } else if (!KeepsStockPart(slot)) {
            ride->SetPart(slot, nullptr);
        }
    }
    for (int i = 0; i < 2; ++i) {
        CarPaintPart paint;
        const bool ok = customPaintsValid[i] &&
                        paint.SetUpCarPartColor(PartAt(customPaints[i].group), PartAt(customPaints[i].hue),
                                                customPaints[i].saturation, customPaints[i].variance);
        ride->SetCustomPaint(static_cast<unsigned char>(i), ok ? &paint : nullptr);
    }
    ride->mRideHeightDrop = RideDrop;
    // The count starts again at 0 so that inserting at 0, 1, 2 and so on rebuilds the saved order
    // on a ride that already had layers.
    ride->mNumVinylLayers = 0;
    for (int i = 0; i < NumVinylLayers && i < kMaxVinylLayers; ++i) {
        const PackedVinylLayer& layer = VinylLayers[i];
        const unsigned char at = static_cast<unsigned char>(i);
        ride->InsertVinylLayer(at);
        ride->SetVinylPart(at, layer.vinylPart < 0 ? nullptr : PartAt(layer.vinylPart));
        ride->SetVinylTransform(at, layer.transform);
        for (unsigned char c = 0; c < 4; ++c) {
            ride->SetVinylColorHuePart(at, c, layer.colors[c].huePart < 0 ? nullptr : PartAt(layer.colors[c].huePart));
            ride->SetVinylColorSaturation(at, c, layer.colors[c].saturation);
            ride->SetVinylColorBrightness(at, c, layer.colors[c].brightness);
        }
        // Bit i belongs to layer i: a value of 5 mirrors layers 0 and 2.
        ride->SetVinylMirror(at, (static_cast<unsigned int>(VinylMirrorBits) >> i) & 1u);
    }
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < KurvikRegion::SculptZoneNum; ++z)
            ride->mKurvik.mRegionList[r].SetSculptZoneAmount(z, MorphValues[r][z] / 100.0f);
}

void VehicleCustomizations::ReadFrom(RideInfo* ride)
{
    // An empty slot is saved as -1, and WriteTo turns that back into the stock part for slots that
    // keep one.
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) InstalledParts[slot] = IndexOf(ride->mPartsTable[slot]);
    CarPaintHandle = ride->mCarPaintHandle;
    LogoPaintHandle = ride->mLogoPaintHandle;
    RideDrop = ride->mRideHeightDrop;
    for (unsigned char i = 0; i < 2; ++i) {
        CarPaintPart* paint = nullptr;
        ride->GetCustomPaintInfo(i, &paint);
        // A missing paint only clears the flag; the old colour indices stay in the record, but
        // WriteTo does not look them up.
        customPaintsValid[i] = paint != nullptr;
        if (paint == nullptr) continue;
        DBCarPart* group;
        DBCarPart* hue;
        paint->GetCarPartColor(&group, &hue, &customPaints[i].saturation, &customPaints[i].variance);
        customPaints[i].group = IndexOf(group);
        customPaints[i].hue = IndexOf(hue);
    }
    NumVinylLayers = static_cast<unsigned char>(ride->GetNumVinylLayers());
    // The loop only sets bits, so old ones have to be cleared first.
    VinylMirrorBits = 0;
    for (int i = 0; i < NumVinylLayers; ++i) {
        const unsigned char at = static_cast<unsigned char>(i);
        PackedVinylLayer& layer = VinylLayers[i];
        layer.vinylPart = IndexOf(ride->GetVinylPart(at));
        layer.transform = ride->GetVinylTransform(at);
        for (unsigned char c = 0; c < 4; ++c) {
            layer.colors[c].huePart = IndexOf(ride->GetVinylColorHuePart(at, c));
            layer.colors[c].saturation = ride->GetVinylColorSaturation(at, c);
            layer.colors[c].brightness = ride->GetVinylColorBrightness(at, c);
        }
        if (ride->GetVinylMirror(at)) VinylMirrorBits |= 1 << i;
    }
    // Amounts are held in hundredths with the rest cut off: 0.755 is stored as 75 and written back
    // as 0.75.
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < KurvikRegion::SculptZoneNum; ++z)
            MorphValues[r][z] =
                static_cast<unsigned char>(static_cast<int>(100.0f * ride->mKurvik.mRegionList[r].GetSculptZoneAmount(z)));
}

void VehicleCustomizations::ReadFrom(const PresetCar* preset)
{
    if (preset == nullptr) return;
    RideInfo ride;
    ride.FillWithPreset(preset);
    ReadFrom(&ride);
}

bool VehicleCustomizations::WriteTo(Attrib::Gen::pvehicle& vehicle) const
{
    return Physics::Upgrades::SetPackage(vehicle, InstalledPhysics);
}

void VehicleCustomizations::ReadFrom(const Attrib::Gen::pvehicle& vehicle)
{
    // Only the physics package is replaced; parts, paints and vinyls keep their values.
    Physics::Upgrades::GetPackage(vehicle, InstalledPhysics);
}
