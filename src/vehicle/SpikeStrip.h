// A spike strip on the road: while its light body touches cars, every wheel
// that rolls over the strip's box is punctured; with nothing touching it the
// strip goes back to being a trigger of the world.
#pragma once

#include "physics/Behavior.h"

class ISimpleBody;
class IRigidBody;
namespace Dynamics { namespace Collision { class Geometry; } }

class SpikeStrip : public Behavior {
public:
    static constexpr float kWheelHalfWidth = 0.15f;      // the wheel box's half extent across the wheel
    static constexpr unsigned int kClearFlags = 0x20B;  // body flags dropped and taken on by a strip
    static constexpr unsigned int kSetFlags = 0x8001;

    explicit SpikeStrip(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    void Reset() override {}
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // Punctures the tyres of one touching body that pass over the strip.
    void OnCollide(const Dynamics::Collision::Geometry& strip, IRigidBody* body, float dT);

private:
    void SetupBody();

    ISimpleBody* mBody;
};
