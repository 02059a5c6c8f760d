// The model lists the car loader asks for: a car's part models, its morph
// targets, the Kurvik pose table and the models smoothed across seams.
#include <cstring>

#include "cars/CarLoader.h"
#include "cars/CarModelHashList.h"

namespace {

// Takes the front-end or in-game lod range by the loaded car's own InFrontEnd. Both ends are
// inclusive, so a range of -1 to CARPART_LOD_NUM is cut to 0 to CARPART_LOD_NUM - 1.
void LodRange(const LoadedRideInfo* lri, int& first, int& last)
{
    const RideInfo& ride = lri->TheRideInfo;
    const bool fe = lri->pLoadedCar->InFrontEnd != 0;
    first = fe ? ride.mMinFELodLevel : ride.mMinLodLevel;
    last = fe ? ride.mMaxFELodLevel : ride.mMaxLodLevel;
    if (first < 0) first = 0;
    // An inverted range is not reordered: with first 3 and last 2 the lod loops in GetModelHashes
    // run zero times.
    if (last >= CARPART_LOD_NUM) last = CARPART_LOD_NUM - 1;
}

}  // namespace

// The permanent list holds the fitted parts' base models and the damage candidates over the whole
// lod range; the temporary one holds only morph targets, at the range's first lod.
int CarLoader::GetModelHashes(LoadedRideInfo* lri, unsigned int* out, int max, bool perm, bool forUnload)
{
    RideInfo* ride = &lri->TheRideInfo;
    CarModelHashList list(out, max, forUnload);
    int first, last;
    LodRange(lri, first, last);
    if (perm) {
        for (int slot = 0; slot <= CARSLOTID_DECAL_REAR_WINDOW; ++slot) {
            const DBCarPart* part = ride->GetPart(slot);
            if (part == nullptr) continue;
            for (int lod = first; lod <= last; ++lod) list.Add(part->GetModelNameHash(0, lod, 0));
        }
        // Every damage model the car may show, whichever part takes the hit.
        auto addCandidates = [&](int slot) {
            for (DBCarPart* part = CarPartDB.GetFirstCarPart("GetModelHashes", ride->Type, slot, 0, -1); part != nullptr;
                 part = CarPartDB.GetNextCarPart("GetModelHashes", part, ride->Type, slot, 0, -1)) {
                // The database walk goes by car type and slot, so it can also return parts this
                // ride does not accept.
                if (!ride->IsPartValidForSlot(slot, part)) continue;
                for (int lod = first; lod <= last; ++lod)
                    for (int morph = 0; morph < Kurvik::kMorphsPerRegion; ++morph)
                        list.Add(part->GetModelNameHash(0, lod, morph));
            }
        };
        for (int slot = CARSLOTID_DAMAGE0_FRONT; slot <= CARSLOTID_DAMAGE0_REARRIGHT; ++slot) addCandidates(slot);
        for (int slot = 1; slot <= 22; ++slot) addCandidates(slot);
    } else {
        for (int region = 0; region < RegionNum; ++region) {
            const DBCarPart* part = ride->GetPart(Kurvik::mRegionSlotList[region]);
            if (part == nullptr) continue;
            // Starts at 1 because only the targets are wanted here; the pose table below also
            // takes morph 0.
            for (int morph = 1; morph < Kurvik::kMorphsPerRegion; ++morph) list.Add(part->GetModelNameHash(0, first, morph));
        }
    }
    return list.Kept();
}

// Fills a table read by position: region r, morph m sits at r * kMorphsPerRegion + m. Duplicates
// therefore stay in.
int CarLoader::GatherKurvikPoseHashes(LoadedRideInfo* lri, unsigned int* out, int max)
{
    const RideInfo& ride = lri->TheRideInfo;
    const int lod = InFrontEndFlag ? ride.mMinFELodLevel : ride.mMinLodLevel;
    int count = 0;
    for (int region = 0; region < RegionNum; ++region) {
        const DBCarPart* part = ride.GetPart(Kurvik::mRegionSlotList[region]);
        // A region without a part still writes zeros, as skipping it would shift every later
        // region's entries.
        for (int morph = 0; morph < Kurvik::kMorphsPerRegion && count < max; ++morph)
            out[count++] = part ? part->GetModelNameHash(0, lod, morph) : 0;
    }
    return count;
}

// Unlike the pose table this list is dense: zero hashes are dropped and positions carry no
// meaning.
int CarLoader::GatherNormalSmoothHashes(RideInfo* ride, unsigned int* out, int max)
{
    static const int kSmoothedSlots[] = {0, 23, 34, 44, 48, 72, 73, 74, 75, 76, 77, 79, 81, 82, 83, 84};
    const int lod = ride->loadedFE ? ride->mMinFELodLevel : ride->mMinLodLevel;
    int count = 0;
    for (int slot : kSmoothedSlots) {
        for (DBCarPart* part = CarPartDB.GetFirstCarPart("Smooth", ride->Type, slot, 0, 0); part != nullptr;
             part = CarPartDB.GetNextCarPart("Smooth", part, ride->Type, slot, 0, 0)) {
            if (!ride->IsPartValidForSlot(slot, part)) continue;
            const unsigned int hash = part->GetModelNameHash(0, lod, 0);
            // Once the list is full, further hashes are dropped and the count stays at max.
            if (hash != 0 && count < max) out[count++] = hash;
        }
    }
    return count;
}
