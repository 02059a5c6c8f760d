// A customisation record turned into a car description and back, and into
// the race car builder's customisations. Record vinyl slot 0 is the
// description's top layer.
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/carstable/FEPlayerCarDB.h"

namespace {

// Converts between the compact customisation record and the full car description, and builds the
// game's customisations by way of that description. The two sides number vinyl layers in opposite
// directions, so both conversions reverse the order. They also scale colours differently: the
// record counts steps down from full strength, while the description uses bytes for vinyls and
// fractions for paints. Reading a description replaces the record's contents, whereas writing one
// expects the description's car type to be set already.
constexpr int kSaturationSteps = 14;
constexpr int kBrightnessSteps = 9;

// Step 0 is full strength, 255, and the last step is 0. With 14 steps, step 7 gives 127.5, cut to
// 127.
unsigned char StepToValue(unsigned char step, int steps)
{
    return static_cast<unsigned char>(static_cast<int>(255.0f - 255.0f * step / steps));
}
// The scale runs the other way here: 127 with 14 steps gives about 7.03, cut to step 7.
unsigned char ValueToStep(unsigned char value, int steps)
{
    return static_cast<unsigned char>(static_cast<int>(steps * (1.0f - value / 255.0f)));
}
// Paints use fractions from 0 to 1, so 0.5 with 14 steps gives step 7 and 1.0 gives step 0.
unsigned char FractionToStep(float fraction, int steps)
{
    return static_cast<unsigned char>(static_cast<int>(steps * (1.0f - fraction)));
}

}  // namespace

void FECustomizationRecord::WriteRecordIntoRide(RideInfo* ride, int openLayer)
{
    if (ride == nullptr) return;
    const CarType type = ride->Type;
    bAssertMsg(type != CARTYPE_NONE, "cartype != CARTYPE_NONE");
    // Slots without an installed part are written too, so parts already in the description do not
    // survive.
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) ride->SetPart(slot, GetInstalledPart(type, slot), true);
    ride->mKurvik.Load(&asRecord);

    while (ride->GetNumVinylLayers() > 0) ride->DeleteVinylLayer(0);
    const int n = GetNumVinylSlots();
    for (int l = 0; l < n && l < RideInfo::GetMaxVinylLayers(); ++l) {
        // With three vinyls, layer 0 at the bottom takes record slot 2 and layer 2 takes slot 0.
        const int e = n - 1 - l;
        const unsigned char layer = static_cast<unsigned char>(l);
        ride->InsertVinylLayer(layer);
        ride->SetVinylPart(layer, GetInstalledVinyl(e));
        if (const PackedVinylTransform* transform = GetVinylTransform(e)) ride->SetVinylTransform(layer, *transform);
        ride->SetVinylMirror(layer, GetVinylMirror(e));
        for (int area = 0; area < FEVinylRecord::kNumColours; ++area) {
            FeCust::ColourPartData colour;
            GetInstalledVinylColour(e, static_cast<VINYL_AREAS>(area), &colour);
            const unsigned char c = static_cast<unsigned char>(area);
            ride->SetVinylColorHuePart(layer, c, colour.hue);
            ride->SetVinylColorSaturation(layer, c, StepToValue(colour.s, kSaturationSteps));
            ride->SetVinylColorBrightness(layer, c, StepToValue(colour.b, kBrightnessSteps));
        }
    }
    // The caller passes a record slot, which is reversed like the layers above: with three vinyls,
    // slot 0 opens layer 2. A negative value opens none.
    if (openLayer >= 0) ride->OpenVinylLayer(static_cast<unsigned char>(n - 1 - openLayer));
    ride->mFastVinyl = mFastVinyl ? 1 : 0;

    for (int i = 0; i < 2; ++i) {
        const unsigned char index = static_cast<unsigned char>(i);
        const FEPaintColour& stored = mPaint[i];
        // Both values mean no paint: 0x7FFF is the cleared state and 0xFFFF is what SetPaint
        // stores for a null hue.
        if (stored.hue == 0x7FFF || stored.hue == 0xFFFF) {
            ride->SetCustomPaint(index, nullptr);
            continue;
        }
        DBCarPart* group = CarPartDB.GetCarPartByIndex("WRIR", stored.group);
        DBCarPart* hue = CarPartDB.GetCarPartByIndex("WRIR", stored.hue);
        CarPaintPart paint;
        // Steps become fractions again, so saturation step 7 of 14 is passed as 0.5. If the colour
        // cannot be set up, the custom paint is removed.
        const bool ok = paint.SetUpCarPartColor(group, hue, 1.0f - static_cast<float>(stored.s) / kSaturationSteps,
                                                1.0f - static_cast<float>(stored.b) / kBrightnessSteps);
        ride->SetCustomPaint(index, ok ? &paint : nullptr);
    }
    ride->mRideHeightDrop = mRideHeightDrop;
}

// Default also clears Preset, tunings and the physics inventory, so a caller that wants any of
// them must set them afterwards.
void FECustomizationRecord::WriteRideIntoRecord(RideInfo* ride)
{
    if (ride == nullptr) return;
    Default();
    mType = ride->Type;
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        if (slot == CARSLOTID_REAR_WHEEL) continue;  // follows the front wheel
        SetInstalledPart(slot, ride->GetPart(slot), ride->Type, false);
    }
    ride->mKurvik.Save(&asRecord);
    mRideHeightDrop = ride->mRideHeightDrop;

    DeleteVinylList();
    FEPlayerCarDB* stable = Stable();
    // Each layer goes in front of those below it, so slot 0 ends up holding
    // the top layer and a round trip keeps the layers in their order.
    const int n = ride->GetNumVinylLayers();
    for (int e = 0; stable != nullptr && e < n; ++e) {
        const unsigned char layer = static_cast<unsigned char>(e);
        DBCarPart* vinyl = ride->GetVinylPart(layer);
        // A layer without a vinyl takes no slot, so the record can end up with fewer slots than
        // the description has layers.
        if (vinyl == nullptr) continue;
        const int before = GetNumVinylSlots();
        stable->AddVinyl(FirstVinylRecordIndex, vinyl);
        // Without this test, the writes to slot 0 below would overwrite the transform and colours
        // of the layer added before.
        if (GetNumVinylSlots() == before) continue;  // the pool is full
        const PackedVinylTransform transform = ride->GetVinylTransform(layer);
        SetVinylTransform(0, &transform);
        SetVinylMirror(0, ride->GetVinylMirror(layer));
        for (int area = 0; area < FEVinylRecord::kNumColours; ++area) {
            const unsigned char c = static_cast<unsigned char>(area);
            FeCust::ColourPartData colour;
            colour.hue = ride->GetVinylColorHuePart(layer, c);
            colour.s = ValueToStep(ride->GetVinylColorSaturation(layer, c), kSaturationSteps);
            colour.b = ValueToStep(ride->GetVinylColorBrightness(layer, c), kBrightnessSteps);
            SetVinylSlotColour(0, static_cast<VINYL_AREAS>(area), colour);
        }
    }

    for (int i = 0; i < 2; ++i) {
        CarPaintPart* paint = nullptr;
        ride->GetCustomPaintInfo(static_cast<unsigned char>(i), &paint);
        // The paint then keeps the cleared value Default gave it, which WriteRecordIntoRide reads
        // as no custom paint.
        if (paint == nullptr) continue;
        DBCarPart* group = nullptr;
        DBCarPart* hue = nullptr;
        float saturation = 0.0f, brightness = 0.0f;
        paint->GetCarPartColor(&group, &hue, &saturation, &brightness);
        FeCust::ColourPartData colour;
        colour.group = group;
        colour.hue = hue;
        colour.s = FractionToStep(saturation, kSaturationSteps);
        colour.b = FractionToStep(brightness, kBrightnessSteps);
        SetPaint(i, colour);
    }
}

void FECustomizationRecord::WriteToGame(unsigned long vehicleKey, VehicleCustomizations* out)
{
    bAssertMsg(out != nullptr, "gamerecord!=NULL");
    if (out == nullptr) return;
    *out = VehicleCustomizations();
    // The output has been reset by now, so an invalid key or unknown model leaves it at its
    // defaults rather than with an earlier car's data.
    Attrib::Gen::pvehicle vehicle(static_cast<unsigned int>(vehicleKey), 0);
    bAssertMsg(vehicle.IsValid(), "FECustomizationRecord invalid vehicleKey");
    if (!vehicle.IsValid()) return;
    const char* model = vehicle.MODEL().GetString();
    const CarTypeInfo* info = GetCarTypeInfoFromHash(bStringHash(model != nullptr ? model : ""));
    bAssertMsg(info != nullptr, "FECustomizationRecord Invalid MODEL key in vehicle attributes");
    if (info == nullptr) return;
    // The type comes from the vehicle's model, not from mType, and it must be in place because
    // WriteRecordIntoRide looks up parts by it.
    RideInfo ride(static_cast<CarType>(info->Type), 0, 0, 0);
    WriteRecordIntoRide(&ride, -1);
    // The upgrades must be in the local vehicle before the last ReadFrom takes its values from it.
    WriteRecordIntoPhysics(vehicle);
    out->ReadFrom(&ride);
    out->ReadFrom(vehicle);
}
