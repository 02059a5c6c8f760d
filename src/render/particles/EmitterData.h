// The cached form of one emitter's attributes (its colour and size curves
// worked out once), the effect group's attributes, and the force-field
// interface that bends particles.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"

class EmitterDataAttribWrapper {
public:
    explicit EmitterDataAttribWrapper(const Attrib::Collection* collection);
    // The colour curve (rows of power-basis coefficients of the four colour
    // keys, 0 to 1), the size curve (radii) and 1 / (1024 x life).
    void CalculateBases();

    Attrib::Gen::emitterdata mStaticData;
    bMatrix4 mColourBasis;
    bVector4 mSizeBasis;
    float mLifeTimes1024 = 0.0f;
};

class AcidEffectAttribWrapper {
public:
    explicit AcidEffectAttribWrapper(const Attrib::Collection* collection)
        : mStaticData(const_cast<Attrib::Collection*>(collection), 0)
    {
    }
    Attrib::Gen::emittergroup mStaticData;
};

// Each byte of 0xRRGGBBAA over 255.
bVector4 GetFloatColor(u32 rgba);

class IAcidForceField {
public:
    virtual ~IAcidForceField() = default;
    virtual bool IsWithInField() const = 0;
    virtual void Apply(const EmitterDataAttribWrapper* data, bVector3& position, bVector3& velocity,
                       bVector3& acceleration, float& life, float dt) = 0;
    virtual u32 GetViewSpecificFlags() const = 0;
};

// Pulls particles born in a wheel well along a spline of up to eight points.
class WheelWellForceField : public IAcidForceField {
public:
    static constexpr int MaxSplinePoints = 8;
    WheelWellForceField(int numPoints, float range);
    void SetPoint(int i, const bVector3* p);
    void SetForce(float force) { mForce = force; }
    bool IsWithInField() const override { return mForce > 0.0f; }
    void Apply(const EmitterDataAttribWrapper* data, bVector3& position, bVector3& velocity, bVector3& acceleration,
               float& life, float dt) override;
    u32 GetViewSpecificFlags() const override { return mViewSpecificFlags; }

    bVector3 mPoint[MaxSplinePoints];
    int mNumPoints;
    float mForce = 0.0f;
    float mRange;
    u32 mViewSpecificFlags = 0xFFFFFFFF;
};
