// The "FEGarage" script object: the menus' car in the 3D garage and the
// garage camera. Everything but the world switch and the loading question
// acts only while the garage screen is open.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class GarageCmdTranslator : public FytBaseCmdTranslator {
public:
    // Any car record of the stable.
    static constexpr unsigned int kAnyCarRecord = 0xFC0F0000u;

    GarageCmdTranslator() : FytBaseCmdTranslator("FEGarage") {}
    void Initialize() override;

    static void SetRequireWorld(bool required);
    // -1 empties the garage.
    static void ChangeCar(int carHandle);
    // An empty or unknown name empties the garage.
    static void ChangeCarByName(const char* carName);
    static bool IsCarLoading();

private:
#define GARAGE_SCRIPT_METHODS(X)                                                                                   \
    X(SetRequireWorld) X(ChangeCar) X(ChangeCarByName) X(IsCarLoading) X(SetCarPosition) X(SetBlackCar) X(SetCamera) \
    X(SetCameraVOrbit) X(SetCameraHSpeed) X(SetCameraZoom) X(SetCameraUpdate) X(ResetCameraPosition)
#define GARAGE_DECLARE_METHOD(name)                  \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    GARAGE_SCRIPT_METHODS(GARAGE_DECLARE_METHOD)
#undef GARAGE_DECLARE_METHOD
};
