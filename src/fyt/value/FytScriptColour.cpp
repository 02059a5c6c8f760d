/*
 * Lets a script tint a clip by editing the clip's own colour transform; nothing is cached in the
 * script object but a counted clip pointer. The constructor accepts or refuses the clip, member
 * lookup hands out shared native functions, and each of these finds the clip again from the value
 * it was called on. A transform has a scale and an offset per channel: setRGB and getRGB work with
 * the offsets as one packed number, while the transform pair exchanges all eight values by name.
 * Writers must flag the clip as changed by script after editing.
 */
#include "fyt/value/FytScriptColour.h"

#include <iterator>

#include "fyt/FytActionInterpreter.h"
#include "fyt/render/FytColor.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"

FytNativeFunction *FytScriptColour::psMethod_setRGB, *FytScriptColour::psMethod_getRGB,
    *FytScriptColour::psMethod_getTransform, *FytScriptColour::psMethod_setTransform;

namespace {

using Colour = FytScriptColour;

const FytCachedMethod kColourMethods[] = {
    {"setRGB", 1, &Colour::psMethod_setRGB, Colour::sMethod_setRGB},
    {"getRGB", 2, &Colour::psMethod_getRGB, Colour::sMethod_getRGB},
    {"getTransform", 3, &Colour::psMethod_getTransform, Colour::sMethod_getTransform},
    {"setTransform", 4, &Colour::psMethod_setTransform, Colour::sMethod_setTransform},
};

// The channels, in the order setTransform applies them.
struct ColourChannel {
    StringCode name;
    bool scale;
    FytColorValue channel;
};
const ColourChannel kColourChannels[] = {
    {SC_ra, true, FytColorValue_Red},    {SC_rb, false, FytColorValue_Red},   {SC_ga, true, FytColorValue_Green},
    {SC_gb, false, FytColorValue_Green}, {SC_ba, true, FytColorValue_Blue},   {SC_bb, false, FytColorValue_Blue},
    {SC_aa, true, FytColorValue_Alpha},  {SC_ab, false, FytColorValue_Alpha},
};
// getTransform gives the four scales first, then the four offsets.
const int kColourReadOrder[] = {0, 2, 4, 6, 1, 3, 5, 7};

// Null covers a missing self, a value of another kind and a colour built without a clip, so
// callers need one test before using the result.
FytCIH* ColourClip(FytValue* pThis)
{
    return pThis && pThis->isKind(FytVFT_ScriptColour) ? static_cast<FytScriptColour*>(pThis)->pSprite : nullptr;
}

// Reads the top of the interpreter stack whether or not an argument was passed, so callers check
// nArgs first.
FytValue* ColourArgument() { return gFytActionInterpreter.stackAt(0); }

}  // namespace

FytScriptColour::FytScriptColour(FytValue* pMovie) : FytObject(FytVFT_ScriptColour, 8), pSprite(nullptr)
{
    const int kind = pMovie ? pMovie->getVtblIndex() : 0;
    // The kind is tested before the cast to FytCIH below. A character handle must also be defined,
    // while the CIHNone kind passes without that test.
    const bool handle = (kind == FytVFT_CharacterInstHandle && pMovie->getIsDefined()) || kind == FytVFT_CIHNone;
    if (!handle) return;
    auto* clip = static_cast<FytCIH*>(pMovie);
    if (!clip->IsSpriteInst() && !clip->IsDynamicTextInst()) return;
    pSprite = clip;
    // This reference is given back in DestroyGCPointers.
    pSprite->AddRef();
}

FytValue* FytScriptColour::objectMemberLookup(FytValue*, const QxStringC* pName) const
{
    if (!pName) return nullptr;
    for (const FytCachedMethod& m : kColourMethods)
        if (pName->EqualNoCase(m.name)) return FytGetCachedMethod(m);
    return nullptr;
}

void FytScriptColour::CleanNativeFunctions() { FytCleanCachedMethods(kColourMethods, std::size(kColourMethods)); }

void FytScriptColour::RegisterReferences()
{
    // The base reports the members in the hash; the clip is held outside it and has to be reported
    // separately.
    FytObject::RegisterReferences();
    FytRegisterClip(this, pSprite, "CIH");
}

void FytScriptColour::DestroyGCPointers()
{
    FytCIH* clip = pSprite;
    // The field is cleared before the release, so code that runs during the release no longer
    // finds the clip through this object.
    pSprite = nullptr;
    FytSafeRelease(clip);
    FytObject::DestroyGCPointers();
}

FytValue* FytScriptColour::sMethod_setRGB(FytValue* pThis, int nArgs)
{
    FytCIH* clip = ColourClip(pThis);
    if (!clip || nArgs < 1) return gpUndefinedValue;
    FytCXForm* cx = clip->GetColorMatrixWritable();
    if (!cx) return gpUndefinedValue;
    const int32_t n = ColourArgument()->toInteger();
    // The number is packed as red, green, blue from the high byte down: 0xFF8040 gives 255, 128
    // and 64. Bits above the low 24 are ignored.
    cx->translate.SetValue(FytColorValue_Red, (n >> 16) & 0xFF);
    cx->translate.SetValue(FytColorValue_Green, (n >> 8) & 0xFF);
    cx->translate.SetValue(FytColorValue_Blue, n & 0xFF);
    // With the scales at zero the clip's own colours drop out and only the offsets show, which
    // makes a solid colour. Alpha is left as it was.
    for (FytColorValue c : {FytColorValue_Red, FytColorValue_Green, FytColorValue_Blue}) cx->scale.SetValue(c, 0);
    clip->SetASChange(true);
    return gpUndefinedValue;
}

FytValue* FytScriptColour::sMethod_getRGB(FytValue* pThis, int)
{
    FytCIH* clip = ColourClip(pThis);
    if (!clip) return gpUndefinedValue;
    const FytCXForm* cx = clip->GetColorMatrixConst();
    // Only the offsets are read, so a tint made purely with scales doesn't appear in the result.
    const FytColorHelper& t = cx->translate;
    return FytInteger::Create(static_cast<int32_t>((t.GetValue(FytColorValue_Red) << 16) |
                                                   (t.GetValue(FytColorValue_Green) << 8) |
                                                   t.GetValue(FytColorValue_Blue)));
}

FytValue* FytScriptColour::sMethod_getTransform(FytValue* pThis, int nArgs)
{
    FytCIH* clip = ColourClip(pThis);
    // Any argument at all makes the call return undefined.
    if (nArgs > 0 || !clip || !clip->getIsDefined() || !clip->GetCharacterInst()) return gpUndefinedValue;
    auto* result = new FytObject(FytVFT_Object, 8);
    if (!result) return gpUndefinedValue;
    const FytCXForm* cx = clip->GetCharacterInst()->GetColorMatrixConst();
    for (int i : kColourReadOrder) {
        const ColourChannel& c = kColourChannels[i];
        const FytColorHelper& part = c.scale ? static_cast<const FytColorHelper&>(cx->scale) : cx->translate;
        result->Set(&StringPool::GetString(c.name), FytInteger::Create(static_cast<int32_t>(part.GetValue(c.channel))));
    }
    return result;
}

FytValue* FytScriptColour::sMethod_setTransform(FytValue* pThis, int nArgs)
{
    FytCIH* clip = ColourClip(pThis);
    if (nArgs <= 0 || !clip || !clip->getIsDefined() || !clip->GetCharacterInst()) return gpUndefinedValue;
    FytValue* object = ColourArgument();
    if (!object->isObject()) return gpUndefinedValue;
    FytCXForm* cx = clip->GetCharacterInst()->GetColorMatrixWritable();
    if (!cx) return gpUndefinedValue;
    FytNativeHash* own = object->GetNativeHashVirtual();
    bool changed = false;
    for (const ColourChannel& c : kColourChannels) {
        // A channel whose member is absent keeps its value: an object holding only ra changes the
        // red scale and nothing else.
        FytValue* v = own ? own->Lookup(&StringPool::GetString(c.name)) : nullptr;
        if (!v) continue;
        FytColorHelperTemplate<255>& part = c.scale ? static_cast<FytColorHelperTemplate<255>&>(cx->scale) : cx->translate;
        part.SetValue(c.channel, v->toInteger());
        changed = true;
    }
    // An object with none of the eight names leaves the clip unflagged.
    if (changed) clip->SetASChange(true);
    return gpUndefinedValue;
}
