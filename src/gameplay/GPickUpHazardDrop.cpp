// Where a hazard lands behind its user, and its effect there.
#include "gameplay/GPickUpHazards.h"

#include "render/EmitterSystem.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "world/WWorldPos.h"

namespace HazardDrop {

namespace {
// Finds the spot just behind a car and shows an effect there. Callers must check the result of
// Place first, because on false it leaves position as it was.
constexpr float kBehindCar = 2.5f;
constexpr float kEffectHeight = 1.0f;
}  // namespace

bool Place(ISimable* user, UMath::Vector3& position)
{
    if (user == nullptr || !user->GetWPos().FaceValid()) return false;
    const IRigidBody* body = user->GetRigidBody();
    if (body == nullptr) return false;
    UMath::Vector3 forward{0.0f, 0.0f, 0.0f};
    body->GetForwardVector(forward);
    const UMath::Vector3& at = body->GetPosition();
    // A car at (10, 0, 20) facing (0, 0, 1) drops at (10, 0, 17.5).
    position = UMath::Vector3{at.x - kBehindCar * forward.x, at.y - kBehindCar * forward.y,
                              at.z - kBehindCar * forward.z};
    return true;
}

void ShowEffect(AcidEffect* effect, bMatrix4& placement, const UMath::Vector3& position)
{
    GPickUp::PlacementAt(placement, UMath::Vector3{position.x, position.y + kEffectHeight, position.z});
    if (effect == nullptr) return;
    // Moved before it is enabled, so it does not start at its old place.
    effect->MoveTo(&placement);
    effect->Enable();
}

}  // namespace HazardDrop
