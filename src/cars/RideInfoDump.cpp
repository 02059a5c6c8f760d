// The preset tools' text block: a car description printed so that it can be
// cut from the debug output and pasted into the preset sources.
#include <cstdio>
#include <iterator>

#include "cars/CarPartIDs.h"
#include "cars/CarPaintPart.h"
#include "cars/CarTypeInfo.h"
#include "cars/FrontEndRenderingCar.h"
#include "cars/RideInfo.h"
#include "database/carstable/FECarRecord.h"
#include "host/os/OSReport.h"

namespace {

// The position of a name is the index used into mKurvikRegionList's counterpart,
// mKurvik.mRegionList, so the order here must match the order of the regions there.
constexpr const char* kKurvikRegionNames[] = {"FRONTBUMPER", "REARBUMPER", "SKIRT",      "WHEELS", "HOODS",
                                              "SPOILERS",    "ROOFSCOOPS", "ROOFHEIGHT", "EXHAUST"};

// An absent part prints as hash 0, which lets the paint and vinyl lines keep the same number of
// fields.
unsigned int PartHash(const DBCarPart* part) { return part != nullptr ? part->GetPartNameHash() : 0; }

// Attribute collections keep no names at run time; a key is shown as itself.
const char* KeyText(unsigned int key, char (&buffer)[16])
{
    // "0x" and eight digits take 10 characters and a terminator, which fits the 16. The result
    // points into the caller's buffer, so it is good only as long as that buffer is.
    std::snprintf(buffer, sizeof buffer, "0x%08x", key);
    return buffer;
}

}  // namespace

// Prints in a fixed order: the type and record keys, one line per part slot, both custom paints,
// the vinyl layers, then the sculpted shape. The record may be null; its keys and filter bits then
// print as zero. The description itself is only read.
void RideInfo::DumpForPreset(FECarRecord* record)
{
    const char* typeName = GetCarTypeName(Type);
    char feKey[16], vehicleKey[16];
    const char* vehicleName = record != nullptr ? record->GetDebugName() : nullptr;
    OSReport("----------------Cut Here--------------------------------\n");
    OSReport("PRESET_CAR:\n");
    OSReport("PresetName=FillMe\n");
    OSReport("CARTYPENAME=%s\n", typeName != nullptr ? typeName : "");
    OSReport("CARATTRIBFEKEY=%s\n", KeyText(record != nullptr ? record->GetFEKey() : 0, feKey));
    // The record's debug name is preferred, and the key in hex stands in when there is no name.
    OSReport("CARATTRIBVEHICLEKEY=%s\n",
             vehicleName != nullptr ? vehicleName : KeyText(record != nullptr ? record->VehicleKey : 0, vehicleKey));
    OSReport("CARFILTERBITS=0x%08x\n", record != nullptr ? record->FilterBits : 0u);
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        OSReport("PartSlot=%-32s ", GetCarSlotNameFromID(slot));
        const DBCarPart* part = mPartsTable[slot];
        // An empty slot is written out as a removal instead of being skipped, so the block has a
        // line for each slot.
        if (part == nullptr) {
            OSReport("REMOVE_PART\n");
        } else if (const char* name = part->GetName(); name != nullptr) {
            OSReport("0x%08x //displayname=%s\n", part->GetPartNameHash(), name);
        } else {
            OSReport("\n");
        }
    }
    for (unsigned char i = 0; i < 2; ++i) {
        // The four locals start as null and zero so that the line below has defined values to
        // print whatever the paint holds.
        DBCarPart *group = nullptr, *swatch = nullptr;
        float saturation = 0.0f, variance = 0.0f;
        mCustomPaints[i].GetCarPartColor(&group, &swatch, &saturation, &variance);
        OSReport("CUSTOMPAINT %d ", i);
        // The validity flag is printed as 1 or 0 and the paint's values follow in both cases, so a
        // paint that is not valid still has its line.
        OSReport("%d ", mCustomPaintValid[i] ? 1 : 0);
        OSReport("0x%08x ", PartHash(group));
        OSReport("0x%08x ", PartHash(swatch));
        OSReport("%f ", saturation);
        OSReport("%f ", variance);
        OSReport("\n");
    }
    // The count and getters treat a part in the vector vinyl slot as a single layer: one line then
    // comes out with that part's hash, a zero transform and four zero colours.
    for (unsigned char layer = 0; layer < GetNumVinylLayers(); ++layer) {
        const PackedVinylTransform t = GetVinylTransform(layer);
        OSReport("VINYLLAYER ");
        OSReport("VINYLPART 0x%08x ", PartHash(GetVinylPart(layer)));
        OSReport("VINYLTRANSFORM %4d %4d %3d %3d %3d %3d ", t.translationX, t.translationY, t.rotation, t.shear,
                 t.scaleX, t.scaleY);
        for (unsigned char c = 0; c < 4; ++c)
            OSReport("VINYLCOLOR 0x%08x %3d %3d ", PartHash(GetVinylColorHuePart(layer, c)),
                     GetVinylColorSaturation(layer, c), GetVinylColorBrightness(layer, c));
        OSReport("VINYLLAYEREND\n");
    }
    // The sculpted shape lives on the front end's display car of this type.
    for (FrontEndRenderingCar* car = FrontEndRenderingCarList.GetHead(); car != FrontEndRenderingCarList.EndOfList();
         car = car->GetNext()) {
        // Cars of other types are passed over, and the break below ends the search at the first
        // match, so at most one car's shape is printed. With no display car of this type the block
        // has no KURVIK lines.
        if (car->mRideInfo.Type != Type) continue;
        for (int region = 0; region < static_cast<int>(std::size(kKurvikRegionNames)); ++region) {
            OSReport("KURVIK ");
            OSReport("%s ", kKurvikRegionNames[region]);
            // Amounts are printed as percentages: a stored 0.25 comes out as 25.000000.
            for (int zone = 0; zone < KurvikRegion::SculptZoneNum; ++zone)
                OSReport("%f ", car->mRideInfo.mKurvik.mRegionList[region].GetSculptZoneAmount(zone) * 100.0f);
            OSReport("\n");
        }
        break;
    }
    OSReport("----------------End cut--------------------------------\n");
}
