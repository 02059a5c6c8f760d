// One wheel's contact with the ground: where its hub is, how fast that point
// moves, the ground face and surface under it and the forces the suspension
// last worked out. The tyre models of the suspensions derive from it.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimSurface.h"
#include "world/WWorldPos.h"

class IRigidBody;
class WCollider;

class Wheel {
public:
    enum Flags : unsigned int {
        kDynamicSurfaces = 0x2,  // puddles and the like may replace the ground surface
    };

    explicit Wheel(unsigned int flags);

    // Counts the surface hold time down by one step.
    void UpdateTime(float dt);
    // Takes the ground surface, unless a different one is still held.
    void UpdateSurface(const SimSurface& surface);
    // Moves the hub with the body (matrix with the body position in its last
    // row, centre-of-gravity offset in world axes) and finds the ground face
    // under it; true when one is found.
    bool UpdatePosition(const UMath::Vector3& angularVelocity, const UMath::Vector3& linearVelocity,
                        const UMath::Matrix4& body, const UMath::Vector3& cgOffset, float dt, float radius,
                        bool keepFace, const WCollider* collider, float bodyHeight);
    // Places the wheel on the body at rest after a reset.
    void InitPosition(const IRigidBody& body, float radius);
    // Forgets the contact state; the arms, flags and default surfaces stay.
    void Reset();
    // The surface of wheels that find none: "asphalt", looked up on first use.
    SimSurface& GetDefaultSurface();

    SimSurface mDefaultSurface;
    SimSurface mOilSlickSurface;
    WWorldPos mWorldPos;
    UMath::Vector4 mNormal;  // ground plane under the wheel
    UMath::Vector3 mPosition;
    unsigned int mFlags;
    UMath::Vector3 mForce;
    float mAirTime;
    UMath::Vector3 mLocalArm;
    float mCompression;  // above 0: the wheel touched the ground last step
    UMath::Vector3 mWorldArm;
    UMath::Vector3 mVelocity;
    SimSurface mSurface;
    float mSurfaceStick;  // seconds the current surface is still held
    UMath::Vector4 mIntegral;
};
