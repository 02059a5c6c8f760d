// The DPD translator over the packaged-screen engine's four pointer records.
#include "menus/cmdtranslators/DPDCmdTranslator.h"

#include <cstring>

#include "core/hash/bStringHash.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/fyt/FytInputIntegration.h"
#include "frontend/fyt/FytIntegration.h"
#include "menus/cmdtranslators/FytConvert.h"
#include "render/TexturePack.h"

// Lets scripts read the four on-screen pointers and change their state, icon and scale. Each
// script method reads its arguments, checks once for failure and finds its record through Pointer,
// which answers null for a bad remote or while the engine is absent. The records belong to the
// engine, so they are looked up on each call and not kept.
void DPDCmdTranslator::Initialize()
{
// The method's own name becomes the name scripts call, so renaming one changes the script
// interface.
#define DPD_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    DPD_SCRIPT_METHODS(DPD_REGISTER_METHOD)
#undef DPD_REGISTER_METHOD
}

FEMouse* DPDCmdTranslator::Pointer(int remote)
{
    // The remote comes from a script: out of range it is reported, not used.
    if (remote < 0 || remote >= kNumRemotes) {
        ReportArgumentFault("Invalid controller id %d", remote);
        return nullptr;
    }
    cFEng* feng = cFEng::mInstance;
    // A missing engine is not reported as a fault; callers simply do nothing.
    return feng != nullptr && feng->mFEng != nullptr ? &feng->mFEng->Mouse[remote] : nullptr;
}

void DPDCmdTranslator::SetWiiCursorIcon(int remote, const char* texture)
{
    FEMouse* pointer = Pointer(remote);
    if (pointer == nullptr) return;
    // The word "none" clears the icon and skips the texture check, which would otherwise look for
    // a texture of that name.
    const bool none = std::strcmp(texture, "none") == 0;
    if (!none && GetTextureInfo(bStringHashUpper(texture), 1, 0) == nullptr) {
        ReportArgumentFault("Invalid Texture Name %s", texture);
        return;
    }
    pointer->SetIconName(none ? "" : texture);
    // Changing the icon also resets the scale, so a script that wants both must set the scale
    // last.
    pointer->SetScale(FEMouse::GetDefaultScale());
}

void DPDCmdTranslator::SetWiiCursorScale(int remote, float scale)
{
    // Written as a negated range test so that a NaN is rejected as well.
    if (!(scale >= -1.0f && scale <= 1.0f)) {
        ReportArgumentFault("Invalid scale value %f", static_cast<double>(scale));
        return;
    }
    FEMouse* pointer = Pointer(remote);
    if (pointer == nullptr) return;
    const float d = FEMouse::GetDefaultScale();
    float s = d;
    // The two sides are scaled separately, so 1 reaches the largest scale and -1 the smallest,
    // wherever the default lies. If the default were 1 and the largest 2, 0.5 would give 1.5.
    if (scale > 0.0f) s = d + scale * (kLargestScale - d);
    if (scale < 0.0f) s = d + scale * (d - kSmallestScale);
    pointer->SetScale(s);
}

FytValue* DPDCmdTranslator::sMethod_GetWiiDPDObject(FytValue*, int)
{
    const int remote = GetFytInt(0);
    // Pointer is skipped after a failed read, so a meaningless number isn't reported as a bad
    // remote.
    const FEMouse* pointer = ArgumentsFailed() ? nullptr : Pointer(remote);
    if (pointer == nullptr) return GetUndefinedValue();
    FytConvert::tDPDObject object{};
    // The casts drop the fraction, so 10.9 becomes 10.
    object.pos.x = static_cast<int>(pointer->XPos);
    object.pos.y = static_cast<int>(pointer->YPos);
    object.dist = pointer->DistanceFromScreen;
    object.roll = static_cast<int>(pointer->Roll);
    object.isValid = pointer->bIsPosValid;
    return FytConvert::From_tDPDObject(object);
}

FytValue* DPDCmdTranslator::sMethod_SetWiiCursorEnabled(FytValue*, int)
{
    const int remote = GetFytInt(0);
    const bool on = GetFytBool(1);
    if (FEMouse* pointer = ArgumentsFailed() ? nullptr : Pointer(remote)) pointer->bIsEnabled = on;
    return GetUndefinedValue();
}

FytValue* DPDCmdTranslator::sMethod_SetWiiCursorInteraction(FytValue*, int)
{
    const int remote = GetFytInt(0);
    const bool on = GetFytBool(1);
    FEMouse* pointer = ArgumentsFailed() ? nullptr : Pointer(remote);
    if (pointer == nullptr) return GetUndefinedValue();
    pointer->bHasInteraction = on;
    // A pointer that may no longer interact lets go of what it held.
    FytIntegration* ui = FytIntegration::mFytIntegrationInst;
    // Enabling needs no release, and the input handler may not exist, so both are tested first.
    if (!on && ui != nullptr && ui->mInputHandler != nullptr)
        ui->mInputHandler->ReleaseController(static_cast<unsigned int>(remote));
    return GetUndefinedValue();
}

FytValue* DPDCmdTranslator::sMethod_SetWiiCursorIcon(FytValue*, int)
{
    const int remote = GetFytInt(0);
    const FytShortString texture = GetFytString(1);
    if (!ArgumentsFailed()) SetWiiCursorIcon(remote, texture.c_str());
    return GetUndefinedValue();
}

FytValue* DPDCmdTranslator::sMethod_SetWiiCursorScale(FytValue*, int)
{
    const int remote = GetFytInt(0);
    const float scale = GetFytFloat(GetFytValue(1), nullptr);
    if (!ArgumentsFailed()) SetWiiCursorScale(remote, scale);
    return GetUndefinedValue();
}
