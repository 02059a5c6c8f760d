// The "Customization" object's paint shop: palettes, world-takeover logos
// and walls chosen into the cart, and the catalogue lists of brushes,
// stickers and colours the movies show.
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationShared.h"

#include <cstdio>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarTypeInfo.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/carstable/FECarRecord.h"
#include "frontend/FEManager.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"
#include "menus/customize/ShoppingCart.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"
#include "render/layers/CarLayers.h"

namespace {

using namespace CustomizationCmds;

using T = CustomizationCmdTranslator;
// Turns the movies' choice of palette, logo or wall into a cart part, and builds the lists they
// display. A choice is formatted into a part name, looked up for the car being tuned and put into
// the cart under its own attachment slot. The current-choice queries read that slot back, taking
// the cart before the preview record. List lengths come from the front end's attribute data, so
// that data must be bound first or the counts are zero. Lists are gathered in fixed stack arrays,
// which is why each length passes a cap before anything is written.
constexpr unsigned int kNumPalettesKey = T::kNumPalettesKey, kNumLogosKey = T::kNumLogosKey,
                       kNumWallsKey = T::kNumWallsKey, kNumBrushesKey = T::kNumBrushesKey,
                       kNumBrushGradientsKey = T::kNumBrushGradientsKey, kNumPatternsKey = T::kNumPatternsKey,
                       kNumGreyStickersKey = T::kNumGreyStickersKey,
                       kNumColouredStickersKey = T::kNumColouredStickersKey;
// The pointer smoothing ratios of the front end's data.
constexpr unsigned int kPointingRatioKey = 0x46E8332Eu;
constexpr unsigned int kPointingRollRatioKey = 0xE48C5AE4u;
// The texture a world-takeover logo or wall part stamps.
constexpr unsigned int kCTKTextureKey = 0x10C98090u;
constexpr unsigned int kDefaultPrimary = 0xFFAAAAAAu;
constexpr unsigned int kDefaultSecondary = 0xFF555555u;
constexpr const char* kSpecialPartLabel = "SpecialCaseCustPart";


// The count the movies' table has room for: a larger one is cut to fit.
int Capped(int count, int cap, const char* what)
{
    // A count equal to the cap is cut too: with a cap of 33, a count of 32 passes unchanged, while
    // 33 and 50 both become 32.
    if (count < cap) return count;
    OSReport("CustomizationCmdTranslator: \"Not enough space for %s\"; listing %d of %d\n", what, cap - 1, count);
    return cap - 1;
}

// Finds a part by the hash of its name, among those under the special label for the car being
// tuned. The result can be null, so callers test it before use.
DBCarPart* SpecialPart(int slot, const char* name)
{
    return CarPartDB.GetCarPart(kSpecialPartLabel, Manager().GetTuningCarType(), slot, bStringHash(name), nullptr, -1);
}

void AddToCart(DBCarPart* part, CAR_SLOT_ID slot)
{
    ShoppingCart* cart = Manager().GetShoppingCart();
    // Without a cart the choice is dropped before anything is allocated.
    if (cart == nullptr) return;
    StandardSelectablePart* item = new (kMemCategory_FE, "StandardSelectablePart", 0) StandardSelectablePart(part, slot);
    // The item belongs to this function until the cart accepts it. A refusal is answered with
    // false, and the item must then be deleted here or it would leak.
    if (item != nullptr && !cart->AddPartToCart(item, true, false)) delete item;
}

// The part of a slot in the cart, else the one installed in the preview record.
DBCarPart* ChosenPart(CAR_SLOT_ID slot)
{
    // The cart is asked first so that a part picked but not yet bought counts as the current one.
    // The installed part is the answer only when the cart holds nothing for the slot.
    if (ShoppingCart* cart = Manager().GetShoppingCart())
        if (ShoppingCartItem* item = cart->IsPartTypeInCart(slot)) return item->GetBuyingPart()->GetPart();
    return Manager().PreviewRecord.GetInstalledPart(Manager().GetTuningCarType(), slot);
}

// Null covers both a missing part and a part with no palette name. A caller that needs to tell the
// two apart has to test the part itself, as GetColors does.
const char* PaletteNameOf(const DBCarPart* part)
{
    return part != nullptr ? part->GetAppliedAttributeString(CARPART_KEY("PALETTENAME"), nullptr) : nullptr;
}

// The count must not exceed the 300 elements of the local array; callers pass at most 299. Hashes
// and colours keep their bit pattern through the cast, so 0xFFAAAAAA reaches the script as a
// negative integer.
FytValue* IntArray(const unsigned int* values, int count)
{
    FytValue* elements[CustomizationCmdTranslator::kMaxBrushes];
    for (int i = 0; i < count; ++i) elements[i] = FytValueFactory::CreateInteger(static_cast<int>(values[i]));
    return FytBaseCmdTranslator::CreateFytValue(elements, count);
}

// Element i is the hash of the name made from i, so with "LOGO_%03d" element 7 stands for
// LOGO_007. That position is also the number SetAutoPaintCTKLogo or SetAutoPaintCTKTexture takes.
// The count must stay within the 200 hashes held here.
FytValue* NameHashList(const char* format, int count)
{
    unsigned int hashes[CustomizationCmdTranslator::kMaxCTKTextures];
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof(name), format, i);
        hashes[i] = bStringHashUpper(name);
    }
    return IntArray(hashes, count);
}

// The cast keeps the low eight bits after the shift: 0xFFAAAAAA shifted by 16 is 0xFFAA, which
// leaves 0xAA.
unsigned char Channel(unsigned int colour, int shift) { return static_cast<unsigned char>(colour >> shift); }

// GradientColor relies on this to hold a ramp at 0 before it begins and at 255 once it has
// finished.
float Clamp255(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

}  // namespace

int CustomizationCmdTranslator::CatalogueCount(unsigned int key)
{
    // Unbound front-end data counts as an empty catalogue, so callers need no check of their own.
    if (!mStaticDataFE.IsValid()) return 0;
    return static_cast<int>(mStaticDataFE.Get(key).GetLength());
}

int CustomizationCmdTranslator::PickColor(int x, int y)
{
    // Starts at zero so that a pick which writes no colour answers 0 instead of an undefined
    // value.
    unsigned int colour = 0;
    Manager().PickColor(x, y, &colour);
    return static_cast<int>(colour);
}

void CustomizationCmdTranslator::SetPartMasking(bool on, int mask)
{
    // Only the low 16 bits of the script's number are used: 0x12345 becomes 0x2345.
    Manager().SetMasking(on, static_cast<unsigned short>(mask & 0xFFFF));
    // The renderer's flag must follow the same switch as the manager's masking, so change the two
    // together.
    Rendering::BodyShopActive = on;
}

void CustomizationCmdTranslator::EnablePaintSmoothing(bool on)
{
    IOModule* io = IOModule::GetIOModule();
    // Smoothing applies to the remote of the player who controls the menus; -1 stands in when
    // there is no front end.
    const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetCurrControllingPlayerJoyPort() : -1;
    InputDevice* device = io != nullptr ? io->GetDevice(port) : nullptr;
    if (device == nullptr) return;
    if (on) {
        // An attribute that can't be found leaves its ratio at zero, and that zero is still sent
        // to the device.
        int ratio = 0, roll = 0;
        if (mStaticDataFE.IsValid()) {
            if (const void* p = mStaticDataFE.GetAttributePointer(kPointingRatioKey, 0)) ratio = *static_cast<const int*>(p);
            if (const void* p = mStaticDataFE.GetAttributePointer(kPointingRollRatioKey, 0)) roll = *static_cast<const int*>(p);
        }
        device->SetPointingRatio(ratio);
        device->SetPointingRollRatio(roll);
    } else {
        // Switching off restores the device's own defaults, so the ratios in force before
        // switching on need not be remembered.
        device->SetPointingRatio(device->GetPointingDefaultRatio());
        device->SetPointingRollRatio(device->GetPointingRollDefaultRatio());
    }
}

void CustomizationCmdTranslator::SetAutoPaintColor(int palette)
{
    // The palette is set and the paint reset before the part is looked up, so both take effect
    // even when no part has the resulting name.
    Manager().SetColorPalette(palette);
    Manager().ResetPaint();
    char name[48];
    // The number is the "idx" that GetAutoPaintColors hands out: -1 picks the car's preset part,
    // PRESET_ plus its type name, while 7 picks CUSTOM_COLOR07.
    if (palette == -1) {
        const CarTypeInfo* info = GetCarTypeInfo(Manager().GetTuningCarType());
        if (info == nullptr) return;  // the preset palette needs a customised car
        std::snprintf(name, sizeof(name), "PRESET_%s", info->CarTypeName);
    } else {
        std::snprintf(name, sizeof(name), "CUSTOM_COLOR%02d", palette);
    }
    if (DBCarPart* part = SpecialPart(CARSLOTID_ATTACHMENT2, name)) AddToCart(part, CARSLOTID_ATTACHMENT2);
}

// A world-takeover logo or wall of the catalogue into the cart; none of that number, no change.
static void ChooseCTKTexture(const char* format, int number, CAR_SLOT_ID slot,
                             void (CarCustomizeManager::*setTexture)(unsigned int))
{
    char name[32];
    // One name serves twice: wall 4 gives CTK_004, which finds the part and, hashed, names the
    // texture for the manager.
    std::snprintf(name, sizeof(name), format, number);
    DBCarPart* part = SpecialPart(slot, name);
    // This test has to come before the setter, or an unknown number would change the manager's
    // texture with no part to match it in the cart.
    if (part == nullptr) return;
    (Manager().*setTexture)(bStringHash(name));
    AddToCart(part, slot);
}

void CustomizationCmdTranslator::SetAutoPaintCTKLogo(int logo)
{
    // The slot must be the one GetCurrentCTKLogo reads, or the choice could not be found again.
    ChooseCTKTexture("LOGO_%03d", logo, CARSLOTID_ATTACHMENT0, &CarCustomizeManager::SetCTKLogoTexture);
}

void CustomizationCmdTranslator::SetAutoPaintCTKTexture(int wall)
{
    // Walls have a slot of their own, so choosing one leaves the chosen logo in place.
    ChooseCTKTexture("CTK_%03d", wall, CARSLOTID_ATTACHMENT1, &CarCustomizeManager::SetCTKWallTexture);
}

FytValue* CustomizationCmdTranslator::GetAutoPaintColors()
{
    const int count = Capped(CatalogueCount(kNumPalettesKey), kMaxPalettes, "ctkcolors");
    FytValue* entries[kMaxPalettes];
    // Stays an empty string while no car is being tuned, which makes the first name a bare "plt_".
    const char* debugName = Manager().TuningCar != nullptr ? Manager().TuningCar->GetDebugName() : "";
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Entry 0 is the car's own palette and has "idx" -1. The custom ones follow one place
        // later: entry 1 is plt_custom00 with "idx" 0, and entry 4 is plt_custom03 with "idx" 3.
        if (i == 0)
            std::snprintf(name, sizeof(name), "plt_%s", debugName != nullptr ? debugName : "");
        else
            std::snprintf(name, sizeof(name), "plt_custom%02d", i - 1);
        // GetCurrentCTKColor hashes its palette name in the same way, so a movie can find the
        // current entry by comparing the two hashes.
        const unsigned int hash = Attrib::StringHash32(name);
        const Attrib::Gen::color_palette palette(hash, 0);
        // An invalid palette is logged but keeps its entry, with the default greys as colours.
        // Skipping it would shift the entries after it and break the link between position and
        // "idx".
        if (!palette.IsValid()) OSReport("CustomizationCmdTranslator: \"Invalid palette found\" (%s)\n", name);
        FytValue* entry = FytExtObject::CreateNewFytObject();
        SetMember(entry, "idx", FytValueFactory::CreateInteger(i - 1));
        SetMember(entry, "hash", FytValueFactory::CreateInteger(static_cast<int>(hash)));
        SetMember(entry, "primary", FytValueFactory::CreateInteger(
                                        static_cast<int>(palette.IsValid() ? palette.TakeoverColor(0) : kDefaultPrimary)));
        SetMember(entry, "secondary", FytValueFactory::CreateInteger(static_cast<int>(
                                          palette.IsValid() ? palette.TakeoverColor(1) : kDefaultSecondary)));
        entries[i] = entry;
    }
    return CreateFytValue(entries, count);
}

FytValue* CustomizationCmdTranslator::GetAutoPaintLogos()
{
    return NameHashList("LOGO_%03d", Capped(CatalogueCount(kNumLogosKey), kMaxCTKTextures, "ctklogos"));
}

FytValue* CustomizationCmdTranslator::GetAutoPaintWalls()
{
    return NameHashList("CTK_%03d", Capped(CatalogueCount(kNumWallsKey), kMaxCTKTextures, "ctklogos"));
}

int CustomizationCmdTranslator::GetCurrentCTKColor()
{
    DBCarPart* part = ChosenPart(CARSLOTID_ATTACHMENT2);
    if (part == nullptr) {
        OSReport("CustomizationCmdTranslator: \"Can't get currently installed part\"\n");
        return 0;
    }
    // A palette name of custom03 becomes plt_custom03, the name GetAutoPaintColors hashes for its
    // entry 4. A part without a palette name answers 0, as does an empty slot.
    const char* paletteName = PaletteNameOf(part);
    if (paletteName == nullptr) return 0;
    char name[64];
    std::snprintf(name, sizeof(name), "plt_%s", paletteName);
    return static_cast<int>(Attrib::StringHash32(name));
}

static int ChosenCTKTexture(CAR_SLOT_ID slot)
{
    DBCarPart* part = ChosenPart(slot);
    if (part == nullptr) {
        OSReport("CustomizationCmdTranslator: \"Can't get currently installed part\"\n");
        return 0;
    }
    // The answer is read from the part's own attribute, not rebuilt from its name, so it holds for
    // a part in the cart and an installed one alike.
    return static_cast<int>(part->GetAppliedAttributeUParam(kCTKTextureKey, 0));
}

int CustomizationCmdTranslator::GetCurrentCTKLogo() { return ChosenCTKTexture(CARSLOTID_ATTACHMENT0); }

int CustomizationCmdTranslator::GetCurrentCTKWall() { return ChosenCTKTexture(CARSLOTID_ATTACHMENT1); }

FytValue* CustomizationCmdTranslator::GetPaintInfoData()
{
    FytValue* result = FytExtObject::CreateNewFytObject();
    SetMember(result, "nbBrushes", FytValueFactory::CreateInteger(CatalogueCount(kNumBrushesKey)));
    SetMember(result, "nbBrushGradients", FytValueFactory::CreateInteger(CatalogueCount(kNumBrushGradientsKey)));
    SetMember(result, "nbPatterns", FytValueFactory::CreateInteger(CatalogueCount(kNumPatternsKey)));
    // This is the whole catalogue, locked stickers included. GetStickers can return fewer, since
    // it leaves out locked ones and stops at its cap.
    SetMember(result, "nbStickers", FytValueFactory::CreateInteger(CatalogueCount(kNumGreyStickersKey) +
                                                                   CatalogueCount(kNumColouredStickersKey)));
    return result;
}

FytValue* CustomizationCmdTranslator::GetBrushes()
{
    const int brushes = CatalogueCount(kNumBrushesKey);
    const int gradients = CatalogueCount(kNumBrushGradientsKey);
    // The list has one entry for each pairing of brush and gradient. With 40 brushes and 10
    // gradients the 400 pairs are cut to 299: seven full gradients and 19 brushes of the eighth.
    const int count = Capped(brushes * gradients, kMaxBrushes, "brushes");
    unsigned int hashes[kMaxBrushes];
    int n = 0;
    char name[32];
    for (int g = 0; g < gradients && n < count; ++g) {
        for (int b = 0; b < brushes && n < count; ++b) {
            // Each gradient has a block of 100 numbers, so brush 5 of gradient 2 is brush205. More
            // than 100 brushes would run into the next block and repeat names.
            std::snprintf(name, sizeof(name), "brush%i", b + 100 * g);
            hashes[n++] = bStringHashUpper(name);
        }
    }
    return IntArray(hashes, n);
}

FytValue* CustomizationCmdTranslator::GetStickers(int profile)
{
    const int grey = CatalogueCount(kNumGreyStickersKey);
    const int coloured = CatalogueCount(kNumColouredStickersKey);
    // The cap limits the entries written, not the stickers looked at. Locked ones take no room, so
    // the loop goes on through the catalogue until enough unlocked ones are found.
    const int cap = Capped(grey + coloured, kMaxStickers, "stickers");
    FytValue* entries[kMaxStickers];
    int n = 0;
    char name[32];
    for (int i = 0; i < grey + coloured && n < cap; ++i) {
        const bool isGrey = i < grey;
        // Coloured stickers are numbered from zero again: with 100 grey ones, i = 100 gives
        // stickercolored0.
        std::snprintf(name, sizeof(name), isGrey ? "stickergrey%i" : "stickercolored%i", isGrey ? i : i - grey);
        const unsigned int hash = bStringHashUpper(name);
        // Unlocks are looked up for the given profile. Without a front end no sticker counts as
        // unlocked, and the list comes back empty.
        if (FEManager::mInstance == nullptr ||
            !FEManager::mInstance->GetUnlockStickerOrBrushInfo(static_cast<unsigned int>(profile), hash).bIsUnlock)
            continue;
        FytValue* entry = FytExtObject::CreateNewFytObject();
        SetMember(entry, "hash", FytValueFactory::CreateInteger(static_cast<int>(hash)));
        SetMember(entry, "grey", FytValueFactory::CreateBoolean(isGrey));
        entries[n++] = entry;
    }
    return CreateFytValue(entries, n);
}

unsigned int CustomizationCmdTranslator::GradientColor(int step, unsigned int primary, unsigned int secondary)
{
    // Spreads the 16 steps over 0 to 255, with the joints at 85 and 170. Step 0 gives black; step
    // 5 gives x = 85, where t1 is 1 and the rest 0, the secondary colour; step 10 gives 170, the
    // primary; step 15 gives 255, white. Steps outside 0 to 15 stay at the end colours.
    const int x = static_cast<int>(255.0f * (static_cast<float>(step) / 15.0f));
    const float t1 = Clamp255(static_cast<float>(3 * x)) / 255.0f;
    const float t2 = Clamp255(static_cast<float>(3 * (x - 85))) / 255.0f;
    const float t3 = Clamp255(static_cast<float>(3 * (x - 170))) / 255.0f;
    unsigned int colour = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // The three blends must run in this order, since each starts from the result of the one
        // before: up from black to secondary, on to primary, then on to white.
        float v = Clamp255(t1 * Channel(secondary, shift));
        v = Clamp255(v + t2 * (Channel(primary, shift) - v));
        v = Clamp255(v + t3 * (255.0f - v));
        // The clamps keep the value within 255, so it can't spill into the next channel. The top
        // byte stays 0xFF.
        colour |= static_cast<unsigned int>(v) << shift;
    }
    return colour;
}

FytValue* CustomizationCmdTranslator::GetColors()
{
    const DBCarPart* palettePart = ChosenPart(CARSLOTID_ATTACHMENT2);
    const char* paletteName = PaletteNameOf(palettePart);
    // Without a usable palette the movie gets undefined, not an object with empty lists, so it has
    // to test the answer before reading members.
    if (paletteName == nullptr) {
        OSReport(palettePart == nullptr ? "CustomizationCmdTranslator: \"No color palette detected\"\n"
                                        : "CustomizationCmdTranslator: \"No palette name found\"\n");
        return GetUndefinedValue();
    }
    char name[64];
    std::snprintf(name, sizeof(name), "plt_%s", paletteName);
    const Attrib::Gen::color_palette palette(Attrib::StringHash32(name), 0);
    if (!palette.IsValid()) {
        OSReport("CustomizationCmdTranslator: \"Invalid palette found\" (%s)\n", name);
        return GetUndefinedValue();
    }
    // Takeover colour 0 is the primary and 1 the secondary, as in GetAutoPaintColors; swapping
    // them would reverse the middle of the gradient.
    const unsigned int primary = palette.TakeoverColor(0);
    const unsigned int secondary = palette.TakeoverColor(1);
    unsigned int gradient[kNumGradientColors];
    for (int i = 0; i < kNumGradientColors; ++i) gradient[i] = GradientColor(i, primary, secondary);
    unsigned int basic[MAX_BASIC_COLORS];
    if (palette.Num_Colors() != static_cast<unsigned int>(MAX_BASIC_COLORS))
        OSReport("CustomizationCmdTranslator: \"colorPalette.Num_Colors() == MAX_BASIC_COLORS\" fails for %s\n", name);
    for (int i = 0; i < MAX_BASIC_COLORS; ++i) basic[i] = palette.Colors(static_cast<unsigned int>(i));
    FytValue* result = FytExtObject::CreateNewFytObject(2);
    SetMember(result, "gradient_colors", IntArray(gradient, kNumGradientColors));
    SetMember(result, "basic_colors", IntArray(basic, MAX_BASIC_COLORS));
    return result;
}
