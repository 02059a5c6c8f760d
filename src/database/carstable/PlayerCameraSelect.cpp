// Player camera choices, read from the camera set of the first local
// player's car type (its `ecar` collection), cached until the car changes.
#include "database/carstable/PlayerCameraSelect.h"

#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarTypeInfo.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

namespace {

constexpr unsigned int kModelKey = 0x9047C9E0u;  // the car's MODEL, an 8-byte string key
// The camera's selectable flag, one byte.
const unsigned int kSelectableKey = Attrib::StringHash32("Selectable");

}  // namespace

int GetPlayerCameraFromPOVType(POVTypes pov)
{
    bAssertMsg(pov == POV_OUTSIDE_CLOSE, "pov < NUM_POV_TYPES");
    return 0;
}

bool IsPlayerCameraSelectable(POVTypes pov)
{
    static unsigned int sModelKey = 0;
    static unsigned int sCarKey = 0;
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    if (car != nullptr) {
        const void* model = car->GetAttributes().GetAttributePointer(kModelKey, 0);
        const Attrib::StringKey name = model != nullptr ? *static_cast<const Attrib::StringKey*>(model) : Attrib::StringKey();
        if (name.GetHash32() != sModelKey) {
            sModelKey = name.GetHash32();
            const CarTypeInfo* info = GetCarTypeInfoFromHash(bStringHash(name.GetString() != nullptr ? name.GetString() : ""));
            sCarKey = Attrib::StringToLowerCaseKey(info != nullptr ? info->CarTypeName : "");
        }
    }
    const Attrib::Gen::ecar carSet(Attrib::FindCollectionWithDefault(Attrib::Gen::ecar::ClassKey(), sCarKey), 0);
    const unsigned int cameraKey =
        pov == POV_OUTSIDE_CLOSE ? carSet.CarCamera().GetCollectionKey() : Attrib::StringToKey("default");
    const Attrib::Gen::camera camera(cameraKey, 0);
    const void* selectable = camera.GetAttributePointer(kSelectableKey, 0);
    return selectable != nullptr && *static_cast<const unsigned char*>(selectable) != 0;
}
