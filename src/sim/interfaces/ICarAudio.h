// A car's sound as others read it.
#pragma once

#include "core/com/UCOM.h"

class ICarAudio : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ICarAudio"; }
    explicit ICarAudio(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICarAudio() override {}

    virtual float GetRPM() const = 0;
};
