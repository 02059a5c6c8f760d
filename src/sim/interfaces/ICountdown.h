// The HUD's race-start countdown.
#pragma once

#include "core/com/UCOM.h"

// Starts the race-start countdown and lets others poll whether it is running and how many seconds
// are left before the race starts.
class ICountdown : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ICountdown"; }
    explicit ICountdown(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICountdown() override {}

    virtual void BeginCountdown(int hidden) = 0;
    virtual bool IsActive() = 0;
    virtual float GetSecondsBeforeRaceStart() = 0;
};
