// The AI side of a human driver: steering and powerslide hand-over, world moments, siren.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

// Passes control between a human driver and the AI. Starting a powerslide is a state that others
// read, and ClearInitiatePowerslide lets them drop it so that one request is not handled twice. A
// world moment is a position with a radius, set in one call but read back in two.
class IHumanAI : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IHumanAI"; }
    explicit IHumanAI(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IHumanAI() override {}

    virtual bool IsPlayerSteering() const = 0;
    virtual bool IsPlayerInitiatingPowerslide() const = 0;
    virtual void ClearInitiatePowerslide() = 0;
    virtual void InitiatePowerslideBoost() = 0;
    virtual bool GetAiControl() const = 0;
    virtual void SetAiControl(bool on) = 0;
    virtual void SetWorldMoment(const UMath::Vector3& position, float radius) = 0;
    virtual const UMath::Vector3& GetWorldMomentPosition() = 0;
    virtual float GetWorldMomentRadius() = 0;
    virtual void ClearWorldMoment() = 0;
    virtual bool GetSirenState() const = 0;
};
