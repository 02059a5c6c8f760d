// The step the physics tests advance the world by: one frame at 60 Hz.
#pragma once

namespace PhysicsStep {

constexpr float kDt = 1.0f / 60.0f;

}  // namespace PhysicsStep
