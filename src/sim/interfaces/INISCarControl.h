// A cinematic's hold on a car's suspension: burnout, brakes, steering, placement and body animation.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

class INISCarControl : public UCOM::IUnknown {
public:
    static const char* _IName() { return "INISCarControl"; }
    explicit INISCarControl(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~INISCarControl() override {}

    virtual float GetBurnout() const = 0;
    virtual void SetBurnout(float amount) = 0;
    virtual void SetBrakeLock(bool front, bool rear) = 0;
    virtual void SetConstraintAngle(float angle) = 0;
    virtual void SetSteering(float steering, float rate) = 0;
    // False when the car found no ground to stand on.
    virtual bool SetNISPosition(const UMath::Matrix4& transform, bool placeOnGround, float dt) = 0;
    virtual void RestoreState() = 0;
    virtual void FullAnimationControl(int on) = 0;
    virtual bool IsUnderFullAnimationControl() = 0;
    virtual void SetAnimPitch(float pitch, float rate) = 0;
    virtual void SetAnimRoll(float roll, float rate) = 0;
    virtual void SetAnimShake(float amplitude, float frequency, float dampening, float duration) = 0;
    virtual float GetAnimPitch() const = 0;
    virtual float GetAnimRoll() const = 0;
    virtual float GetAnimShake() const = 0;
};
