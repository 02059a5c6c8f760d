// The full rigid body of a knocked prop: skips every other frame while it
// should sleep, and never touches the body it is joined to, nor the ground
// and the world while it is still fixed to the world.
#pragma once

#include "physics/RigidBody.h"

class RBSmackable : public RigidBody {
public:
    // The behaviour factory's entry: null when all 64 records are taken.
    static Behavior* Construct(const BehaviorParams& bp);
    RBSmackable(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot);
    ~RBSmackable() override;

    void OnTaskSimulate(float dt) override;
    bool ShouldSleep() const override;
    bool CanCollideWith(const RigidBody& other) const override;
    bool CanCollideWithGround() const override;
    bool CanCollideWithWorld() const override;

    unsigned int GetFrame() const { return mFrame; }

private:
    unsigned int mFrame;
};
