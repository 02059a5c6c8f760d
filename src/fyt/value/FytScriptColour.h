// The script Color: reads and writes the colour transform of one sprite or
// dynamic text clip, as a solid colour or as its eight channel bytes.
#pragma once

#include "fyt/value/FytObject.h"

class FytCIH;

class FytScriptColour : public FytObject {
public:
    // A clip that is neither a sprite nor a dynamic text field gives no clip.
    explicit FytScriptColour(FytValue* pMovie);
    ~FytScriptColour() override {}

    FytValue* objectMemberLookup(FytValue* pThis, const QxStringC* pName) const override;
    void RegisterReferences() override;
    void DestroyGCPointers() override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_setRGB(FytValue* pThis, int nArgs);
    static FytValue* sMethod_getRGB(FytValue* pThis, int nArgs);
    static FytValue* sMethod_getTransform(FytValue* pThis, int nArgs);
    static FytValue* sMethod_setTransform(FytValue* pThis, int nArgs);

    static FytNativeFunction *psMethod_setRGB, *psMethod_getRGB, *psMethod_getTransform, *psMethod_setTransform;

    FytCIH* pSprite;  // one reference, or null
};
