// Package helpers of the in-game screens: see InGameScreenUtil.h.
#include "menus/ingame/InGameScreenUtil.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"

namespace IngameUi {

namespace {
// Finds a package's objects by the upper-case hash of their names and drives their scripts,
// visibility, textures and texts. The numbered variants print the number into the name first and
// then go through the plain ones. SetLabelText likewise goes through SetText, so the null and
// length handling there covers localized text too.
constexpr int kMaxShownText = 1024;
}  // namespace

FEObject* Find(const char* package, const char* name) { return FE::Object::FindObject(package, FEHashUpper(name)); }

FEObject* Find(const char* package, const char* format, unsigned int n)
{
    // The number becomes part of the name before hashing: "PLAYER_TEXT_%u" with 3 looks up
    // "PLAYER_TEXT_3".
    char name[64];
    bSNPrintf(name, sizeof(name), format, n);
    return Find(package, name);
}

FEObject* Find(const char* package, const char* format, unsigned int a, unsigned int b)
{
    char name[64];
    bSNPrintf(name, sizeof(name), format, a, b);
    return Find(package, name);
}

FEString* FindText(const char* package, const char* name) { return FE::String::FindString(package, FEHashUpper(name)); }

void Run(FEObject* object, const char* script) { FE::Object::SetScript(object, FEHashUpper(script), true); }

void Run(const char* package, const char* object, const char* script) { Run(Find(package, object), script); }

void RunNumbered(FEObject* object, const char* format, int n)
{
    char name[64];
    bSNPrintf(name, sizeof(name), format, n);
    Run(object, name);
}

void SetVisible(FEObject* object, bool visible) { FE::Object::SetVisibility(object, visible); }

void SetText(FEObject* object, const char* text, int room)
{
    if (object == nullptr) return;
    char shown[kMaxShownText];
    // A room of zero, below zero or above the buffer falls back to the buffer's size, so the copy
    // below stays inside shown.
    if (room <= 0 || room > kMaxShownText) room = kMaxShownText;
    // Null text counts as empty and so clears what the object showed before.
    bSafeStrCpy(shown, text != nullptr ? text : "", room);
    FE::String::Printf(object, "%s", shown);
}

void SetLabelText(FEObject* object, unsigned int label, int room) { SetText(object, GetLocalizedString(label), room); }

void SetTexture(FEObject* image, const char* texture)
{
    FE::Image::SetTextureHash(FEObjectAs<FEImage>(image, FE_Image), bStringHashUpper(texture));
}

}  // namespace IngameUi
