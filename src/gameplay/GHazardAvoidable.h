// A hazard left on the road, as AI drivers see it: a still body of a size
// they steer round while it is avoidable. The oil slick and the smoke cloud
// differ only by their world id.
#pragma once

#include "ai/AIAvoidable.h"
#include "attrib/Instance.h"
#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "sim/interfaces/IBody.h"

class ISimable;

class GHazardAvoidable : public UCOM::Object, public IBody, public AIAvoidable {
public:
    // The hazard its user left at position, of that radius; avoidable from the start.
    GHazardAvoidable(ISimable* simable, const UMath::Vector3& position, float radius);
    ~GHazardAvoidable() override;

    void GetTransform(UMath::Matrix4& transform) const override { transform = mTransformMatrix; }
    void GetLinearVelocity(UMath::Vector3& velocity) const override { velocity = mLinearVelocity; }
    void GetAngularVelocity(UMath::Vector3& velocity) const override { velocity = mAngularVelocity; }
    void GetDimension(UMath::Vector3& dimension) const override { dimension = mDimension; }
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    virtual void MakeAIAvoidable(bool avoidable) { mIsAvoidable = avoidable; }
    virtual bool IsAIAvoidable() const { return mIsAvoidable; }
    bool OnUpdateAvoidable(UMath::Vector3& position, float& radius) override;

    UMath::Matrix4 mTransformMatrix;
    UMath::Vector3 mLinearVelocity{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mAngularVelocity{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mDimension;
    Attrib::Instance mAttributes;
    bool mIsAvoidable = false;
    float mRadius;
    ISimable* mSimable;  // the user's car; not owned
    UMath::Vector3 mPosition;
};

class GOilSlick : public GHazardAvoidable {
public:
    using GHazardAvoidable::GHazardAvoidable;
    unsigned int GetWorldID() const override;
};

class GSmoke : public GHazardAvoidable {
public:
    using GHazardAvoidable::GHazardAvoidable;
    unsigned int GetWorldID() const override;
};
