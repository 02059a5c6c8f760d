// The map's car vectors (interim; see VehicleVectorsInterim.h).
#include "menus/worldmap/VehicleVectorsInterim.h"

#include "core/com/UCOM.h"
#include "core/math/bVector.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/ISimable.h"

// Projects a simable onto the map by taking z as the first axis and negated x as the second, so x
// 3, z 10 becomes (10, -3); a null simable or a null output pointer writes nothing there.
void GetVehicleVectors(bVector2* pos, bVector2* dir, ISimable* simable)
{
    if (simable == nullptr) return;
    const UMath::Vector3& p = simable->GetPosition();
    if (pos != nullptr) *pos = bVector2(p.z, -p.x);
    ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(simable);
    if (body != nullptr && dir != nullptr) {
        const UMath::Vector3& f = body->GetForwardVector();
        *dir = bVector2(f.z, -f.x);
    }
}
