// The "Customization" object's script methods: each reads its arguments,
// acts only when they were good, and answers as its typed function does.
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationShared.h"

#include "fyt/value/FytValue.h"
#include "menus/cmdtranslators/FytConvert.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"

namespace {

using namespace CustomizationCmds;

using T = CustomizationCmdTranslator;

// Carries calls from the movies into the typed functions and the customise manager, and wraps what
// comes back as script values. Arguments are read by position through the base translator, which
// also keeps track of whether a read failed. A method therefore reads all its arguments first,
// asks once whether any failed, and only then acts. A failed call changes nothing and answers
// undefined, as does a method with no result. The two macros stamp out the plain cases, while
// methods with several arguments or an answer are written out.
FytValue* Undefined() { return FytExtObject::GetUndefinedValue(); }
// Hashes and colours also pass through here, so a value with its top bit set appears negative to
// the script.
FytValue* Int(int value) { return FytValueFactory::CreateInteger(value); }
FytValue* Bool(bool value) { return FytValueFactory::CreateBoolean(value); }
// The number means nothing if the read failed, so a caller must ask Failed() before using it.
int ArgInt(int index) { return T::GetFytInt(T::GetFytValue(index), nullptr); }
float ArgFloat(int index) { return T::GetFytFloat(T::GetFytValue(index), nullptr); }
bool ArgBool(int index) { return T::GetFytBool(T::GetFytValue(index), nullptr); }
// One question covers the reads made so far in the call, so it belongs after the last of them.
bool Failed() { return T::ArgumentsFailed(); }

// A method with no arguments and no answer.
#define NO_ARGS(name, call)                            \
    FytValue* T::sMethod_##name(FytValue*, int)        \
    {                                                  \
        call;                                          \
        return Undefined();                            \
    }
// A method with one argument of a kind and no answer.
#define ONE_ARG(name, read, call)                      \
    FytValue* T::sMethod_##name(FytValue*, int)        \
    {                                                  \
        const auto a = read(0);                        \
        if (!Failed()) call;                           \
        return Undefined();                            \
    }

}  // namespace

FytValue* T::sMethod_InitCustomizationSystem(FytValue*, int numArguments)
{
    // The handle is optional, so the argument count decides. Reading argument 0 only when it
    // exists keeps a call without one from being treated as a failure, and the flag lets the typed
    // function tell a handle of 0 from no handle.
    const bool hasHandle = numArguments > 0;
    const int handle = hasHandle ? ArgInt(0) : 0;
    if (!Failed()) InitCustomizationSystem(hasHandle, static_cast<unsigned int>(handle));
    return Undefined();
}
// Writes the paint mode variable directly; there is no typed function behind this one.
ONE_ARG(SetPaintMode, ArgInt, PaintMode = a)
NO_ARGS(CloseCustomizationSystem, CloseCustomizationSystem())
NO_ARGS(PrepareForSave, PrepareForSave())
ONE_ARG(SetNeedPreview, ArgBool, Manager().mNeedPreview = a)
FytValue* T::sMethod_ChangeCar(FytValue*, int)
{
    // The local string must outlive the call, because ChangeCar is given a pointer to its
    // characters.
    const FytShortString name = GetFytString(0);
    if (!Failed()) ChangeCar(name.c_str());
    return Undefined();
}
ONE_ARG(SwitchTool, ArgInt, SwitchTool(a))
FytValue* T::sMethod_CyclePart(FytValue*, int)
{
    // Reading into locals fixes the order of the reads. C++ would not promise it if they were
    // written as arguments of the call.
    const int direction = ArgInt(0);
    const int profile = ArgInt(1);
    // CyclePart already builds a script object, so its result is passed on without wrapping.
    return Failed() ? Undefined() : CyclePart(direction, profile);
}
FytValue* T::sMethod_CycleVinyl(FytValue*, int)
{
    const int direction = ArgInt(0);
    return Failed() ? Undefined() : CycleVinyl(direction);
}
// With no arguments to read, there is no failure to ask about.
FytValue* T::sMethod_IsCurrentPartMorphable(FytValue*, int) { return Bool(IsCurrentPartMorphable()); }
FytValue* T::sMethod_PreviewPaint(FytValue*, int)
{
    const bool on = ArgBool(0);
    const int type = ArgInt(1);
    // The script's number is cast straight to the enum, so the enum's values are part of the
    // movies' interface and must not be renumbered.
    if (!Failed()) Manager().PreviewPaint(on, static_cast<CarCustomizeManager::ePaintType>(type));
    return Undefined();
}
NO_ARGS(StartPaint, StartPaint())
NO_ARGS(StopPaint, Manager().StopPaint())
NO_ARGS(ResetPaint, Manager().LoadPaint())
NO_ARGS(ResetCTKLogo, (Manager().LoadLogoPaint(), Manager().ResetLogoPaint()))
NO_ARGS(SaveToCTKLogo, Manager().SaveLogoPaintToCTKLogo())
NO_ARGS(ResetToCTKLogo, Manager().ResetLogoPaint())
ONE_ARG(SetPaintBrush, ArgInt, Manager().SetPaintBrush(static_cast<unsigned int>(a)))
ONE_ARG(SetPaintSize, ArgFloat, Manager().SetPaintSize(a))
ONE_ARG(SetPattern, ArgInt, Manager().SetPattern(static_cast<unsigned int>(a)))
ONE_ARG(SetSticker, ArgInt, Manager().SetSticker(static_cast<unsigned int>(a)))
NO_ARGS(SetTextTexture, (void)0)
ONE_ARG(SetColor, ArgInt, Manager().SetColor(static_cast<unsigned int>(a)))
FytValue* T::sMethod_PickColor(FytValue*, int)
{
    // Both coordinates arrive in one script object, which is argument 0.
    FytConvert::tVec2 position{0, 0};
    FytConvert::To_tVec2(GetFytValue(0), position);
    // Undefined marks a bad argument, while 0 can be a real answer from PickColor.
    return Failed() ? Undefined() : Int(PickColor(position.x, position.y));
}
ONE_ARG(SetAutoMasking, ArgBool, Manager().EnableAutoMasking(a))
FytValue* T::sMethod_SetPartMasking(FytValue*, int)
{
    // The switch comes first and the mask second; the mask is narrowed to 16 bits in the typed
    // function.
    const bool on = ArgBool(0);
    const int mask = ArgInt(1);
    if (!Failed()) SetPartMasking(on, mask);
    return Undefined();
}
ONE_ARG(SetMirroring, ArgBool, Manager().SetMirroring(a))
ONE_ARG(ApplyFinish, ArgInt, (void)a)
ONE_ARG(EnablePaintSmoothing, ArgBool, EnablePaintSmoothing(a))
ONE_ARG(SetAutoPaintColor, ArgInt, SetAutoPaintColor(a))
ONE_ARG(SetAutoPaintCTKLogo, ArgInt, SetAutoPaintCTKLogo(a))
ONE_ARG(SetAutoPaintCTKTexture, ArgInt, SetAutoPaintCTKTexture(a))
FytValue* T::sMethod_GetAutoPaintColors(FytValue*, int) { return GetAutoPaintColors(); }
FytValue* T::sMethod_GetAutoPaintLogos(FytValue*, int)
{
    // A bad argument still turns the answer into undefined, although its value has no effect on
    // the list.
    ArgInt(0);  // read, not used
    return Failed() ? Undefined() : GetAutoPaintLogos();
}
FytValue* T::sMethod_GetAutoPaintWalls(FytValue*, int)
{
    ArgInt(0);
    return Failed() ? Undefined() : GetAutoPaintWalls();
}
// An answer of 0 means that no palette name was found for the current choice.
FytValue* T::sMethod_GetCurrentCTKColor(FytValue*, int) { return Int(GetCurrentCTKColor()); }
FytValue* T::sMethod_GetCurrentCTKLogo(FytValue*, int) { return Int(GetCurrentCTKLogo()); }
FytValue* T::sMethod_GetCurrentCTKWall(FytValue*, int) { return Int(GetCurrentCTKWall()); }
FytValue* T::sMethod_GetLogoPaintHash(FytValue*, int)
{
    // The texture may not exist yet, so the pointer is tested and 0 stands for no texture.
    return Int(LogoPaintBG != nullptr ? static_cast<int>(LogoPaintBG->NameHash) : 0);
}
FytValue* T::sMethod_GetLogoMemcardHash(FytValue*, int)
{
    // Follows the same rule as the paint hash, for the separate memory card texture.
    return Int(LogoPaintMemcard != nullptr ? static_cast<int>(LogoPaintMemcard->NameHash) : 0);
}
ONE_ARG(SetFastSculpting, ArgBool, Manager().SetFastSculpting(a))
FytValue* T::sMethod_SetSculptAmount(FytValue*, int)
{
    const int zone = ArgInt(0);
    const float amount = ArgFloat(1);
    if (!Failed()) SetSculptAmount(zone, amount);
    return Undefined();
}
FytValue* T::sMethod_GetSculptAmount(FytValue*, int)
{
    const int zone = ArgInt(0);
    // A failed read gives undefined, which the script can tell from a real amount of 0.
    return Failed() ? Undefined() : FytValueFactory::CreateFloat(GetSculptAmount(zone));
}
FytValue* T::sMethod_PickCarPart(FytValue*, int)
{
    const int x = ArgInt(0);
    const int y = ArgInt(1);
    const bool select = ArgBool(2);
    // All three arguments must be good before the pick runs, since with select set it may do more
    // than look.
    return Failed() ? Undefined() : Int(PickCarPart(x, y, select));
}
FytValue* T::sMethod_Undo(FytValue*, int) { return Bool(Undo()); }
NO_ARGS(Redo, (void)0)
FytValue* T::sMethod_HasUndo(FytValue*, int) { return Bool(HasUndo()); }
FytValue* T::sMethod_HasRedo(FytValue*, int) { return Bool(HasRedo()); }
FytValue* T::sMethod_GetTotalPrice(FytValue*, int) { return Int(GetTotalPrice()); }
// The list is already a script value and goes out as it is.
FytValue* T::sMethod_GetCartList(FytValue*, int) { return GetCartList(); }
ONE_ARG(ToggleActiveCartItem, ArgInt, ToggleActiveCartItem(a))
FytValue* T::sMethod_IsCartItemActive(FytValue*, int)
{
    const int index = ArgInt(0);
    // Undefined is kept apart from false: false speaks of an item, undefined of a bad index
    // argument.
    return Failed() ? Undefined() : Bool(IsCartItemActive(index));
}
// Adds the manager's current part. Palettes, logos and walls don't need this call, because their
// SetAutoPaint methods put them into the cart themselves.
NO_ARGS(AddToCart, Manager().AddCurrentPartToCart())
NO_ARGS(BuyCart, BuyCart())
NO_ARGS(ClearCart, ClearCart())
FytValue* T::sMethod_GetNbCarTexture(FytValue*, int) { return Int(CatalogueCount(kNumCarTexturesKey)); }
// These counts come straight from the catalogue without the list caps. With 40 palettes this
// answers 40, while GetAutoPaintColors lists 32, so a movie should size its table by the list.
FytValue* T::sMethod_GetNbAutoPaintColor(FytValue*, int) { return Int(CatalogueCount(kNumPalettesKey)); }
FytValue* T::sMethod_GetNbCTKLogo(FytValue*, int) { return Int(CatalogueCount(kNumLogosKey)); }
FytValue* T::sMethod_GetNbCTKTexture(FytValue*, int) { return Int(CatalogueCount(kNumWallsKey)); }
FytValue* T::sMethod_GetPaintInfoData(FytValue*, int) { return GetPaintInfoData(); }
FytValue* T::sMethod_GetBrushes(FytValue*, int)
{
    // Read only so that a bad argument gives undefined; the brush list doesn't depend on it.
    ArgInt(0);
    return Failed() ? Undefined() : GetBrushes();
}
FytValue* T::sMethod_GetStickers(FytValue*, int)
{
    // The profile decides which stickers count as unlocked, so the same catalogue can give
    // different lists.
    const int profile = ArgInt(0);
    return Failed() ? Undefined() : GetStickers(profile);
}
FytValue* T::sMethod_GetColors(FytValue*, int) { return GetColors(); }
