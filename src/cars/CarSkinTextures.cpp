// The textures a skin composite reads.
#include "cars/CarSkinTextures.h"

#include "cars/RideInfo.h"
#include "cars/UsedCarTextureInfo.h"
#include "core/hash/bStringHash.h"

namespace {
// Gathers the texture name hashes that compositing a ride's skin reads and appends them to the
// caller's table. The small lookups turn fitted parts into hashes, and GetTempCarSkinTextures
// combines them with the model's base skin, the vinyl or gradient, and the logo and takeover
// sources. The running count is passed in and handed back, so a caller can chain several
// collectors over one table.
unsigned int PartNameHashIn(RideInfo* ride, int slot)
{
    const DBCarPart* part = ride->GetPart(slot);
    return part ? part->GetPartNameHash() : 0;
}

// The default name covers only an empty slot; a fitted part that names no texture gives 0, not the
// default.
unsigned int AttachmentTexture(RideInfo* ride, int slot, const char* fallback)
{
    const DBCarPart* part = ride->GetPart(slot);
    if (part == nullptr) return bStringHash(fallback);
    return part->GetAppliedAttributeUParam(kCarPartTextureNameKey, 0);
}
}  // namespace

unsigned int GetHoodHash(RideInfo* ride) { return PartNameHashIn(ride, CARSLOTID_HOOD); }
unsigned int GetSpoilerHash(RideInfo* ride) { return PartNameHashIn(ride, CARSLOTID_SPOILER); }
unsigned int GetBumperHash(RideInfo* ride) { return PartNameHashIn(ride, CARSLOTID_REAR_BUMPER); }
unsigned int GetScoopHash(RideInfo* ride) { return PartNameHashIn(ride, CARSLOTID_ROOF_SCOOP); }
unsigned int GetLogoSourceHash(RideInfo* ride) { return AttachmentTexture(ride, CARSLOTID_ATTACHMENT0, "LOGO_DEFAULT"); }
unsigned int GetCTKSourceHash(RideInfo* ride) { return AttachmentTexture(ride, CARSLOTID_ATTACHMENT1, "CTK_DEFAULT"); }

bool VinylGoesOverPaint(const RideInfo* ride)
{
    return ride->HasGenericPrecompositeVinyl() && ride->mMyCarRenderUsage == CarRenderUsage_Player;
}

int GetTempCarSkinTextures(unsigned int* table, int count, int max, RideInfo* ride)
{
    // Cops, traffic and helicopters keep their stock skins.
    if (ride->mMyCarRenderUsage >= CarRenderUsage_AICop && ride->mMyCarRenderUsage <= CarRenderUsage_AIHeli)
        return count;
    auto add = [&](unsigned int hash) { count += UsedCarTextureAddToTable(table, count, max, hash); };
    auto addWithMask = [&](unsigned int hash) {
        // An empty slot's hash is 0, and deriving a mask from it would request a texture that
        // belongs to no part.
        if (hash == 0) return;
        add(hash);
        add(bStringHash("_AMASK", hash));
    };
    const CarBaseModelName model(GetCarTypeInfo(ride->Type));
    addWithMask(model.Hash("%s_SKIN1"));
    for (unsigned int part : {GetHoodHash(ride), GetSpoilerHash(ride), GetBumperHash(ride), GetScoopHash(ride)})
        addWithMask(part);
    // A specific vinyl takes the place of the gradient. Otherwise the gradient is added only where
    // paint will show and loadedFE is unset: an AI racer with a generic vinyl gets none, while the
    // player with the same vinyl does.
    if (ride->HasSpecificPrecompositeVinyl()) {
        addWithMask(ride->GetSpecificPrecompositeSkinNameHash());
    } else {
        // The generic vinyl the composite is stamped from stays with the
        // car's permanent textures.
        if ((!ride->HasGenericPrecompositeVinyl() || VinylGoesOverPaint(ride)) && !ride->loadedFE)
            add(bStringHashUpper("_GRADIENT", bStringHashUpper(model.Text)));
    }
    add(GetLogoSourceHash(ride));
    add(GetCTKSourceHash(ride));
    if (ride->mLogoPaintHandle != 0xFF) add(bStringHash("DUMMY_LOGO_CANVAS"));
    return count;
}
