// Joints between bodies, resolved at the end of the rigid-body step.
// Interim: there are no joints yet; both calls do nothing.
#pragma once

namespace Dynamics {
class IEntity;
namespace Articulation {

// Interim: resolves every joint; there are none.
void Resolve();
// Interim: releases the joints of a body being destroyed; there are none.
void Release(const IEntity* body);

}  // namespace Articulation
}  // namespace Dynamics
