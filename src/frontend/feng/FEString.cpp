// Text objects.
#include "frontend/feng/FEString.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/localization/Localization.h"

FELabelCallback FEString::pLabelCallback = nullptr;

FEString::FEString(const FEString& src, bool reference)
    : FEObject(src, reference), pLabelName(FEngStrDup(src.pLabelName)), LabelHash(src.LabelHash), string(src.string),
      Format(src.Format), Leading(src.Leading), MaxWidth(src.MaxWidth)
{
}

FEString::~FEString() { FEngFree(pLabelName); }

FEObject* FEString::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEString(*this, reference); }

void FEString::SetLabel(const char* label)
{
    FEngFree(pLabelName);
    pLabelName = FEngStrDup(label);
    LabelHash = FEHashUpper(pLabelName);
    Flags |= FF_ForceUpdate;
    if (pLabelCallback != nullptr) pLabelCallback(this);
}

void FEString::SetLabelHash(unsigned long hash)
{
    if (hash != LabelHash) Flags |= FF_ForceUpdate;
    LabelHash = hash;
    if (pLabelCallback != nullptr) pLabelCallback(this);
}

void FEString::SetString(const short* text)
{
    if (text == nullptr) return;
    static const short kNoText = 0;
    const short* current = string.GetString() != nullptr ? string.GetString() : &kNoText;
    unsigned long i = 0;
    while (current[i] == text[i] && text[i] != 0) ++i;
    if (current[i] != text[i]) Flags |= FF_ForceUpdate;
    string = text;
}

void FEString::SetString(const char* text)
{
    if (text == nullptr) return;
    // The game prints its localised texts here in the language files' packed
    // form: widened byte by byte, an accented letter whose code is not its
    // own Latin-1 byte showed as another character, or as none.
    short wide[kPackedTextCharacters];
    PackedStringToWideString(reinterpret_cast<unsigned short*>(wide), kPackedTextCharacters, text);
    wide[kPackedTextCharacters - 1] = 0;
    SetString(wide);
}
