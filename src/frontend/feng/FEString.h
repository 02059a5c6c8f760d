// Text objects: a UTF-16 text, or a label the game resolves to one.
#pragma once

#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEWideString.h"

class FEString;
typedef void (*FELabelCallback)(FEString* string);

class FEString : public FEObject {
public:
    FEString() : pLabelName(nullptr), LabelHash(0xFFFFFFFFu), Format(0), Leading(0), MaxWidth(0) { Type = FE_String; }
    // Label, text (with the source's buffer length), format, leading and width copied.
    FEString(const FEString& src, bool reference);
    ~FEString() override;
    FEObject* Clone(bool reference) override;

    // Replaces the label, marks the object changed and tells the label callback.
    void SetLabel(const char* label);
    // Marks the object changed only when the hash changes; tells the label callback.
    void SetLabelHash(unsigned long hash);
    // Marks the object changed when the text differs, then copies it.
    void SetString(const short* text);
    // A text in the language files' packed form (ASCII is its own), unpacked
    // through the current character table, at most 1023 characters.
    void SetString(const char* text);

    static constexpr int kPackedTextCharacters = 1024;

    static FELabelCallback pLabelCallback;

    char* pLabelName;
    unsigned long LabelHash;  // FEHashUpper of the label
    FEWideString string;
    unsigned long Format;     // justification bits
    long Leading;
    unsigned long MaxWidth;
};
