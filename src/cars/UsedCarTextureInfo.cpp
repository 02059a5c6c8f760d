// Which textures a car needs and which generic names they replace.
#include "cars/UsedCarTextureInfo.h"

#include <cstring>

#include "cars/CarSkinTextures.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "main/GameFlowManager.h"

// Works out the texture hashes a car needs loaded and the pairs of generic and car-specific names
// that put its own textures on its models. The model name is copied into a terminated buffer, and
// names are formatted from it and hashed. GetUsedCarTextureInfo clears the output, settles the
// skin, then adds one hash after another through UsedCarTextureAddToTable, which passes over zeros
// and repeats. The skin has to be settled before it is listed, and the counts are checked and
// clamped last.
CarBaseModelName::CarBaseModelName(const CarTypeInfo* info) : Text{}
{
    // Text is one byte longer than the field and starts zeroed, so a name that fills the field
    // still ends in a zero.
    if (info != nullptr) std::memcpy(Text, info->BaseModelName, sizeof(info->BaseModelName));
}

// Formats first and hashes the result, so "%s_SKIN%d" with 2 gives the hash of the model name
// followed by _SKIN2.
unsigned int CarBaseModelName::Hash(const char* format, int number) const
{
    char name[64];
    bSNPrintf(name, sizeof(name), format, Text, number);
    return bStringHash(name);
}

int UsedCarTextureAddToTable(unsigned int* table, int count, int max, unsigned int hash)
{
    if (hash == 0) return 0;
    // Repeats are looked for before the room check, so a hash already stored returns 0 even when
    // the list is full.
    for (int i = 0; i < count; ++i)
        if (table[i] == hash) return 0;
    if (count >= max) return count;
    table[count] = hash;
    return 1;
}

// Entry i is hashed into MappedLightHash[i], so the order here fixes the order there.
const char* const kCarLightTextureNames[10] = {
    "HEADLIGHT_LEFT",        "HEADLIGHT_RIGHT",        "BRAKELIGHT_LEFT",       "BRAKELIGHT_RIGHT",
    "BRAKELIGHT_CENTRE",     "HEADLIGHT_GLASS_LEFT",   "HEADLIGHT_GLASS_RIGHT", "BRAKELIGHT_GLASS_LEFT",
    "BRAKELIGHT_GLASS_RIGHT", "BRAKELIGHT_GLASS_CENTRE",
};

namespace {

// The light texture base of a light slot: the fitted part's texture name, else
// the car's kit-0 light.
unsigned int LightBase(const RideInfo* ride, int slot, const CarBaseModelName& model, const char* fallback)
{
    const DBCarPart* part = ride->GetPart(slot);
    const unsigned int named = part ? part->GetAppliedAttributeUParam(kCarPartTextureNameKey, 0) : 0;
    // A fitted part without the texture attribute reads as 0 and falls back just like an empty
    // slot.
    return named != 0 ? named : model.Hash(fallback);
}

// Off, on and damaged names of a light from its base.
void LightStates(unsigned int base, const char* off, const char* on, const char* damaged, unsigned int* out)
{
    // The base arrives as a hash, so a part that gives a hash and no text can still yield its
    // state names.
    out[0] = bStringHash(off, base);
    out[1] = bStringHash(on, base);
    out[2] = bStringHash(damaged, base);
}

}  // namespace

void GetUsedCarTextureInfo(UsedCarTextureInfo* out, RideInfo* ride, int inFrontEnd, int skinNumber)
{
    // Fields left unset below stay 0, as the mapped wheel and spinner names do when no front wheel
    // is fitted.
    std::memset(out, 0, sizeof(*out));
    const CarTypeInfo* type = GetCarTypeInfo(ride->Type);
    const CarBaseModelName model(type);
    unsigned int* perm = out->TexturesToLoadPerm;
    constexpr int kMax = UsedCarTextureInfo::kMaxTextures;
    int numPerm = 0;
    auto add = [&](unsigned int hash) { numPerm += UsedCarTextureAddToTable(perm, numPerm, kMax, hash); };

    out->MappedSkinHash = model.Hash("%s_SKIN1");
    out->MappedSkinBHash = model.Hash("%s_SKIN1B");
    out->MappedGlobalHash = bStringHash("GLOBAL_SKIN1");

    if (const DBCarPart* wheel = ride->GetPart(CARSLOTID_FRONT_WHEEL)) {
        out->MappedWheelHash = bStringHash("_WHEEL", wheel->GetAppliedAttributeUParam(kCarPartTextureNameKey, 0));
        out->MappedSpinnerHash = wheel->GetAppliedAttributeUParam(CARPART_KEY("SPINNER_TEXTURE"), 0);
    }
    out->MappedSpoilerHash = bStringHash("SPOILER_SKIN1");
    out->MappedRoofScoopHash = bStringHash("ROOF_SKIN");

    // The first source that gives a nonzero hash wins: the composite, the ride's named skin, the
    // default for a skinnable car that cannot be painted, then the model's numbered skin. So
    // skinNumber 3 on a paintable car with neither of the first two gives the model name followed
    // by _SKIN3.
    unsigned int skin = ride->mCompositeSkinHash;
    if (skin == 0) skin = ride->GetSkinNameHash();
    if (skin == 0 && type != nullptr && type->Skinnable && !type->Paintable) skin = bStringHash("DEFAULT_SKIN");
    if (skin == 0) skin = skinNumber != 1 ? model.Hash("%s_SKIN%d", skinNumber) : out->MappedSkinHash;
    out->ReplaceSkinHash = out->ReplaceSpoilerHash = out->ReplaceRoofScoopHash = out->ReplaceGlobalHash = skin;
    out->ReplaceWheelHash = ride->mCompositeWheelHash;
    out->ReplaceSpinnerHash = ride->mCompositeSpinnerHash;

    if (type != nullptr && type->Paintable && ride->mCompositeSkinHash != 0) {
        add(ride->mCompositeSkinHash);
        add(bStringHash("_AMASK", ride->mCompositeSkinHash));
    } else if (skin != 0) {
        add(out->ReplaceSkinHash);
        add(bStringHash("_AMASK", out->ReplaceSkinHash));
    }
    // A composite is stamped from the car's generic vinyl after its
    // temporary textures have gone: the vinyl stays loaded with the car.
    if (type != nullptr && type->Paintable && ride->mCompositeSkinHash != 0 && ride->HasGenericPrecompositeVinyl())
        add(ride->GetGenericPrecompositeSkinNameHash());
    // The add passes over 0, so a composite the ride lacks needs no test.
    add(ride->mCompositeLogoHash);
    add(ride->mCompositeCTKHash);
    add(ride->mCompositeWheelHash != 0 ? ride->mCompositeWheelHash : out->ReplaceWheelHash);
    add(ride->mCompositeSpinnerHash != 0 ? ride->mCompositeSpinnerHash : out->ReplaceSpinnerHash);

    out->NumTexturesToLoadTemp = GetTempCarSkinTextures(out->TexturesToLoadTemp, 0, kMax, ride);

    const unsigned int head = LightBase(ride, CARSLOTID_HEADLIGHT, model, "%s_KIT00_HEADLIGHT");
    const unsigned int brake = LightBase(ride, CARSLOTID_BRAKELIGHT, model, "%s_KIT00_BRAKELIGHT");
    for (int i = 0; i < 10; ++i) out->MappedLightHash[i] = bStringHash(kCarLightTextureNames[i]);
    LightStates(head, "_OFF", "_ON", "_DAMAGE0", out->ReplaceHeadlightHash);
    LightStates(head, "_GLASS_OFF", "_GLASS_ON", "_GLASS_DAMAGE0", out->ReplaceHeadlightGlassHash);
    LightStates(brake, "_OFF", "_ON", "_DAMAGE0", out->ReplaceBrakelightHash);
    LightStates(brake, "_GLASS_OFF", "_GLASS_ON", "_GLASS_DAMAGE0", out->ReplaceBrakelightGlassHash);
    // Off and on names of all four rows are listed, but of the damaged names only the brake
    // light's; the others are recorded without being listed here.
    for (unsigned int hash :
         {out->ReplaceHeadlightHash[0], out->ReplaceHeadlightHash[1], out->ReplaceHeadlightGlassHash[0],
          out->ReplaceHeadlightGlassHash[1], out->ReplaceBrakelightHash[0], out->ReplaceBrakelightHash[1],
          out->ReplaceBrakelightHash[2], out->ReplaceBrakelightGlassHash[0], out->ReplaceBrakelightGlassHash[1]})
        add(hash);

    out->MappedBadging = model.Hash("%s_BADGING");
    out->MappedLicensePlateHash = model.Hash("%s_LICENSE_PLATE");
    add(model.Hash("%s_MISC"));
    add(model.Hash("%s_MISC_N"));
    // The search matches COP anywhere in the model name, in capitals only.
    if (inFrontEnd || std::strstr(model.Text, "COP") != nullptr) {
        add(model.Hash("%s_INTERIOR"));
        add(model.Hash("%s_INTERIOR_N"));
    }
    for (const char* name : {"%s_DRIVER", "%s_ENGINE", "%s_BADGING", "%s_BADGING_N", "%s_BADGING_EU"})
        add(model.Hash(name));
    if (inFrontEnd) {
        add(model.Hash("%s_SKIN1_PICKING"));
        add(model.Hash("%s_GRADIENT"));
    }
    for (const char* name : {"%s_SIDELIGHT", "%s_DOOR_HANDLE", "%s_LOGO"}) add(model.Hash(name));
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) add(bStringHash("AUDIO_SKIN"));
    out->ShadowHash = model.Hash("%s_SHADOW");
    add(out->ShadowHash);
    add(model.Hash("%s_NEON"));

    out->MappedTireHash = model.Hash("%s_TIRE");
    out->MappedRimHash = model.Hash("%s_RIM");
    out->MappedRimBlurHash = model.Hash("%s_RIM_BLUR");
    for (unsigned int hash : {out->MappedTireHash, out->MappedRimHash, out->MappedRimBlurHash}) add(hash);
    for (const char* name : {"%s_TIRE_N", "%s_TREAD", "%s_TREAD_N"}) add(model.Hash(name));

    // Window decals need their texture only when both the decal and its texture are fitted.
    for (const auto& [decal, texture] : {std::pair{CARSLOTID_DECAL_FRONT_WINDOW, CARSLOTID_DECAL_FRONT_WINDOW_TEX0},
                                        std::pair{CARSLOTID_DECAL_REAR_WINDOW, CARSLOTID_DECAL_REAR_WINDOW_TEX0}}) {
        const DBCarPart* texturePart = ride->GetPart(texture);
        // The texture goes by the part's own name hash here, not by the texture attribute the
        // lights use.
        if (ride->GetPart(decal) != nullptr && texturePart != nullptr) add(texturePart->GetPartNameHash());
    }

    // Exactly 106 entries pass; a further new hash makes the add return 106, so the total reaches
    // 212 and the condition fails.
    bAssertMsg(numPerm <= kMax, "num_perm_textures <= max_perm_textures");
    bAssertMsg(out->NumTexturesToLoadTemp <= kMax, "num_temp_textures <= max_temp_textures");
    out->NumTexturesToLoadPerm = numPerm < kMax ? numPerm : kMax;
    if (out->NumTexturesToLoadTemp > kMax) out->NumTexturesToLoadTemp = kMax;
}
